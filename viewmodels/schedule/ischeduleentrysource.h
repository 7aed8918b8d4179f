#pragma once

#include "contracts/scheduleaggregates.h"

#include "common/datetime.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class MenuItemViewModel;

// Entries the schedule shows beside the stored lessons and appointments but never stores (the
// events of a connected cloud calendar). The schedule merges them after its own entries.
class IScheduleEntrySource
{
public:
    virtual ~IScheduleEntrySource() = default;

    // Whether the source is connected at all; a disconnected source is not asked.
    virtual bool IsConnected() const = 0;
    // Renews the access; false when it cannot be renewed (nothing is then shown of the source).
    virtual QCoro::Task<bool> RefreshAccess() = 0;
    // The entries of the days (00:00, ascending); each carries IsCloud. May fail.
    virtual QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>>
    GetEntries(QList<DateTime> days) = 0;
    // The days every load of the schedule shows, connected or not, so the source can reload them.
    virtual void NoteShownDays(const QList<DateTime>&) {}
    // The source's entries of the schedule's page menu (made for the owner).
    virtual QList<MenuItemViewModel*> MenuItems(QObject*) { return {}; }
};

} // namespace vellora
