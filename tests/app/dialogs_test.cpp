/*
 * Drives modal dialogs without a window: a test asks the dialog service for a dialog, acts on the
 * model at the top of the stack as a button or key would, and reads what the waiting caller
 * received. Start wraps the awaitable call in a Pending object whose result stays empty until the
 * caller has resumed, so the test goes on while that caller is suspended. The service needs
 * attachHost before it can show anything, and work that ends through the event loop needs Settle
 * before its result is read. The tests without a fixture check how template names lead to control
 * URLs and page keys to page names.
 */
#include "app/dialogcontrolfactory.h"
#include "app/dialogservice.h"
#include "app/dispatcherservice.h"
#include "app/messageboxservice.h"
#include "app/pageregistry.h"
#include "viewmodels/common/contentdialogmodel.h"

#include "common/error.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/contentdialogviewmodelbase.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "waitfor.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {

// A dialog view model as features write them: only the primary button's text and action.
class RenameViewModel final : public ContentDialogViewModelBase
{
    Q_OBJECT
public:
    QString PrimaryButtonText() const override { return u"Rename"_s; }
    // Answers CanPrimaryButtonExecute. It is a plain field, so an open dialog learns of a change
    // through RaisePrimaryButtonCanExecuteChanged, called after the field is set.
    bool allowed = true;

protected:
    bool CanPrimaryButtonExecute() const override { return allowed; }
    // The co_return turns the empty body into a coroutine that completes at once.
    QCoro::Task<void> PrimaryButtonCommandExecute() override { co_return; }
};

namespace {

// Builds the URL from the name alone: AddCourseControl gives qrc:/AddCourseControl.qml. The tests
// compare these URLs and create no QML engine to load them.
QUrl Locate(const QString& control)
{
    return QUrl(u"qrc:/"_s + control + u".qml"_s);
}

// Keeps a task's result once it is done, so a test can act on dialogs while callers wait.
template <typename T>
struct Pending
{
    // Empty while the caller is suspended, so has_value tells whether the dialog has been
    // answered.
    std::optional<T> result;
    // The Collect coroutine, which writes into result by reference. The object must therefore stay
    // at its address until the caller has resumed.
    QCoro::Task<void> runner;
};

// The task is taken by value so that it lives in this coroutine's frame during the wait. If it
// throws, the assignment is skipped and the result stays empty.
template <typename T>
QCoro::Task<void> Collect(QCoro::Task<T> task, std::optional<T>& result)
{
    result = co_await std::move(task);
}

// A void task has no value to keep, so true marks that it returned. It is set after the await,
// which keeps the result empty while the dialog is open.
QCoro::Task<void> Collect(QCoro::Task<void> task, std::optional<bool>& result)
{
    co_await std::move(task);
    result = true;
}

// The overload for void is needed because the template below would ask for std::optional<void>,
// which cannot exist.
std::unique_ptr<Pending<bool>> Start(QCoro::Task<void> task)
{
    auto pending = std::make_unique<Pending<bool>>();
    // Collect starts running at once and may write the result before this line ends, so the
    // Pending object has to exist first. Being on the heap, it keeps its address when the pointer
    // is returned.
    pending->runner = Collect(std::move(task), pending->result);
    return pending;
}

// T follows from the task: Start(ChooseThenTell(dialogs)) gives a Pending<int>.
template <typename T>
std::unique_ptr<Pending<T>> Start(QCoro::Task<T> task)
{
    auto pending = std::make_unique<Pending<T>>();
    pending->runner = Collect(std::move(task), pending->result);
    return pending;
}

// Returns once a 5 ms timer has fired, which gives the event loop time to run resumed callers,
// finished commands and timers started with 0.
void Settle()
{
    QTimer timer;
    timer.start(5);
    test::WaitFor([](QTimer& t) -> QCoro::Task<void> { co_await qCoro(t).waitForTimeout(); }(timer));
}

class Dialogs : public ::testing::Test
{
protected:
    Dialogs()
    {
        // Registered before the host is attached, so the list misses no message and a test can
        // compare it as a whole.
        messenger.Register<DialogsVisibleMessage>(
            &recipient, [this](const DialogsVisibleMessage& m) { visible << m.IsVisible; });
        // Without a host the service refuses to show a dialog and throws InvalidOperationError.
        dialogs.attachHost();
    }

