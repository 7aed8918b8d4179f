/*
 * Drives NavigationService against a fake page panel and checks which pages open, in what order
 * they are called and which requests are refused. The registered factories create view models that
 * append to one string log, and the fixture writes the navigation callback and the course message
 * into the same log, so a test can compare what happened as text. The panel keeps the stack as a
 * vector with the top page last. Navigations whose task is at hand are awaited and pass their
 * errors on to the test; the others need Settle() before anything is checked.
 */
#include "app/ipagehost.h"
#include "app/navigationservice.h"
#include "app/pageregistry.h"
#include "platform/applicationinfoservice.h"

#include "common/error.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "waitfor.h"

#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {

// A page view model that records what navigation asks of it.
class RecordingPage final : public QObject, public IPage
{
    Q_OBJECT
public:
    // The log is held by reference and has to outlive the page.
    explicit RecordingPage(QStringList& log, QString name, bool failInit = false)
        : m_log(log)
        , m_name(std::move(name))
        , m_failInit(failInit)
    {}
    // The log entry is written before the failure is raised, so a failing Init leaves its line
    // too. A number shows as its digits, 7 as "Init(7)", and an absent parameter as "Init()".
    QCoro::Task<void> Init(QVariant parameter) override
    {
        m_log << u"%1.Init(%2)"_s.arg(m_name, parameter.toString());
        if (m_failInit) {
            // Thrown inside a coroutine, so the error is kept in the task and comes out where the
            // task is awaited, not at the call.
            throw IoError(u"The course could not be read."_s);
        }
        co_return;
    }
    QCoro::Task<void> Reinit() override
    {
        m_log << m_name + u".Reinit"_s;
        co_return;
    }

private:
    QStringList& m_log;
    QString m_name;
    bool m_failInit;
};

namespace {

// A page panel of names, with each page's input state.
class FakePageHost final : public IPageHost
{
public:
    struct Page
    {
        QString source;
        // Not owned: dropping a Page from the vector leaves its view model alive.
        QObject* viewModel = nullptr;
        bool active = true;
    };
    std::vector<Page> pages;

    // A page starts out active and the ones below are left as they are, so a test that finds them
    // inactive has seen the service call SetPageActive itself.
    void PushPage(const QUrl& source, QObject* viewModel, bool) override
    {
        pages.push_back({source.toString(), viewModel, true});
    }
    // Needs at least one page, as pop_back on an empty vector is undefined.
    void PopPage() override { pages.pop_back(); }
    void ClearPages() override { pages.clear(); }
    void SetPageActive(int index, bool active) override
    {
        // A wrong index throws out_of_range instead of passing quietly; a negative one turns into
        // a huge value through the cast and throws as well.
        pages.at(static_cast<std::size_t>(index)).active = active;
    }
    // Bottom page first, so last() is the page on top.
    QStringList Sources() const
    {
        QStringList sources;
        for (const Page& page : pages) {
            sources << page.source;
        }
        return sources;
    }
};

// Googletest builds a new fixture for each test, so every test starts with an empty log and no
// page open. The constructor wires the service up completely; a test adds its own width or
// readiness callback where it needs one.
class Navigation : public ::testing::Test
{
protected:
    Navigation()
    {
        const QStringList names{u"HomeView"_s,    u"CourseView"_s,      u"LessonView"_s,
                                u"StudentView"_s, u"EditStudentView"_s, u"NewStudentsPage"_s};
        for (const QString& name : names) {
            // Just the course page can fail. The factory reads failCourse when the page is made,
            // so a test may set the flag after this constructor but must do so before opening the
            // page.
            const bool fails = name == u"CourseView"_s;
            registry.Register(u"Views."_s + name,
                              PageDefinition{name, QUrl(name + u".qml"_s), [this, name, fails]() -> QObject* {
                                                 return new RecordingPage(log, name, fails && failCourse);
                                             }});
        }
        navigation.SetHost(&host);
        // The mode tells the direction: the tests expect 0 for an opened page and 1 for going
        // back.
        navigation.OnNavigation(&context, [this](const NavigationEventArgs& args) {
            log << u"OnNavigation(%1)"_s.arg(args.NavigationMode);
        });
        messenger.Register<NavigatedToCourseMessage>(
            &context, [this](const NavigatedToCourseMessage&) { log << u"course message"_s; });
    }

