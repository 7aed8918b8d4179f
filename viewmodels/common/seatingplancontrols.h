#pragma once

#include "viewmodels/common/command.h"

#include <QObject>

#include <functional>

namespace vellora {

class IVelloraSettingsService;
class Messenger;

// The zoom of a lesson tab's seating plan: a factor kept in the settings, stepped by a tenth
// within its bounds by the two commands. Each tab keeps a factor of its own.
class SeatingPlanZoom
{
public:
    // `factor` reads the tab's factor and `store` writes it; `applied` runs after each step, once
    // both commands have told whether they can still step.
    SeatingPlanZoom(std::function<float()> factor, std::function<void(float)> store,
                    std::function<void()> applied, float minimum, float maximum, QObject* parent);

    Command* Increase() const { return m_increase; }
    Command* Decrease() const { return m_decrease; }

private:
    void Set(float zoom);

    std::function<float()> m_factor;
    std::function<void(float)> m_store;
    std::function<void()> m_applied;
    float m_minimum;
    float m_maximum;
    Command* m_increase;
    Command* m_decrease;
};

// Shows or hides the seating plan of every open attendance and grades tab; when it already is as
// asked, it does nothing. `announce` tells the asking tab's own bindings before the others hear of it.
void SwitchSeatingPlan(IVelloraSettingsService& settings, Messenger& messenger, bool show,
                       const std::function<void()>& announce);

} // namespace vellora
