#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

namespace vellora {

// The size of the scrollable week and where to scroll it: the working day fills the visible height at
// zoom 1, hidden weekend days lie beyond the visible width.
class ScrollArea
{
public:
    struct Input
    {
        std::int64_t BeginOfTheDay = 0; // milliseconds since midnight
        std::int64_t EndOfTheDay = 0;
        int DaysPerWeek = 7;
        int VisibleDayCount = 7; // days left when the weekend is hidden
        int FirstVisibleDay = 0;
        bool Forced = false; // set by a change of the working day, the days or the weekend
        QSizeF Viewport;     // the visible size of the scrolled area
        double ZoomFactor = 1;
        QPointF CurrentOffset;
        // The offset the calendar set last. While the view still stands there the user has not
        // scrolled, so a new size scrolls to the working day again instead of keeping a stale offset.
        std::optional<QPointF> LastSetOffset;
    };
    struct Result
    {
        QSizeF GridSize;
        // Unset when the offset should stay as it is.
        std::optional<QPointF> Offset;
    };

    // Empty for a negative viewport size.
    static std::optional<Result> Update(const Input& input);

    // The offset that brings an item to the top left corner, or none when its begin is already in view.
    static std::optional<QPointF> ScrollIntoView(int day, double beginFraction, int daysPerWeek,
                                                 QSizeF gridSize, const QRectF& visible);

    // Left and top edges belong to the rectangle, right and bottom edges do not.
    static bool IsInRect(QPointF point, const QRectF& rect);
};

} // namespace vellora