    // The dialog opened last of those still open. Read it again after one closes, since the dialog
    // beneath then takes its place.
    ContentDialogModel* Top() const { return dialogs.TopDialog(); }

    QObject recipient;
    QList<bool> visible;
    DialogControlFactory templates{Locate};
    Messenger messenger;
    // Declared last because it is built from the templates and the messenger, and so it is also
    // destroyed before them.
    DialogService dialogs{templates, messenger};
};

TEST_F(Dialogs, StackedDialogsWaitDisabledAndCloseInTurn)
{
    auto first = Start(dialogs.ShowConfirmationDialog(u"First"_s, u"m"_s, u"OK"_s, u"Cancel"_s));
    ContentDialogModel* lower = Top();
    auto second = Start(dialogs.ShowConfirmationDialog(u"Second"_s, u"m"_s, u"OK"_s, u"Cancel"_s));
    EXPECT_FALSE(lower->Enabled());
    EXPECT_TRUE(Top()->Enabled());
    // The lower dialog is disabled while another covers it, so this press is ignored and both stay
    // open.
    lower->press(1);
    EXPECT_EQ(dialogs.OpenDialogCount(), 2);

    Top()->press(2);
    EXPECT_EQ(second->result, 2);
    EXPECT_TRUE(lower->Enabled());
    EXPECT_TRUE(dialogs.AnyOpen());
    Top()->press(1);
    EXPECT_EQ(first->result, 1);
    EXPECT_FALSE(dialogs.AnyOpen());
    // One message for each change of the stack, not for each change of visibility: two openings
    // send true twice, closing the upper dialog sends true again because one remains, and closing
    // the last sends false.
    EXPECT_EQ(visible, (QList<bool>{true, true, true, false}));
}

TEST_F(Dialogs, KeepOpenAndPreventCancelProtectADialog)
{
    DialogRequest request;
    request.Title = u"Password"_s;
    request.PrimaryText = u"OK"_s;
    request.SecondaryText = u"Cancel"_s;
    request.KeepOpenOnPrimary = true;
    request.PreventCancel = true;
    auto shown = Start(dialogs.ShowAsync(request));
    // KeepOpenOnPrimary holds the dialog against the press, PreventCancel against the unforced
    // close and the cancel that follow.
    Top()->press(1);
    dialogs.CloseTopDialog();
    Top()->cancel();
    EXPECT_FALSE(shown->result.has_value());
    // The argument true overrides PreventCancel. The caller receives 2, the number of the
    // secondary button.
    dialogs.CloseTopDialog(true);
    EXPECT_EQ(shown->result, 2);

    request.PreventCancel = false;
    auto second = Start(dialogs.ShowAsync(request));
    // KeepOpenOnPrimary does not cover the secondary button, which closes the dialog as usual.
    Top()->press(2);
    EXPECT_EQ(second->result, 2);
    // No dialog is open here: both calls must return without an error.
    dialogs.Confirm();
    dialogs.CloseTopDialog(true);
}

TEST_F(Dialogs, EnterPressesThePrimaryButtonAndEscapeCancels)
{
    auto accepted = Start(dialogs.ShowConfirmationDialog(u"t"_s, u"m"_s, u"Yes"_s, u"No"_s));
    Top()->accept();
    EXPECT_EQ(accepted->result, 1);
    auto cancelled = Start(dialogs.ShowConfirmationDialog(u"t"_s, u"m"_s, u"Yes"_s, u"No"_s));
    Top()->cancel();
    EXPECT_EQ(cancelled->result, 2);
    // A hidden button does nothing, by mouse or keyboard.
    auto information = Start(dialogs.ShowInformationDialog(u"t"_s, u"m"_s, u"OK"_s));
    Top()->press(2);
    Top()->press(3);
    EXPECT_EQ(dialogs.OpenDialogCount(), 1);
    Top()->press(1);
    Settle();
    EXPECT_FALSE(dialogs.AnyOpen());
}

TEST_F(Dialogs, TheCommandFinishesBeforeTheDialogClosesAndASecondPressWaits)
{
    QTimer gate;
    gate.setSingleShot(true);
    // An hour outlasts the test, so the command stays suspended until gate.start(0) restarts the
    // timer.
    gate.start(std::chrono::hours(1));
    int runs = 0;
    Command save([&]() -> QCoro::Task<void> {
        // Counted before the wait, so it gives the number of starts and not of completed runs.
        ++runs;
        co_await qCoro(gate).waitForTimeout();
    });
    DialogRequest request;
    request.PrimaryText = u"Save"_s;
    request.PrimaryCommand = &save;
    auto shown = Start(dialogs.ShowAsync(request));
    Top()->press(1);
    // The first run is still waiting at the gate, so neither this press nor the accept below
    // starts another.
    Top()->press(1);
    Top()->accept();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Top()->Busy());
    EXPECT_FALSE(Top()->PrimaryEnabled());
    EXPECT_FALSE(shown->result.has_value());

