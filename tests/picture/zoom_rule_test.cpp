/*
 * Tests ZoomedExtent, the rule for one side of the box. Zooming in adds a tenth, rounded down, but
 * always at least one pixel, up to 32627. Zooming out removes a tenth, rounded down, but never
 * below 1. The first test lists chosen cases and the second compares every size with an integer
 * formula.
 */
#include <gtest/gtest.h>

#include "picture/zoom_rule.h"

namespace qc {
namespace {

struct ZoomCase {
    int from;
    ZoomDirection direction;
    int to;
};

TEST(ZoomRule, StepsByATenthChoppedAndNeverStuck) {
    const ZoomCase cases[] = {
        {384, ZoomDirection::In, 422},     {379, ZoomDirection::In, 416},
        {384, ZoomDirection::Out, 345},    {379, ZoomDirection::Out, 341},
        {234, ZoomDirection::In, 257},     {257, ZoomDirection::Out, 231},
        {9, ZoomDirection::In, 10},        {5, ZoomDirection::In, 6},
        {10, ZoomDirection::In, 11},       {1, ZoomDirection::In, 2},
        {1, ZoomDirection::Out, 1},        {2, ZoomDirection::Out, 1},
        {0, ZoomDirection::In, 1},         {0, ZoomDirection::Out, 1},
        {29660, ZoomDirection::In, 32626}, {29661, ZoomDirection::In, 32627},
        {32627, ZoomDirection::In, 32627},
    };
    // Each case names its starting size in the trace, so a failure shows which entry broke.
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(ZoomedExtent(c.from, c.direction), c.to);
    }
}

TEST(ZoomRule, AgreesWithIntegerTenthsForEverySize) {
    for (int x = 1; x <= 32627; ++x) {
        // For example, 379 × 11 / 10 = 416 with the remainder dropped; for 9 the tenth rounds to
        // 0, so x + 1 = 10 keeps the zoom from sticking; 29661 gives 32627 through the min.
        ASSERT_EQ(ZoomedExtent(x, ZoomDirection::In), std::min(std::max(x * 11 / 10, x + 1), 32627))
            << x;
        // Out is never clamped from above; for x = 1 the result is 1, since 9 / 10 rounds down to
        // 0 and the max raises it to 1.
        ASSERT_EQ(ZoomedExtent(x, ZoomDirection::Out), std::max(x * 9 / 10, 1)) << x;
    }
}

}  // namespace
}  // namespace qc
