/*
 * Backs the settings list of reusable remarks. The list view model builds an entry for each stored
 * remark when the list is first asked for, and an entry edits its own copy of the remark and
 * writes it out through the command service. Edits show in the copy before the store has finished.
 * Deletion takes a detour: the entry deletes the record, then sends a message, and the list,
 * registered for it since construction, drops the matching entry. Code after an await relies on a
 * QPointer check or on locals, since the view model may be gone by then.
 */
#include "viewmodels/lesson/reusableremarksviewmodel.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/lesson/lessonmessages.h"

#include "contracts/iattendancesdataservice.h"
#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "core/dataservice.h"
#include "localization/resources.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

StudentDetailRemarkStatusViewModel::StudentDetailRemarkStatusViewModel(ReusableRemarkServices services,
                                                                       QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

// Must run before a view binds the entry: iconPaths is a CONSTANT property, so a later change to
// the icons would not be read again.
void StudentDetailRemarkStatusViewModel::Init(const vellora::RemarkStatus& status)
{
    m_status = status;
    // The icons are in place before the signal, because SelectedIconIndex looks the remark's icon
    // up in them.
    m_icons = m_services.attendances.GetIcons();
    Q_EMIT remarkStatusChanged();
}

QStringList StudentDetailRemarkStatusViewModel::IconPaths() const
{
    QStringList paths;
    for (const RemarkStatusIcon& icon : m_icons) {
        paths << icon.Icon;
    }
    return paths;
}

// The index is found by name, since the remark stores the icon's name and no position. It is -1
// when the remark has no icon or its name is not among the choices.
int StudentDetailRemarkStatusViewModel::SelectedIconIndex() const
{
    for (qsizetype i = 0; i < m_icons.size(); ++i) {
        if (m_status.icon && m_icons.at(i).Name == *m_status.icon) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void StudentDetailRemarkStatusViewModel::SetSelectedIconIndex(int index)
{
    // The last test keeps a view that writes back the index it has just read from causing another
    // store and another signal. An index of -1 is ignored and does not clear the icon.
    if (index < 0 || index >= m_icons.size() || index == SelectedIconIndex()) {
        return;
    }
    m_status.icon = m_icons.at(index).Name;
    // Comes after the assignment because the store starts at once and takes its values from
    // m_status.
    StoreLater(u"icon"_s);
    Q_EMIT remarkStatusChanged();
}

void StudentDetailRemarkStatusViewModel::SetShowInAttendance(bool show)
{
    if (show == m_status.showInAttendance) {
        return;
    }
    m_status.showInAttendance = show;
    StoreLater(u"attendance switch"_s);
    Q_EMIT remarkStatusChanged();
}

// Runs Store without awaiting it. A failure is logged under the name given in what, and the
// changed value stays in m_status.
void StudentDetailRemarkStatusViewModel::StoreLater(const QString& what)
{
    // Copied out so that the callback does not capture this: it may run after the entry has been
    // deleted.
    ILogger* logger = m_services.logger;
    Store().then([] {},
                 [logger, what](const std::exception& error) {
                     if (logger != nullptr) {
                         logger->Error(error, u"The {What} of a reusable remark could not be stored."_s,
                                       what);
                     }
                 });
}

QVariantList StudentDetailRemarkStatusViewModel::MenuItemObjects()
{
    // Built once and kept, so repeated reads of the CONSTANT property give the same objects. They
    // are children of this entry and share its rename and delete commands.
    if (m_menuItems.isEmpty()) {
        m_menuItems = {QVariant::fromValue<QObject*>(
                           new MenuItemViewModel(Resources::Rename(), RenameCommand(), QVariant(), this)),
                       QVariant::fromValue<QObject*>(
                           new MenuItemViewModel(Resources::Delete(), DeleteCommand(), QVariant(), this))};
    }
    return m_menuItems;
}

QCoro::Task<void> StudentDetailRemarkStatusViewModel::Store()
{
    // Title, switch and icon are written together, whichever of them changed. The copies live in
    // the coroutine's frame, so they outlast a change to m_status or the end of the entry while
    // the call is suspended.
    const int id = m_status.id;
    const std::optional<QString> title = m_status.title;
    const bool shown = m_status.showInAttendance;
    const std::optional<QString> icon = m_status.icon;
    co_await m_services.commands.UpdateRemarkStatus(id, title, shown, icon);
}

Command* StudentDetailRemarkStatusViewModel::RenameCommand()
{
    if (m_rename == nullptr) {
        m_rename = new Command([this]() { return Rename(); }, {}, this);
    }
    return m_rename;
}

QCoro::Task<void> StudentDetailRemarkStatusViewModel::Rename()
{
    QPointer<StudentDetailRemarkStatusViewModel> self(this);
    // Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
    QString heading = Resources::EditRemarkStatusTitle();
    QString watermark = Resources::RemarkWatermark();
    QString save = Resources::Save();
    QString cancel = Resources::Cancel();
    QString current = Title();
    const InputTextResult answer = co_await m_services.dialogs.ShowInputTextDialog(
        std::move(heading), std::move(watermark), std::move(save), std::move(cancel), false,
        std::move(current));
    // The entry may have been deleted while the dialog was open, so self is tested before anything
    // else. A result other than 1 leaves the title as it was.
    if (!self || answer.Result != 1) {
        co_return;
    }
    m_status.title = answer.Text;
    // The new title is shown before it is stored. A failing store passes its exception to whoever
    // awaits Rename.
    Q_EMIT remarkStatusChanged();
    co_await Store();
}

Command* StudentDetailRemarkStatusViewModel::DeleteCommand()
{
    if (m_delete == nullptr) {
        m_delete = new Command([this]() { return Delete(); }, {}, this);
    }
    return m_delete;
}

QCoro::Task<void> StudentDetailRemarkStatusViewModel::Delete()
{
    QPointer<StudentDetailRemarkStatusViewModel> self(this);
    // The references and the id are taken before the first await, because the lines after the
    // second one run without testing self and so must not touch members.
    Messenger& messenger = m_services.messenger;
    ICommandService& commands = m_services.commands;
    const int id = m_status.id;
    QString heading = Resources::DeleteRemarkStatusTitle();
    QString message = Resources::Format(Resources::DeleteRemarkStatusMessage(), Title());
    QString remove = Resources::Delete();
    QString cancel = Resources::Cancel();
    const int answer = co_await m_services.dialogs.ShowConfirmationDialog(
        std::move(heading), std::move(message), std::move(remove), std::move(cancel));
    if (!self || answer != 1) {
        co_return;
    }
    co_await commands.DeleteRemarkStatus(id);
    // Reached only when the deletion did not throw, so a failed deletion leaves the entry in the
    // list.
    messenger.Send(RemarkStatusDeletedMessage{id});
}

EditReusableRemarksViewModel::EditReusableRemarksViewModel(ReusableRemarkServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    m_services.messenger.Register<RemarkStatusDeletedMessage>(
        this, [this](const RemarkStatusDeletedMessage& message) { RemoveRemark(message.Id); });
}

EditReusableRemarksViewModel::~EditReusableRemarksViewModel()
{
    // The registered callback captures this, so it has to go before the object does.
    m_services.messenger.UnregisterAll(this);
}

const QList<StudentDetailRemarkStatusViewModel*>& EditReusableRemarksViewModel::RemarkStatuus()
{
    if (!m_entries) {
        // A copy is sorted, which leaves the order of the shared table alone.
        QList<RemarkStatus> statuses(m_services.data.Tables().remarkStatuses.Get()->begin(),
                                     m_services.data.Tables().remarkStatuses.Get()->end());
        // A remark without a title sorts as an empty one, and remarks with equal titles keep the
        // order of the table.
        std::stable_sort(statuses.begin(), statuses.end(), [](const RemarkStatus& a, const RemarkStatus& b) {
            return QString::localeAwareCompare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
        });
        QList<StudentDetailRemarkStatusViewModel*> entries;
        for (const RemarkStatus& status : std::as_const(statuses)) {
            auto* entry = new StudentDetailRemarkStatusViewModel(m_services, this);
            entry->Init(status);
            entries.append(entry);
        }
        // The optional tells "not built yet" from "built and empty", so an empty list is not built
        // again on the next call.
        m_entries = std::move(entries);
    }
    return *m_entries;
}

QVariantList EditReusableRemarksViewModel::RemarkStatuusObjects()
{
    QVariantList objects;
    for (StudentDetailRemarkStatusViewModel* entry : RemarkStatuus()) {
        objects.append(QVariant::fromValue<QObject*>(entry));
    }
    return objects;
}

Command* EditReusableRemarksViewModel::AddRemarkStatusCommand()
{
    if (m_add == nullptr) {
        m_add = new Command([this]() { return AddRemarkStatus(); }, {}, this);
    }
    return m_add;
}

QCoro::Task<void> EditReusableRemarksViewModel::AddRemarkStatus()
{
    QPointer<EditReusableRemarksViewModel> self(this);
    const std::optional<QString> title = Resources::NewReusableRemarkStatus();
    const std::optional<QString> noIcon;
    const std::optional<RemarkStatus> added =
        co_await m_services.commands.AddRemarkStatus(title, false, noIcon);
    if (!self || !added) {
        co_return;
    }
    // Called for its effect: m_entries may still be unset here, and it is dereferenced below.
    RemarkStatuus();
    auto* entry = new StudentDetailRemarkStatusViewModel(m_services, this);
    entry->Init(*added);
    // Gives the new remark the first icon and stores it, as it was added without one. With no
    // icons to choose from, index 0 is out of range and nothing happens.
    entry->SetSelectedIconIndex(0);
    m_entries->append(entry);
    Q_EMIT remarkStatuusChanged();
    // The entry is listed before the dialog opens. Cancelling the dialog keeps the remark under
    // its default title.
    co_await entry->Rename();
}

void EditReusableRemarksViewModel::RemoveRemark(int id)
{
    // With no list built there is no entry to drop.
    if (!m_entries) {
        return;
    }
    const auto found =
        std::find_if(m_entries->begin(), m_entries->end(),
                     [id](StudentDetailRemarkStatusViewModel* e) { return e->RemarkStatus().id == id; });
    if (found == m_entries->end()) {
        return;
    }
    StudentDetailRemarkStatusViewModel* entry = *found;
    m_entries->erase(found);
    Q_EMIT remarkStatuusChanged();
    // Deferred because the message comes from the entry's own Delete coroutine, which is still
    // running inside this call. The entry has left the list and the view has been told by then.
    entry->deleteLater();
}

} // namespace vellora
