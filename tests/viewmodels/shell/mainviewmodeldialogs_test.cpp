/*
 * Checks which dialogs the shell's commands open, with what title, template and buttons, and what
 * the view model does while they are open and after they close. FakeDialogs records a dialog in
 * `shown` and keeps it open until Finish gives it a result, so a test can look at the state in
 * between. Confirmations are different: they are answered at once from confirmationAnswer. Dialog
 * view models come from the factories in MainViewModelDialogs, and a command whose factory is
 * empty is disabled.
 */
#include "mainviewmodelfixture.h"

#include "platform/localfilewrapper.h"
#include "viewmodels/common/commands.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/courseviewmodel.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Month mode showing February: the dialog starts on the first of it.
QCoro::Task<void> AddAppointment(PageStack& pages, Commands::DatedDialogFactory factory, FakeDialogs& dialogs,
                                 bool& added)
{
    // A QCoro task starts running when it is called, so the dialog is already up when the caller
    // gets control back. The result is written after the dialog finishes, so the referenced bool,
    // page stack and dialogs must outlive this coroutine.
    added = co_await Commands::AddAppointmentCommand(pages, std::move(factory), dialogs, 3,
                                                     DateTime(2027, 2, 17));
}

class MainDialogsTest : public MainViewModelTest
{
protected:
    // What the last dialog showed: title, template, buttons (with "+" where a command is bound).
    QString Last() const
    {
        // Reads the last entry without a check, so a dialog must have been shown before this is
        // called.
        const FakeDialogs::Shown& d = dialogsShown.shown.back();
        return d.title + u" | "_s + d.templateName + u" | "_s + d.primaryText +
               (d.primaryCommand ? u"+"_s : u""_s) + u" | "_s + d.secondaryText +
               (d.secondaryCommand ? u"+"_s : u""_s) + (d.keepOpenOnPrimary ? u" | keep open"_s : u""_s);
    }
};

TEST_F(MainDialogsTest, OpensEachAddDialogWithItsTemplateAndButtons)
{
    AddCourse(u"Math"_s);
    Start();
    struct
    {
        Command* command;
        const char16_t* shown;
    } const cases[] = {
        {main->AddCourseCommand(), u"Add course | AddCourseTemplate | Add+ | Cancel+"},
        {main->AddGradeCommand(), u"Grade now | AddGradeDialogTemplate | Grade now+ | Cancel+"},
        {main->AddAttendanceCommand(), u"Enter attendance | AddAttendanceDialogTemplate | Enter+ | Cancel+"},
        {main->AddStudentCommand(), u"Add student | AddStudentTemplate | Add+ | Done+ | keep open"},
    };
    // Each dialog is finished before the next command runs. The student dialog differs from the
    // others: its second button reads "Done", and its first one leaves the dialog open.
    for (const auto& c : cases) {
        Run(c.command);
        EXPECT_EQ(Last(), QString::fromUtf16(c.shown));
        // While its dialog is open, the same button does nothing.
        EXPECT_FALSE(c.command->canExecute()) << Last().toStdString();
        dialogsShown.Finish(2);
        EXPECT_TRUE(c.command->canExecute()) << Last().toStdString();
    }
}

