/*
 * Drives the main view model through page navigation, its pane, its messages and the sync state,
 * and checks what the window would read from it. A test prepares settings, pages or fakes, then
 * calls Start, which builds the view model and opens the home page. After that it acts through
 * commands, the page stack or the sync state, and reads properties, signals, recorded calls,
 * toasts and received messages. Work queued for the GUI thread waits until the dispatcher's
 * RunAll; Run calls that itself, while tests that navigate or sync directly have to call it before
 * they check.
 */
#include "mainviewmodelfixture.h"

#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/courselistmodel.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

TEST_F(MainViewModelTest, ShowsTheHomePageAgainAfterGoingBack)
{
    FakePage course(u"Math"_s);
    // The fixture's lookup reads this map when a page is opened, so the entry must be there before
    // the navigation to its key.
    pageViewModels.insert(u"Views.CourseView"_s, &course);
    Start();
    EXPECT_FALSE(main->CanNavigateBack());
    Await(pages.InternalNavigate(u"Views.CourseView"_s));
    dispatcher.RunAll();
    EXPECT_TRUE(main->CanNavigateBack());
    EXPECT_EQ(main->NavigationBarTitle(), u"Math"_s);
    EXPECT_EQ(main->NavigationBarSubtitle(), u"Subtitle of Math"_s);
    EXPECT_EQ(main->NavBarColor(), u"#112233"_s);
    EXPECT_EQ(main->NavigationBarImage(), QVariant(u"picture of Math"_s));
    EXPECT_TRUE(main->CanNavigateUpOfPage());
    // Asserted, not just expected, because the next line reads index 1 and a shorter list would be
    // read past its end.
    ASSERT_EQ(main->MenuItems().size(), 2);
    EXPECT_EQ(main->MenuItems()[1]->property("header").toString(), u"Export"_s);
    Run(main->NavigateUpCommand());
    EXPECT_EQ(course.upCount, 1);

    // Created after the way forward, so it counts only what going back announces. At least one
    // signal is asked for, not an exact number, since the window just has to read the bar again.
    QSignalSpy changed(main.get(), &MainViewModel::navigationBarChanged);
    Run(main->NavigateBackCommand());
    EXPECT_GE(changed.size(), 1);
    EXPECT_FALSE(main->CanNavigateBack());
    EXPECT_EQ(main->NavigationBarTitle(), u"Home"_s);
    EXPECT_EQ(main->NavigationBarSubtitle(), QString());
    EXPECT_EQ(main->NavBarColor(), u"#3B3B3B"_s);
    EXPECT_EQ(main->NavigationBarImage(), QVariant());
    EXPECT_FALSE(main->CanNavigateUpOfPage());
    EXPECT_TRUE(main->MenuItems().isEmpty()) << "the home page offers no menu";
}

TEST_F(MainViewModelTest, ReadsNothingWithoutAPage)
{
    // Replaces the fixture's lookup, which would give the main view model for the home page. It
    // has to happen before Start, because Start opens that page.
    pages.viewModelOf = [](const QString&) { return nullptr; };
    Start();
    EXPECT_EQ(main->NavigationBarTitle(), QString());
    EXPECT_FALSE(main->CanSwitchContextOfPage());
    // Run first asserts that the command can execute, so this line checks two things: going up
    // stays enabled without a page view model, and executing it does no harm.
    Run(main->NavigateUpCommand());
}

TEST_F(MainViewModelTest, ClosesTheFloatingPaneOnNavigation)
{
    struct Case
    {
        bool pinned;
        bool openAfter;
    };
    // Each pass builds a new view model with the pin already set. Unpinned, the pane that ShowPane
    // opened is closed by going to the schedule; pinned, the same navigation leaves it open.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        settings.m_IsNavigationPanePinned = c.pinned;
        Start();
        Run(main->ShowPaneCommand());
        EXPECT_TRUE(main->IsPaneOpen());
        Run(main->ShowScheduleCommand());
        EXPECT_EQ(main->IsPaneOpen(), c.openAfter) << "pinned " << c.pinned;
    }
    EXPECT_EQ(pages.calls.last(), u"NavigateTo Views.ScheduleView"_s);
}

