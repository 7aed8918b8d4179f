/*
 * Edits, renames, deletes and adds reusable remarks, with one list model owning an entry model for
 * each remark. Icon and visibility changes alter the entry's record first, signal the views and
 * then go through StoreOrUndo, which takes them back on failure; a rename signals only after its
 * write succeeded. Deletion travels by message: the entry sends it once the command is done, and
 * the list, registered for it, drops the entry. Coroutines that touch their object after a
 * suspension check a QPointer first.
 */
#include "viewmodels/students/reusableremarksviewmodel.h"

#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"

#include "common/error.h"
#include "common/messageof.h"
#include "contracts/iattendancesdataservice.h"
#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "localization/resources.h"

#include <QPointer>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

StudentDetailRemarkStatusViewModel::StudentDetailRemarkStatusViewModel(ReusableRemarkServices services,
                                                                       QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

void StudentDetailRemarkStatusViewModel::Init(const vellora::RemarkStatus& status)
{
    m_status = status;
    // Loaded before the signal, because a view that then reads selectedIconIndex has the remark's
    // key looked up in this list.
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

QStringList StudentDetailRemarkStatusViewModel::IconNames() const
{
    // By the icons' stored keys, which other devices read too.
    static const std::pair<QStringView, QString (*)()> names[] = {
        {u"star", &Resources::RemarkStatusIconStar},
        {u"check", &Resources::RemarkStatusIconCheck},
        {u"plus", &Resources::RemarkStatusIconPlus},
        {u"minus", &Resources::RemarkStatusIconMinus},
        {u"plusminus", &Resources::RemarkStatusIconPlusMinus},
        {u"question", &Resources::RemarkStatusIconQuestion},
        {u"exclamation", &Resources::RemarkStatusIconExclamation},
        {u"smiley", &Resources::RemarkStatusIconSmiley},
        {u"marker", &Resources::RemarkStatusIconMarker},
        {u"like", &Resources::RemarkStatusIconLike},
        {u"unlike", &Resources::RemarkStatusIconUnlike},
        {u"likeunlike", &Resources::RemarkStatusIconLikeUnlike},
        {u"persongo", &Resources::RemarkStatusIconPersonGo},
        {u"info", &Resources::RemarkStatusIconInfo},
        {u"warning", &Resources::RemarkStatusIconWarning},
        {u"talking", &Resources::RemarkStatusIconTalking},
        {u"cellphone", &Resources::RemarkStatusIconCellphone},
        {u"sport", &Resources::RemarkStatusIconSport},
        {u"music", &Resources::RemarkStatusIconMusic},
        {u"art", &Resources::RemarkStatusIconArt},
    };
    // The table holds functions rather than texts, so the words are asked of the resources on each
    // call.
    QStringList result;
    for (const RemarkStatusIcon& icon : m_icons) {
        const auto* named = std::find_if(std::begin(names), std::end(names),
                                         [&](const auto& entry) { return entry.first == icon.Name; });
        // A key without an entry in the table stands for itself. No icon is skipped, so an index
        // means the same icon here and in IconPaths.
        result << (named != std::end(names) ? named->second() : icon.Name);
    }
    return result;
}

int StudentDetailRemarkStatusViewModel::SelectedIconIndex() const
{
    for (qsizetype i = 0; i < m_icons.size(); ++i) {
        if (m_status.icon && m_icons.at(i).Name == *m_status.icon) {
            return static_cast<int>(i);
        }
    }
    // Either the remark has no icon or its key is not among the choices. ChangeIcon ignores
    // negative indices, so a control writing -1 back changes nothing.
    return -1;
}

QString StudentDetailRemarkStatusViewModel::Icon() const
{
    return m_services.attendances.GetRemarkStatusIcon(m_status).value_or(QString());
}

void StudentDetailRemarkStatusViewModel::SetSelectedIconIndex(int index)
{
    // A property setter cannot await. A QCoro task starts at once, so the new value is already in
    // place when this returns; the result is dropped because StoreOrUndo has reported a failure by
    // then.
    ChangeIcon(index).then([](bool) {});
}

QCoro::Task<bool> StudentDetailRemarkStatusViewModel::ChangeIcon(int index)
{
    // An index outside the list or equal to the shown one counts as success without a write. This
    // also stops a control that writes its value back after the signal from storing again.
    if (index < 0 || index >= m_icons.size() || index == SelectedIconIndex()) {
        co_return true;
    }
    // Read before the assignment below overwrites it. The undo compares with the chosen key: if
    // star is picked, then check, and the write of star fails, the record holds check and stays as
    // it is.
    const std::optional<QString> before = m_status.icon;
    const QString chosen = m_icons.at(index).Name;
    m_status.icon = chosen;
    Q_EMIT remarkStatusChanged();
    // Named first: GCC 12 destroys temporaries made inside a co_await expression twice.
    std::function<void(vellora::RemarkStatus&)> undo = [before, chosen](vellora::RemarkStatus& status) {
        // A later choice stands.
        if (status.icon == chosen) {
            status.icon = before;
        }
    };
    QCoro::Task<bool> storing = StoreOrUndo(std::move(undo));
    const bool stored = co_await std::move(storing);
    co_return stored;
}

void StudentDetailRemarkStatusViewModel::SetShowInAttendance(bool show)
{
    ChangeShowInAttendance(show).then([](bool) {});
}

QCoro::Task<bool> StudentDetailRemarkStatusViewModel::ChangeShowInAttendance(bool show)
{
    if (show == m_status.showInAttendance) {
        co_return true;
    }
    m_status.showInAttendance = show;
    Q_EMIT remarkStatusChanged();
    // A flag has just two values, so the old one is the opposite of show. If the flag was switched
    // back while the write ran, the comparison fails and nothing is undone.
    std::function<void(vellora::RemarkStatus&)> undo = [show](vellora::RemarkStatus& status) {
        if (status.showInAttendance == show) {
            status.showInAttendance = !show;
        }
    };
    QCoro::Task<bool> storing = StoreOrUndo(std::move(undo));
    const bool stored = co_await std::move(storing);
    co_return stored;
}

QCoro::Task<bool>
StudentDetailRemarkStatusViewModel::StoreOrUndo(std::function<void(vellora::RemarkStatus&)> undo)
{
    QPointer<StudentDetailRemarkStatusViewModel> self(this);
    // Copied before the wait, since m_services goes away with the entry and the failure is logged
    // even then.
    ILogger* logger = m_services.logger;
    QString failure;
    try {
        QCoro::Task<void> storing = Store();
        co_await std::move(storing);
        co_return true;
    } catch (const std::exception& error) {
        // The text is copied out because the exception ends with its handler, while the log and
        // the report below still need it.
        failure = MessageOf(error);
    }
    if (logger != nullptr) {
        logger->Error(u"A reusable remark could not be stored: {Message}"_s, failure);
    }
    if (self) {
        undo(m_status);
        // The control shows the stored state again.
        Q_EMIT remarkStatusChanged();
    }
    // Reported even when the entry is gone: the teacher's change was not stored either way.
    if (ICommandFailureReporter* reporter = CommandFailureReporter()) {
        reporter->CommandFailed(Resources::Format(Resources::RemarkSaveFailed(), failure));
    }
    co_return false;
}

QVariantList StudentDetailRemarkStatusViewModel::MenuItemObjects()
{
    // Built on the first read and kept, so later reads hand out the same objects. The variants
    // hold plain pointers; the items belong to this entry as their parent.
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
    // The four values are sent together, so a change of the icon also writes the current title and
    // flag. As locals they live in the coroutine frame and stay valid through the wait, even if
    // the entry changes or is destroyed.
    const int id = m_status.id;
    const std::optional<QString> title = m_status.title;
    const bool shown = m_status.showInAttendance;
    const std::optional<QString> icon = m_status.icon;
    co_await m_services.commands.UpdateRemarkStatus(id, title, shown, icon);
}

Command* StudentDetailRemarkStatusViewModel::RenameCommand()
{
    return LazyCommand(m_rename, this, [this]() { return Rename(); });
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
    // Any result but 1 leaves the title alone, as does an entry destroyed while the dialog was
    // open.
    if (!self || answer.Result != 1) {
        co_return;
    }
    // The title shows once it is stored; a refused one leaves the old title.
    const std::optional<QString> before = m_status.title;
    // Set before storing because Store reads its values from the record.
    m_status.title = answer.Text;
    try {
        QCoro::Task<void> storing = Store();
        co_await std::move(storing);
    } catch (...) {
        if (self) {
            m_status.title = before;
        }
        // Passed on to the caller, unlike in StoreOrUndo, which reports the failure itself and
        // answers false.
        throw;
    }
    if (self) {
        Q_EMIT remarkStatusChanged();
    }
}

Command* StudentDetailRemarkStatusViewModel::DeleteCommand()
{
    return LazyCommand(m_delete, this, [this]() { return Delete(); });
}

QCoro::Task<void> StudentDetailRemarkStatusViewModel::Delete()
{
    QPointer<StudentDetailRemarkStatusViewModel> self(this);
    // These references and the id are taken up front, so that the command and the message do not
    // need the entry, which can be destroyed while the coroutine waits.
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
    // Reached only when the command did not throw; after a failed delete no message goes out and
    // the list keeps its entry.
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
    // The registered handler holds a bare this, so it must be gone before the object is.
    m_services.messenger.UnregisterAll(this);
}

const QList<StudentDetailRemarkStatusViewModel*>& EditReusableRemarksViewModel::RemarkStatuus()
{
    // The optional tells a list not yet built from an empty one, so a store without remarks is
    // read just once.
    if (!m_entries) {
        QList<RemarkStatus> statuses = *m_services.data.attendances->RemarkStatusList();
        // Titles are compared by the rules of the user's locale, a missing one as empty text;
        // being stable, the sort keeps the store's order among equal titles.
        std::stable_sort(statuses.begin(), statuses.end(), [](const RemarkStatus& a, const RemarkStatus& b) {
            return QString::localeAwareCompare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
        });
        QList<StudentDetailRemarkStatusViewModel*> entries;
        for (const RemarkStatus& status : std::as_const(statuses)) {
            auto* entry = new StudentDetailRemarkStatusViewModel(m_services, this);
            entry->Init(status);
            entries.append(entry);
        }
        m_entries = std::move(entries);
    }
    return *m_entries;
}

QVariantList EditReusableRemarksViewModel::RemarkStatuusObjects()
{
    return ObjectList(RemarkStatuus());
}

Command* EditReusableRemarksViewModel::AddRemarkStatusCommand()
{
    return LazyCommand(m_add, this, [this]() { return AddRemarkStatus(); });
}

QCoro::Task<void> EditReusableRemarksViewModel::AddRemarkStatus()
{
    QPointer<EditReusableRemarksViewModel> self(this);
    const std::optional<QString> title = Resources::NewReusableRemarkStatus();
    const std::optional<QString> noIcon;
    const std::optional<RemarkStatus> added =
        co_await m_services.commands.AddRemarkStatus(title, false, noIcon);
    // Without a stored remark there is no record to build an entry from, so the list stays
    // unchanged.
    if (!self || !added) {
        co_return;
    }
    RemarkStatuus();
    auto* entry = new StudentDetailRemarkStatusViewModel(m_services, this);
    entry->Init(*added);
    m_entries->append(entry);
    Q_EMIT remarkStatuusChanged();
    // The wait for the icon's write leaves time for the entry to be deleted, so it is checked
    // again before the rename.
    QPointer<StudentDetailRemarkStatusViewModel> shown(entry);
    // Gives the new remark the first icon of the catalogue; with an empty catalogue index 0 is out
    // of range and nothing is written. The answer is ignored, so the title is asked for even if
    // the icon was refused.
    co_await entry->ChangeIcon(0);
    if (shown) {
        co_await shown->Rename();
    }
}

void EditReusableRemarksViewModel::RemoveRemark(int id)
{
    // A list not yet built has nothing to drop.
    if (!m_entries) {
        return;
    }
    const auto found =
        std::find_if(m_entries->begin(), m_entries->end(),
                     [id](StudentDetailRemarkStatusViewModel* e) { return e->RemarkStatus().id == id; });
    // A message for an id that is not listed, such as a repeated one, ends here without a signal.
    if (found == m_entries->end()) {
        return;
    }
    StudentDetailRemarkStatusViewModel* entry = *found;
    m_entries->erase(found);
    Q_EMIT remarkStatuusChanged();
    // Deleted last and deferred: the views have been told of the shorter list by now, and the
    // message can come from this entry's own Delete, which must be able to finish first.
    entry->deleteLater();
}

} // namespace vellora
