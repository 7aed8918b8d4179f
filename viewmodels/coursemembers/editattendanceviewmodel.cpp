/*
 * Backs one student's attendance in a lesson, with the dialogs that edit it. Setters start
 * coroutines that send a command and take over the record it answers with; minutes and missing
 * flags are changed locally first, a status only once the answer is there. Start watches such a
 * task and on failure reloads the stored record and tells the user. After a wait, a QPointer shows
 * whether this object still exists. Update puts another lesson or record in place and leaves the
 * signals to the dispatcher. Remarks attached to the record are cached until a change resets them.
 */
#include "viewmodels/coursemembers/editattendanceviewmodel.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/students/remarkstatusviewmodel.h"

#include "contracts/icommandservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The glyphs of the icon font that the row and the dialog draw.
constexpr char16_t PresentGlyph = 0xE77B;
constexpr char16_t LateGlyph = 0xED5A;
constexpr char16_t HasRemarksGlyph = 0xE7E7;
constexpr char16_t NoRemarksGlyph = 0xE91C;

// A failed change tells the teacher without waiting for the box to close.
void Tell(IMessageBoxService& boxes, const QString& reason)
{
    // Both handlers are empty on purpose: nothing follows the box, and the second one swallows an
    // error from showing it.
    boxes.ShowAsync(Resources::Format(Resources::AttendanceSaveFailed(), reason), Resources::Attendance())
        .then([] {}, [](const std::exception&) {});
}

} // namespace

EditAttendanceViewModel::EditAttendanceViewModel(AttendanceServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The accessible name is put together from several values, so its signal is chained to theirs.
    // A new part of that text needs its signal in this list.
    for (auto changed :
         {&EditAttendanceViewModel::studentChanged, &EditAttendanceViewModel::statiChanged,
          &EditAttendanceViewModel::minutesLateChanged, &EditAttendanceViewModel::isHomeworkMissingChanged,
          &EditAttendanceViewModel::isMaterialMissingChanged}) {
        connect(this, changed, this, &EditAttendanceViewModel::accessibleNameChanged);
    }
}

EditAttendanceViewModel::~EditAttendanceViewModel() = default;

StudentViewModel* EditAttendanceViewModel::StudentVM()
{
    // Made at the first request. Without a factory function, or when it returns null, the result
    // is null and callers have to check; the next call tries again.
    if (!m_studentVM && m_services.createStudent) {
        m_studentVM = m_services.createStudent();
        if (m_studentVM) {
            m_studentVM->Init(Student);
            m_studentVM->CourseModel = Course;
        }
    }
    return m_studentVM.get();
}

AttendanceStatusEnum EditAttendanceViewModel::AttendanceStatus() const
{
    return AttendanceStatusExtensions::GetAttendanceStatus(Attendance.attendancestatusFK);
}

int EditAttendanceViewModel::MembershipId() const
{
    // Without a membership record, the key in the attendance itself names the membership.
    return CourseMembership ? CourseMembership->id : Attendance.coursemembershipFK;
}

void EditAttendanceViewModel::SetAttendanceStatus(AttendanceStatusEnum status)
{
    // Compared by database id and not by AttendanceStatus(), which also gives a status for a
    // record without one. Such a record thus still takes a chosen status whose id is not empty.
    if (Attendance.attendancestatusFK.value_or(QString()) == AttendanceStatusExtensions::GetDBId(status)) {
        return;
    }
    Start(UpdateAttendanceStatus(status), Attendance);
}

QCoro::Task<void> EditAttendanceViewModel::UpdateAttendanceStatus(AttendanceStatusEnum status)
{
    // A QCoro task runs at once up to its first suspension, so the ids below are those of the
    // moment of the call, even if Update changes the lesson during the wait.
    QPointer<EditAttendanceViewModel> self(this);
    const int membership = MembershipId();
    const int lesson = Appointment.id;
    const int attendance = Attendance.id;
    std::optional<vellora::Attendance> stored =
        co_await m_services.commands.UpdateAttendance(membership, lesson, attendance, status);
    // An empty answer leaves the record as it is and signals nothing.
    if (!self || !stored) {
        co_return;
    }
    Attendance = *stored;
    Q_EMIT attendanceStatusChanged();
}

