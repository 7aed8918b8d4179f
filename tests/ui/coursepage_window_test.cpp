// The course page in a window: its lessons scrolled to today's and following a lesson added, a
// lesson's menu, the students tab following a student who joins, the grade calculation beside
// students only, the keys list of the term shown, and the page of a course that no longer exists.

#include "emptystore.h"
#include "qmlwarnings.h"
#include "waitfor.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "localization/localizedstrings.h"
#include "nullshellservices.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/students/studentmessages.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <vector>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class CoursePageWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        DateTime::SetClock([] { return DateTime(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Utc); });
        data = StartEmptyStore(dir, settings);
        commands = std::make_unique<CommandService>(*data, creator);
        course = *vellora::test::WaitFor(commands->AddCourse(u"Maths"_s, u"#FF33B5E5"_s, 1));
        // A lesson every school day from January to April; today is a Wednesday in March.
        vellora::test::WaitFor(commands->AddLessons(
            course.id, u"R 12"_s, DateTime(2026, 1, 5), DateTime(2026, 4, 30), TimeSpan::FromHours(8),
            TimeSpan::FromMinutes(8 * 60 + 45), AppointmentRuleRepetitionEnum::EveryDay, false));
        for (const auto& [first, last] : {std::pair{u"Anna"_s, u"Berg"_s}, {u"Tom"_s, u"Zeller"_s}}) {
            vellora::test::WaitFor(commands->AddNewStudentToCourse(first, last, course, Gender::Undefined));
        }
    }
    void TearDown() override
    {
        // The students tab reads its rows on workers; they end before the store goes.
        do {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        } while (QThreadPool::globalInstance()->activeThreadCount() > 0);
        DateTime::SetClock({});
    }

    std::unique_ptr<CoursePageViewModel> NewPage()
    {
        return std::make_unique<CoursePageViewModel>(*data, navigation, messenger, [this] {
            auto course = std::make_unique<CourseViewModel>(
                settings, CourseViewModelServices{*data, *commands, dialogs, messageBoxes, mail, navigation,
                                                  messenger});
            CourseGradingFactories factories;
            factories.studentsPerformance = [this](QObject* parent) {
                const GradingServices grading{*data,    *commands,  dialogs,  messageBoxes,
                                              settings, navigation, messenger};
                return new StudentsPerformanceViewModel(StudentsPerformanceServices{grading, {}}, parent);
            };
            course->SetGradingFactories(factories);
            return course;
        });
    }

    void Show(QQuickView& view, CoursePageViewModel& page)
    {
        view.engine()->addImportPath(u"qrc:/"_s);
        warnings.attach(*view.engine());
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(&page)}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(900, 600);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Courses/CourseView.qml"_s));
        ASSERT_EQ(view.status(), QQuickView::Ready) << warnings.text().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    static QQuickItem* Find(QQuickView& view, const QString& name)
    {
        return view.rootObject()->findChild<QQuickItem*>(name);
    }

    static void Click(QQuickView& view, QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QTemporaryDir dir;
    FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
    NoDialogs dialogs;
    NoMessageBoxes messageBoxes;
    NoLine mail;
    FakeNavigation navigation;
    Messenger messenger;
    QmlWarnings warnings;
    Course course;
};

