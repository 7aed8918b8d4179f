/*
 * Turns stored checklists, to-do lists and lesson attendances into cards with tickable entries,
 * and runs the edit, save, delete and add-student commands on them. A list kind supplies
 * ItemsReader, whose function reads records on a worker, and MakeItems, which builds entry objects
 * from those records back on the view model's side. The base class ties the two together: entries
 * come from records handed over earlier or from a read that the first call of Items() starts.
 * Commands write through the command service and then announce the change by messenger. Since a
 * view model can be deleted during a co_await, the commands copy what they need first and check a
 * QPointer afterwards.
 */
#include "viewmodels/checklists/checklistviewmodels.h"

#include "common/stringextensions.h"

#include "viewmodels/checklists/checklistitemviewmodels.h"

#include "viewmodels/checklists/checklistmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/pickerday.h"
#include "viewmodels/courses/coursetermtexts.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/students/studentimportmode.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/datetimeextensions.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QTimer>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// "Mon, 18 Mar 2024": the short day name, the day with its short month, the year.
QString DayTitle(const DateTime& day)
{
    return DateTimeExtensions::ToWeekdayDayStringLong(day, true);
}

// Empty for a course with at most one term, where the course title alone is unambiguous. With two
// or more terms it is " - " followed by the term's title text. It asks the course store at each
// call, so both callers keep the title part they build from it.
QString TermSuffixOf(ICourseStore& data, const Course& course)
{
    if (data.GetTerms(course.id).size() > 1) {
        return u" - "_s + CourseTermTexts::TermTitleText(data, course);
    }
    return QString();
}

// Rows without a student go to the end. Two such rows compare as equal, and the stable sort then
// leaves them in the order they were read.
template <typename Row>
void SortByStudent(QList<Row>& rows, const StudentViewModelComparer& order)
{
    std::stable_sort(rows.begin(), rows.end(), [&order](const Row& a, const Row& b) {
        if (!a.Student || !b.Student) {
            return bool(a.Student) && !b.Student;
        }
        return order(*a.Student, *b.Student);
    });
}

} // namespace

// ---- BaseChecklistViewModel ----

BaseChecklistViewModel::BaseChecklistViewModel(const ChecklistServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

BaseChecklistViewModel::~BaseChecklistViewModel() = default;

// Reading has side effects: the first call either makes the entries from kept records or queues a
// read and returns nothing for now. In the second case itemsChanged tells the view when to ask
// again.
const std::optional<QList<BaseChecklistItemViewModel*>>& BaseChecklistViewModel::Items()
{
    if (!m_items && m_itemsToMake) {
        // Asked for by a view while it reads them: told as made already, else the view would
        // read them again inside its own read (a binding loop).
        try {
            // The kept records are taken out before the entries are made, so a failure cannot lead
            // to a second attempt with the same records. ReplaceItems emits nothing itself, which
            // keeps this path silent.
            ReplaceItems(MakeItems(*std::exchange(m_itemsToMake, std::nullopt)));
        } catch (const std::exception& error) {
            // Told once; reading the records again would fail the same way.
            m_loadRequested = true;
            TellChecklistFailure(m_services, error);
        }
    }
    if (!m_items && !m_loadRequested) {
        // Set before the call is queued, so several bindings reading in the same pass start one
        // read between them. A failed read leaves it set, and later calls of Items() then do not
        // repeat the failure message.
        m_loadRequested = true;
        // Started once this read has returned: a worker that is done at once would otherwise
        // announce the new items inside the binding that is reading them (a binding loop).
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The error handler owns a copy of the services because the view model may be gone
                // by the time the read fails.
                DispatchLoadItems().then([] {},
                                         [services = m_services](const std::exception& error) {
                                             TellChecklistFailure(services, error);
                                         });
            },
            Qt::QueuedConnection);
    }
    return m_items;
}

// Goes through Items(), so a view binding to this is what gets the entries made or loaded. Until
// they exist the view sees an empty list.
QVariantList BaseChecklistViewModel::ItemObjects()
{
    const auto& items = Items();
    return items ? ObjectList(*items) : QVariantList();
}