void EditAttendanceViewModel::SetMinutesLate(int minutes)
{
    // Values outside the range are pulled to its ends, so -5 counts as 0 and may then equal what
    // is already shown.
    const int clamped = std::clamp(minutes, 0, MaximumMinutesLate);
    if (clamped == m_minutesLate) {
        return;
    }
    // Copied before the local change, as the fallback for Start when the command fails and the
    // store has no record.
    const vellora::Attendance before = Attendance;
    m_minutesLate = clamped;
    // The local record turns late at once, without waiting for the store; UpdateMinutesLate
    // therefore cannot tell from it what is stored.
    Attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Late);
    Attendance.minutesLate = clamped;
    Start(UpdateMinutesLate(clamped), before);
    Q_EMIT minutesLateChanged();
}

QCoro::Task<void> EditAttendanceViewModel::UpdateMinutesLate(int minutes)
{
    QPointer<EditAttendanceViewModel> self(this);
    const int membership = MembershipId();
    const int lesson = Appointment.id;
    int attendance = Attendance.id;
    // Minutes late make the student late: a student marked present who came late is the usual
    // case, and minutes on any other status would be stored but never shown.
    const AttendanceStatusEnum storedStatus = AttendanceStatusExtensions::GetAttendanceStatus(
        StoredAttendance(vellora::Attendance()).attendancestatusFK);
    // Id 0 means that no attendance is stored yet. In that case, or with another stored status,
    // the status is sent first, and the minutes then go to the id it answers with. A student
    // stored as present who gets 7 minutes takes two commands, one already stored as late only the
    // second.
    if (attendance == 0 || storedStatus != AttendanceStatusEnum::Late) {
        const AttendanceStatusEnum late = AttendanceStatusEnum::Late;
        std::optional<vellora::Attendance> marked =
            co_await m_services.commands.UpdateAttendance(membership, lesson, attendance, late);
        if (!self || !marked) {
            co_return;
        }
        attendance = marked->id;
    }
    std::optional<vellora::Attendance> stored =
        co_await m_services.commands.ChangeAttendanceMinutesLate(membership, lesson, attendance, minutes);
    if (!self || !stored) {
        co_return;
    }
    // The answer to the second command replaces the whole record, including the id when the
    // attendance has only now been stored.
    Attendance = *stored;
    Q_EMIT attendanceStatusChanged();
    Q_EMIT statiChanged();
}

void EditAttendanceViewModel::ResetMinutesLate()
{
    // Only the status Late shows its minutes here: a record with 10 minutes and the status
    // ExcusedLate gives 0, while the record itself keeps its 10.
    const int minutes = AttendanceStatus() == AttendanceStatusEnum::Late ? Attendance.minutesLate : 0;
    if (minutes != m_minutesLate) {
        m_minutesLate = minutes;
        Q_EMIT minutesLateChanged();
    }
}

QString EditAttendanceViewModel::IsLateText() const
{
    return u"%1 min"_s.arg(m_minutesLate);
}

QString EditAttendanceViewModel::AccessibleName()
{
    QStringList parts;
    if (StudentViewModel* student = StudentVM()) {
        parts << student->DisplayName();
    }
    const AttendanceStatusEnum status = AttendanceStatus();
    // Taken from the record, because m_minutesLate is 0 for an excused late student. With 0
    // minutes, the plain title of the status is read out instead.
    const int minutes = Attendance.minutesLate;
    if (status == AttendanceStatusEnum::Late && minutes > 0) {
        parts << Resources::Format(Resources::AccessibleLateMinutes(), minutes);
    } else if (status == AttendanceStatusEnum::ExcusedLate && minutes > 0) {
        parts << Resources::Format(Resources::AccessibleExcusedLateMinutes(), minutes);
    } else {
        parts << AttendanceStatusExtensions::GetTitle(status);
    }
    if (IsHomeworkMissing()) {
        parts << Resources::RemarksNoHomework();
    }
    if (IsMaterialMissing()) {
        parts << Resources::RemarksNoMaterial();
    }
    return parts.join(u", "_s);
}

QString EditAttendanceViewModel::SelectedAttendanceIcon() const
{
    const AttendanceStatusEnum status = AttendanceStatus();
    // Both late statuses share one glyph; the modifier icon is looked up separately for the exact
    // status.
    const bool late = status == AttendanceStatusEnum::Late || status == AttendanceStatusEnum::ExcusedLate;
    return QString(QChar(late ? LateGlyph : PresentGlyph));
}

