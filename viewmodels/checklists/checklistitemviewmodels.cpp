/*
 * Turns a click on a checklist row into a stored change, and puts the tick back when the store
 * fails. Ticking a to-do or student entry runs from SetIsChecked through the IsCheckedChanged hook
 * straight into SaveChanges. An attendance entry leaves that hook empty, so its tick waits until
 * the page calls SaveChanges. The stores are coroutines and a reload can free an entry while one
 * is waiting, so a QPointer to the entry tells afterwards whether it still exists.
 */
#include "viewmodels/checklists/checklistitemviewmodels.h"

#include "viewmodels/checklists/checklistmessages.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/icommandservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString CheckedGlyph = QString(QChar(0xE73A));
const QString UncheckedGlyph = QString(QChar(0xE739));

} // namespace

// ---- BaseChecklistItemViewModel ----

BaseChecklistItemViewModel::BaseChecklistItemViewModel(IChecklistItemOwner& list, QObject* parent)
    : QObject(parent)
    , m_list(&list)
    , m_listObject(dynamic_cast<QObject*>(&list))
    , m_services(list.Services())
{}

// The hook runs after the signal and only for a new value, so setting the present value again
// starts no store.
void BaseChecklistItemViewModel::SetIsChecked(bool checked)
{
    if (!AssignAndNotify(m_isChecked, checked, this, &BaseChecklistItemViewModel::isCheckedChanged)) {
        return;
    }
    IsCheckedChanged();
}

// Announces the value but bypasses the IsCheckedChanged hook; undoing a failed store through
// SetIsChecked would start the next store.
void BaseChecklistItemViewModel::SetCheckedQuietly(bool checked)
{
    AssignAndNotify(m_isChecked, checked, this, &BaseChecklistItemViewModel::isCheckedChanged);
}

// With done entries hidden, a ticked to-do gives !(true && true) and disappears, while an unticked
// one stays whatever the setting.
bool BaseChecklistItemViewModel::Show() const
{
    // An excusal waits for the page to be left, so its entry stays in sight.
    return Kind() == AttendanceEntry || !(m_isChecked && m_services.settings.HideDoneChecklistEntries());
}

QString BaseChecklistItemViewModel::CheckMarkString() const
{
    return m_isChecked ? CheckedGlyph : UncheckedGlyph;
}

QList<MenuItemViewModel*> BaseChecklistItemViewModel::MenuItems()
{
    // Built on the first read and kept, so later reads return the same items; the entry is their
    // parent and frees them.
    if (!m_menuItems) {
        m_menuItems = QList<MenuItemViewModel*>{
            new MenuItemViewModel(Resources::EditRemark(), EditCommand(), {}, this),
            new MenuItemViewModel(Resources::Delete(), RemoveCommand(), {}, this),
        };
    }
    return *m_menuItems;
}

QVariantList BaseChecklistItemViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

Command* BaseChecklistItemViewModel::CheckCommand()
{
    return LazyCommand(m_check, this, [this]() { SetIsChecked(!m_isChecked); });
}

Command* BaseChecklistItemViewModel::EditCommand()
{
    return LazyCommand(
        m_edit, this, [this]() { return EditCommandExecute(); }, [this] { return CanEditCommand(); });
}

Command* BaseChecklistItemViewModel::RemoveCommand()
{
    return LazyCommand(
        m_remove, this, [this]() { return RemoveCommandExecute(); }, [this] { return CanRemoveCommand(); });
}

QCoro::Task<void> BaseChecklistItemViewModel::EditCommandExecute()
{
    // Because of the co_return below, this function is a coroutine: the exception is kept in the
    // task and reaches whoever awaits it, not the caller at the call itself.
    throw NotImplementedError(u"EditCommandExecute"_s);
    co_return;
}

QCoro::Task<void> BaseChecklistItemViewModel::RemoveCommandExecute()
{
    throw NotImplementedError(u"RemoveCommandExecute"_s);
    co_return;
}

// ---- CoreChecklistItemViewModel ----

CoreChecklistItemViewModel::CoreChecklistItemViewModel(IChecklistItemOwner& list, const ChecklistEntry& entry,
                                                       QObject* parent)
    : BaseChecklistItemViewModel(list, parent)
    , m_entry(entry)
{
    // m_entry is already set here, so the tick equals the stored flag and HasChanges starts out
    // false. The quiet setter keeps a store from being started during construction.
    SetCheckedQuietly(entry.completed);
}

