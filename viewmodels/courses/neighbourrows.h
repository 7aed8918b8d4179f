#pragma once

#include <QList>

#include <algorithm>
#include <optional>

namespace vellora {

// The course page's next and previous commands step from the row a page shows to its neighbour in
// one of the page's lists. The row is known by its id: its position is -1 when the list does not
// hold it, which counts as before the first (next shows the first, previous shows nothing), and
// none without a row to step from.

// The position in rows of the row whose id (read by idOf) is id; -1 when no row has it.
template <typename T, typename IdOf>
qsizetype PositionOfId(const QList<T*>& rows, int id, IdOf idOf)
{
    const auto found =
        std::find_if(rows.cbegin(), rows.cend(), [&](const T* row) { return idOf(*row) == id; });
    return found == rows.cend() ? -1 : found - rows.cbegin();
}

// Whether the position step rows away from at lies among count rows.
inline bool HasNeighbour(std::optional<qsizetype> at, qsizetype count, int step)
{
    return at && *at + step >= 0 && *at + step < count;
}

} // namespace vellora
