#pragma once

#include "viewmodels/common/command.h"

#include "models/attendanceaggregates.h"
#include "models/course.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class IAttendanceStore;
class RemarkStatusViewModel;

// The attendance whose editor lists the reusable remarks: it knows which are attached to it and
// attaches or detaches one.
class IRemarkStatusOwner
{
public:
    virtual ~IRemarkStatusOwner() = default;
    // Whether the entry's remark is attached to this attendance.
    virtual bool IsChecked(const RemarkStatusViewModel& entry) const = 0;
    virtual QCoro::Task<void> ToggleAttendanceRemark(const RemarkStatusViewModel& entry) = 0;
};

// One reusable remark as the lists show it; inside an attendance's editor (its parent) also whether
// the remark is attached to that attendance. The icon comes from the one catalogue of icon keys;
// keys are compared exactly, so a key in another letter case names no icon.
class RemarkStatusViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id READ Id CONSTANT)
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(bool showInAttendance READ ShowInAttendance CONSTANT)
    Q_PROPERTY(bool hasIcon READ HasIcon CONSTANT)
    Q_PROPERTY(QString selectedIconPath READ SelectedIconPath CONSTANT)
    Q_PROPERTY(bool isChecked READ IsChecked NOTIFY isCheckedChanged)
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(vellora::Command* toggleAttendanceRemark READ ToggleAttendanceRemarkCommand CONSTANT)

public:
    explicit RemarkStatusViewModel(QObject* parent = nullptr);

    // Both may be none: the student pages list remarks without an attendance.
    // The owner must be a QObject; the entry forgets it once it is destroyed.
    void Init(IRemarkStatusOwner* owner, const std::optional<RemarkStatus>& status);

    // The catalogue of icon keys and glyphs, shared by every entry.
    static const QList<RemarkStatusIcon>& Icons();
    // A new copy of the catalogue.
    static QList<RemarkStatusIcon> CreateIcons();
    // The catalogue entry of exactly this key.
    static std::optional<RemarkStatusIcon> IconOf(const std::optional<QString>& key);

    const std::optional<vellora::RemarkStatus>& RemarkStatus() const { return m_status; }
    int Id() const { return m_status ? m_status->id : 0; }
    QString Title() const { return m_title; }
    bool ShowInAttendance() const { return m_showInAttendance; }
    const std::optional<RemarkStatusIcon>& SelectedIcon() const { return m_selectedIcon; }
    QString SelectedIconPath() const { return m_selectedIcon ? m_selectedIcon->Icon : QString(); }
    bool HasIcon() const { return m_status && m_status->HasIcon(); }
    // Asked of the owner on every read; false without one.
    bool IsChecked() const;
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);

    // Attaches the remark when it is not attached, else detaches it, then tells the views.
    Command* ToggleAttendanceRemarkCommand();
    void RaiseIsChecked() { Q_EMIT isCheckedChanged(); }

Q_SIGNALS:
    void isCheckedChanged();
    void isSelectedChanged();

private:
    // The owner while its object lives.
    IRemarkStatusOwner* Owner() const { return m_ownerObject ? m_owner : nullptr; }

    IRemarkStatusOwner* m_owner = nullptr;
    QPointer<QObject> m_ownerObject;
    std::optional<vellora::RemarkStatus> m_status;
    QString m_title;
    bool m_showInAttendance = false;
    std::optional<RemarkStatusIcon> m_selectedIcon;
    bool m_isSelected = false;
    Command* m_toggle = nullptr;
};

// How often one reusable remark was given to a student in a course, with its share of the course's
// lessons. The count is read anew on every access.
class RemarkStatusSumViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(bool hasIcon READ HasIcon CONSTANT)
    Q_PROPERTY(QString iconPath READ IconPath CONSTANT)
    Q_PROPERTY(int remarkStatusSum READ RemarkStatusSum CONSTANT)
    Q_PROPERTY(QString sumWithPercentString READ SumWithPercentString CONSTANT)

public:
    explicit RemarkStatusSumViewModel(const IAttendanceStore& data, QObject* parent = nullptr);

    vellora::RemarkStatus RemarkStatus;
    vellora::Student Student;
    vellora::CourseMembership CourseMembership;
    int LessonCount = 0;

    QString Title() const { return RemarkStatus.title.value_or(QString()); }
    bool HasIcon() const { return RemarkStatus.HasIcon(); }
    QString IconPath() const;
    // The sum given by SetSum, else read from the store on every access.
    int RemarkStatusSum() const;
    // A sum counted with the rest of a table off the GUI thread; the store is not read again.
    void SetSum(int sum) { m_sum = sum; }
    QString SumWithPercentString() const;
    // The text of a count among so many lessons: the count alone, or with its rounded share.
    static QString SumWithPercent(int count, int lessonCount);

private:
    const IAttendanceStore& m_data;
    std::optional<int> m_sum;
};

} // namespace vellora
