#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/grading.h"
#include "models/gradingsystemenum.h"
#include "models/remarkstatus.h"
#include "models/seat.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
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
// tapped in the agenda, students marked with mouse and keys, the next lesson, the tab's hints, a
// topic and preparations kept over Next and Previous, and students tapped on their cards and
// seats; each step is read back from the database file.
class LessonWindow : public ProgramWindow
{
protected:
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    // A grade at the lesson, so that the grades tab shows the student.
    void GradeAtLesson(const Course& course, int lessonId, const CourseMembership& membership)
    {
        const QList<GradingCriteria> tree = Data().GetGradingCriterias(course);
        const auto root =
            std::find_if(tree.begin(), tree.end(), [](const GradingCriteria& c) { return c.IsFinalScore(); });
        ASSERT_NE(root, tree.end());
        const GradingCriteria quiz =
            Data().AddGrade(GradingSystemEnum::Germany1To6, root->id, u"Quiz"_s, QString(), 1);
        const Attendance present =
            Data().SetAttendanceStatus(membership.id, lessonId, 0, AttendanceStatusEnum::Present);
        Data().UpdateGrade(quiz.id, -1, membership.id, present.id, lessonId, 2, std::nullopt);
    }

    // A course of the demo school with a few students and two lessons that take place, the
    // lessons in the page's order.
    std::optional<std::pair<Course, QList<Appointment>>> CourseWithLessons()
    {
        for (const Course& candidate : Data().GetCourses(false, false)) {
            QList<Appointment> taking = Data().GetAppointments(candidate, true);
            std::stable_sort(taking.begin(), taking.end(), [](const Appointment& a, const Appointment& b) {
                return a.FirstDayWithTime() < b.FirstDayWithTime();
            });
            if (Data().GetStudents(candidate.id).size() >= 2 && taking.size() >= 2) {
                return std::pair{candidate, taking};
            }
        }
        return std::nullopt;
    }
    // The program started over the demo school, and the first lesson of a course with lessons.
    void StartAtFirstLesson(Course& course, int& lessonId)
    {
        StartUp(QSize(1280, 800));
        const auto found = CourseWithLessons();
        ASSERT_TRUE(found.has_value());
        course = found->first;
        lessonId = found->second.at(0).id;
    }
    // The program over the demo school at a course's first lesson, its first student graded there,
    // the seating plan put away so that the tabs show the students' cards.
    void StartAtGradedFirstLesson(Course& course, int& lessonId, Student& student)
    {
        ASSERT_NO_FATAL_FAILURE(StartAtFirstLesson(course, lessonId));
        student = Data().GetStudents(course.id).at(0);
        const CourseMembership membership = *Data().GetCourseMembership(course.id, student.id);
        ASSERT_NO_FATAL_FAILURE(GradeAtLesson(course, lessonId, membership));
        Settings().SetShowSeatingPlan(false);
    }
    // Opens the lesson page and waits until its tabs are loaded.
    bool OpenLesson(int courseId, int lessonId)
    {
        test::WaitFor(Navigation().InternalNavigate(u"Views.CourseDetailView"_s,
                                                    u"%1___%2"_s.arg(courseId).arg(lessonId)));
        const bool loaded = QTest::qWaitFor(
            [&] {
                return Page() != nullptr && Page()->Attendances()->IsLoaded() &&
                       Page()->Grading()->IsLoaded();
            },
            5000);
        // The tabs take their places once the page has them.
        Settle();
        return loaded;
    }
    // The visible item of the QML type whose row is the student's.
    QQuickItem* StudentItem(const char* type, int studentId)
    {
        return WaitFor([&](QQuickItem* item) {
            if (!QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1StringView(type))) {
                return false;
            }
            auto* row = item->property("row").value<QObject*>();
            return row != nullptr && row->property("studentVM").value<QObject*>() != nullptr &&
                   row->property("studentVM").value<QObject*>()->property("id").toInt() == studentId;
        });
    }

    // The attendance card of the row'th student in the list.
    QQuickItem* Card(int row)
    {
        QQuickItem* list = WaitForNamed(u"AttendancesList"_s);
        if (list == nullptr || Page() == nullptr) {
            return nullptr;
        }
        QQuickItem* card = nullptr;
        (void)QTest::qWaitFor(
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

    // A text of the lesson as the database file holds it.
    QString StoredLessonText(int lessonId, const QString& column)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, (u"SELECT %1 FROM \"%2\" WHERE id = ?"_s.arg(
                                         column, TableMapping::TableOf(Appointment::Descriptor())))
                                        .toStdString());
        query.bind(1, lessonId);
        if (!query.executeStep()) {
            return {};
        }
        return QString::fromStdString(query.getColumn(0).getString());
    }
    // The lesson's topic and its free-text preparations as the database file holds them.
    std::pair<QString, QString> StoredPlan(int lessonId)
    {
        return {StoredLessonText(lessonId, u"descriptionShort"_s),
                StoredLessonText(lessonId, u"preparations"_s)};
    }
    // Replaces the text of the focused box by the typed one.
    void Retype(QQuickItem* box, const QString& text)
    {
        Click(box);
        QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        Type(text);
        Settle();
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
    // The demo school's lesson of the day may carry a remark already: the typed one replaces it.
    Click(text);
    QTest::keySequence(window->Window(), QKeySequence::SelectAll);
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

// The hints of the attendance tab name what their buttons do, as the grades tab's do.
TEST_F(LessonWindow, NamesTheButtonsOfTheAttendanceHints)
{
    Course course;
    int lessonId = 0;
    ASSERT_NO_FATAL_FAILURE(StartAtFirstLesson(course, lessonId));
    Data().UpdateSeatingPlan(course.id, {});
    Settings().SetShowSeatingPlan(true);
    ASSERT_TRUE(OpenLesson(course.id, lessonId));
    QQuickItem* noPlan = WaitForNamed(u"SeatingPlanEmptyHintBox"_s);
    ASSERT_NE(noPlan, nullptr);
    EXPECT_EQ(noPlan->property("text").toString(), u"Create seating plan"_s);

    for (const Student& student : Data().GetStudents(course.id)) {
        Data().RemoveStudentFromCourse(course.id, student.id);
    }
    ASSERT_TRUE(OpenLesson(course.id, lessonId));
    QQuickItem* noStudents = WaitForNamed(u"NoStudentsHint"_s);
    ASSERT_NE(noStudents, nullptr);
    EXPECT_EQ(noStudents->property("text").toString(), u"Add student"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A topic and preparations edited on a lesson, then the next lesson and back: the page shows what
// was stored, and the next keystroke edits the stored text, not the one the page read at first.
TEST_F(LessonWindow, ShowsTheEditedTopicAndPreparationsAfterNextAndPrevious)
{
    Course course;
    int lessonId = 0;
    ASSERT_NO_FATAL_FAILURE(StartAtFirstLesson(course, lessonId));
    // Older free-text preparations, which the tab shows in a box.
    Data().UpdateLessonPreparations(lessonId, u"Pack exams"_s);
    ASSERT_TRUE(OpenLesson(course.id, lessonId));

    Click(Named(u"LessonPlanningTab"_s));
    Retype(WaitForNamed(u"TopicEntryDefault"_s), u"Fractions"_s);
    Click(Named(u"PreparationsTab"_s));
    Retype(WaitForNamed(u"PreparationsText"_s), u"Print sheets"_s);
    // Moving on stores what the boxes hold.
    Click(Named(u"NextButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page()->CurrentAppointment()->id != lessonId; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredPlan(lessonId).first == u"Fractions"_s; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredPlan(lessonId).second == u"Print sheets"_s; }, 5000));
    Click(Named(u"PreviousButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page()->CurrentAppointment()->id == lessonId; }, 5000));
    Settle();
    EXPECT_TRUE(Named(u"NavigationBarSubtitle"_s)->property("text").toString().endsWith(u" Fractions"_s))
        << Named(u"NavigationBarSubtitle"_s)->property("text").toString().toStdString();
    QQuickItem* box = WaitForNamed(u"PreparationsText"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("text").toString(), u"Print sheets"_s);
    // One more letter at the end of the box.
    Click(box);
    QTest::keyClick(window->Window(), Qt::Key_End, Qt::ControlModifier);
    Type(u"!"_s);
    // The box gives its text up when it loses the focus.
    Click(Named(u"LessonPlanningTab"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredPlan(lessonId).second == u"Print sheets!"_s; }, 5000))
        << StoredPlan(lessonId).second.toStdString();
    EXPECT_EQ(WaitForNamed(u"TopicEntryDefault"_s)->property("text").toString(), u"Fractions"_s);
    EXPECT_EQ(StoredPlan(lessonId).first, u"Fractions"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A student in two courses, tapped on a lesson of the one: the card and the seat of the attendance
// tab, the row and the seat of the grades tab all open him in the lesson's course, although the
// student's own choice would be the other one.
TEST_F(LessonWindow, OpensAStudentTappedOnTheLessonPageInTheLessonsCourse)
{
    Course course;
    int lessonId = 0;
    ASSERT_NO_FATAL_FAILURE(StartAtFirstLesson(course, lessonId));
    const Student student = Data().GetStudents(course.id).at(0);
    const Course other = Data().AddCourse(u"Zoology"_s, u"#FF339966"_s, std::nullopt, 1, false, false);
    ASSERT_TRUE(Data().AddStudentToCourse(other.id, student.id));
    // Without the lesson's course the student opens in the other one.
    ASSERT_EQ(provider.GetRequiredService<IRequestScopeFactory>().CreateStudent(student)->CourseToShow()->id,
              other.id);
    const CourseMembership membership = *Data().GetCourseMembership(course.id, student.id);
    Seat seat;
    seat.courseMembershipFK = membership.id;
    seat.column = 0;
    seat.row = 0;
    Data().UpdateSeatingPlan(course.id, {seat});
    ASSERT_NO_FATAL_FAILURE(GradeAtLesson(course, lessonId, membership));
    Settings().SetShowSeatingPlan(false);

    const QString expected = u"%1___%2___Views.StudentInCourseGradesView"_s.arg(course.id).arg(student.id);
    const auto tapOpensLessonsCourse = [&](const char* type, const char* tab) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(OpenLesson(course.id, lessonId));
        Click(Named(QString::fromLatin1(tab)));
        QQuickItem* item = StudentItem(type, student.id);
        ASSERT_NE(item, nullptr);
        StudentsMasterDetailPage::NavigationParameter().reset();
        // On the avatar, away from the buttons.
        Click(item, QPointF(15, 15));
        ASSERT_TRUE(WaitForPage(u"Views.NewStudentsPage"_s));
        EXPECT_EQ(StudentsMasterDetailPage::NavigationParameter().value_or(QString()), expected);
        test::WaitFor(Navigation().GoBack());
        Settle();
    };
    tapOpensLessonsCourse("AttendanceView_", "AttendanceTab");
    tapOpensLessonsCourse("EditGradeView_", "GradingTab");
    Settings().SetShowSeatingPlan(true);
    tapOpensLessonsCourse("VerticalAttendanceSeatView_", "AttendanceTab");
    tapOpensLessonsCourse("VerticalGradeSeatView_", "GradingTab");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A card reached by Tab wears its focus ring on the card's own band, not on the room the list leaves
// below it: the grade card's ring ran past its band's lower edge onto the gap before the next card.
TEST_F(LessonWindow, TheFocusRingOfAStudentCardLiesOnItsBand)
{
    struct Case
    {
        const char* type;
        const char* tab;
        QString band;
    };
    const Case cases[] = {
        {"AttendanceView_", "AttendanceTab", u"LayoutBorder"_s},
        {"EditGradeView_", "GradingTab", u"Band"_s},
    };
    Course course;
    int lessonId = 0;
    Student student;
    ASSERT_NO_FATAL_FAILURE(StartAtGradedFirstLesson(course, lessonId, student));
    ASSERT_TRUE(OpenLesson(course.id, lessonId));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Click(Named(QString::fromLatin1(c.tab)));
        QQuickItem* card = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (card = StudentItem(c.type, student.id)) != nullptr; }, 5000));
        Settle();
        QQuickItem* stop = FindIf(
            [](QQuickItem* item) {
                return QString::fromLatin1(item->metaObject()->className()).startsWith(u"CardTabStop"_s);
            },
            card);
        QQuickItem* band = Find(card, c.band);
        ASSERT_TRUE(stop != nullptr && band != nullptr);
        stop->forceActiveFocus(Qt::TabFocusReason);
        Settle();
        QQuickItem* ring = FindIf(
            [](QQuickItem* item) {
                return QString::fromLatin1(item->metaObject()->className()).startsWith(u"FocusRing"_s) &&
                       item->isVisible();
            },
            stop);
        ASSERT_NE(ring, nullptr) << "no ring shows";
        const QRectF drawn = ring->mapRectToScene(ring->boundingRect());
        const QRectF onBand = band->mapRectToScene(band->boundingRect());
        // One pixel out on every side, as the ring's dark line lies round the card's edge.
        EXPECT_LE(drawn.bottom(), onBand.bottom() + 1) << "the ring runs below the card";
        EXPECT_GE(drawn.top(), onBand.top() - 1) << "the ring runs above the card";
        EXPECT_LE(drawn.right(), onBand.right() + 1) << "the ring runs right of the card";
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A tab put away keeps its cards as they are: a grade card took its height from whether it showed, so
// that hiding the tab laid every card out anew at no height and the list made a card for every
// student it had left unmade.
TEST_F(LessonWindow, KeepsTheGradeCardsOfATabPutAway)
{
    Course course;
    int lessonId = 0;
    Student student;
    ASSERT_NO_FATAL_FAILURE(StartAtGradedFirstLesson(course, lessonId, student));

    ASSERT_TRUE(OpenLesson(course.id, lessonId));
    Click(Named(u"GradingTab"_s));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (card = StudentItem("EditGradeView_", student.id)) != nullptr; }, 5000));
    Settle();
    const qreal height = card->height();
    ASSERT_GT(height, 0);
    Click(Named(u"AttendanceTab"_s));
    Settle();
    EXPECT_EQ(card->height(), height);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The page left for another one, its tabs made and a description still being typed: the page and
// its tabs are freed, and what the boxes hold is stored all the same, without a word from QML about
// a binding of a tab already taken apart.
// Every tab of the lesson is headed with a title; the OneNote tab took the linked page's, and
// without a page (signed out, or signed in with none linked) its heading stood blank above its line.
TEST_F(LessonWindow, TheOneNoteTabIsHeadedWithItsNameWhileNoPageIsLinked)
{
    StartUp(QSize(1024, 768));
    const auto found = CourseWithLessons();
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(found->second.at(0).oneNotePage.value_or(QString()).isEmpty());
    ASSERT_TRUE(OpenLesson(found->first.id, found->second.at(0).id));
    Click(Named(u"OneNoteTab"_s));
    QQuickItem* tab = WaitForNamed(u"OneNoteView"_s);
    ASSERT_NE(tab, nullptr);
    QQuickItem* title = Named(u"PageTitle"_s, tab);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("text").toString(), u"OneNote"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(LessonWindow, StoresTheTypedPlanWhenThePageIsLeftWithItsTabsMade)
{
    Course course;
    int lessonId = 0;
    ASSERT_NO_FATAL_FAILURE(StartAtFirstLesson(course, lessonId));
    ASSERT_TRUE(OpenLesson(course.id, lessonId));
    Click(Named(u"GradingTab"_s));
    Click(Named(u"PreparationsTab"_s));
    Click(Named(u"LessonPlanningTab"_s));
    Retype(WaitForNamed(u"TopicEntryDefault"_s), u"Decimals"_s);
    QQuickItem* description = WaitForNamed(u"PlanningEditorDefault"_s);
    ASSERT_NE(description, nullptr);
    Click(description);
    Type(u"Worksheet 4"_s);
    const QPointer<QQuickItem> planning = WaitForNamed(u"LessonPlanningView"_s);
    ASSERT_NE(planning, nullptr);

    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return planning == nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredPlan(lessonId).first == u"Decimals"_s; }, 5000))
        << StoredPlan(lessonId).first.toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return StoredLessonText(lessonId, u"descriptionLong"_s).contains(u"Worksheet 4"_s); }, 5000))
        << StoredLessonText(lessonId, u"descriptionLong"_s).toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora
