/*
 * Filters a gesture's offsets one by one; the vertical part passes unchanged.
 */
#include "xoffsetthresholdconverter.h"

#include <cmath>

namespace vellora {

QPointF XOffsetThresholdConverter::Convert(QPointF offset, double threshold)
{
    if (!m_heldX) {
        m_heldX = offset.x();
        return offset;
    }
    // With threshold 10 and start 100, 108 gives 100, 111 passes, and then 105 passes too.
    if (!m_panning && std::abs(offset.x() - *m_heldX) <= threshold) {
        return {*m_heldX, offset.y()};
    }
    m_panning = true;
    m_heldX = offset.x();
    return offset;
}

void XOffsetThresholdConverter::Reset()
{
    m_heldX.reset();
    m_panning = false;
}

} // namespace vellora
