#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "models/attendance.h"
#include "models/remarkstatus.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editattendanceviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// What the database file holds of one student's attendance in one lesson.
struct StoredAttendance
{
    QString status;
    int minutesLate = 0;
    bool homeworkMissing = false;
    QString remark;
    int reusableRemarks = 0;
};

// The teacher's way through the lesson page of the real program over the demo school: a lesson
// tapped in the agenda, students marked with mouse and keys, the next lesson; each step is read
// back from the database file.
class LessonWindow : public ProgramWindow
{
protected:
    DataService& Data() { return provider.GetRequiredService<DataService>(); }

    // The attendance card of the row'th student in the list.
    QQuickItem* Card(int row)
    {
        QQuickItem* list = WaitForNamed(u"AttendancesList"_s);
        if (list == nullptr || Page() == nullptr) {
            return nullptr;
        }
        QQuickItem* card = nullptr;
        QTest::qWaitFor(
            [&] {
                const QList<EditAttendanceViewModel*>& rows = Page()->Attendances()->Attendances()->Rows();
                if (row >= rows.size()) {
                    return false;
                }
                card = FindIf(
                    [&](QQuickItem* item) {
                        return item->property("wide").isValid() &&
                               qvariant_cast<EditAttendanceViewModel*>(item->property("row")) == rows.at(row);
                    },
                    list);
                return card != nullptr;
            },
            5000);
        return card;
    }
    EditAttendanceViewModel* RowOf(QQuickItem* card)
    {
        return qvariant_cast<EditAttendanceViewModel*>(card->property("row"));
    }
    CourseAppointmentViewModel* Page()
    {
        return qobject_cast<CourseAppointmentViewModel*>(
            provider.GetRequiredService<INavigationService>().CurrentViewModel());
    }

    StoredAttendance Stored(int membershipId, int lessonId)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        const QString table = TableMapping::TableOf(Attendance::Descriptor());
        SQLite::Statement query(
            db, (u"SELECT id, attendancestatusFK, minutesLate, homeworkMissing, remark FROM \"%1\" "
                 u"WHERE appointmentFK = ? AND coursemembershipFK = ?"_s.arg(table))
                    .toStdString());
        query.bind(1, lessonId);
        query.bind(2, membershipId);
        StoredAttendance stored;
        if (!query.executeStep()) {
            return stored;
        }
        const int id = query.getColumn(0).getInt();
        stored.status = QString::fromStdString(query.getColumn(1).getString());
        stored.minutesLate = query.getColumn(2).getInt();
        stored.homeworkMissing = query.getColumn(3).getInt() != 0;
        stored.remark = QString::fromStdString(query.getColumn(4).getString());
        SQLite::Statement remarks(db, (u"SELECT COUNT(*) FROM \"%1\" WHERE attendanceFK = ?"_s.arg(
                                           TableMapping::TableOf(AttendanceRemark::Descriptor())))
                                          .toStdString());
        remarks.bind(1, id);
        remarks.executeStep();
        stored.reusableRemarks = remarks.getColumn(0).getInt();
        return stored;
    }
};

