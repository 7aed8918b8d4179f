#pragma once

#include <QHash>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vellora {

// The positions of a few ids in their list, looked up without hashing when the ids lie close
// together (the memberships of one course): a table over their range, else a hash. Loops over
// the school year's lists ask it once per row.
class IdSlots
{
public:
    explicit IdSlots(const QList<std::int32_t>& ids)
    {
        if (ids.isEmpty()) {
            return;
        }
        const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
        const std::int64_t range = std::int64_t(*highest) - *lowest + 1;
        if (range <= 8 * std::int64_t(ids.size()) + 64) {
            m_lowest = *lowest;
            m_table.assign(static_cast<std::size_t>(range), -1);
            for (qsizetype i = ids.size() - 1; i >= 0; --i) {
                m_table[static_cast<std::size_t>(ids[i] - m_lowest)] = static_cast<int>(i);
            }
        } else {
            m_dense = false;
            for (qsizetype i = 0; i < ids.size(); ++i) {
                if (!m_hash.contains(ids[i])) {
                    m_hash.insert(ids[i], static_cast<int>(i));
                }
            }
        }
    }

    // The position of the id's first occurrence, or -1.
    int SlotOf(std::int32_t id) const
    {
        if (!m_dense) {
            return m_hash.value(id, -1);
        }
        const std::int64_t at = std::int64_t(id) - m_lowest;
        return at < 0 || at >= std::int64_t(m_table.size()) ? -1 : m_table[static_cast<std::size_t>(at)];
    }

private:
    bool m_dense = true;
    std::int64_t m_lowest = 0;
    std::vector<int> m_table;
    QHash<std::int32_t, int> m_hash;
};

} // namespace vellora
