/*
 * Builds the entries under a fresh owner object when they are stale, so deleting the previous
 * owner later takes its children along.
 */
#include "viewmodels/common/menuentrycache.h"

namespace vellora {

const QList<QObject*>& MenuEntryCache::Entries(const Build& build)
{
    if (m_stale || m_owner == nullptr) {
        if (m_owner != nullptr) {
            m_owner->deleteLater();
        }
        m_owner = new QObject(m_parent);
        m_entries = build(m_owner);
        m_stale = false;
    }
    return m_entries;
}

} // namespace vellora
