// The lessons of the student pane's term in a window: a term lists more lessons than the pane
// shows, and only the rows in view are made. Scrolled from the first lesson to the last, every row
// in view is made, shows its own lesson and lies where it lies with every row made, and the last
// opens its lesson; the lessons card is as tall as all rows together, at each width the rows wrap
// at and at a larger text size.

#include "emptystore.h"
#include "qmlwarnings.h"
#include "quickitems.h"
#include "storepageservices.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "localization/localizedstrings.h"
#include "nullshellservices.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"

#include "common/stepbudget.h"
#include "contracts/iattendancesdataservice.h"

#include <QEventLoop>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The lessons and sums of one student, as the test writes them; a remark status's icon key is
// its glyph.
class TableAttendances final : public IAttendancesDataService
{
public:
    std::shared_ptr<StudentLessonsAggregate> lessons = std::make_shared<StudentLessonsAggregate>();

    std::shared_ptr<const StudentAttendanceSumAggregate>
    GetStudentAttendanceSumAggregate(const Course&, const StudentCourseAggregate&) override
    {
        return std::make_shared<StudentAttendanceSumAggregate>();
    }
    std::shared_ptr<const StudentLessonsAggregate>
    GetNoteworthyStudentLessonsAggregate(const Course&, const Student&) override
    {
        return lessons;
    }
    const QList<RemarkStatusIcon>& GetIcons() override { return m_icons; }
    std::optional<QString> GetRemarkStatusIcon(const RemarkStatus& status) override { return status.icon; }
    QString GetRemarkStatusIconText(const std::optional<QString>& key) const override
    {
        return key.value_or(QString());
    }
    void Invalidate() override {}
    QString GetStudentAttendanceSumAggregatesCacheKey(const Course&, const Student&) const override
    {
        return {};
    }
    QString GetStudentLessonsAggregateCacheKey(const Course&, const Student&) const override { return {}; }

private:
    QList<RemarkStatusIcon> m_icons;
};

// What a row of the pane shows, by the lesson's place in the term: topics and remarks of one word,
// of several lines and none, marks from none to all, and reusable remarks with and without icon.
StudentLessonAggregate Lesson(int i)
{
    static const QString topics[] = {
        u"Fractions"_s,
        QString(),
        u"Reading the short stories of the term aloud, one pupil after the other, and talking about "
        "what each story leaves open at its end"_s,
        u"Übung: Brüche kürzen und erweitern"_s,
        u"Pythagoras"_s,
    };
    static const QString remarks[] = {
        QString(),
        u"Forgot the exercise book again"_s,
        u"Talked through the whole lesson with the neighbour and did not answer when asked twice; "
        "the parents were told in writing, and the homework is to be shown on Monday"_s,
    };
    static const AttendanceStatusEnum statuses[] = {
        AttendanceStatusEnum::Missing, AttendanceStatusEnum::Late,        AttendanceStatusEnum::Present,
        AttendanceStatusEnum::Excused, AttendanceStatusEnum::ExcusedLate, AttendanceStatusEnum::Present,
    };
    StudentLessonAggregate lesson;
    lesson.Appointment.id = 100 + i;
    lesson.Appointment.firstDay = DateTime(2026, 1, 5).AddDays(i);
    lesson.Appointment.startTime = TimeSpan::FromMinutes(8 * 60 + 5 * (i % 7));
    lesson.Appointment.endTime = TimeSpan::FromMinutes(8 * 60 + 45 + 11 * (i % 5));
    lesson.Appointment.descriptionShort = topics[i % std::size(topics)];
    lesson.Attendance.id = 500 + i;
    lesson.Attendance.attendancestatusFK =
        AttendanceStatusExtensions::GetDBId(statuses[i % std::size(statuses)]);
    lesson.Attendance.homeworkMissing = i % 4 == 1;
    lesson.Attendance.materialsMissing = i % 3 == 2;
    if (i % 5 == 3) {
        RemarkStatus withIcon;
        withIcon.id = 1;
        withIcon.title = u"Helpful"_s;
        withIcon.icon = u"\ue87d"_s;
        lesson.RemarkStatuses.push_back(withIcon);
    }
    if (i % 7 == 4) {
        RemarkStatus titleOnly;
        titleOnly.id = 2;
        titleOnly.title = u"Disturbing"_s;
        lesson.RemarkStatuses.push_back(titleOnly);
    }
    const QString remark = remarks[i % std::size(remarks)];
    lesson.RemarkText = StudentLessonAggregate::MakeRemarkText(
        remark.isEmpty() ? std::nullopt : std::optional<QString>(remark), lesson.RemarkStatuses);
    return lesson;
}

