#include "viewmodels/schedule/scheduleweekmodel.h"

#include "viewmodels/common/objectlist.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"

#include "common/stepbudget.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>

namespace vellora {

ScheduleWeekModel::ScheduleWeekModel(ScheduleViewModel& schedule, QObject* parent)
    : QObject(parent)
    , m_schedule(schedule)
    , m_days(schedule.VisibleDays())
{
    connect(&schedule, &ScheduleViewModel::currentDateChanged, this, &ScheduleWeekModel::StartReload);
    connect(&schedule, &ScheduleViewModel::selectedCalendarModeChanged, this,
            &ScheduleWeekModel::StartReload);
}

const INavigationViewModel& ScheduleWeekModel::NavigationOfSchedule() const
{
    return m_schedule;
}

QDateTime ScheduleWeekModel::CurrentWeek() const
{
    return m_days.isEmpty() ? QDateTime() : m_days.first().ToQDateTime();
}

int ScheduleWeekModel::FirstDayOfWeek() const
{
    if (m_days.isEmpty()) {
        return Qt::Monday;
    }
    const int day = static_cast<int>(m_days.first().DayOfWeek());
    return day == 0 ? Qt::Sunday : day;
}

QVariantList ScheduleWeekModel::ItemList() const
{
    return ObjectList(m_items);
}

QVariantList ScheduleWeekModel::FullDayItemList() const
{
    return ObjectList(m_fullDayItems);
}

void ScheduleWeekModel::StartReload()
{
    m_starting = true;
    [](ScheduleWeekModel* self) -> QCoro::Task<void> {
        try {
            co_await self->Reload();
        } catch (...) {
            // The week keeps what it showed; LoadError of the schedule tells about outside entries.
        }
    }(this);
    m_starting = false;
}

QCoro::Task<void> ScheduleWeekModel::Init(QVariant)
{
    StartReload();
    Q_EMIT opened();
    co_return;
}

void ScheduleWeekModel::reload()
{
    if (m_generation == 0) {
        StartReload();
    }
}

QCoro::Task<void> ScheduleWeekModel::Reinit()
{
    try {
        co_await Reload();
    } catch (...) {
        // As in StartReload: the week keeps what it showed, and a failure must not close the page.
    }
}

QCoro::Task<void> ScheduleWeekModel::Reload()
{
    const QList<DateTime> days = m_schedule.VisibleDays();
    const std::uint64_t generation = ++m_generation;
    const QPointer<ScheduleWeekModel> alive(this);
    // Begun by StartReload (the page, navigation, a page turn), not awaited by a caller that reads
    // the items once the reload returns.
    const bool started = m_starting;
    co_await m_schedule.LoadSchedule(days);
    if (!alive || generation != m_generation) {
        co_return; // a newer reload shows a newer week
    }
    if (started && (m_starting || StepBudget(ApplyAfterNs).Spent())) {
        // A worker done before the call that began the read returned made the week's items in
        // that call's step, beside the page's making; a result that came in a pass that spent
        // much already (the left page's freeing) made them beside that. They come in a step
        // of their own instead.
        m_pendingDays = days;
        m_pendingGeneration = generation;
        m_apply.Queue();
        co_return;
    }
    Apply(days);
}

void ScheduleWeekModel::ApplyPending()
{
    // Only the newest read's result: a read begun meanwhile shows its own.
    if (!m_pendingDays || m_pendingGeneration != m_generation) {
        return;
    }
    // A pass that spent much before this step (the left page's freeing runs in the pass after
    // the click) leaves the items to the next one, a few passes at most.
    if (m_postponing.Waits()) {
        m_apply.Queue();
        return;
    }
    Apply(*std::exchange(m_pendingDays, std::nullopt));
}

void ScheduleWeekModel::Apply(const QList<DateTime>& days)
{
    const QList<CourseAppointmentAppointmentRuleAggregate>& entries = m_schedule.VisibleAppointments();

    auto* owner = new QObject(this);
    QList<QObject*> items;
    QList<const CourseAppointmentAppointmentRuleAggregate*> allDay;
    for (const CourseAppointmentAppointmentRuleAggregate& entry : entries) {
        if (entry.Appointment.isAllDay) {
            allDay.append(&entry);
        } else {
            items.append(m_schedule.MakeAppointment(entry, owner));
        }
    }
    QList<QObject*> fullDayItems;
    for (const DateTime& day : days) {
        QList<const CourseAppointmentAppointmentRuleAggregate*> ofDay;
        QSet<int> seen;
        for (const CourseAppointmentAppointmentRuleAggregate* entry : std::as_const(allDay)) {
            const Appointment& a = entry->Appointment;
            // A one-day item keeps its first day as last day; longer ones end before their last day.
            const bool spans = a.firstDay.Date() <= day && (day < a.lastDay || day == a.firstDay.Date());
            if (spans && !seen.contains(a.id)) {
                seen.insert(a.id);
                ofDay.append(entry);
            }
        }
        std::stable_partition(ofDay.begin(), ofDay.end(),
                              [](const auto* entry) { return entry->IsBirthday; });
        for (const CourseAppointmentAppointmentRuleAggregate* entry : std::as_const(ofDay)) {
            AppointmentViewModel* viewModel = m_schedule.MakeAppointment(*entry, owner);
            viewModel->SetFirstDay(day);
            fullDayItems.append(viewModel);
        }
    }

    const bool newWeek = days != m_days;
    m_days = days;
    m_items = items;
    m_fullDayItems = fullDayItems;
    QObject* const previous = std::exchange(m_owner, owner);
    // The week first, then its items: the calendar takes the new week with them and lays it out
    // once, keeping each item control, which only shows its new item.
    if (newWeek) {
        Q_EMIT weekChanged();
    }
    Q_EMIT itemsChanged();
    // Only now that the calendar has let go of the old items, and after the item controls it
    // released on the way: those still bind the old items until their own deferred deletion.
    if (previous != nullptr) {
        previous->deleteLater();
    }
}

} // namespace vellora