// An add dialog asked for while what it reads is still on its way (the attendances at the start) is
// made once it is in: made before, the grade dialog would judge the lesson's absent students from an
// empty list. Its button does nothing more meanwhile.
TEST_F(MainDialogsTest, AnAddDialogAskedForBeforeItsDataAreInOpensOnceTheyAre)
{
    AddCourse(u"Math"_s);
    Start();
    // A QPromise cannot be copied, so the test and the readiness function share one. Until finish
    // is called, its future keeps the dialog waiting.
    auto ready = std::make_shared<QPromise<void>>();
    ready->start();
    main->SetDialogReadiness([ready]() -> QCoro::Task<void> {
        // The future is moved into the coroutine's own frame before it suspends. After that
        // nothing is read from the lambda's capture, which could be gone when the coroutine
        // resumes.
        QFuture<void> in = ready->future();
        co_await in;
    });
    Run(main->AddGradeCommand());
    EXPECT_TRUE(dialogsShown.shown.empty());
    // The flag goes up with the request, not with the dialog, so it is already set while nothing
    // is shown.
    EXPECT_TRUE(main->IsGrading());
    EXPECT_FALSE(main->AddGradeCommand()->canExecute());
    ready->finish();
    // The finished future resumes its waiter through the event loop, which may take several turns.
    // The loop ends as soon as the dialog shows, and the limit of 100 keeps a failure from hanging
    // the test.
    for (int turn = 0; turn < 100 && dialogsShown.shown.empty(); ++turn) {
        QCoreApplication::processEvents();
        dispatcher.RunAll();
    }
    ASSERT_EQ(dialogsShown.shown.size(), 1U);
    EXPECT_EQ(Last(), u"Grade now | AddGradeDialogTemplate | Grade now+ | Cancel+"_s);
    dialogsShown.Finish(2);
    EXPECT_FALSE(main->IsGrading());
}

TEST_F(MainDialogsTest, MarksTheGradeAndAttendanceDialogsAsOpen)
{
    AddCourse(u"Math"_s);
    Start();
    Run(main->AddGradeCommand());
    EXPECT_TRUE(main->IsGrading());
    // The two dialogs end with different results, 1 here and 2 below, since the flag has to fall
    // whichever button closes the dialog.
    dialogsShown.Finish(1);
    EXPECT_FALSE(main->IsGrading());
    Run(main->AddAttendanceCommand());
    EXPECT_TRUE(main->IsAddingAttendance());
    dialogsShown.Finish(2);
    EXPECT_FALSE(main->IsAddingAttendance());
}

TEST_F(MainDialogsTest, ADialogThatFailsToOpenLeavesItsButtonUsable)
{
    AddCourse(u"Math"_s);
    Start();
    for (Command* command :
         {main->AddGradeCommand(), main->AddAttendanceCommand(), main->AddCourseCommand()}) {
        // Set again in every pass, so that each of the three commands meets a failure of its own.
        dialogsShown.failNext = true;
        Run(command);
        EXPECT_FALSE(command->errorMessage().isEmpty());
        EXPECT_TRUE(command->canExecute());
    }
    // The flags must also be cleared when opening fails; otherwise the view model would go on
    // reporting a dialog that never appeared.
    EXPECT_FALSE(main->IsGrading());
    EXPECT_FALSE(main->IsAddingAttendance());
}

TEST_F(MainDialogsTest, AnnouncesTheCourseChosenInTheAddStudentDialogAfterItCloses)
{
    Start();
    QObject recipient;
    QStringList received;
    messenger.Register<AddStudentStartedMessage>(
        &recipient, [&](const AddStudentStartedMessage&) { received << u"started"_s; });
    messenger.Register<CourseChangedMessage>(&recipient, [&](const CourseChangedMessage& m) {
        received << u"course "_s + m.Course.title.value_or(QString());
    });
    Run(main->AddStudentCommand());
    // The factory sets this pointer without owning the view model, so it is used here only while
    // the dialog is open.
    ASSERT_NE(lastStudentDialog, nullptr);
    EXPECT_TRUE(lastStudentDialog->showCourseSelection);
    // The dialog keeps a bare pointer to this object, so it must live until Finish, after which
    // the course is read for the message.
    CourseViewModel chosen(settings);
    Course course;
    course.title = u"Math"_s;
    chosen.SetCourse(course);
    lastStudentDialog->selectedCourse = &chosen;
    EXPECT_EQ(received, QStringList(u"started"_s));
    dialogsShown.Finish(2);
    EXPECT_EQ(received, (QStringList{u"started"_s, u"course Math"_s}));

    // The second round adds just "started", because the new dialog has no selected course: two
    // entries become three.
    Run(main->AddStudentCommand());
    dialogsShown.Finish(2);
    EXPECT_EQ(received.size(), 3) << "no course chosen, no message";
}