QString EditAttendanceViewModel::SelectedAttendanceModifierIcon() const
{
    return AttendanceStatusExtensions::GetModifierIcon(AttendanceStatus());
}

void EditAttendanceViewModel::SetIsHomeworkMissing(bool missing)
{
    SetMissing(&vellora::Attendance::homeworkMissing, &ICommandService::ChangeHomeworkMissing,
               &EditAttendanceViewModel::isHomeworkMissingChanged, missing);
}

void EditAttendanceViewModel::SetIsMaterialMissing(bool missing)
{
    SetMissing(&vellora::Attendance::materialsMissing, &ICommandService::ChangeMaterialMissing,
               &EditAttendanceViewModel::isMaterialMissingChanged, missing);
}

// Serves both missing flags: `flag` picks the field of the record, `change` the command that
// stores it, and `changed` the signal to send.
void EditAttendanceViewModel::SetMissing(bool vellora::Attendance::*flag, ChangeMissing change,
                                         void (EditAttendanceViewModel::*changed)(), bool missing)
{
    if (Attendance.*flag == missing) {
        return;
    }
    const vellora::Attendance before = Attendance;
    // The flag shows its new value before the store has answered. If the command fails, Start
    // brings the stored value back.
    Attendance.*flag = missing;
    Start(UpdateMissing(change, changed, missing), before);
    Q_EMIT(this->*changed)();
}

QCoro::Task<void> EditAttendanceViewModel::UpdateMissing(ChangeMissing change,
                                                         void (EditAttendanceViewModel::*changed)(),
                                                         bool missing)
{
    QPointer<EditAttendanceViewModel> self(this);
    const int membership = MembershipId();
    const int lesson = Appointment.id;
    const int attendance = Attendance.id;
    // The command is called through the member pointer, so both flags share this path and its
    // checks.
    std::optional<vellora::Attendance> stored =
        co_await (m_services.commands.*change)(membership, lesson, attendance, missing);
    if (!self || !stored) {
        co_return;
    }
    Attendance = *stored;
    // Signalled a second time, because the record now comes from the store and may differ from
    // what was set locally.
    Q_EMIT(this->*changed)();
}

// Runs a change nobody awaits. `before` is the record from before the change and is used only when
// the store has none to offer.
void EditAttendanceViewModel::Start(QCoro::Task<void> task, vellora::Attendance before)
{
    QPointer<EditAttendanceViewModel> self(this);
    // Taken out of the object, since the failure is told even when the object is gone by then. The
    // message box service has to outlive the task.
    IMessageBoxService* boxes = &m_services.messageBoxes;
    std::move(task).then([] {},
                         [self, boxes, before = std::move(before)](const std::exception& error) {
                             if (self) {
                                 // The store is asked first because part of a change may have gone
                                 // through: when the late status was stored but the minutes
                                 // failed, the old copy would show a status that no longer holds.
                                 self->Attendance = self->StoredAttendance(before);
                                 self->ResetMinutesLate();
                                 self->UpdateAllStati();
                             }
                             Tell(*boxes, QString::fromUtf8(error.what()));
                         });
}

vellora::Attendance EditAttendanceViewModel::StoredAttendance(const vellora::Attendance& fallback) const
{
    // Looks up by id first, then by membership and lesson, which also finds an attendance stored
    // while the local record still had id 0.
    if (Attendance.id != 0) {
        if (std::optional<vellora::Attendance> stored =
                m_services.data.attendances->GetAttendance(Attendance.id)) {
            return *stored;
        }
    }
    if (std::optional<vellora::Attendance> stored =
            m_services.data.attendances->GetAttendanceOfIds(MembershipId(), Appointment.id, false)) {
        // A record with id 0 is not a stored one, so the fallback is used instead.
        if (stored->id != 0) {
            return *stored;
        }
    }
    return fallback;
}

bool EditAttendanceViewModel::HasRemarks() const
{
    if (!Attendance.remark.value_or(QString()).isEmpty()) {
        return true;
    }
    // The check of the id comes first and spares a read of the store for an attendance that is not
    // stored.
    return Attendance.id != 0 && !AttachedRemarks().isEmpty();
}

