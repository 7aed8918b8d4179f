#include "calendar-control/weekgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace vellora;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels whose centres a rectangle covers, as a rasteriser without antialiasing fills them.
void Fill(Pixels& pixels, const QRectF& rect)
{
    for (int y = static_cast<int>(std::ceil(rect.top() - 0.5)); y + 0.5 < rect.bottom(); ++y) {
        for (int x = static_cast<int>(std::ceil(rect.left() - 0.5)); x + 0.5 < rect.right(); ++x) {
            pixels.insert({x, y});
        }
    }
}

double Round(double value)
{
    return std::floor(value + 0.5);
}

// The week as 24 bordered hour cells per day column, each a rectangle with a one-pixel border at
// whole pixels, one pixel wider and higher than its share so that neighbours share their borders.
Pixels HourCellBorders(int days, double width, double height)
{
    Pixels pixels;
    const double dayWidth = width / days;
    for (int day = 0; day < days; ++day) {
        const double x = Round(day * dayWidth);
        for (int hour = 0; hour < 24; ++hour) {
            const double y = Round(hour * height / 24);
            const QRectF cell(x, y, Round(dayWidth) + 1, Round((hour + 1) * height / 24) - y + 1);
            Pixels ring;
            Fill(ring, cell);
            Pixels inner;
            Fill(inner, cell.adjusted(1, 1, -1, -1));
            for (const auto& pixel : ring) {
                if (!inner.contains(pixel)) {
                    pixels.insert(pixel);
                }
            }
        }
    }
    return pixels;
}

TEST(WeekGrid, DrawsTheBordersOfEveryHourCellOnWholePixels)
{
    struct Case
    {
        int Days;
        double Width;
        double Height;
    };
    // Whole and fractional day widths (a fraction leaves two lines side by side now and then) and
    // heights, a week, a work week, a month and one day.
    const Case cases[] = {
        {5, 1000, 480}, {7, 1000, 1337.5}, {5, 1171, 1618.4}, {31, 1380, 700.3}, {1, 300, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Days << " days, " << c.Width << " x " << c.Height);
        const std::vector<WeekGrid::Part> parts =
            WeekGrid::Parts(std::vector<int>(c.Days, 0), c.Width, c.Height);
        Pixels drawn;
        for (const WeekGrid::Part& part : parts) {
            EXPECT_FALSE(part.Shade) << "only work days";
            EXPECT_EQ(part.Rect, part.Rect.toRect().toRectF()) << "on whole pixels";
            EXPECT_TRUE(part.Rect.width() == 1 || part.Rect.height() == 1) << "one pixel wide";
            Fill(drawn, part.Rect);
        }
        EXPECT_EQ(drawn, HourCellBorders(c.Days, c.Width, c.Height));
    }
}

TEST(WeekGrid, ShadesWeekendsAndAfternoonsOfHalfDaysBelowTheirOwnLines)
{
    // A work day, a half day and a weekend day of 100 by 480 pixels each.
    const std::vector<WeekGrid::Part> parts = WeekGrid::Parts({0, 2, 1}, 300, 480);
    std::vector<std::pair<std::size_t, QRectF>> shades;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].Shade) {
            shades.emplace_back(i, parts[i].Rect);
        }
    }
    ASSERT_EQ(shades.size(), 2U);
    EXPECT_EQ(shades[0].second, QRectF(100, 240, 100, 240)) << "the half day from noon";
    EXPECT_EQ(shades[1].second, QRectF(200, 0, 100, 480)) << "the whole weekend day";
    // Each shade lies over the lines of the days before it and below its own day's lines, which
    // follow it; the border it shares with the day before is drawn again above it.
    for (const auto& [index, rect] : shades) {
        for (std::size_t i = 0; i < index; ++i) {
            EXPECT_LE(parts[i].Rect.left(), rect.left()) << "part " << i;
        }
        ASSERT_LT(index + 1, parts.size());
        EXPECT_EQ(parts[index + 1].Rect, QRectF(rect.left(), 0, 1, 481));
    }
}

TEST(WeekGrid, HasNothingToDrawWithoutDays)
{
    EXPECT_TRUE(WeekGrid::Parts({}, 500, 500).empty());
}

} // namespace