// Reads afresh even when entries exist, and replaces them when the read is done. Nothing here
// holds back a second call while one is running; the read that finishes last sets the entries. An
// exception from the worker goes to whoever awaits the task.
QCoro::Task<void> BaseChecklistViewModel::DispatchLoadItems()
{
    m_loadRequested = true;
    QPointer<BaseChecklistViewModel> self(this);
    // ItemsReader() runs here, before the worker starts, and copies the list's state into the
    // function it returns. The worker therefore does not touch this object.
    QCoro::Task<ChecklistItemsData> reading = RunOnWorker(ItemsReader());
    ChecklistItemsData data = co_await std::move(reading);
    // The card may have been deleted while the worker was reading; its records are then dropped.
    if (!self) {
        co_return;
    }
    SetLoadedItems(data);
}

// The new entries are in place before either signal goes out, so a view that reads back at once
// gets them. Pass records owned by the caller, not m_itemsToMake itself, since that is cleared
// before data is used.
void BaseChecklistViewModel::SetLoadedItems(const ChecklistItemsData& data)
{
    m_itemsToMake.reset();
    ReplaceItems(MakeItems(data));
    m_loadRequested = false;
    Q_EMIT itemsChanged();
    Q_EMIT displayCompletedTextChanged();
}

// Stores records without creating entry objects, which spares the cost until a view asks or
// MakeKeptItems is called. Only the count is announced, as DisplayCompletedText can work it out
// from the records. They matter only while there are no entries yet.
void BaseChecklistViewModel::KeepItemsToMake(ChecklistItemsData data)
{
    m_itemsToMake = std::move(data);
    Q_EMIT displayCompletedTextChanged();
}

// Makes the entries ahead of a view's request. Unlike Items(), this is not called from inside a
// view's read, so it announces the entries with itemsChanged. It does nothing when entries exist
// or no records were kept.
void BaseChecklistViewModel::MakeKeptItems()
{
    if (m_items || !m_itemsToMake) {
        return;
    }
    // Kept until the entries are made: a failure leaves them to a later read.
    ReplaceItems(MakeItems(*m_itemsToMake));
    m_itemsToMake.reset();
    // The entries show what the records did; the count stays as it was.
    Q_EMIT itemsChanged();
}

// Emits nothing: each caller decides whether and when views are told. The new entries get
// connected here so that ticking one refreshes the count.
void BaseChecklistViewModel::ReplaceItems(QList<BaseChecklistItemViewModel*> items)
{
    if (m_items) {
        // Views may still read the old entries until they have seen the change.
        for (BaseChecklistItemViewModel* old : std::as_const(*m_items)) {
            // An old entry lives on until the event loop deletes it; without the disconnect, a
            // late tick on it would still announce a change of the new entries' count.
            old->disconnect(this);
            old->deleteLater();
        }
    }
    for (BaseChecklistItemViewModel* item : std::as_const(items)) {
        connect(item, &BaseChecklistItemViewModel::isCheckedChanged, this,
                &BaseChecklistViewModel::displayCompletedTextChanged);
    }
    m_items = std::move(items);
}

// Stores the entries one after another in list order. Without entries there is nothing a user
// could have ticked, so it returns at once. An exception from one entry ends the loop and reaches
// the awaiting caller, leaving the entries after it unstored.
QCoro::Task<void> BaseChecklistViewModel::SaveChanges()
{
    if (!m_items) {
        co_return;
    }
    QPointer<BaseChecklistViewModel> self(this);
    // A reload may replace the entries while one is being stored.
    const QList<QPointer<BaseChecklistItemViewModel>> items(m_items->begin(), m_items->end());
    for (const QPointer<BaseChecklistItemViewModel>& item : items) {
        // Null once a reload or the card's deletion has destroyed this entry during an earlier
        // wait; it is skipped and the rest go on.
        if (item) {
            co_await item->SaveChanges();
        }
    }
}