void CoreChecklistItemViewModel::IsCheckedChanged()
{
    // Not awaited, since a tick has no caller to wait for it. SaveChanges reports a failed store
    // itself, so the error handler here has nothing to add.
    SaveChanges().then([] {}, [](const std::exception&) {});
}

bool CoreChecklistItemViewModel::HasChanges() const
{
    return IsChecked() != m_entry.completed;
}

QCoro::Task<void> CoreChecklistItemViewModel::SaveChanges()
{
    // Only what differs from the store: leaving the page saves every entry, and an unchanged one
    // would add a change event for nothing.
    if (!HasChanges()) {
        co_return;
    }
    // The value sent is held in a local because the tick can change during the wait; m_entry must
    // then record what was stored, not what is shown by that time.
    const bool checked = IsChecked();
    QPointer<CoreChecklistItemViewModel> self(this);
    const ChecklistServices services = m_services;
    const int id = m_entry.id;
    try {
        co_await services.commands.CheckEntry(id, checked);
    } catch (const std::exception& error) {
        if (self) {
            // m_entry still holds the last stored flag, as it is only updated after a success.
            SetCheckedQuietly(m_entry.completed);
        }
        // Outside the check of self, so the teacher hears of the failure even when the entry has
        // gone; it needs only the copied services.
        TellChecklistFailure(services, error);
        co_return;
    }
    if (self) {
        m_entry.completed = checked;
        Stored();
    }
}

QCoro::Task<void> CoreChecklistItemViewModel::EditCommandExecute()
{
    // An entry without a remark opens the dialog with empty text.
    m_editedRemark = m_entry.remark.value_or(QString());
    QPointer<CoreChecklistItemViewModel> self(this);
    const QString title = Resources::EditRemark();
    const QString watermark = Resources::RemarkWatermark();
    const QString save = Resources::Save();
    const QString cancel = Resources::Cancel();
    const QString initial = m_editedRemark;
    const InputTextResult answer =
        co_await m_services.dialogs.ShowInputTextDialog(title, watermark, save, cancel, true, initial);
    // Any result but 1 leaves the remark as it was. The entry may also have been freed while the
    // dialog was open, so self is checked before a member is written.
    if (answer.Result != 1 || !self) {
        co_return;
    }
    m_editedRemark = answer.Text;
    co_await SaveRemarkCommandExecute();
}

Command* CoreChecklistItemViewModel::SaveRemarkCommand()
{
    return LazyCommand(m_saveRemark, this, [this]() { return SaveRemarkCommandExecute(); });
}

QCoro::Task<void> CoreChecklistItemViewModel::SaveRemarkCommandExecute()
{
    QPointer<CoreChecklistItemViewModel> self(this);
    const ChecklistServices services = m_services;
    const int id = m_entry.id;
    // This optional always holds a value: a cleared remark is sent as empty text, not as no
    // remark.
    const std::optional<QString> remark = m_editedRemark;
    std::optional<ChecklistEntry> stored;
    try {
        stored = co_await services.commands.ChangeChecklistEntryRemark(id, remark);
    } catch (const std::exception& error) {
        TellChecklistFailure(services, error);
        co_return;
    }
    // The whole entry is replaced, done flag included, so HasChanges compares with the flag that
    // came back. When no entry comes back, the old remark stays on show. The signal also covers
    // displaySubTitle, where a student entry shows its remark.
    if (self && stored) {
        m_entry = *stored;
        Q_EMIT displayTitleChanged();
    }
}

QCoro::Task<void> CoreChecklistItemViewModel::RemoveCommandExecute()
{
    const ChecklistServices services = m_services;
    // The raw pointer cannot tell whether the list still exists, so the QPointer beside it is
    // copied too. Both are locals because the reload below can free this entry, and its members
    // with it.
    IChecklistItemOwner* const list = m_list;
    const QPointer<QObject> listObject = m_listObject;
    const int id = m_entry.id;
    try {
        co_await services.commands.RemoveChecklistEntry(id);
    } catch (const std::exception& error) {
        TellChecklistFailure(services, error);
        co_return;
    }
    // This entry is gone once its list has read its entries again.
    if (listObject) {
        // Read before the reload is awaited, because the list itself may be gone when the message
        // is sent.
        const int listId = list->ChecklistId();
        co_await list->DispatchLoadItems();
        services.messenger.Send(ChecklistChangedMessage{listId});
    }
}

