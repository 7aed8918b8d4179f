/*
 * Compares each offset with the one it last returned, not the last one it received, so small side
 * steps held back during vertical scrolling add up until they pass the threshold.
 */
#include "scrolldamping.h"

#include <cmath>

namespace vellora {

ScrollDamping::ScrollDamping(QObject* parent)
    : QObject(parent)
{}

void ScrollDamping::setThreshold(qreal threshold)
{
    if (threshold == m_threshold)
        return;
    m_threshold = threshold;
    emit thresholdChanged();
}

QPointF ScrollDamping::filter(QPointF offset)
{
    QPointF result = offset;
    if (m_last) {
        const bool scrolledVertically = offset.y() != m_last->y();
        const bool smallSideStep = std::abs(offset.x() - m_last->x()) <= m_threshold;
        if (scrolledVertically && smallSideStep)
            result.setX(m_last->x());
    }
    // With a threshold of 8 and a held x of 0, a vertical scroll to x = 5 returns 0, and the next
    // to x = 9 returns 9.
    m_last = result;
    return result;
}

void ScrollDamping::reset()
{
    m_last.reset();
}

} // namespace vellora