// Gives "ticked/total". Five kept entries of which two are completed give "2/5"; a lesson with
// three late or absent students and no entries gives "0/3". Once entry objects exist their current
// ticks count instead, stored or not. With neither records nor entries the text is empty and,
// unlike Items(), no read is started.
QString BaseChecklistViewModel::DisplayCompletedText() const
{
    if (!m_items && m_itemsToMake) {
        // Every entry starts as its record is: a stored entry ticked when completed, a late or
        // absent student unticked.
        const auto& entries = m_itemsToMake->Entries;
        const auto completed =
            std::count_if(entries.begin(), entries.end(),
                          [](const ChecklistEntryStudentAggregate& row) { return row.Entry.completed; });
        return u"%1/%2"_s.arg(completed).arg(entries.size() + m_itemsToMake->Attendances.size());
    }
    if (!m_items) {
        return QString();
    }
    const auto checked =
        std::count_if(m_items->begin(), m_items->end(),
                      [](const BaseChecklistItemViewModel* item) { return item->IsChecked(); });
    return u"%1/%2"_s.arg(checked).arg(m_items->size());
}

// The menu is built at the first request while the list is editable and reused after that. A list
// that is not editable gets an empty menu that is not remembered, so it can still get the full one
// later.
QList<MenuItemViewModel*> BaseChecklistViewModel::MenuItems()
{
    if (!IsEditable()) {
        return {};
    }
    if (!m_menuItems) {
        auto* separator = new MenuItemSeparatorViewModel(this);
        separator->SetHeader(u"-"_s);
        m_menuItems = QList<MenuItemViewModel*>{
            new MenuItemViewModel(Resources::Edit(), ShowEditChecklistFlyoutCommand(), {}, this),
            new MenuItemViewModel(Resources::AddStudentHeader(), ShowAddChecklistItemDialogCommand(), {},
                                  this),
            separator,
            new MenuItemViewModel(Resources::Delete(), ShowDeleteChecklistFlyoutCommand(), {}, this),
        };
    }
    return *m_menuItems;
}

QVariantList BaseChecklistViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

// The lambdas call the member functions when the command runs or is queried, so the versions
// supplied by the concrete list kind take effect. The same holds for the edit and add commands
// below.
Command* BaseChecklistViewModel::ShowDeleteChecklistFlyoutCommand()
{
    return LazyCommand(
        m_showDelete, this, [this]() { return ShowDeleteChecklistFlyoutCommandExecute(); },
        [this] { return CanShowDeleteChecklistFlyoutCommand(); });
}

Command* BaseChecklistViewModel::ShowEditChecklistFlyoutCommand()
{
    return LazyCommand(
        m_showEdit, this, [this]() { return ShowEditChecklistFlyoutCommandExecute(); },
        [this] { return CanShowEditChecklistFlyoutCommand(); });
}

Command* BaseChecklistViewModel::ShowAddChecklistItemDialogCommand()
{
    return LazyCommand(
        m_showAddItem, this, [this]() { return ShowAddChecklistItemDialogCommandExecute(); },
        [this] { return CanShowAddChecklistItemDialogCommand(); });
}

QCoro::Task<void> BaseChecklistViewModel::ShowDeleteChecklistFlyoutCommandExecute()
{
    // Default for list kinds without this action. The co_return after the throw is unreachable but
    // makes the function a coroutine: the error travels in the returned task and appears when that
    // is awaited, not at the call.
    throw NotSupportedError(u"ShowDeleteChecklistFlyoutCommandExecute"_s);
    co_return;
}

QCoro::Task<void> BaseChecklistViewModel::DeleteChecklistCommandExecute()
{
    throw NotSupportedError(u"DeleteChecklistCommandExecute"_s);
    co_return;
}

QCoro::Task<void> BaseChecklistViewModel::ShowAddChecklistItemDialogCommandExecute()
{
    throw NotSupportedError(u"ShowAddChecklistItemDialogCommandExecute"_s);
    co_return;
}

// ---- CoreCheckListViewModel ----

void CoreCheckListViewModel::Init(const vellora::Checklist& checklist,
                                  const std::optional<vellora::Course>& course)
{
    m_checklist = checklist;
    m_course = course;
    // The suffix belongs to the previous course; kept, it would end up in the new course's title.
    m_termSuffix.reset();
    // A list without a due date still needs a day for the date picker, so the current one is
    // preset. This does not give the list a due date by itself.
    m_selectedDate = checklist.dueDate ? *checklist.dueDate : DateTime::Now();
    Q_EMIT titlesChanged();
}

