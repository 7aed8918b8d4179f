#include "calendar-control/keyboardselection.h"
#include "calendar-control/xoffsetthresholdconverter.h"

#include <gtest/gtest.h>

using namespace vellora;

namespace {

TEST(KeyboardSelection, StepsWrapAroundTheShownItems)
{
    const std::vector<int> order = {4, 0, 7};
    struct Case
    {
        int Selected;
        int Step;
        int Expected;
    };
    const Case cases[] = {
        {7, +1, 4},                          // Right on the last selects the first
        {-1, -1, 7},                         // Left with nothing selected selects the last
        {-1, +1, 4},                         // Right with nothing selected selects the first
        {4, -1, 7},                          // Left on the first selects the last
        {0, +1, 7},  {0, -1, 4}, {3, +1, 4}, // a selected item that is not shown counts as nothing selected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyboardSelection::Next(order, c.Selected, c.Step), c.Expected)
            << "from " << c.Selected << " by " << c.Step;
    }
    EXPECT_EQ(KeyboardSelection::Next({}, -1, +1), -1);
}

TEST(XOffsetThresholdConverter, DampsSmallSidewaysDriftButNeverBlocksPanning)
{
    XOffsetThresholdConverter converter;
    struct Step
    {
        QPointF In;
        QPointF Out;
    };
    const Step steps[] = {
        {{100, 20}, {100, 20}},
        {{103, 40}, {100, 40}},
        {{107, 60}, {107, 60}},
        // Once the user pans sideways, slow steps pass as they come.
        {{109, 70}, {109, 70}},
        {{111, 80}, {111, 80}},
        {{112, 80}, {112, 80}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(converter.Convert(step.In, 5), step.Out) << step.In.x() << "," << step.In.y();
    }
    // A new gesture is damped afresh from where it starts.
    converter.Reset();
    EXPECT_EQ(converter.Convert({300, 10}, 5), QPointF(300, 10));
    EXPECT_EQ(converter.Convert({304, 30}, 5), QPointF(300, 30));
}

TEST(XOffsetThresholdConverter, EachViewHoldsItsOwnOffset)
{
    XOffsetThresholdConverter first;
    XOffsetThresholdConverter second;
    EXPECT_EQ(first.Convert({100, 0}, 8), QPointF(100, 0));
    EXPECT_EQ(second.Convert({5, 0}, 8), QPointF(5, 0));
    EXPECT_EQ(second.Convert({9, 50}, 8), QPointF(5, 50));
    EXPECT_EQ(first.Convert({104, 50}, 8), QPointF(100, 50));
}

} // namespace
