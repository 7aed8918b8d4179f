#include "scrollarea.h"

#include "datetimehelper.h"

#include <algorithm>
#include <cmath>

namespace vellora {

std::optional<ScrollArea::Result> ScrollArea::Update(const Input& input)
{
    if (input.Viewport.width() < 0 || input.Viewport.height() < 0 || input.DaysPerWeek <= 0) {
        return std::nullopt;
    }
    constexpr auto Day = static_cast<double>(DateTimeHelper::MsecsPerDay);
    Result result;
    std::optional<double> x;
    std::optional<double> y;

    // A working day cannot reach past midnight; an end at or after 24:00 means the end of the day.
    const double begin = static_cast<double>(input.BeginOfTheDay) / Day;
    const auto userKeeps = [&input](double current, double lastSet) {
        return !input.Forced && current != 0 && !(input.LastSetOffset && std::abs(current - lastSet) < 0.5);
    };
    const double end = std::min(static_cast<double>(input.EndOfTheDay) / Day, 1.0);
    double height = input.Viewport.height() * input.ZoomFactor;
    if (begin >= 0 && end > begin) {
        height = height / (end - begin);
        if (!userKeeps(input.CurrentOffset.y(), input.LastSetOffset.value_or(QPointF()).y())) {
            y = begin * height;
        }
    }

    double width = input.Viewport.width();
    // Hiding the weekend of a week that is all weekend would leave nothing to size by: show it whole.
    if (input.VisibleDayCount > 0 && input.VisibleDayCount < input.DaysPerWeek) {
        width = input.DaysPerWeek * width / input.VisibleDayCount;
        if (!userKeeps(input.CurrentOffset.x(), input.LastSetOffset.value_or(QPointF()).x())) {
            x = static_cast<double>(input.FirstVisibleDay) / input.DaysPerWeek * width;
        }
    }
    result.GridSize = QSizeF(width, height);
    if (x || y) {
        // The other direction keeps where the user scrolled to, as far as the new size allows.
        const double keptX =
            std::clamp(input.CurrentOffset.x(), 0.0, std::max(0.0, width - input.Viewport.width()));
        const double keptY =
            std::clamp(input.CurrentOffset.y(), 0.0, std::max(0.0, height - input.Viewport.height()));
        result.Offset = QPointF(x.value_or(keptX), y.value_or(keptY));
    }
    return result;
}

std::optional<QPointF> ScrollArea::ScrollIntoView(int day, double beginFraction, int daysPerWeek,
                                                  QSizeF gridSize, const QRectF& visible)
{
    if (daysPerWeek <= 0) {
        return std::nullopt;
    }
    const QPointF point(static_cast<double>(day) / daysPerWeek * gridSize.width(),
                        beginFraction * gridSize.height());
    if (IsInRect(point, visible)) {
        return std::nullopt;
    }
    return point;
}

bool ScrollArea::IsInRect(QPointF point, const QRectF& rect)
{
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top() &&
           point.y() < rect.top() + rect.height();
}

} // namespace vellora