// A changed title can switch saving on or off, since the save condition may depend on it, as it
// does for to-do lists. The command is asked again only when the text really differs.
void CoreCheckListViewModel::SetEditTitle(const QString& title)
{
    if (AssignAndNotify(m_editTitle, title, this, &CoreCheckListViewModel::editTitleChanged)) {
        SaveChecklistCommand()->raiseCanExecuteChanged();
    }
}

void CoreCheckListViewModel::SetSelectedDate(const DateTime& date)
{
    AssignAndNotify(m_selectedDate, date, this, &CoreCheckListViewModel::selectedDateChanged);
}

QDateTime CoreCheckListViewModel::SelectedQDate() const
{
    return PickerDateTime(m_selectedDate);
}

// An invalid value from the picker is ignored and the earlier date stays. Only year, month and day
// are taken over, so 18 March 2024 14:30 becomes 18 March 2024 without the time.
void CoreCheckListViewModel::SetSelectedQDate(const QDateTime& date)
{
    if (date.isValid()) {
        SetSelectedDate(DateTime(date.date().year(), date.date().month(), date.date().day()));
    }
}

// The optional tells "not worked out yet" from "worked out and empty". A course with a single term
// is thus looked up in the store once, not at each title read. Init clears it.
QString CoreCheckListViewModel::TermSuffix()
{
    if (!m_termSuffix) {
        m_termSuffix = m_course ? TermSuffixOf(*m_services.data.courses, *m_course) : QString();
    }
    return *m_termSuffix;
}

// Date and course are both optional parts. Monday 18 March 2024 with the single-term course
// "Biology" gives "Mon, 18 Mar 2024 Biology"; without the date just "Biology", without the course
// just the date.
QString CoreCheckListViewModel::DisplayTitle()
{
    QString text;
    if (const std::optional<DateTime> day = TitleDate()) {
        text = DayTitle(*day);
    }
    if (m_course) {
        if (!text.isEmpty()) {
            text += u" "_s;
        }
        text += m_course->title.value_or(QString()) + TermSuffix();
    }
    return text;
}

QString CoreCheckListViewModel::Color() const
{
    return m_course ? m_course->courseColor.value_or(u"#000000"_s) : u"#000000"_s;
}

Command* CoreCheckListViewModel::SaveChecklistCommand()
{
    return LazyCommand(
        m_saveChecklist, this, [this]() { return SaveChecklistCommandExecute(); },
        [this] { return CanSaveChecklistCommand(); });
}

// Keeps the guard up for another half second, so a quick second press right after a save does
// nothing. The flag must be a member of this object: the timer holds a reference to it and is
// dropped together with the object.
void CoreCheckListViewModel::EndSaving(bool& flag)
{
    QTimer::singleShot(500, this, [&flag] { flag = false; });
}

