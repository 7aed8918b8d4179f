#pragma once

#include <QPointF>

#include <optional>

namespace vellora {

// Damps the small sideways drift of a vertical drag in the week view: while one gesture has moved the
// horizontal offset by no more than the threshold from where it started, the start offset is kept.
// Once the gesture has gone further sideways the user is panning, and every horizontal offset passes,
// so slow panning is never held back. Each view owns one converter and resets it when a gesture
// ends, so no offset carries over from one view or gesture to the next.
class XOffsetThresholdConverter
{
public:
    QPointF Convert(QPointF offset, double threshold);
    void Reset();

private:
    std::optional<double> m_heldX;
    bool m_panning = false;
};

} // namespace vellora