// ---- ChecklistItemViewModel ----

ChecklistItemViewModel::ChecklistItemViewModel(IChecklistItemOwner& list, const ChecklistEntry& entry,
                                               const std::optional<vellora::Student>& student,
                                               QObject* parent)
    : CoreChecklistItemViewModel(list, entry, parent)
    , m_record(student)
{
    // Without a student or a factory m_student stays null. Otherwise ownership passes from the
    // unique_ptr to this entry as QObject parent.
    if (student && m_services.createStudent) {
        m_student = m_services.createStudent(*student).release();
        m_student->setParent(this);
    }
}

QString ChecklistItemViewModel::DisplayTitle() const
{
    // Made from the record and the settings at each read, so the name does not depend on m_student
    // being there.
    return m_record ? StudentViewModelHelper::GetDisplayName(*m_record, m_services.settings) : QString();
}

// ---- TodoListItemViewModel ----

void TodoListItemViewModel::IsCheckedChanged()
{
    // Runs the store up to its first wait and then returns. If the store fails, the tick goes back
    // through SetCheckedQuietly, which skips this hook, so no second message follows.
    CoreChecklistItemViewModel::IsCheckedChanged();
    // Sent at once; the store follows.
    m_services.messenger.Send(
        ChecklistItemChangedMessage{List() != nullptr ? List()->ChecklistId() : m_entry.checklistFK});
}

// ---- AttendanceListItemViewModel ----

AttendanceListItemViewModel::AttendanceListItemViewModel(IChecklistItemOwner& list,
                                                         const vellora::Student& student,
                                                         const vellora::Attendance& attendance,
                                                         QObject* parent)
    : BaseChecklistItemViewModel(list, parent)
    , m_record(student)
    , m_attendance(attendance)
    , m_status(AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK))
{
    if (m_services.createStudent) {
        m_student = m_services.createStudent(student).release();
        m_student->setParent(this);
    }
}

QString AttendanceListItemViewModel::DisplayTitle() const
{
    return StudentViewModelHelper::GetDisplayName(m_record, m_services.settings);
}

QString AttendanceListItemViewModel::DisplaySubTitle() const
{
    return AttendanceStatusExtensions::GetTitle(m_status);
}

QString AttendanceListItemViewModel::IconText() const
{
    return AttendanceStatusExtensions::GetIcon(m_status);
}

QString AttendanceListItemViewModel::ModifierIcon() const
{
    return IsChecked() ? u"E"_s : u"?"_s;
}

bool AttendanceListItemViewModel::HasChanges() const
{
    // Once excused, the status is neither Missing nor Late, so an entry that stays ticked has
    // nothing more to store. An unticked one never has.
    return IsChecked() &&
           (m_status == AttendanceStatusEnum::Missing || m_status == AttendanceStatusEnum::Late);
}

QCoro::Task<void> AttendanceListItemViewModel::SaveChanges()
{
    if (!HasChanges()) {
        co_return;
    }
    // HasChanges lets only Late and Missing through, so the other branch stands for Missing: a
    // late student becomes ExcusedLate, a missing one Excused.
    const AttendanceStatusEnum excused = m_status == AttendanceStatusEnum::Late
                                             ? AttendanceStatusEnum::ExcusedLate
                                             : AttendanceStatusEnum::Excused;
    // The page's destructor starts this store and then frees its cards, so the entry can be gone
    // when the wait ends.
    QPointer<AttendanceListItemViewModel> self(this);
    const ChecklistServices services = m_services;
    const int id = m_attendance.id;
    std::optional<vellora::Attendance> stored;
    try {
        stored = co_await services.commands.UpdateAttendance(0, 0, id, excused);
    } catch (const std::exception& error) {
        if (self) {
            // Unticked again, the entry has no changes, so later saves leave it alone until the
            // teacher ticks it anew.
            SetCheckedQuietly(false);
        }
        TellChecklistFailure(services, error);
        co_return;
    }
    vellora::Attendance changed = stored ? *stored : m_attendance;
    if (!stored) {
        changed.attendancestatusFK = AttendanceStatusExtensions::GetDBId(excused);
    }
    if (self) {
        // Saved twice (a reload after leaving), it is excused once.
        m_attendance = changed;
        m_status = excused;
    }
    services.messenger.Send(AttendanceChangedMessage{changed});
}

} // namespace vellora
