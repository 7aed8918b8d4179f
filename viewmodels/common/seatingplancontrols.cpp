/*
 * Steps the zoom of a seating plan and switches the plan on or off, in both cases storing the
 * value before telling anyone. The zoom holds no copy of its factor but reads it through a
 * callback each time.
 */
#include "viewmodels/common/seatingplancontrols.h"

#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/messenger.h"

#include "contracts/ivellorasettingsservice.h"

#include <algorithm>

namespace vellora {

// Both commands capture this, so the object must stay at its address while they can run. A step is
// cut at the bound: from 0.95 with a maximum of 1, an increase stores 1.
SeatingPlanZoom::SeatingPlanZoom(std::function<float()> factor, std::function<void(float)> store,
                                 std::function<void()> applied, float minimum, float maximum, QObject* parent)
    : m_factor(std::move(factor))
    , m_store(std::move(store))
    , m_applied(std::move(applied))
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_increase(new Command([this] { Set(std::min(m_factor() + 0.1f, m_maximum)); },
                             [this] { return m_factor() < m_maximum; }, parent))
    , m_decrease(new Command([this] { Set(std::max(m_factor() - 0.1f, m_minimum)); },
                             [this] { return m_factor() > m_minimum; }, parent))
{}

void SeatingPlanZoom::Set(float zoom)
{
    // Stored first, because the conditions of both commands read the factor back.
    m_store(zoom);
    m_increase->raiseCanExecuteChanged();
    m_decrease->raiseCanExecuteChanged();
    m_applied();
}

void SwitchSeatingPlan(IVelloraSettingsService& settings, Messenger& messenger, bool show,
                       const std::function<void()>& announce)
{
    if (show == settings.ShowSeatingPlan()) {
        return;
    }
    // Recipients run within Send and may read the setting, so it must be stored by then.
    settings.SetShowSeatingPlan(show);
    announce();
    messenger.Send(ToggleShowSeatingPlanMessage{});
}

} // namespace vellora
