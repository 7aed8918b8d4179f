#pragma once

#include "memorytables.h"

#include <memory>
#include <vector>

namespace vellora {

// Tells a cache whether the store's lists changed since it last looked. Every commit and every reload
// replaces the lists it touches, so a list that is another object than before means changed data.
// The lists seen are held, so that a new list can never reuse the address of an old one.
class TablesWatch
{
public:
    // True on the first call and whenever a list was replaced since the previous call.
    bool Changed(const MemoryTables& tables);

private:
    std::vector<std::shared_ptr<const void>> m_seen;
};

} // namespace vellora