constexpr int LessonCount = 60;

class StudentPaneWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        store.Use(StartEmptyStore(store.folder, store.settings));

        student.id = 7;
        student.firstName = u"Lena"_s;
        student.lastName = u"Roth"_s;
        term.id = 3;
        term.title = u"Maths"_s;
        term.courseColor = u"#FF33B5E5"_s;
        for (int i = 0; i < LessonCount; ++i) {
            attendances.lessons->Lessons.push_back(Lesson(i));
        }
    }

    // The pane's overview of the student in the term, in a window of the size.
    std::unique_ptr<QQuickView> Show(StudentDetailViewModel& detail, QSize size)
    {
        auto view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setInitialProperties({{u"detail"_s, QVariant::fromValue<QObject*>(&detail)}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setSource(QUrl(u"qrc:/Vellora/UI/Views/Home/Students/Detail/StudentDetailOverview.qml"_s));
        EXPECT_EQ(view->status(), QQuickView::Ready) << warnings.text().toStdString();
        for (const QQmlError& error : view->errors()) {
            ADD_FAILURE() << error.toString().toStdString();
        }
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        Settle(*view);
        return view;
    }

    std::unique_ptr<StudentDetailViewModel> NewDetail()
    {
        StudentDetailServices services;
        services.messenger = &store.messenger;
        services.dialogs = &store.dialogs;
        services.attendances = &attendances;
        services.createRemarkStatus = [this](QObject* parent) {
            return new StudentDetailRemarkStatusViewModel(ReusableRemarkServices{*store.data, *store.commands,
                                                                                 store.dialogs, attendances,
                                                                                 store.messenger},
                                                          parent);
        };
        StudentServices students;
        students.navigation = &store.navigation;
        auto detail = std::make_unique<StudentDetailViewModel>(students, services, student);
        StudentCourseAggregate aggregate;
        aggregate.Student = student;
        auto chain = std::make_shared<CourseAggregate>();
        chain->Course = term;
        chain->IsMember = true;
        aggregate.CourseTree.Courses.push_back(chain);
        detail->Init(aggregate);
        return detail;
    }

    // Lays out and draws what changed, with the rows a polish left to steps of their own.
    static void Settle(QQuickView& view)
    {
        view.grabWindow();
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents();
        }
        view.grabWindow();
    }

    static QQuickItem* Named(QQuickView& view, const QString& name)
    {
        return FindItemNamed(view.rootObject(), name);
    }

    // The rows made, by their place in the term.
    static QList<QQuickItem*> Rows(QQuickView& view)
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* item : Named(view, u"StudentDetailLessonRows"_s)->childItems()) {
            if (item->objectName() == u"StudentDetailLesson"_s) {
                rows << item;
            }
        }
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("rowIndex").toInt() < b->property("rowIndex").toInt();
        });
        return rows;
    }

    StorePageServices store;
    TableAttendances attendances;
    Student student;
    Course term;
    QmlWarnings warnings;
    struct Engine : QQmlEngine
    {
        Engine() { addImportPath(u"qrc:/"_s); }
    } engine;
};

