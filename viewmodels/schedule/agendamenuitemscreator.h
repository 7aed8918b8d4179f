#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace vellora {

class AppointmentViewModel;
class MenuItemViewModel;
class ScheduleViewModel;

// The one context menu of a lesson or appointment, wherever it is listed (the agenda, the lessons
// of a course, the week schedule), so that every list offers the same entries in the same order.
// Which entries exist follows the kind of the occurrence: lesson or appointment, single or part of
// a series; a series offers its changes in three scopes (this one, the whole series, this and all
// following).
class AgendaMenuItemsCreator
{
public:
    // The schedule continues a series; without it that entry shows but cannot run.
    explicit AgendaMenuItemsCreator(ScheduleViewModel* schedule = nullptr);

    // A new list on every call, parented to owner, so the texts show the state of this moment
    // (cancelled or not, the "x " marks of the toggles).
    QList<MenuItemViewModel*> GetMenuItems(AppointmentViewModel& appointment, QObject* owner) const;

private:
    QPointer<ScheduleViewModel> m_schedule;
};

} // namespace vellora
