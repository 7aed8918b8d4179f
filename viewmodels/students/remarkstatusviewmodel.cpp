/*
 * Supplies what the views show of a reusable remark, as a list entry and as a count for one
 * student. An entry copies title, flag and icon in Init and keeps them until the next Init, while
 * the checked state is asked of the owner on each read. The sum model computes its texts from
 * public fields, so these must be filled before a view reads them.
 */
#include "viewmodels/students/remarkstatusviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/lazycommand.h"

#include "core/attendancesdataservice.h"

#include <cstdint>

using namespace Qt::StringLiterals;

namespace vellora {

RemarkStatusViewModel::RemarkStatusViewModel(QObject* parent)
    : QObject(parent)
{}

const QList<RemarkStatusIcon>& RemarkStatusViewModel::Icons()
{
    return AttendancesDataService::CatalogueIcons();
}

QList<RemarkStatusIcon> RemarkStatusViewModel::CreateIcons()
{
    return Icons();
}

std::optional<RemarkStatusIcon> RemarkStatusViewModel::IconOf(const std::optional<QString>& key)
{
    if (!key) {
        return std::nullopt;
    }
    for (const RemarkStatusIcon& icon : Icons()) {
        if (icon.Name == *key) {
            return icon;
        }
    }
    return std::nullopt;
}

void RemarkStatusViewModel::Init(IRemarkStatusOwner* owner,
                                 const std::optional<vellora::RemarkStatus>& status)
{
    m_owner = owner;
    // An owner that is not a QObject gives null here, and Owner() then answers null as if none had
    // been passed.
    m_ownerObject = dynamic_cast<QObject*>(owner);
    m_status = status;
    m_title = status ? status->title.value_or(QString()) : QString();
    m_showInAttendance = status && status->showInAttendance;
    m_selectedIcon = status ? IconOf(status->icon) : std::nullopt;
}

bool RemarkStatusViewModel::IsChecked() const
{
    const IRemarkStatusOwner* owner = Owner();
    return owner != nullptr && owner->IsChecked(*this);
}

void RemarkStatusViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this, &RemarkStatusViewModel::isSelectedChanged);
}

Command* RemarkStatusViewModel::ToggleAttendanceRemarkCommand()
{
    return LazyCommand(
        m_toggle, this,
        [this]() -> QCoro::Task<void> {
            // The entry can be destroyed while the owner's coroutine is suspended; the guard keeps
            // the signal from being emitted on a dead object.
            QPointer<RemarkStatusViewModel> self(this);
            if (IRemarkStatusOwner* owner = Owner()) {
                co_await owner->ToggleAttendanceRemark(*this);
            }
            if (self) {
                Q_EMIT isCheckedChanged();
            }
        },
        [this] { return Owner() != nullptr && m_status.has_value(); });
}

RemarkStatusSumViewModel::RemarkStatusSumViewModel(const IAttendanceStore& data, QObject* parent)
    : QObject(parent)
    , m_data(data)
{}

QString RemarkStatusSumViewModel::IconPath() const
{
    const std::optional<RemarkStatusIcon> icon = RemarkStatusViewModel::IconOf(RemarkStatus.icon);
    return icon ? icon->Icon : QString();
}

int RemarkStatusSumViewModel::RemarkStatusSum() const
{
    if (m_sum) {
        return *m_sum;
    }
    return m_data.GetAttendanceRemarksSum(Student, CourseMembership, RemarkStatus);
}

QString RemarkStatusSumViewModel::SumWithPercentString() const
{
    return SumWithPercent(RemarkStatusSum(), LessonCount);
}

QString RemarkStatusSumViewModel::SumWithPercent(int count, int lessonCount)
{
    if (count <= 0) {
        return u"0"_s;
    }
    // Without a lesson to compare with there is no share; the remarks given still count.
    if (lessonCount <= 0) {
        return QString::number(count);
    }
    // Exact in integers: the share rounded half away from zero (both are positive here).
    const std::int64_t hundredfold = static_cast<std::int64_t>(count) * 100;
    // Adding the lesson count to the doubled numerator adds one half before the division cuts off:
    // 1 of 8 lessons gives (200 + 8) / 16 = 13 for 12.5 percent.
    const std::int64_t percent =
        (2 * hundredfold + lessonCount) / (2 * static_cast<std::int64_t>(lessonCount));
    // A share below half a percent shows the count alone: 1 of 300 gives (200 + 300) / 600 = 0.
    if (percent == 0) {
        return QString::number(count);
    }
    return u"%1 ( %2% )"_s.arg(count).arg(percent);
}

} // namespace vellora