// The tops of the rows with every row made, in a window tall enough for all: each row where the one
// before it ends, and the column as tall as the rows together.
QList<qreal> CheckAllRows(const QList<QQuickItem*>& rows, QQuickItem* column,
                          const QList<StudentDetailLessonViewModel*>& lessons)
{
    QList<qreal> tops;
    qreal top = 0;
    for (int i = 0; i < rows.size(); ++i) {
        QQuickItem* row = rows.at(i);
        EXPECT_EQ(row->property("rowIndex").toInt(), i);
        EXPECT_EQ(row->property("lesson").value<QObject*>(), lessons.value(i)) << "row " << i;
        EXPECT_EQ(row->y(), top) << "row " << i << " lies where the row before it ends";
        EXPECT_EQ(row->height(), row->implicitHeight()) << "row " << i << " is as tall as its texts";
        tops << row->y();
        top += row->implicitHeight();
    }
    EXPECT_EQ(column->height(), top) << "the column is as tall as its rows";
    return tops;
}

const struct
{
    const char* name;
    int width;
} Widths[] = {
    // The grades and the lessons side by side, and the lessons below the grades.
    {"wide", 1100},
    {"narrow", 620},
};

TEST_F(StudentPaneWindow, RowsInViewShowTheirLessonsWhereEveryRowWouldLie)
{
    warnings.attach(engine);
    for (const auto& width : Widths) {
        SCOPED_TRACE(width.name);
        auto detail = NewDetail();
        ASSERT_EQ(detail->Terms().size(), 1);
        const QList<StudentDetailLessonViewModel*> lessons = detail->Terms().first()->Lessons()->Lessons();
        ASSERT_EQ(lessons.size(), LessonCount);

        auto view = Show(*detail, QSize(width.width, 600));
        QQuickItem* scroller = Named(*view, u"StudentDetailScroller"_s);
        ASSERT_NE(scroller, nullptr);
        ASSERT_NE(Named(*view, u"StudentDetailLessonRows"_s), nullptr);
        const qreal contentHeight = scroller->property("contentHeight").toReal();
        view.reset();

        auto tall = Show(*detail, QSize(width.width, qCeil(contentHeight) + 20));
        const QList<QQuickItem*> all = Rows(*tall);
        ASSERT_EQ(all.size(), LessonCount) << "a window taller than the term makes every row";
        const QList<qreal> tops = CheckAllRows(all, Named(*tall, u"StudentDetailLessonRows"_s), lessons);
        const qreal columnHeight = Named(*tall, u"StudentDetailLessonRows"_s)->height();
        tall.reset();

        view = Show(*detail, QSize(width.width, 600));
        scroller = Named(*view, u"StudentDetailScroller"_s);
        QQuickItem* column = Named(*view, u"StudentDetailLessonRows"_s);
        EXPECT_EQ(column->height(), columnHeight) << "the term is as tall as with every row made";
        EXPECT_LT(Rows(*view).size(), LessonCount / 2) << "rows out of view are not made";

        // Down the pane by less than its height, to its end: every row in view is made, shows its
        // lesson and lies where it lies with every row made.
        const qreal most = scroller->property("contentHeight").toReal() - scroller->height();
        ASSERT_GT(most, 0);
        for (qreal y = 0;; y = std::min(most, y + scroller->height() / 3)) {
            scroller->setProperty("contentY", y);
            Settle(*view);
            const QRectF shown =
                scroller->mapRectToItem(column, QRectF(0, 0, scroller->width(), scroller->height()));
            QList<int> made;
            for (QQuickItem* row : Rows(*view)) {
                const int index = row->property("rowIndex").toInt();
                made << index;
                EXPECT_EQ(row->property("lesson").value<QObject*>(), lessons.value(index)) << "row " << index;
                EXPECT_EQ(row->y(), tops.value(index)) << "row " << index << " at " << y;
                EXPECT_EQ(row->height(), row->implicitHeight()) << "row " << index;
            }
            for (int i = 0; i < LessonCount; ++i) {
                const qreal bottom = i + 1 < LessonCount ? tops.at(i + 1) : columnHeight;
                if (tops.at(i) < shown.bottom() && bottom > shown.top()) {
                    EXPECT_TRUE(made.contains(i)) << "row " << i << " is in view at " << y;
                }
            }
            if (y == most) {
                EXPECT_TRUE(made.contains(LessonCount - 1)) << "the end shows the last lesson";
                break;
            }
        }

        // A tap on the last row, made as the pane scrolled to it, opens its lesson.
        const QList<QQuickItem*> rows = Rows(*view);
        ASSERT_FALSE(rows.isEmpty());
        QQuickItem* last = rows.last();
        ASSERT_EQ(last->property("rowIndex").toInt(), LessonCount - 1);
        const QPointF centre = last->mapToScene(QPointF(last->width() / 2, last->height() / 2));
        ASSERT_LT(centre.y(), view->height());
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
        ASSERT_FALSE(store.navigation.calls.isEmpty());
        EXPECT_EQ(store.navigation.calls.last(),
                  u"InternalNavigate Views.NewLessonsView %1___%2"_s.arg(term.id).arg(100 + LessonCount - 1));
        view.reset();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A polish in a pass of the event loop that spent much already (the pane's cards are made in the
// pass whose frame lays them out) measures the column but leaves its rows to a step in the next
// pass, where they come where they would have lain.
TEST_F(StudentPaneWindow, APolishInAPassSpentAlreadyLeavesTheRowsToTheNextPass)
{
    warnings.attach(engine);
    auto detail = NewDetail();
    auto view = Show(*detail, QSize(620, 600));
    QQuickItem* scroller = Named(*view, u"StudentDetailScroller"_s);
    ASSERT_NE(scroller, nullptr);
    const qreal most = scroller->property("contentHeight").toReal() - scroller->height();
    ASSERT_GT(most, 0);
    const auto lastMade = [&] {
        const QList<QQuickItem*> rows = Rows(*view);
        return !rows.isEmpty() && rows.last()->property("rowIndex").toInt() == LessonCount - 1;
    };
    ASSERT_FALSE(lastMade());

    // The budget watches the loop's passes from its first use.
    (void)StepBudget(0).Spent();
    QEventLoop loop;
    bool madeInTheSpentPass = true;
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            const StepBudget spent(5'000'000);
            while (!spent.Spent()) {
            }
            scroller->setProperty("contentY", most);
            view->grabWindow();
            madeInTheSpentPass = lastMade();
        },
        Qt::QueuedConnection);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        if (lastMade()) {
            loop.quit();
        }
    });
    ticks.start(10);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(madeInTheSpentPass) << "the rows came in the pass that had spent its time";
    EXPECT_TRUE(lastMade()) << "the rows came in the passes after it";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The user's larger text size makes every text taller and wraps it sooner: the rows are measured