    // The gate now fires on the next pass of the event loop. The command ends, and then the dialog
    // closes with 1.
    gate.start(0);
    Settle();
    EXPECT_EQ(shown->result, 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(Dialogs, ASecondaryThatStopsThePrimaryStaysUsableAndKeepsTheDialogOpenWhileItRuns)
{
    QTimer gate;
    gate.setSingleShot(true);
    gate.start(std::chrono::hours(1));
    Command work([&]() -> QCoro::Task<void> { co_await qCoro(gate).waitForTimeout(); });
    int stops = 0;
    // Does not wait for the primary command: it shortens the timer that command is waiting on and
    // returns, and the work ends on a later pass of the event loop.
    Command stop([&] {
        ++stops;
        gate.start(0);
    });
    DialogRequest request;
    request.PrimaryText = u"Export"_s;
    request.PrimaryCommand = &work;
    request.SecondaryText = u"Cancel"_s;
    request.SecondaryCommand = &stop;
    // Keeps the dialog open after the work has ended, while SecondaryStopsPrimary leaves the
    // secondary button enabled during it.
    request.KeepOpenOnPrimary = true;
    request.SecondaryStopsPrimary = true;
    auto shown = Start(dialogs.ShowAsync(request));
    Top()->press(1);
    EXPECT_TRUE(Top()->Busy());
    EXPECT_FALSE(Top()->PrimaryEnabled());
    EXPECT_TRUE(Top()->SecondaryEnabled());
    // Escape and the button both reach the command, and the dialog stays.
    Top()->cancel();
    Settle();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(shown->result.has_value());
    EXPECT_FALSE(Top()->Busy());

    // Idle again, the secondary button closes the dialog as usual.
    Top()->press(2);
    Settle();
    // The stop command runs on this press too, hence 2, although there is nothing left to stop.
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(shown->result, 2);
}

TEST_F(Dialogs, AFailedCommandKeepsTheDialogOpenWithItsMessage)
{
    bool fail = true;
    Command save([&]() -> QCoro::Task<void> {
        // Read through a reference at each run, so the second press takes the path that succeeds.
        if (fail) {
            throw IoError(u"The disk is full."_s);
        }
        // Makes the lambda a coroutine, so the error is stored in its task and appears when the
        // task is awaited instead of leaving the call itself.
        co_return;
    });
    DialogRequest request;
    request.PrimaryText = u"Save"_s;
    request.PrimaryCommand = &save;
    auto shown = Start(dialogs.ShowAsync(request));
    Top()->press(1);
    Settle();
    // Has to stop the test on failure, because the next line uses the top dialog.
    ASSERT_TRUE(dialogs.AnyOpen());
    EXPECT_EQ(Top()->ErrorMessage(), u"The disk is full."_s);
    fail = false;
    Top()->press(1);
    Settle();
    EXPECT_EQ(shown->result, 1);
}

TEST_F(Dialogs, ADialogFinishesOnce)
{
    auto shown = Start(dialogs.ShowInformationDialog(u"t"_s, u"m"_s, u"OK"_s));
    // Kept aside because the first Finish takes the dialog off the stack, and the second call must
    // reach the same object.
    ContentDialogModel* dialog = Top();
    QObject guard;
    // The waiting caller resumes inside Finish; the dialog object lives until the event loop runs.
    dialog->Finish(1);
    EXPECT_THROW(dialog->Finish(2), InvalidOperationError);
}

// A dialog that goes unfinished resumes its caller with no button, as cancelled; before, the caller
// stayed suspended (and leaked) and the service kept the freed dialog in its stack.
TEST_F(Dialogs, ADialogDestroyedUnfinishedResumesItsCallerAsCancelled)
{
    auto lower = Start(dialogs.ShowConfirmationDialog(u"Lower"_s, u"m"_s, u"OK"_s, u"Cancel"_s));
    auto text = Start(dialogs.ShowInputTextDialog(u"t"_s, u"Name"_s, u"OK"_s, u"Cancel"_s, false, u"Ann"_s));
    // The destructor alone must resume the caller: nothing has finished the dialog, and the event
    // loop does not run before the checks.
    delete Top();
    ASSERT_TRUE(text->result.has_value());
    // 0 stands for no button, unlike the 2 of a pressed Cancel. The text still comes back with its
    // initial value.
    EXPECT_EQ(text->result->Result, 0);
    EXPECT_EQ(text->result->Text, u"Ann"_s);
    EXPECT_EQ(dialogs.OpenDialogCount(), 1);
    EXPECT_TRUE(Top()->Enabled());
    EXPECT_FALSE(lower->result.has_value());

    // The service going (the window closing) takes every open dialog with it.
    auto closing = std::make_unique<DialogService>(templates, messenger);
    closing->attachHost();
    auto first = Start(closing->ShowConfirmationDialog(u"First"_s, u"m"_s, u"OK"_s, u"Cancel"_s));
    auto second = Start(closing->ShowSelectionDialog(u"Second"_s, u"Choose"_s, {u"a"_s, u"b"_s}));
    // Both callers resume during the destruction. A confirmation reports no button as 0, a
    // selection as -1, since 0 would be its first item.
    closing.reset();
    EXPECT_EQ(first->result, 0);
    EXPECT_EQ(second->result, -1);
    Top()->press(1);
    EXPECT_EQ(lower->result, 1);
}

// A caller that answers the close of its dialog with a message of its own, as a failed log-in does.
QCoro::Task<int> ChooseThenTell(DialogService& dialogs)
{
    QCoro::Task<int> choosing =
        dialogs.ShowSelectionDialog(u"Choose"_s, u"OK"_s, QStringList{u"a"_s, u"b"_s});
    // A result of -1 does not end the function. It goes on to open the next dialog, so the stack
    // can grow while it is being closed.
    const int chosen = co_await std::move(choosing);
    QCoro::Task<void> telling = dialogs.ShowInformationDialog(u"Told"_s, u"m"_s, u"OK"_s);
    co_await std::move(telling);
    co_return chosen;
}

// The window going closes every open dialog unanswered while the services its callers return into
// are still there: those that prevent cancelling or wait for a command too, and those a resumed caller
// opens in answer. Each caller has returned when the call does; before, they waited until the dialogs
// went with their service, or at the program's end for good.
TEST_F(Dialogs, ClosingAllUnansweredReturnsEveryCallerWithNoButton)
{
    QTimer gate;
    gate.setSingleShot(true);
    gate.start(std::chrono::hours(1));
    Command save([&]() -> QCoro::Task<void> { co_await qCoro(gate).waitForTimeout(); });
    DialogRequest saving(nullptr, u"Saving"_s, QString(), u"Save"_s, &save);
    DialogRequest guarded(nullptr, u"Password"_s, QString(), u"OK"_s);
    guarded.PreventCancel = true;

    auto lower = Start(dialogs.ShowConfirmationDialog(u"Lower"_s, u"m"_s, u"OK"_s, u"Cancel"_s));
    auto busy = Start(dialogs.ShowAsync(saving));
    Top()->press(1);
    ASSERT_TRUE(Top()->Busy());
    auto prevented = Start(dialogs.ShowAsync(guarded));
    auto telling = Start(ChooseThenTell(dialogs));
    // The confirmation, the saving dialog, the guarded one and the selection. The dialog that
    // ChooseThenTell opens in answer comes later, while the others are being closed.
    ASSERT_EQ(dialogs.OpenDialogCount(), 4);

    dialogs.CloseAllUnanswered();
    // Read without Settle, as the callers resume within the call. The -1 arrives after the
    // follow-up dialog has closed too, because ChooseThenTell returns it last.
    EXPECT_EQ(telling->result, -1);
    EXPECT_EQ(prevented->result, 0);
    EXPECT_EQ(busy->result, 0);
    EXPECT_EQ(lower->result, 0);
    EXPECT_EQ(dialogs.OpenDialogCount(), 0);
    EXPECT_EQ(visible.last(), false);
    // The command that ran under its closed dialog ends without touching it.
    gate.start(0);
    // Lets the command complete. Its end must not turn the 0 already reported into the 1 of a
    // primary button.
    Settle();
    EXPECT_EQ(busy->result, 0);
}

TEST_F(Dialogs, SelectionAndTextDialogsReportWhatWasChosen)
{
    auto cancelled = Start(dialogs.ShowSelectionDialog(u"t"_s, u"Choose"_s, {u"a"_s, u"b"_s}));
    // The caller passed no text for the second button, so the service supplied this one.
    EXPECT_EQ(Top()->property("secondaryText").toString(), u"Cancel"_s);
    Top()->SetSelectedIndex(1);
    Top()->press(2);
    // Item 1 was selected, but the cancel discards it.
    EXPECT_EQ(cancelled->result, -1);
    auto nothing = Start(dialogs.ShowSelectionDialog(u"t"_s, u"Choose"_s, {u"a"_s}));
    Top()->press(1);
    // OK without a selection gives -1 as well, so a caller cannot tell it from a cancel.
    EXPECT_EQ(nothing->result, -1);
    auto chosen = Start(dialogs.ShowSelectionDialog(u"t"_s, u"Choose"_s, {u"a"_s, u"b"_s}));
    Top()->SetSelectedIndex(1);
    Top()->press(1);
    EXPECT_EQ(chosen->result, 1);

    auto text = Start(dialogs.ShowInputTextDialog(u"t"_s, u"Name"_s, u"OK"_s, u"Cancel"_s, false, u"Ann"_s));
    Top()->setProperty("text", u"Anna"_s);
    Top()->press(2);
    ASSERT_TRUE(text->result.has_value());
    EXPECT_EQ(text->result->Result, 2);
    // The edited text is returned even on cancel, so a caller has to look at Result before using
    // it.
    EXPECT_EQ(text->result->Text, u"Anna"_s);

    auto day = Start(dialogs.ShowDayOfWeekDialog(u"t"_s, u"m"_s, u"OK"_s, u"Cancel"_s, 3));
    EXPECT_EQ(Top()->property("items").toStringList().first(), u"Sunday"_s);
    Top()->press(1);
    // The day passed in comes back when the selection is left alone.
    EXPECT_EQ(day->result->Day, 3);

    auto time = Start(dialogs.ShowTimeDialog(u"t"_s, u"OK"_s, u"Cancel"_s, QTime(8, 0), QTime(9, 30)));
    // Counted in minutes from midnight: 10 * 60 + 15 = 615 comes back as 10:15, while the
    // untouched start stays at 8:00.
    Top()->setProperty("endMinutes", 10 * 60 + 15);
    Top()->press(1);
    EXPECT_EQ(time->result->Start, QTime(8, 0));
    EXPECT_EQ(time->result->End, QTime(10, 15));
}

TEST_F(Dialogs, AnUnknownTemplateFailsBeforeAnythingShows)
{
    try {
        // The name is resolved before a dialog joins the stack, so the failure leaves nothing open
        // and sends no visibility message.
        test::WaitFor(dialogs.ShowAsync(nullptr, u"t"_s, u"NoSuchTemplate"_s, u"OK"_s, nullptr, false));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_TRUE(error.Message().startsWith(u"Unknown template: NoSuchTemplate. Available templates: "_s));
    }
    EXPECT_FALSE(dialogs.AnyOpen());
    EXPECT_TRUE(visible.isEmpty());

    DialogService detached(templates, messenger);
    EXPECT_THROW(test::WaitFor(detached.ShowInformationDialog(u"t"_s, u"m"_s, u"OK"_s)),
                 InvalidOperationError);
}

TEST_F(Dialogs, AViewModelDialogShowsItsTemplateAndFollowsItsTest)
{
    // The entry that the view model's dialog resolves to: Locate turns RenameControl into the URL
    // checked below.
    DialogControlFactory renames(Locate, {{u"RenameControl"_s, u"RenameControl"_s}});
    DialogService service(renames, messenger);
    service.attachHost();
    RenameViewModel viewModel;
    auto shown = Start(service.ShowAsync(viewModel));
    ContentDialogModel* dialog = service.TopDialog();
    EXPECT_EQ(dialog->property("contentSource").toUrl(), QUrl(u"qrc:/RenameControl.qml"_s));
    // The dialog refers to the caller's object and not to a copy, so the view model must outlive
    // the dialog.
    EXPECT_EQ(dialog->DataContext(), &viewModel);
    // Empty because RenameViewModel sets no title.
    EXPECT_EQ(dialog->property("title").toString(), QString());
    viewModel.allowed = false;
    viewModel.RaisePrimaryButtonCanExecuteChanged();
    EXPECT_FALSE(dialog->PrimaryEnabled());
    // The primary button is disabled, so the press neither runs the action nor closes the dialog.
    dialog->press(1);
    Settle();
    EXPECT_FALSE(shown->result.has_value());
    viewModel.allowed = true;
    viewModel.RaisePrimaryButtonCanExecuteChanged();
    dialog->press(1);
    Settle();
    EXPECT_EQ(shown->result, 1);
}

struct TemplateCase
{
    const char* name;
    const char* control;
};

TEST(DialogTemplates, NamesAndTheirVariantsBuildTheirControl)
{
    const DialogControlFactory templates(Locate);
    // Counts the accepted names, several of which can share a control, so this number changes
    // whenever a name is added or removed.
    EXPECT_EQ(templates.Names().size(), 160);
    // AddCourse is accepted with four endings, and ChooseTerm with none. The control's ending does
    // not follow from the name: AddCourseTemplate builds a Control, EditChecklistTemplate a View.
    const TemplateCase cases[] = {
        {"AddCourseTemplate", "AddCourseControl"},
        {"AddCourseControl", "AddCourseControl"},
        {"AddCourseDataTemplate", "AddCourseControl"},
        {"AddCourseView", "AddCourseControl"},
        {"ChooseTermTemplate", "ChooseTermControl"},
        {"ChooseTerm", "ChooseTermControl"},
        {"EditChecklistTemplate", "EditChecklistView"},
        {"FeedbackDataTemplate", "FeedbackControl"},
        {"AttendanceLegendTemplate", "AttendanceLegendView"},
        {"ExportCourseToExcelDataTemplate", "ExportCourseToExcelView"},
        {"CheckLoginPasswordTemplate", "CheckLoginPasswordView"},
        {"EditStudentNameTemplate", "EditStudentNameView"},
        {"AddContactInfoTemplate", "AddContactInfoView"},
        {"EditContactInfoTemplate", "EditContactInfoView"},
    };
    for (const TemplateCase& c : cases) {
        EXPECT_EQ(templates.CreateControl(QString::fromLatin1(c.name)),
                  Locate(QString::fromLatin1(c.control)))
            << c.name;
    }
}

TEST(DialogTemplates, UnknownNamesListEveryName)
{
    const DialogControlFactory templates(Locate);
    // A control's own name need not be a template name: EditChecklistTemplate builds
    // EditChecklistView, yet EditChecklistView itself is refused.
    for (const QString& name : {u"EditChecklistView"_s, u"FeedbackViewTemplate"_s}) {
        try {
            templates.CreateControl(name);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const ArgumentError& error) {
            const QString prefix = u"Unknown template: %1. Available templates: "_s.arg(name);
            // Comparing the start and the end of the list fixes its order at both ends without
            // repeating the whole of it.
            EXPECT_TRUE(error.Message().startsWith(
                prefix + u"AddAttendanceDialogView, AddCourseControl, AddContactInfoView, "_s));
            EXPECT_TRUE(error.Message().endsWith(u", AddTodoListDialogTemplate"_s));
        }
    }
    try {
        // A null name is refused with its own message, without the list of names.
        templates.CreateControl(QString());
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.Message(), u"Template cannot be null or empty"_s);
    }
    // A known name whose control is not built yet is no unknown name.
    const DialogControlFactory unbuilt([](const QString&) { return QUrl(); });
    // The locator answers with an empty URL, which is reported as InvalidOperationError to keep it
    // apart from the ArgumentError for an unknown name.
    EXPECT_THROW(unbuilt.CreateControl(u"AddCourseTemplate"_s), InvalidOperationError);
}

TEST(PageKeys, TwoKeysOpenViewsOfAnotherName)
{
    const auto& pages = PageRegistry::KnownPages();
    EXPECT_EQ(pages.size(), 19U);
    int renamed = 0;
    for (const auto& page : pages) {
        // As a rule, a page named X has the key Views.X. Code that derives one from the other goes
        // wrong for the two exceptions.
        if (page.Key != u"Views."_s + page.PageName) {
            ++renamed;
        }
    }
    EXPECT_EQ(renamed, 2);
}

class MessageBoxes : public Dialogs
{
protected:
    DispatcherService dispatcher;
    // Built from the inherited dialog service, so Top and the close calls act on the message boxes
    // as well.
    MessageBoxService boxes{dialogs, dispatcher};
};

struct AnswerCase
{
    MessageBoxButtons buttons;
    // The button's number, or 0 for a box closed with no button.
    int pressed;
    MessagingResult expected;
};

TEST_F(MessageBoxes, AnswerWithTheButtonPressed)
{
    const AnswerCase cases[] = {
        {MessageBoxButtons::YesNo, 1, MessagingResult::Yes},
        {MessageBoxButtons::YesNo, 2, MessagingResult::No},
        {MessageBoxButtons::OkCancel, 1, MessagingResult::OK},
        {MessageBoxButtons::OkCancel, 2, MessagingResult::Cancel},
        {MessageBoxButtons::Ok, 1, MessagingResult::OK},
        {MessageBoxButtons::Ok, 0, MessagingResult::OK},
        {MessageBoxButtons::YesNo, 0, MessagingResult::None},
    };
    for (const AnswerCase& c : cases) {
        // No button has the number 0, so these cases call the mapping directly. A box with OK
        // alone still answers OK, while YesNo answers None.
        if (c.pressed == 0) {
            EXPECT_EQ(MessageBoxService::ToMessagingResult(0, c.buttons), c.expected);
            continue;
        }
        auto answer = Start(boxes.ShowAsync(u"Delete?"_s, u"Course"_s, c.buttons));
        ASSERT_TRUE(dialogs.AnyOpen());
        Top()->press(c.pressed);
        Settle();
        EXPECT_EQ(answer->result, c.expected) << static_cast<int>(c.buttons) << " " << c.pressed;
    }
    // For this value the box answers None at once and opens no dialog, so no Settle is needed.
    const auto noAnswer = Start(boxes.ShowAsync(u"m"_s, u"t"_s, static_cast<MessageBoxButtons>(3)));
    EXPECT_EQ(noAnswer->result, MessagingResult::None);
    EXPECT_FALSE(dialogs.AnyOpen());
}

TEST_F(MessageBoxes, ClosingFromCodeCountsAsTheSecondButtonAndTheLaterBoxComesFirst)
{
    auto yesNo = Start(boxes.ShowAsync(u"m"_s, u"t"_s, MessageBoxButtons::YesNo));
    auto okCancel = Start(boxes.ShowAsync(u"m"_s, u"t"_s, MessageBoxButtons::OkCancel));
    EXPECT_EQ(Top()->property("primaryText").toString(), u"OK"_s);
    // An unforced close reports the second button, which is Cancel for the upper box and No for
    // the one beneath.
    dialogs.CloseTopDialog();
    Settle();
    EXPECT_EQ(okCancel->result, MessagingResult::Cancel);
    EXPECT_FALSE(yesNo->result.has_value());
    dialogs.CloseTopDialog();
    Settle();
    EXPECT_EQ(yesNo->result, MessagingResult::No);
}

TEST_F(MessageBoxes, ABoxAskedForByAWorkerIsShownOnTheGuiThread)
{
    QThread* shownOn = nullptr;
    QObject::connect(&dialogs, &DialogService::dialogsChanged, &recipient, [&] {
        if (dialogs.AnyOpen()) {
            shownOn = QThread::currentThread();
        }
    });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QEventLoop loop;
        // The lambda object is gone when this statement ends, while its coroutine still waits. The
        // service and the loop are therefore parameters, kept in the coroutine's frame, and not
        // captures.
        auto answer = [](MessageBoxService& b, QEventLoop& l) -> QCoro::Task<void> {
            co_await b.ShowAsync(u"m"_s, u"t"_s, MessageBoxButtons::Ok);
            l.quit();
        }(boxes, loop);
        // Keeps the worker running until the box is answered and the coroutine quits the loop.
        loop.exec();
    }));
    worker->start();
    // Waits with this thread's event loop running, which the worker's request needs in order to be
    // served here. A blocking wait would leave it unanswered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.AnyOpen(); }));
    EXPECT_EQ(shownOn, QThread::currentThread());
    Top()->press(1);
    // The thread has to end before its owner goes out of scope, because destroying a running
    // QThread aborts the program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }));
}

} // namespace
} // namespace vellora

#include "dialogs_test.moc"