TEST_F(MainDialogsTest, CommandsWithoutTheirDialogCannotRun)
{
    // With a visible course, grade and attendance would otherwise be available, so what disables
    // them here is the empty set of factories.
    AddCourse(u"Math"_s);
    Start(MainViewModelDialogs{});
    for (Command* command : {main->AddCourseCommand(), main->AddGradeCommand(), main->AddAttendanceCommand(),
                             main->AddStudentCommand(), main->ShowFeedbackCommand(),
                             main->ShowUpdateHistoryCommand(), main->ImportStudentsFromCsvCommand()}) {
        EXPECT_FALSE(command->canExecute());
    }
}

TEST_F(MainDialogsTest, ShowsTheUpdateHistoryOnceAfterAnUpdate)
{
    struct Case
    {
        const char16_t* seen;
        const char16_t* program;
        bool shown;
        const char16_t* stored;
    };
    const Case cases[] = {
        {u"26.0.9.0", u"26.1.0.0", true, u"26.1.0.0"},
        {u"26.1.0.0", u"26.1.0.0", false, u"26.1.0.0"},
        {u"", u"26.1.0.0", false, u"26.1.0.0"},
        {u"26.1.0.0", u"26.0.9.0", false, u"26.0.9.0"},
        // A program version that does not parse changes nothing.
        {u"26.0.9.0", u"dev", false, u"26.0.9.0"},
    };
    Start();
    for (const Case& c : cases) {
        // Both versions are read when the check runs, so one view model serves all cases.
        settings.m_SeenUpdateHistoryVersion = QString::fromUtf16(c.seen);
        outside.version = QString::fromUtf16(c.program);
        dialogsShown.shown.clear();
        main->CheckForUpdateHistory();
        EXPECT_EQ(dialogsShown.shown.size(), c.shown ? 1U : 0U) << QString::fromUtf16(c.seen).toStdString();
        if (c.shown) {
            EXPECT_EQ(Last(), u"What's new? | UpdateHistoryDialogTemplate | Close | "_s);
            // Closed before the next case, because the check does nothing while another dialog is
            // open.
            dialogsShown.Finish(1);
        }
        EXPECT_EQ(settings.m_SeenUpdateHistoryVersion, QString::fromUtf16(c.stored));
    }
    // The next start after the update shows nothing.
    settings.m_SeenUpdateHistoryVersion = u"26.0.9.0"_s;
    outside.version = u"26.1.0.0"_s;
    main->CheckForUpdateHistory();
    dialogsShown.Finish(1);
    dialogsShown.shown.clear();
    main->CheckForUpdateHistory();
    EXPECT_TRUE(dialogsShown.shown.empty());
}

// Notes that could not show leave the version unseen, so they show at a later start.
TEST_F(MainDialogsTest, CountsTheNotesAsSeenOnlyWhenTheyShowedOrWereNotDue)
{
    MainViewModelDialogs dialogs = AllDialogs();
    // Removed before Start, which moves the set into the view model.
    dialogs.updateHistory = nullptr;
    Start(std::move(dialogs));
    settings.m_SeenUpdateHistoryVersion = u"26.0.9.0"_s;
    main->CheckForUpdateHistory();
    EXPECT_TRUE(dialogsShown.shown.empty());
    EXPECT_EQ(settings.m_SeenUpdateHistoryVersion, u"26.0.9.0"_s);
    outside.version = u"26.1.0.1"_s;
    // With an empty seen version no notes are due, so the version is stored although there is no
    // dialog to show them.
    settings.m_SeenUpdateHistoryVersion = QString();
    main->CheckForUpdateHistory();
    EXPECT_EQ(settings.m_SeenUpdateHistoryVersion, u"26.1.0.1"_s) << "not due on a first installation";
}