// again, each where the one before it ends.
TEST_F(StudentPaneWindow, ALargerTextSizeMeasuresTheRowsAgain)
{
    warnings.attach(engine);
    auto detail = NewDetail();
    const QList<StudentDetailLessonViewModel*> lessons = detail->Terms().first()->Lessons()->Lessons();
    auto view = Show(*detail, QSize(620, 600));
    QQuickItem* column = Named(*view, u"StudentDetailLessonRows"_s);
    ASSERT_NE(column, nullptr);
    const qreal before = column->height();

    QObject* theme = engine.singletonInstance<QObject*>(qmlTypeId("Vellora.UI", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    const QVariant scaling = theme->property("uiScaling");
    theme->setProperty("uiScaling", 4);
    Settle(*view);
    EXPECT_GT(column->height(), before);
    const QList<QQuickItem*> rows = Rows(*view);
    ASSERT_GE(rows.size(), 2);
    for (int i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i + 1)->property("rowIndex").toInt(), rows.at(i)->property("rowIndex").toInt() + 1);
        EXPECT_EQ(rows.at(i + 1)->y(), rows.at(i)->y() + rows.at(i)->implicitHeight())
            << "row " << rows.at(i + 1)->property("rowIndex").toInt() << " lies where the row before it ends";
    }
    theme->setProperty("uiScaling", scaling);
    view.reset();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test