const QList<AttendanceRemark>& EditAttendanceViewModel::AttachedRemarks() const
{
    // The cache is tied to the attendance id. It cannot notice that remarks changed under the same
    // id, so code that adds or removes one must reset it. The returned reference ends with that
    // reset.
    if (!m_attachedRemarks || m_attachedRemarks->first != Attendance.id) {
        m_attachedRemarks.emplace(Attendance.id,
                                  m_services.data.attendances->GetAttendanceRemarks(Attendance));
    }
    return m_attachedRemarks->second;
}

QString EditAttendanceViewModel::RemarksIcon() const
{
    return QString(QChar(HasRemarks() ? HasRemarksGlyph : NoRemarksGlyph));
}

void EditAttendanceViewModel::SetEditRemark(const QString& remark)
{
    AssignAndNotify(m_editRemark, remark, this, &EditAttendanceViewModel::editRemarkChanged);
}

QVariantList EditAttendanceViewModel::AttendanceStati()
{
    QVariantList rows;
    // The number sent as "status" is what chooseStatus takes back. Minutes are offered for Late
    // only, the status that SetMinutesLate gives the record.
    for (AttendanceStatusEnum status :
         {AttendanceStatusEnum::Present, AttendanceStatusEnum::Missing, AttendanceStatusEnum::Excused,
          AttendanceStatusEnum::Late, AttendanceStatusEnum::ExcusedLate}) {
        const QString modifier = AttendanceStatusExtensions::GetModifierIcon(status);
        rows.append(QVariantMap{
            {u"status"_s, static_cast<int>(status)},
            {u"title"_s, AttendanceStatusExtensions::GetTitle(status)},
            {u"glyph"_s, AttendanceStatusExtensions::GetIcon(status)},
            {u"modifier"_s, modifier},
            {u"hasModifier"_s, !modifier.isEmpty()},
            {u"offersMinutes"_s, status == AttendanceStatusEnum::Late},
        });
    }
    return rows;
}

QList<vellora::RemarkStatus> EditAttendanceViewModel::RemarkStatusRecords(bool onlyVisible) const
{
    QList<RemarkStatus> statuses;
    for (const RemarkStatus& status : *m_services.data.attendances->RemarkStatusList()) {
        if (!onlyVisible || status.showInAttendance) {
            statuses.append(status);
        }
    }
    // Ordered by title in the user's locale, a missing title counting as empty. Equal titles keep
    // the order of the store, which keeps the comparison in RefreshVisibleRemarkStatuus steady.
    std::stable_sort(statuses.begin(), statuses.end(), [](const RemarkStatus& a, const RemarkStatus& b) {
        return QString::localeAwareCompare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
    });
    return statuses;
}

QList<RemarkStatusViewModel*> EditAttendanceViewModel::BuildRemarkStatuus(bool onlyVisible)
{
    QList<RemarkStatusViewModel*> entries;
    for (const RemarkStatus& status : RemarkStatusRecords(onlyVisible)) {
        // Each entry is a child of this object and is freed with it, unless the list is dropped
        // earlier.
        auto* entry = new RemarkStatusViewModel(this);
        entry->Init(this, status);
        entries.append(entry);
    }
    return entries;
}

// A row shows the same reusable remarks from lesson to lesson; only whether each is attached
// changes. Keeping the entries spares every row's view from making its buttons again.
void EditAttendanceViewModel::RefreshVisibleRemarkStatuus()
{
    // Nothing has been built yet, so nothing is out of date: the first request reads the current
    // records.
    if (!m_visibleRemarkStatuus) {
        return;
    }
    const QList<RemarkStatus> records = RemarkStatusRecords(true);
    // Given both ends of both lists, std::equal also reports a different length. A status that was
    // added, hidden, renamed or moved therefore leads to new entries.
    const bool same = std::equal(records.begin(), records.end(), m_visibleRemarkStatuus->begin(),
                                 m_visibleRemarkStatuus->end(),
                                 [](const RemarkStatus& record, RemarkStatusViewModel* entry) {
                                     return entry->RemarkStatus() == record;
                                 });
    if (!same) {
        DropVisibleRemarkStatuus();
        return;
    }
    for (RemarkStatusViewModel* entry : std::as_const(*m_visibleRemarkStatuus)) {
        // The entries stay, but their check marks have to be read again for the attendance now
        // shown.
        entry->RaiseIsChecked();
    }
}