QCoro::Task<void> CoreCheckListViewModel::SaveChecklistCommandExecute()
{
    if (m_isSaving) {
        co_return;
    }
    m_isSaving = true;
    QPointer<CoreCheckListViewModel> self(this);
    // Copied with the id because both are needed after the wait, when this object may no longer
    // exist.
    const ChecklistServices services = m_services;
    const int id = m_checklist.id;
    // Every argument is a named value of its parameter's type: the command keeps references to
    // them while it runs, and GCC 12 destroys temporaries of a co_await expression twice.
    const std::optional<QString> title = m_editTitle;
    const std::optional<DateTime> day = m_selectedDate.Date();
    std::optional<vellora::Checklist> stored;
    try {
        stored = co_await services.commands.ChangeChecklist(id, title, day);
    } catch (...) {
        // The dialog stays open and shows why.
        if (self) {
            m_isSaving = false;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    // When the command returns no record, the one held here stays as it was; the change is
    // announced either way.
    if (stored) {
        m_checklist = *stored;
    }
    Q_EMIT titlesChanged();
    services.messenger.Send(ChecklistChangedMessage{id});
    EndSaving(m_isSaving);
}

// Asks first and hands over to DeleteChecklistCommandExecute only on the answer 1. To-do lists get
// their own heading, and DeleteDescription supplies the text that fits the list kind.
QCoro::Task<void> CoreCheckListViewModel::ShowDeleteChecklistFlyoutCommandExecute()
{
    const bool todo = m_checklist.checklisttypeFK.value_or(QString()) == vellora::Checklist::TodoType();
    QPointer<CoreCheckListViewModel> self(this);
    const QString title = todo ? Resources::DeleteTodos() : Resources::DeleteChecklist();
    const QString text = DeleteDescription();
    const QString yes = Resources::Delete();
    const QString no = Resources::Cancel();
    const int result = co_await m_services.dialogs.ShowConfirmationDialog(title, text, yes, no);
    // The confirmation may stay open longer than the card exists. Deleting needs the card's id, so
    // a vanished card ends it here.
    if (result == 1 && self) {
        co_await DeleteChecklistCommandExecute();
    }
}

// Failures are shown here and do not reach the caller, unlike in SaveChecklistCommandExecute,
// which rethrows to keep its dialog open. The deletion message goes out only after the command has
// succeeded, so listeners do not drop a list that is still stored.
QCoro::Task<void> CoreCheckListViewModel::DeleteChecklistCommandExecute()
{
    const ChecklistServices services = m_services;
    const int id = m_checklist.id;
    try {
        co_await services.commands.RemoveChecklist(id);
    } catch (const std::exception& error) {
        TellChecklistFailure(services, error);
        co_return;
    }
    services.messenger.Send(ChecklistDeletedMessage{id});
}

// ---- ChecklistViewModel ----

QString ChecklistViewModel::DeleteDescription()
{
    return Resources::Format(Resources::DeleteChecklistDescription(), m_checklist.title.value_or(QString()));
}

QCoro::Task<void> ChecklistViewModel::ShowEditChecklistFlyoutCommandExecute()
{
    // Refilled at each opening, so text left over from an edit that was cancelled does not show up
    // again. The dialog's save button runs SaveChecklistCommand, which reads this title.
    SetEditTitle(m_checklist.title.value_or(QString()));
    DialogRequest request(this, Resources::EditChecklist(), ChecklistTemplates::EditChecklist,
                          Resources::Save(), SaveChecklistCommand());
    co_await m_services.dialogs.ShowAsync(request);
}

// Refuses a second picker while one is open, and any at all when no picker factory was supplied.
bool ChecklistViewModel::CanShowAddChecklistItemDialogCommand()
{
    return !m_isPickerOpen && bool(m_services.createStudentsPicker);
}

// Closes the checklists, lets the user choose students and adds them to this list. It works on
// copies of the services and the id, so the students are still added if the card disappears while
// the picker is open.
QCoro::Task<void> ChecklistViewModel::ShowAddChecklistItemDialogCommandExecute()
{
    QPointer<ChecklistViewModel> self(this);
    const ChecklistServices services = m_services;
    const int id = m_checklist.id;
    m_isPickerOpen = true;
    ShowAddChecklistItemDialogCommand()->raiseCanExecuteChanged();
    // However the picker ends, the command can run again and the page is told.
    struct Reopen
    {
        QPointer<ChecklistViewModel> viewModel;
        Messenger& messenger;
        ~Reopen()
        {
            // Runs on every way out, including cancel, an empty choice and an exception. The guard
            // is declared before the picker and the request, so both are already destroyed when
            // this message is sent.
            messenger.Send(OpenChecklistsSettingsMessage{2});
            if (viewModel) {
                viewModel->m_isPickerOpen = false;
                viewModel->ShowAddChecklistItemDialogCommand()->raiseCanExecuteChanged();
            }
        }
    } reopen{self, services.messenger};

    services.messenger.Send(CloseChecklistsMessage{});
    const std::unique_ptr<StudentsPickerViewModel> picker = services.createStudentsPicker();
    DialogRequest request(picker.get(), Resources::AddStudentHeader(), StudentTemplates::StudentsPicker,
                          Resources::Choose(), picker->SaveCommand(), Resources::Cancel());
    const int result = co_await services.dialogs.ShowAsync(request);
    if (result != 1) {
        co_return;
    }
    std::optional<QList<int>> ids = QList<int>();
    for (const vellora::Student& student : picker->ChosenStudents()) {
        *ids << student.id;
    }
    // Confirming without a choice changes nothing, so neither the command nor the change message
    // is needed.
    if (ids->isEmpty()) {
        co_return;
    }
    try {
        co_await services.commands.AddStudentsToChecklist(id, ids);
    } catch (const std::exception& error) {
        TellChecklistFailure(services, error);
        co_return;
    }
    services.messenger.Send(ChecklistChangedMessage{id});
}

// The sort order is read from the settings here, on the caller's side. The returned function
// captures copies only, so it can run on a worker even after this object is gone.
std::function<ChecklistItemsData()> ChecklistViewModel::ItemsReader() const
{
    const ChecklistServices::Reads data = m_services.data;
    const vellora::Checklist list = m_checklist;
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(m_services.settings);
    return [data, list, order] {
        ChecklistItemsData result;
        result.Entries = data.checklists->GetChecklistEntriesAndStudents(list);
        SortByStudent(result.Entries, order);
        return result;
    };
}

QList<BaseChecklistItemViewModel*> ChecklistViewModel::MakeItems(const ChecklistItemsData& data)
{
    QList<BaseChecklistItemViewModel*> items;
    items.reserve(data.Entries.size());
    for (const ChecklistEntryStudentAggregate& row : data.Entries) {
        items.append(new ChecklistItemViewModel(*this, row.Entry, row.Student, this));
    }
    return items;
}

// ---- TodoListViewModel ----

void TodoListViewModel::Init(const vellora::Checklist& checklist,
                             const std::optional<vellora::Course>& course)
{
    // Looks the lesson up right here on the calling thread. A caller that already has the
    // appointment can use the overload below and save this read.
    std::optional<vellora::Appointment> appointment;
    if (checklist.appointmentFK) {
        appointment = m_services.data.appointments->GetAppointment(*checklist.appointmentFK);
    }
    Init(checklist, course, appointment);
}

void TodoListViewModel::Init(const vellora::Checklist& checklist,
                             const std::optional<vellora::Course>& course,
                             const std::optional<vellora::Appointment>& appointment)
{
    // Must come before the base Init: that emits titlesChanged, and the titles read back then
    // already use the appointment.
    m_appointment = appointment;
    CoreCheckListViewModel::Init(checklist, course);
}

void TodoListViewModel::SetEditTodos(const QString& todos)
{
    AssignAndNotify(m_editTodos, todos, this, &TodoListViewModel::editTodosChanged);
}

// A list tied to a lesson shows the lesson's day, even if it has a due date too. If no appointment
// was found for the key, the due date is used. The result may be empty, and then the title has no
// date.
std::optional<DateTime> TodoListViewModel::TitleDate() const
{
    if (m_checklist.appointmentFK && m_appointment) {
        return m_appointment->firstDay;
    }
    return m_checklist.dueDate;
}

std::optional<DateTime> TodoListViewModel::SortCriteria() const
{
    return TitleDate();
}

// A list of no course shows its own title. Otherwise the parts are joined: for a lesson of the
// single-term course "Biology" with the short description "Cells", the text is the preparations
// label followed by ": Biology Cells".
QString TodoListViewModel::DisplaySubTitle()
{
    if (!m_course) {
        return m_checklist.title.value_or(QString());
    }
    QString text;
    if (m_checklist.appointmentFK) {
        text = Resources::Preparations() + u": "_s;
    }
    text += m_course->title.value_or(QString()) + TermSuffix();
    if (m_appointment && !m_appointment->descriptionShort.value_or(QString()).isEmpty()) {
        text += u" "_s + *m_appointment->descriptionShort;
    }
    return text;
}

QString TodoListViewModel::DeleteDescription()
{
    return Resources::Format(Resources::DeleteTodosDescription(), DisplayTitle());
}

// The dialog edits just the text of the to-dos. The title is loaded as well because the save
// writes title and to-dos together; the stored title is thereby written back unchanged. The save
// method is called directly, as this dialog takes no command.
QCoro::Task<void> TodoListViewModel::ShowEditChecklistFlyoutCommandExecute()
{
    SetEditTitle(m_checklist.title.value_or(QString()));
    SetEditTodos(m_services.data.checklists->GetTodos(m_checklist));
    QPointer<TodoListViewModel> self(this);
    const QString title = Resources::EditTodos();
    const QString watermark = Resources::TodosWatermark();
    const QString save = Resources::Save();
    const QString cancel = Resources::Cancel();
    const QString initial = m_editTodos;
    const InputTextResult answer =
        co_await m_services.dialogs.ShowInputTextDialog(title, watermark, save, cancel, true, initial);
    if (answer.Result != 1 || !self) {
        co_return;
    }
    SetEditTodos(answer.Text);
    co_await SaveChecklistCommandExecute();
}

// A lesson's list can do without a title since the lesson identifies it. Any other to-do list
// needs one that is not blank.
bool TodoListViewModel::CanSaveChecklistCommand()
{
    return m_checklist.appointmentFK.has_value() || !StringExtensions::IsBlank(m_editTitle);
}

// Stores in three steps: pending ticks, then title and due date, then the text of the to-dos. An
// error in any step skips the rest, is shown here and lifts the guard at once, so the user can try
// again without the half-second delay.
QCoro::Task<void> TodoListViewModel::SaveChecklistCommandExecute()
{
    if (m_isSavingTodos) {
        co_return;
    }
    m_isSavingTodos = true;
    QPointer<TodoListViewModel> self(this);
    const ChecklistServices services = m_services;
    const int id = m_checklist.id;
    try {
        co_await SaveChanges();
        if (!self) {
            co_return;
        }
        // A list without a due date keeps none. Taking m_selectedDate regardless would give it the
        // day Init merely preset for the picker.
        const std::optional<DateTime> due =
            m_checklist.dueDate ? std::optional<DateTime>(m_selectedDate.Date()) : std::nullopt;
        const std::optional<QString> todos = m_editTodos;
        const std::optional<QString> title = m_editTitle;
        const std::optional<vellora::Checklist> stored =
            co_await services.commands.ChangeChecklist(id, title, due);
        if (self && stored) {
            m_checklist = *stored;
        }
        // Works with the copies made above, so the to-dos are stored even if the card was deleted
        // during the previous step.
        co_await services.commands.ChangeTodos(id, todos);
    } catch (const std::exception& error) {
        if (self) {
            m_isSavingTodos = false;
        }
        TellChecklistFailure(services, error);
        co_return;
    }
    services.messenger.Send(ChecklistChangedMessage{id});
    if (self) {
        Q_EMIT titlesChanged();
        EndSaving(m_isSavingTodos);
    }
}

// Orders the entries by ascending id, whatever order the store returns them in: ids 9, 4, 7 show
// as 4, 7, 9. To-do entries belong to no student, so that part of each row stays empty.
std::function<ChecklistItemsData()> TodoListViewModel::ItemsReader() const
{
    const ChecklistServices::Reads data = m_services.data;
    const vellora::Checklist list = m_checklist;
    return [data, list] {
        QList<ChecklistEntry> entries = data.checklists->GetChecklistEntries(list);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ChecklistEntry& a, const ChecklistEntry& b) { return a.id < b.id; });
        ChecklistItemsData result;
        result.Entries.reserve(entries.size());
        for (const ChecklistEntry& entry : std::as_const(entries)) {
            result.Entries.append(ChecklistEntryStudentAggregate{entry, std::nullopt});
        }
        return result;
    };
}

