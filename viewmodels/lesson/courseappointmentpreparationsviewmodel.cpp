#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"

#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/messenger.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"

#include "common/runonworker.h"

#include <QPointer>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace vellora {

CourseAppointmentPreparationsViewModel::CourseAppointmentPreparationsViewModel(PreparationsServices services,
                                                                               QObject* parent)
    : FacetteItemViewModel(parent)
    , m_services(std::move(services))
{
    Messenger& messenger = m_services.lists.messenger;
    // The handlers capture a bare this, so they must be unregistered before the object goes, as
    // the destructor does.
    messenger.Register<ChecklistChangedMessage>(
        this, [this](const ChecklistChangedMessage& message) { ReloadFor(message.Id); });
    messenger.Register<ChecklistDeletedMessage>(
        this, [this](const ChecklistDeletedMessage& message) { ReloadFor(message.Id); });
}

CourseAppointmentPreparationsViewModel::~CourseAppointmentPreparationsViewModel()
{
    m_services.lists.messenger.UnregisterAll(this);
    // Last chance for typed text. SavePreparations copies what it needs before it waits, so the
    // command can finish after this object is gone.
    storePreparations();
}

void CourseAppointmentPreparationsViewModel::SetAppointment(const vellora::Appointment& lesson)
{
    m_lesson = lesson;
    // The baseline for SavePreparations: an absent text counts as empty, so a lesson without
    // preparations and an empty box store nothing.
    m_storedPreparations = lesson.preparations.value_or(QString());
    Q_EMIT preparationsChanged();
    Q_EMIT hasOldTodosChanged();
}

void CourseAppointmentPreparationsViewModel::ReloadFor(int checklistId)
{
    // Only a change of the list shown concerns the tab.
    if (m_todoList == nullptr || m_todoList->ChecklistId() != checklistId) {
        return;
    }
    // The error handler owns a copy of the services, so a failure can still be told once the view
    // model is gone.
    UpdateAsync().then([] {}, [services = m_services.lists](
                                  const std::exception& error) { TellChecklistFailure(services, error); });
}

// Changes the text in memory only; it reaches the store through storePreparations, on a change of
// lesson or in the destructor at the latest.
void CourseAppointmentPreparationsViewModel::SetPreparations(const QString& text)
{
    if (Preparations() != text) {
        m_lesson.preparations = text;
        Q_EMIT preparationsChanged();
    }
}

void CourseAppointmentPreparationsViewModel::storePreparations()
{
    SavePreparations().then([] {}, [](const std::exception&) {});
}

QCoro::Task<void> CourseAppointmentPreparationsViewModel::SavePreparations()
{
    const QString text = Preparations();
    // With "Maps" stored, "Maps" ends here and "Maps, globe" goes on. A lesson id of 0 is not
    // stored either.
    if (m_lesson.id == 0 || text == m_storedPreparations) {
        co_return;
    }
    QPointer<CourseAppointmentPreparationsViewModel> self(this);
    const ChecklistServices services = m_services.lists;
    const int lessonId = m_lesson.id;
    // Taken as stored now, so that a second call while this one runs stores nothing twice.
    const QString before = m_storedPreparations;
    m_storedPreparations = text;
    // A named value of the parameter's type: the command keeps a reference to it while it runs.
    const std::optional<QString> stored = text;
    try {
        co_await services.commands.ChangeLessonPreparations(lessonId, stored);
    } catch (const std::exception& error) {
        // The old text comes back only if the same lesson is still shown; a late failure for
        // lesson 4 must not overwrite the text of lesson 7.
        if (self && m_lesson.id == lessonId) {
            m_storedPreparations = before;
            m_lesson.preparations = before;
            Q_EMIT preparationsChanged();
        }
        TellChecklistFailure(services, error);
        co_return;
    }
    if (self) {
        Q_EMIT hasOldTodosChanged();
    }
}

void CourseAppointmentPreparationsViewModel::UpdateSelectedItem(const QVariant& item)
{
    if (item.metaType() != QMetaType::fromType<vellora::Appointment>()) {
        return;
    }
    const vellora::Appointment lesson = item.value<vellora::Appointment>();
    // The same lesson is ignored entirely, so text typed but not yet stored is not replaced by the
    // record's.
    if (lesson.id == m_lesson.id) {
        return;
    }
    // The text typed for the lesson left is stored first.
    storePreparations();
    // Safe to replace m_lesson now: the save above took its lesson id and text into locals before
    // waiting.
    SetAppointment(lesson);
    // A tab not yet loaded needs no reload, since LoadInternalAsync takes m_lesson when it starts.
    if (IsLoaded()) {
        UpdateAsync().then([] {},
                           [services = m_services.lists](const std::exception& error) {
                               TellChecklistFailure(services, error);
                           });
    }
}