const QList<RemarkStatusViewModel*>& EditAttendanceViewModel::RemarkStatuus()
{
    // Built at the first request and kept until DropRemarkStatuus; unlike the visible list, it
    // includes statuses not shown in the attendance.
    if (!m_remarkStatuus) {
        m_remarkStatuus = BuildRemarkStatuus(false);
    }
    return *m_remarkStatuus;
}

const QList<RemarkStatusViewModel*>& EditAttendanceViewModel::VisibleRemarkStatuus()
{
    if (!m_visibleRemarkStatuus) {
        m_visibleRemarkStatuus = BuildRemarkStatuus(true);
    }
    return *m_visibleRemarkStatuus;
}

namespace {

// Entries a view may still bind are freed only after it has let go of them.
void FreeLater(std::optional<QList<RemarkStatusViewModel*>>& entries)
{
    if (entries) {
        for (RemarkStatusViewModel* entry : std::as_const(*entries)) {
            entry->deleteLater();
        }
        entries.reset();
    }
}

} // namespace

void EditAttendanceViewModel::DropRemarkStatuus()
{
    FreeLater(m_remarkStatuus);
    // Sent after the list is empty, so a view that reads it again gets newly built entries.
    Q_EMIT remarkStatuusChanged();
}

void EditAttendanceViewModel::DropVisibleRemarkStatuus()
{
    FreeLater(m_visibleRemarkStatuus);
    Q_EMIT visibleRemarkStatuusChanged();
}

QVariantList EditAttendanceViewModel::RemarkStatuusObjects()
{
    return ObjectList(RemarkStatuus());
}

QVariantList EditAttendanceViewModel::VisibleRemarkStatuusObjects()
{
    return ObjectList(VisibleRemarkStatuus());
}

bool EditAttendanceViewModel::IsChecked(const RemarkStatusViewModel& entry) const
{
    // An attendance that is not stored has no attached remarks, and an entry without a status
    // stands for none.
    if (Attendance.id == 0 || !entry.RemarkStatus()) {
        return false;
    }
    const QList<AttendanceRemark>& remarks = AttachedRemarks();
    return std::any_of(remarks.begin(), remarks.end(),
                       [&](const AttendanceRemark& remark) { return remark.remarkStatusFK == entry.Id(); });
}

QCoro::Task<void> EditAttendanceViewModel::ToggleAttendanceRemark(const RemarkStatusViewModel& entry)
{
    if (IsChecked(entry)) {
        co_await RemoveAttendanceRemark(entry);
    } else {
        // The entry is passed on as a guarded pointer, because it can be deleted while the command
        // runs. QPointer needs a non-const object, hence the cast.
        QList<QPointer<RemarkStatusViewModel>> entries{
            QPointer<RemarkStatusViewModel>(const_cast<RemarkStatusViewModel*>(&entry))};
        co_await AddAttendanceRemark(std::move(entries));
    }
}

// The list is taken by value, so that it lives in the coroutine and not with a caller that may
// have moved on.
QCoro::Task<void> EditAttendanceViewModel::AddAttendanceRemark(QList<QPointer<RemarkStatusViewModel>> entries)
{
    QPointer<EditAttendanceViewModel> self(this);
    const int membership = MembershipId();
    const int lesson = Appointment.id;
    std::optional<vellora::Attendance> last;
    for (const QPointer<RemarkStatusViewModel>& entry : entries) {
        if (!entry || !entry->RemarkStatus()) {
            continue;
        }
        // Read before the wait, after which the entry may no longer exist.
        const int status = entry->Id();
        last = co_await m_services.commands.AddAttendanceRemark(status, lesson, membership);
        if (!self) {
            co_return;
        }
        // Reset after each stored remark, so a view that reads between two commands does not get
        // the old list.
        m_attachedRemarks.reset();
    }
    Q_EMIT remarksChanged();
    // When every entry was skipped there is no new record, and only the signal goes out.
    if (last) {
        Update(Appointment, *last);
    }
}

