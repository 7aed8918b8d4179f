#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <utility>

namespace vellora {

class Command;
class MenuItemViewModel;

// The one context menu of a lesson or appointment, wherever it is listed (the agenda, the lessons
// of a course, the week schedule), so that every list offers the same entries in the same order.
// Which entries exist follows the kind of the occurrence: lesson or appointment, single or part of
// a series; a series offers its changes in three scopes (this one, the whole series, this and all
// following). The entries come from the occurrence (AppointmentViewModel::BuildMenuItems); the
// creator adds what only the schedule can do.
class AgendaMenuItemsCreator
{
public:
    // The schedule's command that continues a series; without it that entry shows but cannot run.
    explicit AgendaMenuItemsCreator(std::function<Command*()> extendSeries = {})
        : m_extendSeries(std::move(extendSeries))
    {}

    Command* ExtendSeriesCommand() const { return m_extendSeries ? m_extendSeries() : nullptr; }

    // A new list on every call, parented to owner, so the texts show the state of this moment
    // (cancelled or not, the "x " marks of the toggles).
    template <typename Occurrence>
    QList<MenuItemViewModel*> GetMenuItems(Occurrence& appointment, QObject* owner) const
    {
        return appointment.BuildMenuItems(owner, ExtendSeriesCommand());
    }

private:
    std::function<Command*()> m_extendSeries;
};

} // namespace vellora
