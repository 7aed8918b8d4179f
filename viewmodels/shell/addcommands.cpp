/*
 * Builds the four add commands and runs the dialog behind each. Course, grade and attendance share
 * ShowAddDialog, which raises an open flag, waits for the readiness task, makes the view model and
 * shows it; the student dialog takes its own path through Commands. The open flags and the state
 * of the courses feed the conditions of the commands, so whatever changes one of them must also
 * call raiseCanExecuteChanged.
 */
#include "viewmodels/shell/addcommands.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/commands.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/home/homecourses.h"

#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QPointer>

namespace vellora {

namespace {

// Sets a flag for the time a dialog is shown, and clears it also when showing failed, so that a
// failed dialog never leaves its add button dead for the rest of the run.
class DialogFlag
{
public:
    DialogFlag(std::function<void(bool)> set)
        : m_set(std::move(set))
    {
        m_set(true);
    }
    // Runs on every way out of the coroutine that holds it: the normal end, an early co_return or
    // an exception.
    ~DialogFlag() { m_set(false); }
    // A copy would clear the flag when it died, while the dialog was still open.
    DialogFlag(const DialogFlag&) = delete;
    DialogFlag& operator=(const DialogFlag&) = delete;

private:
    std::function<void(bool)> m_set;
};

// Primary text with the dialog's save command, "Cancel" with its cancel command.
DialogRequest SaveCancelRequest(IDialogViewModel& viewModel, QString title, QString templateName,
                                QString primaryText)
{
    DialogRequest request(viewModel.DialogContext(), std::move(title), std::move(templateName),
                          std::move(primaryText), viewModel.DialogSaveCommand(), Resources::Cancel(),
                          viewModel.DialogCancelCommand());
    return request;
}

} // namespace

AddCommands::AddCommands(IContentDialogService& contentDialogService, Messenger& messenger,
                         const HomeCourses& courses, Dialogs dialogs, QObject* parent)
    : QObject(parent)
    , m_contentDialogService(contentDialogService)
    , m_messenger(messenger)
    , m_courses(courses)
    , m_dialogs(std::move(dialogs))
{
    // A course needs no other course first, so this condition leaves out HasActiveCourses.
    m_addCourse = new Command([this]() { return AddCourse(); },
                              [this] { return !m_isAddingCourse && bool(m_dialogs.addCourse); }, this);
    // All three must hold: with a factory and no dialog open, the button still stays off until
    // there is an active course.
    m_addGrade =
        new Command([this]() { return AddGrade(); },
                    [this] { return !m_isGrading && HasActiveCourses() && bool(m_dialogs.addGrade); }, this);
    m_addAttendance = new Command(
        [this]() { return AddAttendance(); },
        [this] { return !m_isAddingAttendance && HasActiveCourses() && bool(m_dialogs.addAttendance); },
        this);
    // No open flag takes part here; only the factory decides.
    m_addStudent =
        new Command([this]() { return AddStudent(); }, [this] { return bool(m_dialogs.addStudent); }, this);
    // Just these two conditions read the courses. With this as the context object, the connection
    // ends when the commands are destroyed.
    connect(&courses, &HomeCourses::changed, this, [this] {
        m_addAttendance->raiseCanExecuteChanged();
        m_addGrade->raiseCanExecuteChanged();
    });
}

bool AddCommands::HasActiveCourses() const
{
    return m_courses.HasActiveCourses();
}

void AddCommands::SetIsAddingCourse(bool adding)
{
    m_isAddingCourse = adding;
    m_addCourse->raiseCanExecuteChanged();
}

void AddCommands::SetIsGrading(bool grading)
{
    // The button is refreshed only when the assignment reports a change.
    if (AssignAndNotify(m_isGrading, grading, this, &AddCommands::isGradingChanged)) {
        m_addGrade->raiseCanExecuteChanged();
    }
}

void AddCommands::SetIsAddingAttendance(bool adding)
{
    if (AssignAndNotify(m_isAddingAttendance, adding, this, &AddCommands::isAddingAttendanceChanged)) {
        m_addAttendance->raiseCanExecuteChanged();
    }
}

// The factory and the texts are taken by value, so the coroutine keeps its own copies while it is
// suspended, even if this object is gone by then.
QCoro::Task<void> AddCommands::ShowAddDialog(void (AddCommands::*setOpen)(bool), Dialogs::Factory make,
                                             QString title, QString templateName, QString primaryText)
{
    // This object may be destroyed during either wait. The flag's setter then finds the pointer
    // null and leaves the dead object alone.
    QPointer<AddCommands> self(this);
    const DialogFlag flag([self, setOpen](bool open) {
        if (self) {
            std::invoke(setOpen, *self, open);
        }
    });
    if (m_ready) {
        // The flag is up meanwhile: the button does not queue a second dialog.
        QCoro::Task<void> readying = m_ready();
        co_await std::move(readying);
        // What follows reaches the dialog service through a member, so it must not run once this
        // object is gone.
        if (!self) {
            co_return;
        }
    }
    // Declared after the flag and therefore destroyed before it: the button comes back only when
    // the view model has been freed.
    const std::unique_ptr<IDialogViewModel> viewModel = make();
    DialogRequest request =
        SaveCancelRequest(*viewModel, std::move(title), std::move(templateName), std::move(primaryText));
    // The view model and the request stay in the coroutine frame until the dialog closes. No
    // member is used after this wait, so it needs no second check of self.
    co_await m_contentDialogService.ShowAsync(request);
}

QCoro::Task<void> AddCommands::AddCourse()
{
    // The new course reaches the list through CourseAddedMessage. The task is named: GCC 12 destroys
    // temporaries made inside a co_await expression twice.
    QCoro::Task<void> showing =
        ShowAddDialog(&AddCommands::SetIsAddingCourse, m_dialogs.addCourse, Resources::AddCourse(),
                      CourseTemplates::AddCourse, Resources::Add());
    co_await std::move(showing);
}

QCoro::Task<void> AddCommands::AddGrade()
{
    // Tests the command's condition again before ShowAddDialog raises the flag, so a call that
    // comes in while a grade dialog is open ends here without a second one.
    if (m_isGrading || !HasActiveCourses()) {
        co_return;
    }
    QCoro::Task<void> showing =
        ShowAddDialog(&AddCommands::SetIsGrading, m_dialogs.addGrade, Resources::GradeNow(),
                      GradingTemplates::AddGradeDialog, Resources::GradeNow());
    co_await std::move(showing);
}

QCoro::Task<void> AddCommands::AddAttendance()
{
    QCoro::Task<void> showing =
        ShowAddDialog(&AddCommands::SetIsAddingAttendance, m_dialogs.addAttendance,
                      Resources::EnterAttendance(), HomeTemplates::AddAttendanceDialog, Resources::Enter());
    co_await std::move(showing);
}

QCoro::Task<void> AddCommands::AddStudent()
{
    m_messenger.Send(DeactivateNativeTextBoxesMessage{});
    // Held here because the call below takes it by reference and needs it until the dialog is
    // done. This path does not wait for the readiness task.
    const std::unique_ptr<IAddStudentDialogViewModel> viewModel = m_dialogs.addStudent();
    viewModel->SetShowCourseSelection(true);
    co_await Commands::AddStudentCommandExecute(*viewModel, m_contentDialogService, m_messenger);
}

} // namespace vellora