QCoro::Task<void> EditAttendanceViewModel::RemoveAttendanceRemark(const RemarkStatusViewModel& entry)
{
    QPointer<EditAttendanceViewModel> self(this);
    // The entry is used only before the wait; afterwards the reference may point to a deleted
    // object.
    const int status = entry.Id();
    const int attendance = Attendance.id;
    co_await m_services.commands.RemoveAttendanceRemark(status, attendance);
    if (!self) {
        co_return;
    }
    m_attachedRemarks.reset();
    Q_EMIT remarksChanged();
    // The record is passed back unchanged: Update is called for its refresh, which makes the
    // visible entries read their check marks again.
    Update(Appointment, Attendance);
}

void EditAttendanceViewModel::setRemarkSelected(QObject* object, bool selected)
{
    auto* entry = qobject_cast<RemarkStatusViewModel*>(object);
    if (entry == nullptr || !entry->RemarkStatus()) {
        return;
    }
    entry->SetIsSelected(selected);
    // Compared with what is attached, so selecting an attached remark or clearing one that is not
    // attached sends no command. That keeps a preselection by selectAttachedRemarks from storing
    // anything.
    const bool attached = IsChecked(*entry);
    if (attached && !selected) {
        Start(RemoveAttendanceRemark(*entry), Attendance);
    } else if (!attached && selected) {
        Start(AddAttendanceRemark({QPointer<RemarkStatusViewModel>(entry)}), Attendance);
    }
}

void EditAttendanceViewModel::selectAttachedRemarks()
{
    for (RemarkStatusViewModel* entry : RemarkStatuus()) {
        // Only ever selects: an entry selected before stays so, even when its remark is not
        // attached.
        if (!entry->IsSelected() && IsChecked(*entry)) {
            entry->SetIsSelected(true);
        }
    }
}

void EditAttendanceViewModel::chooseStatus(int status)
{
    // Takes ExcusedLate as the highest value of the enum. A status added after it would be turned
    // away here until the bound is raised.
    if (status < 0 || status > static_cast<int>(AttendanceStatusEnum::ExcusedLate)) {
        return;
    }
    SetAttendanceStatus(static_cast<AttendanceStatusEnum>(status));
    // The dialog closes without waiting for the command; a failure is told later in a message box
    // through Start.
    m_services.dialogs.CloseTopDialog(false);
}

void EditAttendanceViewModel::Update(const vellora::Appointment& appointment,
                                     const vellora::Attendance& attendance)
{
    Appointment = appointment;
    Attendance = attendance;
    // The id may be the same as before while its remarks have changed, so the cache is reset in
    // any case.
    m_attachedRemarks.reset();
    // Needs the new record in place, since the minutes are worked out from it.
    ResetMinutesLate();
    // When the store no longer finds the student, the one already held stays.
    if (std::optional<vellora::Student> student = m_services.data.students->GetStudent(Student.id)) {
        Student = *student;
    }
    QPointer<EditAttendanceViewModel> self(this);
    // The data are set at once, the signals come later through the dispatcher. The object may be
    // gone by then, hence the guarded pointer.
    m_services.dispatcher.BeginInvoke([self] {
        if (!self) {
            return;
        }
        self->UpdateAllStati();
        self->RefreshVisibleRemarkStatuus();
        // Only a student view model that already exists is refreshed; going through StudentVM()
        // would create one just for this.
        if (self->m_studentVM) {
            self->m_studentVM->SetStudent(self->Student);
        }
    });
}

void EditAttendanceViewModel::UpdateAllStati()
{
    // The minutes are missing here: ResetMinutesLate signals them itself, and only when they
    // differ.
    Q_EMIT isHomeworkMissingChanged();
    Q_EMIT isMaterialMissingChanged();
    Q_EMIT attendanceStatusChanged();
    Q_EMIT statiChanged();
    Q_EMIT remarksChanged();
}

Command* EditAttendanceViewModel::EditAttendanceCommand()
{
    // The lambda drops the dialog's result, because the command expects a task without a value.
    return LazyCommand(m_editAttendance, this,
                       [this]() -> QCoro::Task<void> { co_await ShowEditAttendanceDialog(); });
}

Command* EditAttendanceViewModel::EditRemarkCommand()
{
    return LazyCommand(m_editRemarkCommand, this,
                       [this]() -> QCoro::Task<void> { co_await ShowEditRemarksDialog(); });
}

