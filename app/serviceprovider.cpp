#include "serviceprovider.h"

namespace vellora {

ServiceProvider::~ServiceProvider()
{
    // Services made later may use those made earlier.
    for (auto& entry : m_entries) {
        entry.second.instance.reset();
    }
    while (!m_made.empty()) {
        m_made.pop_back();
    }
}

std::shared_ptr<void> ServiceProvider::Resolve(std::type_index type)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(type);
    if (found == m_entries.end()) {
        return nullptr;
    }
    if (found->second.lifetime == Lifetime::Transient) {
        return found->second.make(*this);
    }
    if (!found->second.instance) {
        // The factory may register nothing, so the entry stays where it is.
        std::shared_ptr<void> made = found->second.make(*this);
        found->second.instance = made;
        m_made.push_back(std::move(made));
    }
    return found->second.instance;
}

} // namespace vellora