TEST_F(CoursePageWindow, ShowsTodaysLessonThenTheStudentsWhoFollowTheirCourse)
{
    auto page = NewPage();
    vellora::test::WaitFor(page->Init(QString::number(course.id)));
    QQuickView view;
    Show(view, *page);

    QQuickItem* lessons = Find(view, u"LessonsList"_s);
    ASSERT_NE(lessons, nullptr);
    EXPECT_EQ(lessons->property("count").toInt(), page->AgendaAppointments().size());
    // The list starts at the first lesson of today or later, not at the top.
    const int today = page->NearestAppointmentIndex();
    ASSERT_GT(today, 0);
    QTRY_VERIFY_WITH_TIMEOUT(lessons->property("contentY").toReal() > 0, 2000);
    int topIndex = -1;
    QMetaObject::invokeMethod(lessons, "indexAt", Q_RETURN_ARG(int, topIndex), Q_ARG(qreal, 10.0),
                              Q_ARG(qreal, lessons->property("contentY").toReal() + 5));
    EXPECT_EQ(topIndex, today);

    // A lesson added while the page is open is one card more: the cards shown stay the same items,
    // so the list keeps its place.
    const int count = lessons->property("count").toInt();
    QQuickItem* card = nullptr;
    QMetaObject::invokeMethod(lessons, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, today));
    ASSERT_NE(card, nullptr);
    vellora::test::WaitFor(commands->AddLessons(
        course.id, u"R 12"_s, DateTime(2026, 5, 4), DateTime(2026, 5, 4), TimeSpan::FromHours(8),
        TimeSpan::FromMinutes(8 * 60 + 45), AppointmentRuleRepetitionEnum::Once, false));
    messenger.Send(UpdateScheduleMessage{});
    QTRY_COMPARE_WITH_TIMEOUT(lessons->property("count").toInt(), count + 1, 2000);
    QQuickItem* after = nullptr;
    QMetaObject::invokeMethod(lessons, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, after), Q_ARG(int, today));
    EXPECT_EQ(after, card);

    // A lesson's more button opens the lesson's menu.
    QQuickItem* more = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((more = Find(view, u"MoreButton"_s)) != nullptr, 2000);
    Click(view, more);
    QObject* menu = more->findChild<QObject*>(u"LessonMenu"_s);
    ASSERT_NE(menu, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 2000);
    // The title line, show, a separator, cancel, the lesson plans and the series' entries.
    EXPECT_GE(menu->property("count").toInt(), 8);

    // The students tab lists the course's two students, and a third once she joins.
    QTest::keyClick(&view, Qt::Key_Escape);
    Click(view, Find(view, u"StudentsTab"_s));
    QQuickItem* students = Find(view, u"StudentsList"_s);
    ASSERT_NE(students, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(students->isVisible(), 2000);
    EXPECT_EQ(students->property("count").toInt(), 2);
    const Student clara = *vellora::test::WaitFor(
        commands->AddNewStudentToCourse(u"Clara"_s, u"Adler"_s, course, Gender::Undefined));
    messenger.Send(StudentChangedMessage{clara, course, StudentChangedMessage::Added});
    QTRY_COMPARE_WITH_TIMEOUT(students->property("count").toInt(), 3, 2000);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The jump to the nearest lesson makes the cards of the view's upper half, and the frame after it
// the rest: the whole view's cards in one step kept the window from drawing and answering.
TEST_F(CoursePageWindow, MakesTheLowerHalfOfTheCardsAFrameAfterTheJump)
{
    auto page = NewPage();
    vellora::test::WaitFor(page->Init(QString::number(course.id)));
    const int today = page->NearestAppointmentIndex();
    ASSERT_GT(today, 0);
    // How far the cards made from the nearest lesson on reach down the view, in view heights, at
    // each frame laid out once the list stands at that lesson.
    std::vector<qreal> reaches;
    const auto reach = [today](QQuickItem* lessons) {
        const qreal top = lessons->property("contentY").toReal();
        qreal bottom = top;
        for (int index = today;; ++index) {
            QQuickItem* card = nullptr;
            QMetaObject::invokeMethod(lessons, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card),
                                      Q_ARG(int, index));
            if (card == nullptr) {
                break;
            }
            bottom = card->y() + card->height();
        }
        return (bottom - top) / lessons->height();
    };
    QQuickView view;
    QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [&] {
        QQuickItem* lessons = view.rootObject() != nullptr ? Find(view, u"LessonsList"_s) : nullptr;
        if (lessons != nullptr && lessons->property("contentY").toReal() > 0) {
            reaches.push_back(reach(lessons));
        }
    });
    Show(view, *page);

    QTRY_VERIFY_WITH_TIMEOUT(!reaches.empty() && reaches.back() >= 1, 2000);
    EXPECT_GT(reaches.front(), 0.3);
    EXPECT_LT(reaches.front(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The grade calculation is offered beside students only: a course without them hides it.
TEST_F(CoursePageWindow, TheGradeCalculationShowsOnlyBesideStudents)
{
    const Course empty = *vellora::test::WaitFor(commands->AddCourse(u"Art"_s, u"#FF33B5E5"_s, 1));
    const struct
    {
        int courseId;
        bool shown;
    } cases[] = {{course.id, true}, {empty.id, false}};
    for (const auto& c : cases) {
        auto page = NewPage();
        vellora::test::WaitFor(page->Init(QString::number(c.courseId)));
        QQuickView view;
        Show(view, *page);
        Click(view, Find(view, u"StudentsTab"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Find(view, u"StudentsInCourseView"_s)->isVisible(), 2000);
        QQuickItem* calculation = Find(view, u"GradeCalculation"_s);
        ASSERT_NE(calculation, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(page->StudentsPerformance()->IsLoaded(), 2000);
        EXPECT_EQ(calculation->isVisible(), c.shown) << c.courseId;
        EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
    }
}

// The keys list of a term follows the key changes only while it is the one shown: the list of the
// term shown before stops when another term's takes its place, and the last one when the view goes.
TEST_F(CoursePageWindow, OnlyTheShownKeysListFollowsKeyChanges)
{
    const GradingServices grading{*data, *commands, dialogs, messageBoxes, settings, navigation, messenger};
    GradingKeysViewModel earlier(grading);
    GradingKeysViewModel current(grading);
    earlier.SetCourse(course);
    current.SetCourse(course);
    {
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/"_s);
        warnings.attach(*view.engine());
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(&earlier)}});
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Grading/GradingKeysView.qml"_s));
        ASSERT_EQ(view.status(), QQuickView::Ready) << warnings.text().toStdString();
        EXPECT_TRUE(messenger.IsRegistered<GradingKeysChangedMessage>(&earlier));
        view.rootObject()->setProperty("viewModel", QVariant::fromValue<QObject*>(&current));
        EXPECT_FALSE(messenger.IsRegistered<GradingKeysChangedMessage>(&earlier));
        EXPECT_TRUE(messenger.IsRegistered<GradingKeysChangedMessage>(&current));
        // Back to the earlier term: it follows again, the other one no more.
        view.rootObject()->setProperty("viewModel", QVariant::fromValue<QObject*>(&earlier));
        EXPECT_TRUE(messenger.IsRegistered<GradingKeysChangedMessage>(&earlier));
        EXPECT_FALSE(messenger.IsRegistered<GradingKeysChangedMessage>(&current));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
    }
    EXPECT_FALSE(messenger.IsRegistered<GradingKeysChangedMessage>(&earlier));
}

TEST_F(CoursePageWindow, ADeletedCourseShowsItsTabsAndNothingElse)
{
    auto page = NewPage();
    vellora::test::WaitFor(page->Init(u"-3"_s));
    ASSERT_EQ(page->Course(), nullptr);
    QQuickView view;
    Show(view, *page);
    EXPECT_NE(Find(view, u"CourseTabs"_s), nullptr);
    QQuickItem* lessons = Find(view, u"LessonsList"_s);
    ASSERT_NE(lessons, nullptr);
    EXPECT_EQ(lessons->property("count").toInt(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test