QCoro::Task<void> CourseAppointmentPreparationsViewModel::LoadInternalAsync()
{
    QPointer<CourseAppointmentPreparationsViewModel> self(this);
    const auto data = m_services.lists.data;
    std::optional<Checklist> list;
    for (;;) {
        // The worker gets its own copy, because m_lesson may change while it reads. If lesson 4 is
        // being read when 7 is chosen, the ids differ below and the loop reads again for 7.
        const vellora::Appointment lesson = m_lesson;
        QCoro::Task<std::optional<Checklist>> reading =
            RunOnWorker([data, lesson] { return data.checklists->GetTodoList(lesson); });
        list = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        // Another lesson was chosen meanwhile and left the reload to this one: read that one.
        if (lesson.id == m_lesson.id) {
            break;
        }
    }
    if (list) {
        auto* todo = new TodoListViewModel(m_services.lists, this);
        todo->Init(*list, Course, m_lesson);
        SetTodoList(todo);
    } else {
        SetTodoList(nullptr);
    }
    // Both flags follow m_todoList, so they are set after it; exactly one of them is true.
    SetIsLoadedHasItems(m_todoList != nullptr);
    SetIsLoadedHasNoItems(m_todoList == nullptr);
}

QCoro::Task<void> CourseAppointmentPreparationsViewModel::UpdateInternalAsync()
{
    co_await LoadInternalAsync();
}

void CourseAppointmentPreparationsViewModel::SetTodoList(TodoListViewModel* list)
{
    // Without this return, setting the current list again would delete the list in use.
    if (m_todoList == list) {
        return;
    }
    TodoListViewModel* old = m_todoList;
    m_todoList = list;
    Q_EMIT todoListChanged();
    if (old != nullptr) {
        // Its check boxes may read it until they have seen the change.
        old->deleteLater();
    }
}

Command* CourseAppointmentPreparationsViewModel::ShowAddTodosCommand()
{
    // The command is blocked while m_isDialogOpen is set, so each change of that flag must be
    // followed by raiseCanExecuteChanged.
    return LazyCommand(
        m_showAddTodos, this, [this]() { return ShowAddTodoListDialog(); },
        [this] { return !m_isDialogOpen; });
}

QCoro::Task<void> CourseAppointmentPreparationsViewModel::ShowAddTodoListDialog()
{
    if (m_isDialogOpen || !m_services.createAddPreparationList) {
        co_return;
    }
    QPointer<CourseAppointmentPreparationsViewModel> self(this);
    const ChecklistServices services = m_services.lists;
    m_isDialogOpen = true;
    ShowAddTodosCommand()->raiseCanExecuteChanged();
    // The destructor clears the flag on each way out: cancel, failure, exception or success. After
    // a save it runs only when the reload has ended, so the command stays blocked until then.
    struct Reopen
    {
        QPointer<CourseAppointmentPreparationsViewModel> viewModel;
        ~Reopen()
        {
            if (viewModel) {
                viewModel->m_isDialogOpen = false;
                viewModel->ShowAddTodosCommand()->raiseCanExecuteChanged();
            }
        }
    } reopen{self};

    const std::unique_ptr<AddPreparationListViewModel> dialog = m_services.createAddPreparationList();
    dialog->Init(Course, m_lesson);
    dialog->SetShowCourseSelection(false);
    const QString title = Resources::AddPreparations();
    const QString watermark = Resources::TodosWatermark();
    const QString save = Resources::Save();
    const QString cancel = Resources::Cancel();
    const QString initial = dialog->Todos();
    const InputTextResult answer =
        co_await services.dialogs.ShowInputTextDialog(title, watermark, save, cancel, true, initial);
    // Any result other than 1 leaves without saving.
    if (answer.Result != 1) {
        co_return;
    }
    dialog->SetTodos(answer.Text);
    bool saved = false;
    // Connected before the save starts, since only the Saved signal counts: if SaveCommandExecute
    // returns without it, the list is not reloaded.
    QObject::connect(dialog.get(), &AddPreparationListViewModel::Saved, dialog.get(),
                     [&saved] { saved = true; });
    try {
        co_await dialog->SaveCommandExecute();
    } catch (const std::exception& error) {
        TellChecklistFailure(services, error);
        co_return;
    }
    if (saved && self) {
        co_await UpdateAsync();
    }
}

} // namespace vellora