QList<BaseChecklistItemViewModel*> TodoListViewModel::MakeItems(const ChecklistItemsData& data)
{
    QList<BaseChecklistItemViewModel*> items;
    items.reserve(data.Entries.size());
    for (const ChecklistEntryStudentAggregate& row : data.Entries) {
        items.append(new TodoListItemViewModel(*this, row.Entry, this));
    }
    // Told after the entries are in place, as the lesson's tab counts on.
    QTimer::singleShot(0, this, [this] { Q_EMIT IsLoaded(); });
    return items;
}

// ---- AttendanceListViewModel ----

QString AttendanceListViewModel::DisplayTitle()
{
    // Built once and kept, because the term suffix costs a store lookup. Appointment and Course
    // therefore have to be set before the title is first read.
    if (!m_title) {
        m_title = DayTitle(Appointment.firstDay) + u" "_s + Course.title.value_or(QString()) +
                  TermSuffixOf(*m_services.data.courses, Course);
    }
    return *m_title;
}

QString AttendanceListViewModel::DisplaySubTitle()
{
    return Resources::Attendance();
}

QString AttendanceListViewModel::Color() const
{
    return Course.courseColor.value_or(u"#000000"_s);
}

// Uses the lesson's time as well as its day, while the title shows the day alone.
std::optional<DateTime> AttendanceListViewModel::SortCriteria() const
{
    return Appointment.FirstDayWithTime();
}