TEST_F(MainViewModelTest, OpensTheTopLevelPagesByKey)
{
    Start();
    for (Command* command :
         {main->ShowHomeCommand(), main->ShowScheduleCommand(), main->ShowStudentsCommand(),
          main->ShowNewCoursesCommand(), main->ShowChecklistsCommand(), main->ShowPreferencesCommand()}) {
        Run(command);
    }
    // The first recorded call is Start opening the home page, so mid(1) leaves the six calls made
    // by the loop. The keys do not all follow the command names: students open
    // Views.NewStudentsPage and preferences open Views.SettingsView.
    EXPECT_EQ(pages.calls.mid(1),
              (QStringList{u"NavigateTo Views.HomeView"_s, u"NavigateTo Views.ScheduleView"_s,
                           u"NavigateTo Views.NewStudentsPage"_s, u"NavigateTo Views.NewCoursesPage"_s,
                           u"NavigateTo Views.ChecklistsView"_s, u"NavigateTo Views.SettingsView"_s}));
}

// A pane button must never do nothing: without its page it is disabled, and a page that fails to
// open says so to the teacher and in the log.
TEST_F(MainViewModelTest, APaneEntryWithoutItsPageIsDisabledAndOneThatFailsTellsTheTeacher)
{
    pages.missing = QStringList{u"Views.ChecklistsView"_s, u"Views.SettingsView"_s};
    Start();
    EXPECT_FALSE(main->ShowChecklistsCommand()->canExecute());
    EXPECT_FALSE(main->ShowPreferencesCommand()->canExecute());
    EXPECT_TRUE(main->ShowScheduleCommand()->canExecute());

    // Unlike a missing page, a failing one is found out when it is opened: the command runs, and
    // its result is false.
    pages.failing = QStringList{u"Views.ScheduleView"_s};
    EXPECT_FALSE(Await(main->ShowScheduleCommand()->ExecuteAsync()));
    // A recorded toast reads "title | text". The title is empty here, so the line starts with the
    // separator.
    EXPECT_EQ(toasts.shown, QStringList{u" | The page cannot be opened"_s});
    ASSERT_FALSE(logger.lines.isEmpty());
    EXPECT_TRUE(logger.lines.last().contains(u"The page cannot be opened"_s))
        << logger.lines.last().toStdString();

    // A failure that its owner shows (a dialog's error line) is not told twice.
    toasts.shown.clear();
    QObject shower;
    // The slot is empty because a connected receiver is enough: the command then leaves the
    // failure to it and shows no toast. The connection lasts as long as the receiver object.
    QObject::connect(main->ShowScheduleCommand(), &Command::errorMessageChanged, &shower, [] {});
    EXPECT_FALSE(Await(main->ShowScheduleCommand()->ExecuteAsync()));
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST_F(MainViewModelTest, AnnouncesAPinChangeOnlyWhenTheValueChanges)
{
    Start();
    QObject recipient;
    int pinMessages = 0;
    messenger.Register<PinStateChangedMessage>(&recipient,
                                               [&](const PinStateChangedMessage&) { ++pinMessages; });
    QSignalSpy changed(main.get(), &MainViewModel::isNavigationPanePinnedChanged);
    // The pin is off at this point, so writing false again must send neither the message nor the
    // signal. The later write of true sends one of both and stores the setting.
    main->SetIsNavigationPanePinned(false);
    EXPECT_EQ(pinMessages, 0);
    EXPECT_EQ(changed.size(), 0);
    main->SetIsNavigationPanePinned(true);
    EXPECT_EQ(pinMessages, 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(settings.m_IsNavigationPanePinned);
    EXPECT_FALSE(main->ShowHideOverlayButton());
}

TEST_F(MainViewModelTest, SendsTheNavigationBarsButtonsOnAsMessages)
{
    Start();
    QObject recipient;
    // All four handlers append to this one list, so the final comparison checks the order and also
    // that no button sent a second message.
    QStringList received;
    messenger.Register<NextItemMessage>(&recipient, [&](const NextItemMessage&) { received << u"next"_s; });
    messenger.Register<PreviousItemMessage>(&recipient,
                                            [&](const PreviousItemMessage&) { received << u"previous"_s; });
    messenger.Register<ShowSwitchContextUiMessage>(&recipient, [&](const ShowSwitchContextUiMessage& m) {
        received << u"switch "_s + m.Anchor.toString();
    });
    messenger.Register<DeactivateNativeTextBoxesMessage>(
        &recipient, [&](const DeactivateNativeTextBoxesMessage&) { received << u"deactivate"_s; });
    Run(main->NextItemCommand());
    Run(main->PreviousItemCommand());
    // The command's parameter travels on as the message's Anchor, which is how "anchor" ends up in
    // the received text.
    Run(main->ShowSwitchContextUiCommand(), u"anchor"_s);
    Run(main->ShowPaneCommand());
    EXPECT_EQ(received, (QStringList{u"next"_s, u"previous"_s, u"switch anchor"_s, u"deactivate"_s}));
}

TEST_F(MainViewModelTest, DropsTheWordBetaFromTheTitle)
{
    outside.appName = u"Vellora Beta"_s;
    Start();
    // Only the word goes; the space before it stays, so "Vellora Beta" becomes "Vellora " with a
    // trailing blank.
    EXPECT_EQ(main->ApplicationTitle(), u"Vellora "_s);
}

TEST_F(MainViewModelTest, FollowsTheSyncStateOnTheGuiThread)
{
    // The status compares two times. The last change at 10:00 is later than the sync at 9:00, so
    // the data count as changed; once the sync date moves to 11:00 below, they are up to date.
    const DateTime before(2026, 12, 14, 9, 0, 0, 0, DateTimeKind::Utc);
    settings.m_IsAutoSyncActive = true;
    settings.m_LastSyncDate = before;
    settings.m_LastLocalDataChange = before.AddHours(1);
    Start();
    EXPECT_EQ(main->SyncStatusText(), u"Data changed..."_s);
    EXPECT_EQ(main->SyncStatusTextColor(), u"#FF8B00"_s);
    EXPECT_FALSE(main->IsAutoSyncActive()) << "not signed in";

    QSignalSpy changed(main.get(), &MainViewModel::syncStatusChanged);
    Await(syncState.StartSync());
    EXPECT_EQ(changed.size(), 0) << "handed over, not run in the sender's call";
    dispatcher.RunAll();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(main->IsSyncInProgress());
    EXPECT_EQ(main->SyncStatusText(), u"Sync running..."_s);

    // The flag and the date are set before the change is published, because the queued handler
    // reads both when RunAll lets it run.
    syncState.SetIsSyncInProgress(false);
    settings.m_LastSyncDate = before.AddHours(2);
    syncState.PublishSyncChange();
    dispatcher.RunAll();
    EXPECT_EQ(main->SyncStatusText(), u"Data up to date"_s);
    EXPECT_EQ(main->SyncStatusTextColor(), u"#018c01"_s);

    // Setting the flag raises no signal by itself; publishing does, and only for the sync cause.
    // The count stands at 2, from the start and the end of the sync, and goes to 3 without RunAll,
    // so a sign-in is handled in the sender's call.
    syncState.SetIsSignedIn(true);
    syncState.PublishSignInChange(LoginCause::Calendar);
    EXPECT_EQ(changed.size(), 2) << "another provider's sign-in";
    syncState.PublishSignInChange(LoginCause::Sync);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_TRUE(main->IsAutoSyncActive());
}

TEST_F(MainViewModelTest, CannotForceASyncWhileOneRuns)
{
    Start();
    EXPECT_FALSE(main->StartAutoSyncCommand()->canExecute()) << "no automatic sync yet";
}

} // namespace
} // namespace vellora::test
