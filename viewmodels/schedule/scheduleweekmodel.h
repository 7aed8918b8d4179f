#pragma once

#include "common/datetime.h"
#include "common/queuedstep.h"
#include "common/stepbudget.h"
#include "contracts/navigationeventargs.h"
#include "viewmodels/common/ipage.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace vellora {

class AppointmentViewModel;
class ScheduleViewModel;

// What the week calendar of the schedule page shows: the shown days of the schedule's date and mode,
// their timed items and, per day, their all-day items (birthdays first, an appointment over several
// days once on each of its days). Reloads when the date or mode changes or the schedule asks, and
// when its page is in front again: the page above it (a lesson) may have changed what it shows.
// One week serves every visit of the schedule page, whose view is kept between visits: each visit
// reads the week again and announces `opened`, for the kept view to stand as a new one opens.
class ScheduleWeekModel : public QObject, public INavigationViewModel, public IPage
{
    Q_OBJECT
    Q_PROPERTY(QVariantList items READ ItemList NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList fullDayItems READ FullDayItemList NOTIFY itemsChanged)
    Q_PROPERTY(QDateTime currentWeek READ CurrentWeek NOTIFY weekChanged)
    Q_PROPERTY(int daysPerWeek READ DaysPerWeek NOTIFY weekChanged)
    // Qt's numbering: 1 Monday to 7 Sunday.
    Q_PROPERTY(int firstDayOfWeek READ FirstDayOfWeek NOTIFY weekChanged)
    Q_PROPERTY(vellora::ScheduleViewModel* schedule READ Schedule CONSTANT)

public:
    explicit ScheduleWeekModel(ScheduleViewModel& schedule, QObject* parent = nullptr);

    // The page's navigation bar is the schedule's.
    QString Title() const override { return NavigationOfSchedule().Title(); }
    QString Subtitle() const override { return NavigationOfSchedule().Subtitle(); }
    QString Color() const override { return NavigationOfSchedule().Color(); }
    QString Initials() const override { return NavigationOfSchedule().Initials(); }
    bool CanNavigateLateral() const override { return NavigationOfSchedule().CanNavigateLateral(); }

    // Begins reading the shown week on a worker as navigation builds or shows the page, and returns
    // at once: the read overlaps the page's making, and the items come in a step after it.
    QCoro::Task<void> Init(QVariant) override;
    QCoro::Task<void> Reinit() override;

    QList<QObject*> Items() const { return m_items; }
    QList<QObject*> FullDayItems() const { return m_fullDayItems; }
    QDateTime CurrentWeek() const;
    int DaysPerWeek() const { return static_cast<int>(m_days.size()); }
    int FirstDayOfWeek() const;
    const QList<DateTime>& Days() const { return m_days; }

    // Loads the shown days and replaces both item lists; a failed load keeps the items shown.
    QCoro::Task<void> Reload();
    // The first week, started from the page when it is built, unless a read began already (the
    // one navigation's Init begins): a second read of the same week made its hundred items and
    // more twice.
    Q_INVOKABLE void reload();
    ScheduleViewModel* Schedule() const { return &m_schedule; }

Q_SIGNALS:
    void itemsChanged();
    void weekChanged();
    // The page opened (not come back to from a page over it): a view kept from an earlier visit
    // goes back to its start, nothing selected and the working day in sight.
    void opened();

private:
    const INavigationViewModel& NavigationOfSchedule() const;
    QVariantList ItemList() const;
    QVariantList FullDayItemList() const;
    void StartReload();
    // Replaces both item lists with the entries of the given days the schedule loaded.
    void Apply(const QList<DateTime>& days);
    void ApplyPending();

    ScheduleViewModel& m_schedule;
    QList<DateTime> m_days;
    QList<QObject*> m_items;
    QList<QObject*> m_fullDayItems;
    QObject* m_owner = nullptr;
    std::uint64_t m_generation = 0;
    // Set while StartReload begins a read; a result that comes within it waits for a step.
    bool m_starting = false;
    std::optional<QList<DateTime>> m_pendingDays;
    std::uint64_t m_pendingGeneration = 0;
    // The week's items take about half a frame's time to make: after a pass spent this much, they
    // wait for the next.
    static constexpr qint64 ApplyAfterNs = 4'000'000;
    static constexpr int MaxPostponed = 3;
    BusyPassWait m_postponing{ApplyAfterNs, MaxPostponed};
    QueuedStep<ScheduleWeekModel> m_apply{this, &ScheduleWeekModel::ApplyPending};
};

} // namespace vellora