Command* EditAttendanceViewModel::SaveRemarkCommand()
{
    return LazyCommand(m_saveRemark, this, [this]() { return SaveRemark(); });
}

Command* EditAttendanceViewModel::ToggleHomeworkMissingCommand()
{
    return LazyCommand(m_toggleHomework, this, [this] { SetIsHomeworkMissing(!IsHomeworkMissing()); });
}

Command* EditAttendanceViewModel::ToggleMaterialMissingCommand()
{
    return LazyCommand(m_toggleMaterial, this, [this] { SetIsMaterialMissing(!IsMaterialMissing()); });
}

QCoro::Task<int> EditAttendanceViewModel::ShowEditAttendanceDialog()
{
    // Both dialogs share this flag, so a second press, or the other dialog, gives 0 while one is
    // open.
    if (m_isDialogOpen) {
        co_return 0;
    }
    m_isDialogOpen = true;
    QPointer<EditAttendanceViewModel> self(this);
    // Lives in this coroutine until the dialog has closed, as ShowOpenedDialog takes it by
    // reference and waits with it.
    DialogRequest request(this, Resources::Attendance(), LessonTemplates::EditAttendance, QString(), nullptr,
                          Resources::Close());
    QCoro::Task<int> showing = ShowOpenedDialog(request);
    const int result = co_await std::move(showing);
    if (self) {
        Q_EMIT statiChanged();
    }
    co_return result;
}

QCoro::Task<int> EditAttendanceViewModel::ShowEditRemarksDialog()
{
    m_editRemark = Attendance.remark.value_or(QString());
    if (m_isDialogOpen) {
        co_return 0;
    }
    m_isDialogOpen = true;
    Q_EMIT editRemarkChanged();
    // Drops the entries of an earlier dialog together with their selection, so this one starts
    // from the current statuses.
    DropRemarkStatuus();
    DialogRequest request(this, Resources::EditRemark(), LessonTemplates::EditAttendanceRemark,
                          Resources::Done(), SaveRemarkCommand());
    QCoro::Task<int> showing = ShowOpenedDialog(request);
    const int result = co_await std::move(showing);
    co_return result;
}

QCoro::Task<int> EditAttendanceViewModel::ShowOpenedDialog(DialogRequest& request)
{
    QPointer<EditAttendanceViewModel> self(this);
    int result = 0;
    try {
        result = co_await m_services.dialogs.ShowAsync(request);
    } catch (...) {
        // The flag has to fall on a failure too, or neither dialog would open again for this
        // student. The error then goes on to the caller.
        if (self) {
            self->m_isDialogOpen = false;
        }
        throw;
    }
    if (self) {
        m_isDialogOpen = false;
    }
    co_return result;
}

QCoro::Task<void> EditAttendanceViewModel::SaveRemark()
{
    QPointer<EditAttendanceViewModel> self(this);
    // Kept for the failure below, since the typed text goes into the record before it is stored.
    const vellora::Attendance before = Attendance;
    Attendance.remark = m_editRemark;
    const int membership = MembershipId();
    const int lesson = Appointment.id;
    const int attendance = Attendance.id;
    // A copy of the text as it is now: the field can change while the command runs.
    const std::optional<QString> remark = m_editRemark;
    // Bound before the wait, because the error is told even when this object is gone.
    IMessageBoxService& boxes = m_services.messageBoxes;
    try {
        co_await m_services.commands.UpdateAttendanceRemark(membership, lesson, attendance, remark);
    } catch (const std::exception& error) {
        if (self) {
            // Handled here and not by Start, since this task belongs to the save command. The
            // stored remark comes back in place of the typed one.
            Attendance = StoredAttendance(before);
            UpdateAllStati();
        }
        Tell(boxes, QString::fromUtf8(error.what()));
        co_return;
    }
    if (!self) {
        co_return;
    }
    // A first change of a student without a stored attendance stored one: take its id.
    if (Attendance.id == 0) {
        // Passing the record itself as fallback keeps the typed remark when the store finds
        // nothing.
        Attendance = StoredAttendance(Attendance);
    }
    Q_EMIT remarksChanged();
}

} // namespace vellora