QCoro::Task<void> AttendanceListViewModel::ShowEditChecklistFlyoutCommandExecute()
{
    throw NotSupportedError(u"ShowEditChecklistFlyoutCommandis not possible for attendance lists"_s);
    co_return;
}

// Copies the course and the noteworthy rows, so the worker does not share them with the card. The
// students are sorted by the order from the settings, and equal ones keep the order in which they
// were read.
std::function<ChecklistItemsData()> AttendanceListViewModel::ItemsReader() const
{
    const ChecklistServices::Reads data = m_services.data;
    const vellora::Course course = Course;
    const QList<NotableStateAttendances> rows = Attendances;
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(m_services.settings);
    return [data, course, rows, order] {
        ChecklistItemsData result;
        result.Attendances = data.attendances->GetStudentsAndAttendances(course, rows);
        std::stable_sort(result.Attendances.begin(), result.Attendances.end(),
                         [&order](const StudentAttendanceAggregate& a, const StudentAttendanceAggregate& b) {
                             return order(a.Student, b.Student);
                         });
        return result;
    };
}

QList<BaseChecklistItemViewModel*> AttendanceListViewModel::MakeItems(const ChecklistItemsData& data)
{
    QList<BaseChecklistItemViewModel*> items;
    items.reserve(data.Attendances.size());
    for (const StudentAttendanceAggregate& row : data.Attendances) {
        items.append(new AttendanceListItemViewModel(*this, row.Student, row.Attendance, this));
    }
    return items;
}