    // Waits until the navigation is over and lets its exception through, which is what
    // EXPECT_THROW around Open relies on.
    void Open(const QString& key, const QVariant& parameter = QVariant())
    {
        test::WaitFor(navigation.InternalNavigate(key, parameter));
    }
    void Settle()
    {
        // Lets the navigations that nobody awaits finish.
        QTimer timer;
        // A zero timer fires once the events already queued are handled, which gives pending
        // coroutines their turn. The timer is passed to the lambda as an argument because a
        // coroutine does not keep the lambda's captures alive.
        timer.start(0);
        test::WaitFor([](QTimer& t) -> QCoro::Task<void> { co_await qCoro(t).waitForTimeout(); }(timer));
    }

    // Members are destroyed in reverse order, so the service goes first and the log outlives the
    // others.
    QStringList log;
    bool failCourse = false;
    QObject context;
    PageRegistry registry;
    Messenger messenger;
    ApplicationInfoService applicationInfo;
    FakePageHost host;
    NavigationService navigation{registry, messenger, applicationInfo};
};

TEST_F(Navigation, OpensPagesOnTopAndDisablesThoseBelow)
{
    Open(u"Views.HomeView"_s);
    Open(u"Views.StudentView"_s, 9);
    Open(u"Views.StudentView"_s, 9);
    EXPECT_EQ(host.Sources(), (QStringList{u"HomeView.qml"_s, u"StudentView.qml"_s, u"StudentView.qml"_s}));
    // The same key with the same parameter still makes a second view model; an open page is not
    // reused.
    EXPECT_NE(host.pages.at(1).viewModel, host.pages.at(2).viewModel);
    EXPECT_FALSE(host.pages.at(0).active);
    EXPECT_FALSE(host.pages.at(1).active);
    EXPECT_TRUE(host.pages.at(2).active);
    EXPECT_EQ(navigation.NavigationStackCount(), 3);
    EXPECT_EQ(log.count(u"OnNavigation(0)"_s), 3);
}

TEST_F(Navigation, TheCourseDetailAliasOpensTheLessonWithItsPrefix)
{
    Open(u"Views.CourseDetailView"_s, u"12___345"_s);
    // Without a parameter the separator stays, so the text ends in "___".
    Open(u"Views.CourseDetailView"_s);
    // The lessons list has no page of its own: its lessons open on the lesson page too.
    Open(u"Views.NewLessonsView"_s, u"12___346"_s);
    EXPECT_EQ(log.filter(u"Init"_s), (QStringList{u"LessonView.Init(Views.CourseDetailView___12___345)"_s,
                                                  u"LessonView.Init(Views.CourseDetailView___)"_s,
                                                  u"LessonView.Init(Views.CourseDetailView___12___346)"_s}));
}

TEST_F(Navigation, AnUnknownKeyIsRefusedAndTheStackStays)
{
    Open(u"Views.HomeView"_s);
    Open(u"Views.StudentView"_s, 9);
    // NavigateTo replaces the whole stack, so the second round shows that the key is looked up
    // before any page is cleared.
    for (const bool clearing : {false, true}) {
        try {
            test::WaitFor(clearing ? navigation.NavigateTo(u"Views.NoSuchView"_s)
                                   : navigation.InternalNavigate(u"Views.NoSuchView"_s));
            // Without this the test would pass when nothing is thrown.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.Message(), u"Navigation aborted: Views.NoSuchView not found."_s);
        }
        EXPECT_EQ(host.Sources(), (QStringList{u"HomeView.qml"_s, u"StudentView.qml"_s}));
    }
}

TEST_F(Navigation, AFailedInitShowsNothingAndLeavesThePageBelowUsable)
{
    failCourse = true;
    Open(u"Views.HomeView"_s);
    EXPECT_THROW(Open(u"Views.CourseView"_s, 7), IoError);
    ASSERT_EQ(host.pages.size(), 1U);
    EXPECT_TRUE(host.pages.at(0).active);
}

// A page asked for while what the pages read is still on its way (the attendances at the start)
// is made once it is in, and its Init reads only then; until then the page shown stays current and
// usable, also when the new page would replace the whole stack.
TEST_F(Navigation, APageAskedForBeforeItsDataAreInOpensOnceTheyAre)
{
    Open(u"Views.HomeView"_s);
    for (const bool clearing : {false, true}) {
        SCOPED_TRACE(clearing ? "NavigateTo" : "InternalNavigate");
        // Shared, because the service stores the lambda and the lambda needs the promise as long
        // as it is stored.
        auto ready = std::make_shared<QPromise<void>>();
        ready->start();
        navigation.SetPageReadiness([ready]() -> QCoro::Task<void> {
            // A local copy of the future lives in the coroutine's own frame across the wait.
            QFuture<void> in = ready->future();
            co_await in;
        });
        log.clear();
        // A QCoro task starts running at the call, so the navigation is already waiting for the
        // readiness callback while this variable holds it.
        QCoro::Task<void> opening = clearing ? navigation.NavigateTo(u"Views.StudentView"_s, 9)
                                             : navigation.InternalNavigate(u"Views.StudentView"_s, 9);
        // Gives a navigation that ignored the wait the chance to show itself in the checks below.
        Settle();
        EXPECT_TRUE(log.filter(u"Init"_s).isEmpty());
        ASSERT_EQ(host.Sources().last(), u"HomeView.qml"_s);
        EXPECT_TRUE(host.pages.back().active);
        ready->finish();
        test::WaitFor(std::move(opening));
        EXPECT_EQ(log.filter(u"Init"_s), QStringList{u"StudentView.Init(9)"_s});
        EXPECT_EQ(host.Sources().last(), u"StudentView.qml"_s);
        // The gate is removed after the opening has finished. Going back in the first round brings
        // the home page on top again, which the second round expects.
        navigation.SetPageReadiness(nullptr);
        test::WaitFor(navigation.GoBack());
    }
}

TEST_F(Navigation, GoingBackReinitialisesThePageBelowButNeverClosesHome)
{
    // Home is opened above another page, so the refusal to go back comes from home being the
    // current page and not from the stack having a single entry.
    Open(u"Views.StudentView"_s, 1);
    Open(u"Views.HomeView"_s);
    log.clear();
    test::WaitFor(navigation.GoBack());
    EXPECT_EQ(host.pages.size(), 2U);
    EXPECT_TRUE(log.isEmpty());

    test::WaitFor(navigation.NavigateTo(u"Views.HomeView"_s));
    test::WaitFor(navigation.GoBack());
    EXPECT_EQ(host.pages.size(), 1U);

    Open(u"Views.CourseView"_s, 7);
    log.clear();
    test::WaitFor(navigation.GoBack());
    EXPECT_EQ(host.Sources(), QStringList{u"HomeView.qml"_s});
    EXPECT_TRUE(host.pages.at(0).active);
    // The callback comes before Reinit, and the page below gets no second Init.
    EXPECT_EQ(log, (QStringList{u"OnNavigation(1)"_s, u"HomeView.Reinit"_s}));
}

TEST_F(Navigation, TheCurrentPageMatchesByContainedName)
{
    EXPECT_FALSE(navigation.IsCurrentPage(u"Views.HomeView"_s));
    Open(u"Views.HomeView"_s);
    EXPECT_TRUE(navigation.IsCurrentPage(u"Views.HomeView"_s));
    Open(u"Views.EditStudentView"_s);
    // "EditStudentView" contains "StudentView", so the answer is yes although the full keys differ
    // and neither holds the other.
    EXPECT_TRUE(navigation.IsCurrentPage(u"Views.StudentView"_s));
    EXPECT_FALSE(navigation.IsCurrentPage(u"Views.HomeView"_s));

    // With no host set, the count is an empty optional rather than 0, and opening a page throws.
    NavigationService withoutHost(registry, messenger, applicationInfo);
    EXPECT_FALSE(withoutHost.NavigationStackCount().has_value());
    EXPECT_THROW(test::WaitFor(withoutHost.InternalNavigate(u"Views.HomeView"_s)), InvalidOperationError);
}

TEST_F(Navigation, CoursesOpenWithTheirIdAndReplaceWithoutTheMessage)
{
    Open(u"Views.HomeView"_s);
    log.clear();
    navigation.NavigateToCourse(7);
    Settle();
    // The third argument puts the new page in place of the current course page: the stack still
    // ends with one CourseView, and the message count stays at 1. The text is joined to the id as
    // "7___x".
    navigation.NavigateToCourse(7, u"x"_s, true);
    Settle();
    EXPECT_EQ(log.filter(u"course message"_s).size(), 1);
    EXPECT_EQ(log.filter(u"Init"_s), (QStringList{u"CourseView.Init(7)"_s, u"CourseView.Init(7___x)"_s}));
    EXPECT_EQ(host.Sources(), (QStringList{u"HomeView.qml"_s, u"CourseView.qml"_s}));
}

struct StudentCase
{
    double width;
    const char* page;
};

TEST_F(Navigation, StudentsOpenOnThePageThatFitsTheWidth)
{
    // The limit lies at 1100: 1099 still gets the single student page, 1100 gets the list page.
    const StudentCase cases[] = {{1099, "StudentView.Init(3___9)"}, {1100, "NewStudentsPage.Init(3___9)"}};
    for (const StudentCase& c : cases) {
        log.clear();
        // The width is captured by value because the callback stays set after its round of the
        // loop.
        applicationInfo.SetGetMainViewWidth([width = c.width] { return width; });
        navigation.NavigateToStudent(3, 9);
        Settle();
        EXPECT_EQ(log.filter(u"Init"_s), QStringList{QString::fromLatin1(c.page)}) << c.width;
    }
    log.clear();
    navigation.NavigateToStudent(9);
    Settle();
    EXPECT_EQ(log.filter(u"Init"_s), QStringList{u"NewStudentsPage.Init(9)"_s});
}

TEST_F(Navigation, RecordsOpenAsTheirIdsDo)
{
    Course course;
    course.id = 3;
    Student student;
    student.id = 9;
    // Below the limit, so a student with a course gets StudentView. The student without a course
    // still lands on NewStudentsPage, which shows that the width matters just for the pair.
    applicationInfo.SetGetMainViewWidth([] { return 1099.0; });
    Open(u"Views.HomeView"_s);
    log.clear();

    INavigationService& pages = navigation;
    pages.NavigateToCourse(course, u"x"_s);
    Settle();
    pages.NavigateToStudent(course, student, u"Views.StudentInCourseGradesView"_s);
    Settle();
    // Without a course the student opens alone and the extra text goes unused.
    pages.NavigateToStudent(std::nullopt, student, u"Views.StudentInCourseGradesView"_s);
    Settle();
    pages.NavigateToStudent(student);
    Settle();
    EXPECT_EQ(log.filter(u"Init"_s),
              (QStringList{u"CourseView.Init(3___x)"_s,
                           u"StudentView.Init(3___9___Views.StudentInCourseGradesView)"_s,
                           u"NewStudentsPage.Init(9)"_s, u"NewStudentsPage.Init(9)"_s}));
    // The one message belongs to the opened course; opening students sends none.
    EXPECT_EQ(log.filter(u"course message"_s).size(), 1);
}

// The program before it has a lesson page or a page of one student: a lesson opens on its course's
// page and a student in the list of all students, whatever the width. Asking for the lesson while
// not even the course page exists used to clear every page before it failed.
TEST(NavigationWithoutLessonPage, OpensTheCourseForALessonAndTheListForAStudent)
{
    QStringList log;
    PageRegistry registry;
    // Also called halfway through the test: a page registered later is found by the next
    // navigation.
    const auto add = [&registry, &log](const QString& name) {
        registry.Register(u"Views."_s + name,
                          PageDefinition{name, QUrl(name + u".qml"_s), [&log, name]() -> QObject* {
                                             return new RecordingPage(log, name);
                                         }});
    };
    add(u"HomeView"_s);
    add(u"NewStudentsPage"_s);
    Messenger messenger;
    ApplicationInfoService applicationInfo;
    applicationInfo.SetGetMainViewWidth([] { return 800.0; });
    FakePageHost host;
    NavigationService navigation{registry, messenger, applicationInfo};
    navigation.SetHost(&host);
    test::WaitFor(navigation.NavigateTo(u"Views.HomeView"_s));
    try {
        test::WaitFor(navigation.NavigateTo(u"Views.CourseDetailView"_s, u"12___345"_s));
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // The error names the key that was asked for, not the course page it would have fallen
        // back to.
        EXPECT_EQ(error.Message(), u"Navigation aborted: Views.CourseDetailView not found."_s);
    }
    EXPECT_EQ(host.Sources(), QStringList{u"HomeView.qml"_s});

    add(u"CourseView"_s);
    // The course page gets the part before the separator, so "12___345" arrives as "12".
    test::WaitFor(navigation.NavigateTo(u"Views.CourseDetailView"_s, u"12___345"_s));
    EXPECT_EQ(host.Sources(), QStringList{u"CourseView.qml"_s});
    test::WaitFor(navigation.NavigateTo(u"Views.HomeView"_s));
    test::WaitFor(navigation.InternalNavigate(u"Views.CourseDetailView"_s, u"12___345"_s));
    EXPECT_EQ(host.Sources(), (QStringList{u"HomeView.qml"_s, u"CourseView.qml"_s}));

    // At a width of 800 the pair would go to StudentView if that were registered; here it opens
    // the list with both ids.
    navigation.NavigateToStudent(3, 9);
    QTimer timer;
    timer.start(0);
    test::WaitFor([](QTimer& t) -> QCoro::Task<void> { co_await qCoro(t).waitForTimeout(); }(timer));
    // The refused lesson leaves no entry, so its two successful openings account for both
    // CourseView lines.
    EXPECT_EQ(log.filter(u"Init"_s),
              (QStringList{u"HomeView.Init()"_s, u"CourseView.Init(12)"_s, u"HomeView.Init()"_s,
                           u"CourseView.Init(12)"_s, u"NewStudentsPage.Init(3___9)"_s}));
}

} // namespace
} // namespace vellora

#include "navigation_test.moc"