TEST_F(LessonWindow, MarksStudentsOfALessonTappedInTheAgendaAndOfTheNextOne)
{
    StartUp(QSize(1280, 800));
    RemarkStatus talking;
    talking.title = u"Talking"_s;
    talking.icon = u"talking"_s;
    talking.showInAttendance = true;
    Data().InsertObject(talking);

    // A lesson of the agenda that takes place.
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            entry = FindIf([](QQuickItem* item) {
                auto* agenda = qvariant_cast<AgendaItemAppointmentViewModel*>(item->property("entry"));
                return agenda != nullptr && agenda->Appointment()->IsCourseAppointment() &&
                       !agenda->Appointment()->IsCanceled();
            });
            return entry != nullptr;
        },
        5000));
    const int lessonId = qvariant_cast<AgendaItemAppointmentViewModel*>(entry->property("entry"))
                             ->Appointment()
                             ->Appointment()
                             .id;
    Click(entry, QPointF(30, entry->height() / 2));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Page() != nullptr && Page()->Attendances()->IsLoaded(); }, 5000));
    ASSERT_EQ(Page()->CurrentAppointment()->id, lessonId);

    // Late with ten minutes, through the attendance dialog.
    QQuickItem* first = Card(0);
    ASSERT_NE(first, nullptr);
    EditAttendanceViewModel* anna = RowOf(first);
    const int annaIn = anna->CourseMembership->id;
    Click(Named(u"AttendanceButton"_s, first));
    QQuickItem* minutes = WaitForNamed(u"MinutesLate"_s);
    ASSERT_NE(minutes, nullptr);
    QQuickItem* up =
        qvariant_cast<QQuickItem*>(minutes->property("up").value<QObject*>()->property("indicator"));
    ASSERT_NE(up, nullptr);
    for (int i = 0; i < 10; ++i) {
        Click(up);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stored(annaIn, lessonId).minutesLate == 10; }, 5000));
    QQuickItem* close = Named(u"SecondaryButton"_s);
    Click(close);
    EXPECT_EQ(Stored(annaIn, lessonId).status, u"late"_s);

    // Homework missing.
    Click(Named(u"HomeworkButton"_s, first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stored(annaIn, lessonId).homeworkMissing; }, 5000));

    // A remark, and the reusable one ticked in the same dialog.
    Click(Named(u"RemarkButton"_s, first));
    QQuickItem* text = WaitForNamed(u"RemarkText"_s);
    ASSERT_NE(text, nullptr);
    Click(text);
    for (const QChar c : u"Forgot the book"_s) {
        QTest::keyClick(window->Window(), c.toLatin1());
    }
    Settle();
    QQuickItem* box = FindIf([](QQuickItem* item) {
        return item->inherits("QQuickCheckBox") && item->property("text").toString() == u"Talking"_s;
    });
    Click(box);
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Stored(annaIn, lessonId).remark == u"Forgot the book"_s; }, 5000));
    EXPECT_EQ(Stored(annaIn, lessonId).reusableRemarks, 1);

    // The plan, and back to the list.
    Click(Named(u"SeatingPlanToggle"_s));
    EXPECT_TRUE(Settings().ShowSeatingPlan());
    EXPECT_TRUE(Named(u"SeatingPlanScrollViewer"_s) != nullptr ||
                Named(u"SeatingPlanEmptyHintBox"_s) != nullptr);
    Click(Named(u"SeatingPlanToggle"_s));
    EXPECT_FALSE(Settings().ShowSeatingPlan());

    // The next lesson; its second student is absent.
    Click(Named(u"NextButton"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Page()->CurrentAppointment()->id != lessonId && Page()->Attendances()->IsLoaded(); },
        5000));
    const int nextId = Page()->CurrentAppointment()->id;
    QQuickItem* second = Card(1);
    ASSERT_NE(second, nullptr);
    const int benIn = RowOf(second)->CourseMembership->id;
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(Card(1))->Appointment.id == nextId; }, 5000));
    Click(Named(u"AttendanceButton"_s, Card(1)));
    QQuickItem* missing = WaitForNamed(u"AttendanceStatusIcon"_s);
    ASSERT_NE(missing, nullptr);
    QQuickItem* noExcuse = FindIf([](QQuickItem* item) {
        return item->objectName() == u"AttendanceStatusIcon"_s &&
               item->property("text").toString() == u"No excuse"_s;
    });
    Click(noExcuse);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stored(benIn, nextId).status == u"unexcused_absent"_s; }, 5000));
    // Nothing of this lesson went to the first one, nor the other way round.
    EXPECT_TRUE(Stored(benIn, lessonId).status != u"unexcused_absent"_s);
    EXPECT_EQ(Stored(annaIn, nextId).minutesLate, 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora
