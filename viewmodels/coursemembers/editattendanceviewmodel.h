#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/students/remarkstatusviewmodel.h"

#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vellora {

class DialogRequest;
class ICommandService;
class IContentDialogService;
class IDispatcherService;
class IMessageBoxService;
class StudentInCourseViewModel;
class StudentViewModel;

// What the attendance rows work with.
struct AttendanceServices
{
    StoreReads<StudentReads, CourseReads, AttendanceReads, ChecklistReads> data;
    ICommandService& commands;
    IContentDialogService& dialogs;
    IDispatcherService& dispatcher;
    IMessageBoxService& messageBoxes;
    // A student view model with the program's services, not yet given its student or course; the
    // row gives it the lesson's course, so that a tap opens the student there.
    std::function<std::unique_ptr<StudentInCourseViewModel>()> createStudent;
};

// One student's attendance in one lesson: status, minutes late, homework and material, the free
// remark and the attached reusable remarks. Every change goes to the command service at once and
// the record it answers becomes the row's; a change that fails leaves the row showing what is
// stored and tells the teacher. A student without a stored attendance has an unsaved "present"
// record (id 0) that the first change stores.
class EditAttendanceViewModel : public QObject, public IRemarkStatusOwner
{
    Q_OBJECT
    Q_PROPERTY(int studentId READ StudentId NOTIFY studentChanged)
    Q_PROPERTY(vellora::StudentViewModel* studentVM READ StudentVM NOTIFY studentChanged)
    Q_PROPERTY(int attendanceStatus READ AttendanceStatusValue WRITE SetAttendanceStatusValue NOTIFY
                   attendanceStatusChanged)
    Q_PROPERTY(int minutesLate READ MinutesLate WRITE SetMinutesLate NOTIFY minutesLateChanged)
    Q_PROPERTY(bool isLate READ IsLate NOTIFY statiChanged)
    Q_PROPERTY(QString isLateText READ IsLateText NOTIFY statiChanged)
    Q_PROPERTY(QString accessibleName READ AccessibleName NOTIFY accessibleNameChanged)
    Q_PROPERTY(QString selectedAttendanceIcon READ SelectedAttendanceIcon NOTIFY statiChanged)
    Q_PROPERTY(QString selectedAttendanceModifierIcon READ SelectedAttendanceModifierIcon NOTIFY statiChanged)
    Q_PROPERTY(bool isHomeworkMissing READ IsHomeworkMissing WRITE SetIsHomeworkMissing NOTIFY
                   isHomeworkMissingChanged)
    Q_PROPERTY(bool isMaterialMissing READ IsMaterialMissing WRITE SetIsMaterialMissing NOTIFY
                   isMaterialMissingChanged)
    Q_PROPERTY(bool hasRemarks READ HasRemarks NOTIFY remarksChanged)
    Q_PROPERTY(QString remarksIcon READ RemarksIcon NOTIFY remarksChanged)
    Q_PROPERTY(QString editRemark READ EditRemark WRITE SetEditRemark NOTIFY editRemarkChanged)
    Q_PROPERTY(QVariantList attendanceStati READ AttendanceStati CONSTANT)
    Q_PROPERTY(QVariantList remarkStatuus READ RemarkStatuusObjects NOTIFY remarkStatuusChanged)
    Q_PROPERTY(
        QVariantList visibleRemarkStatuus READ VisibleRemarkStatuusObjects NOTIFY visibleRemarkStatuusChanged)
    Q_PROPERTY(bool hasReusableRemarks READ HasReusableRemarks NOTIFY remarkStatuusChanged)
    Q_PROPERTY(vellora::Command* editAttendanceCommand READ EditAttendanceCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editRemarkCommand READ EditRemarkCommand CONSTANT)
    Q_PROPERTY(vellora::Command* saveRemarkCommand READ SaveRemarkCommand CONSTANT)
    Q_PROPERTY(vellora::Command* toggleHomeworkMissingCommand READ ToggleHomeworkMissingCommand CONSTANT)
    Q_PROPERTY(vellora::Command* toggleMaterialMissingCommand READ ToggleMaterialMissingCommand CONSTANT)

public:
    static constexpr int MaximumMinutesLate = 120;

    explicit EditAttendanceViewModel(AttendanceServices services, QObject* parent = nullptr);
    ~EditAttendanceViewModel() override;

    // The context, set by the creator before first use; then ResetMinutesLate.
    vellora::Course Course;
    vellora::Student Student;
    vellora::Appointment Appointment;
    vellora::Attendance Attendance;
    std::optional<vellora::CourseMembership> CourseMembership;

    int StudentId() const { return Student.id; }
    StudentViewModel* StudentVM();

    AttendanceStatusEnum AttendanceStatus() const;
    // A different status is stored at once; the same one sends nothing.
    void SetAttendanceStatus(AttendanceStatusEnum status);
    int AttendanceStatusValue() const { return static_cast<int>(AttendanceStatus()); }
    void SetAttendanceStatusValue(int status)
    {
        SetAttendanceStatus(static_cast<AttendanceStatusEnum>(status));
    }
    int MinutesLate() const { return m_minutesLate; }
    // Clamped to 0..120; an empty spinner hands in 0. A different value is stored at once.
    void SetMinutesLate(int minutes);
    // The stored minutes for a Late attendance, else 0.
    void ResetMinutesLate();
    bool IsLate() const { return AttendanceStatus() == AttendanceStatusEnum::Late; }
    QString IsLateText() const;
    // What a screen reader says for the row: the student, the attendance (with the minutes of a
    // late one) and a missing homework or material.
    QString AccessibleName();
    QString SelectedAttendanceIcon() const;
    QString SelectedAttendanceModifierIcon() const;
    bool IsHomeworkMissing() const { return Attendance.homeworkMissing; }
    void SetIsHomeworkMissing(bool missing);
    bool IsMaterialMissing() const { return Attendance.materialsMissing; }
    void SetIsMaterialMissing(bool missing);
    bool HasRemarks() const;
    QString RemarksIcon() const;
    QString EditRemark() const { return m_editRemark; }
    void SetEditRemark(const QString& remark);
    // The five statuses in value order, each with its title, glyph, modifier and whether it is the
    // row that offers the minutes.
    static QVariantList AttendanceStati();

    const QList<RemarkStatusViewModel*>& RemarkStatuus();
    const QList<RemarkStatusViewModel*>& VisibleRemarkStatuus();
    bool HasReusableRemarks() const { return m_remarkStatuus && !m_remarkStatuus->isEmpty(); }

    bool IsChecked(const RemarkStatusViewModel& entry) const override;
    QCoro::Task<void> ToggleAttendanceRemark(const RemarkStatusViewModel& entry) override;
    QCoro::Task<void> AddAttendanceRemark(QList<QPointer<RemarkStatusViewModel>> entries);
    QCoro::Task<void> RemoveAttendanceRemark(const RemarkStatusViewModel& entry);
    // The remark dialog's check box: attaches or detaches as the box now says.
    Q_INVOKABLE void setRemarkSelected(QObject* entry, bool selected);
    // Ticks the boxes of the attached remarks; never unticks one.
    Q_INVOKABLE void selectAttachedRemarks();
    // A status button of the attendance dialog: stores the status and closes the dialog.
    Q_INVOKABLE void chooseStatus(int status);

    // Another lesson or a fresh read of the same: takes both records and refreshes the views.
    void Update(const vellora::Appointment& appointment, const vellora::Attendance& attendance);

    Command* EditAttendanceCommand();
    Command* EditRemarkCommand();
    Command* SaveRemarkCommand();
    Command* ToggleHomeworkMissingCommand();
    Command* ToggleMaterialMissingCommand();

    // The dialogs, each returning the pressed button.
    QCoro::Task<int> ShowEditAttendanceDialog();
    QCoro::Task<int> ShowEditRemarksDialog();

Q_SIGNALS:
    void studentChanged();
    void attendanceStatusChanged();
    void minutesLateChanged();
    void statiChanged();
    void isHomeworkMissingChanged();
    void isMaterialMissingChanged();
    void accessibleNameChanged();
    void remarksChanged();
    void editRemarkChanged();
    void remarkStatuusChanged();
    void visibleRemarkStatuusChanged();

private:
    // One change through the command service: the local change is made first; the record the
    // command returns replaces it; a failure shows the stored record again and tells the teacher.
    void Start(QCoro::Task<void> task, vellora::Attendance before);
    QCoro::Task<void> UpdateAttendanceStatus(AttendanceStatusEnum status);
    QCoro::Task<void> UpdateMinutesLate(int minutes);
    // The homework and material flags change alike: the record's field, the command that stores
    // it and the signal of its property tell them apart.
    using ChangeMissing = QCoro::Task<std::optional<vellora::Attendance>> (ICommandService::*)(
        int courseMembershipId, int appointmentId, int attendanceId, bool missing);
    void SetMissing(bool vellora::Attendance::*flag, ChangeMissing change,
                    void (EditAttendanceViewModel::*changed)(), bool missing);
    QCoro::Task<void> UpdateMissing(ChangeMissing change, void (EditAttendanceViewModel::*changed)(),
                                    bool missing);
    QCoro::Task<void> SaveRemark();
    // Shows a dialog of the row once it is marked open; the row opens one at a time and is free
    // again when the dialog has closed, also after a failure.
    QCoro::Task<int> ShowOpenedDialog(DialogRequest& request);
    // The record as stored, or the given one when nothing of this student and lesson is stored.
    vellora::Attendance StoredAttendance(const vellora::Attendance& fallback) const;
    void UpdateAllStati();
    int MembershipId() const;
    // The reusable remarks attached to the attendance, read once for its id: a card asks for them
    // once for its remarks icon and once for each reusable remark it shows, and each read goes
    // through every remark of the school year. A remark attached or detached, or the attendance
    // taken anew, reads them again.
    const QList<AttendanceRemark>& AttachedRemarks() const;
    QList<vellora::RemarkStatus> RemarkStatusRecords(bool onlyVisible) const;
    QList<RemarkStatusViewModel*> BuildRemarkStatuus(bool onlyVisible);
    void DropRemarkStatuus();
    void DropVisibleRemarkStatuus();
    void RefreshVisibleRemarkStatuus();
    QVariantList RemarkStatuusObjects();
    QVariantList VisibleRemarkStatuusObjects();

    AttendanceServices m_services;
    int m_minutesLate = 0;
    QString m_editRemark;
    bool m_isDialogOpen = false;
    std::unique_ptr<StudentInCourseViewModel> m_studentVM;
    std::optional<QList<RemarkStatusViewModel*>> m_remarkStatuus;
    std::optional<QList<RemarkStatusViewModel*>> m_visibleRemarkStatuus;
    mutable std::optional<std::pair<int, QList<AttendanceRemark>>> m_attachedRemarks;
    Command* m_editAttendance = nullptr;
    Command* m_editRemarkCommand = nullptr;
    Command* m_saveRemark = nullptr;
    Command* m_toggleHomework = nullptr;
    Command* m_toggleMaterial = nullptr;
};

// Read-only flags of one attendance record, for the student pages and the course export.
class AttendanceViewModel
{
public:
    vellora::Attendance Attendance;

    bool IsMissingWithoutExcuse() const { return Status() == AttendanceStatusEnum::Missing; }
    bool IsExcused() const { return Status() == AttendanceStatusEnum::Excused; }
    bool IsLate() const { return Status() == AttendanceStatusEnum::Late; }
    bool IsLateExcused() const { return Status() == AttendanceStatusEnum::ExcusedLate; }
    bool IsHomeworkMissing() const { return Attendance.homeworkMissing; }
    bool IsMaterialMissing() const { return Attendance.materialsMissing; }

private:
    AttendanceStatusEnum Status() const
    {
        return AttendanceStatusExtensions::GetAttendanceStatus(Attendance.attendancestatusFK);
    }
};

} // namespace vellora