TEST_F(MainDialogsTest, NeverOpensTheUpdateHistoryOrFeedbackOverAnotherDialog)
{
    AddCourse(u"Math"_s);
    settings.m_SeenUpdateHistoryVersion = u"26.0.9.0"_s;
    Start();
    // This dialog stays open on purpose. The feedback command can still execute, as Run asserts,
    // but opens nothing, so the count remains 1.
    Run(main->AddCourseCommand());
    main->CheckForUpdateHistory();
    Run(main->ShowFeedbackCommand());
    EXPECT_EQ(dialogsShown.shown.size(), 1U);
    EXPECT_EQ(settings.m_SeenUpdateHistoryVersion, u"26.0.9.0"_s) << "checked again at the next start";
    dialogsShown.Finish(2);
}

TEST_F(MainDialogsTest, ShowsFeedbackUnderItsVersionedTitle)
{
    Start();
    Run(main->ShowFeedbackCommand());
    // The title comes from the dialog view model's displayTitle. No "+" follows "Close" because no
    // command is bound to it, and the text after the last bar is empty because there is no second
    // button.
    EXPECT_EQ(Last(), u"Feedback 26.1.0.0_18_18 | FeedbackTemplate | Close | "_s);
    dialogsShown.Finish(1);
    Run(main->ShowUpdateHistoryCommand());
    EXPECT_EQ(Last(), u"What's new? | UpdateHistoryDialogTemplate | Close | "_s);
    dialogsShown.Finish(1);
}

TEST_F(MainDialogsTest, ImportsAChosenCsvFileAfterTheHint)
{
    Start();
    // The hint cancelled: no file dialog.
    Run(main->ImportStudentsFromCsvCommand());
    EXPECT_EQ(dialogsShown.confirmations, QStringList(u"Import students | Open file | Cancel"_s));
    EXPECT_TRUE(picker.lastFilter.empty());
    // The file dialog cancelled: nothing imported.
    dialogsShown.confirmationAnswer = 1;
    Run(main->ImportStudentsFromCsvCommand());
    ASSERT_EQ(picker.lastFilter.size(), 1U);
    EXPECT_EQ(picker.lastFilter[0].Name, u"CSV"_s);
    EXPECT_EQ(picker.lastFilter[0].Patterns, QStringList(u"*.csv"_s));
    EXPECT_TRUE(imported.isEmpty());

    picker.answer = [] { return std::make_unique<LocalFileWrapper>(u"/tmp/class.csv"_s); };
    Run(main->ImportStudentsFromCsvCommand());
    // The fixture's import records the file's Name, so the folder is missing from the entry.
    EXPECT_EQ(imported, QStringList(u"class.csv"_s));
}

TEST_F(MainDialogsTest, SharedAddCommandsStartOnTheDateOfTheSchedule)
{
    Start();
    DateTime::SetClock([] { return DateTime(2026, 12, 9, 12, 0, 0, 0, DateTimeKind::Utc); });
    Await(pages.NavigateTo(u"Views.ScheduleView"_s));
    QList<DateTime> starts;
    const Commands::DatedDialogFactory factory = [&](DateTime start) {
        starts << start;
        return std::make_unique<FakeDialogViewModel>(&dialogCommand);
    };
    bool added = false;
    // The returned task is dropped; the coroutine goes on by itself and sets `added` once the
    // dialog is finished.
    AddAppointment(pages, factory, dialogsShown, added);
    EXPECT_EQ(Last(), u"Add appointment | AddAppointmentTemplate | Add+ | Cancel"_s);
    dialogsShown.Finish(1);
    EXPECT_TRUE(added);
    Commands::AddLessonCommand(pages, factory, dialogsShown, 1, DateTime(2026, 12, 7));
    EXPECT_EQ(Last(), u"Add lesson | AddLessonTemplate | Add+ | Cancel"_s);
    dialogsShown.Finish(2);
    // The appointment was asked for with 17 February 2027 and starts on the first of that month.
    // The lesson was asked for with 7 December 2026 and starts on the 9th, which is today by the
    // clock set above.
    EXPECT_EQ(starts, (QList<DateTime>{DateTime(2027, 2, 1), DateTime(2026, 12, 9)}));
}

} // namespace
} // namespace vellora::test