// ---- ChecklistItemGroup ----

ChecklistItemGroup::ChecklistItemGroup(BaseChecklistViewModel* list, QObject* parent)
    : QObject(parent)
    , m_list(list)
{
    // The group takes ownership: the list is deleted with it unless TakeListOf moves it to another
    // group first.
    m_list->setParent(this);
    connect(m_list, &BaseChecklistViewModel::itemsChanged, this, &ChecklistItemGroup::itemsChanged);
}

// True when both groups stand for the same stored list, even if the view models are different
// objects. The class is compared first, as the id alone is not enough: an attendance list is
// identified by its lesson's appointment, the others by their checklist id. That check also
// guarantees that the second cast below succeeds. A group whose list was taken away matches
// nothing.
bool ChecklistItemGroup::ShowsTheListOf(const ChecklistItemGroup& other) const
{
    if (m_list == nullptr || other.m_list == nullptr || m_list->metaObject() != other.m_list->metaObject()) {
        return false;
    }
    const auto* attendance = qobject_cast<const AttendanceListViewModel*>(m_list);
    if (attendance != nullptr) {
        return attendance->Appointment.id ==
               qobject_cast<const AttendanceListViewModel*>(other.m_list)->Appointment.id;
    }
    return m_list->ChecklistId() == other.m_list->ChecklistId();
}

// Moves the other group's list into this one, so a card can stay in place while its content is
// exchanged. The other group must still have a list; it is left with none.
void ChecklistItemGroup::TakeListOf(ChecklistItemGroup& other)
{
    BaseChecklistViewModel* const old = std::exchange(m_list, std::exchange(other.m_list, nullptr));
    // Stops the other group from passing on changes of a list it no longer holds. The new parent
    // on the next line keeps the list alive when that group is deleted.
    disconnect(m_list, nullptr, &other, nullptr);
    m_list->setParent(this);
    connect(m_list, &BaseChecklistViewModel::itemsChanged, this, &ChecklistItemGroup::itemsChanged);
    Q_EMIT listChanged();
    Q_EMIT itemsChanged();
    if (old != nullptr) {
        // The old list stays around until the event loop deletes it; a late change of its entries
        // must not appear as a change of the new list.
        disconnect(old, nullptr, this, nullptr);
        // Its entries' rows may read it until they have seen the change.
        old->deleteLater();
    }
}

} // namespace vellora
