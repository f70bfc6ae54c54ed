/*
 * Tests the zoom step and the fit rule that size the picture box. ZoomedExtent is checked on
 * chosen edge cases and then, for every size up to its cap, against a plain integer formula.
 * FitInside is checked on photo shapes and degenerate inputs, and every result must stay inside
 * the room.
 */
#include <gtest/gtest.h>

#include "meme/zoom_rule.h"

namespace qc {
namespace {

struct ZoomCase {
    int from;
    ZoomDirection direction;
    int to;
};

// Worked cases: 384 in gives 4224/10 = 422, chopped; 9 in gives 9.9, which chops to 9, so the
// one-pixel minimum step makes it 10; 1 out gives 0.9, which chops to 0 and is lifted to 1; 0
// gives 1 in both directions; 29661 in gives 32627.1, which is 32627, the cap, so 32627 cannot
// grow.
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
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(ZoomedExtent(c.from, c.direction), c.to);
    }
}

// Zooming in is x*11/10 chopped, at least x+1 and at most 32627; zooming out is x*9/10, never
// below 1. ASSERT stops at the first mismatch, so a broken rule reports one size instead of
// thousands; x*11/10 stays within int here.
TEST(ZoomRule, AgreesWithIntegerTenthsForEverySize) {
    for (int x = 1; x <= 32627; ++x) {
        ASSERT_EQ(ZoomedExtent(x, ZoomDirection::In), std::min(std::max(x * 11 / 10, x + 1), 32627))
            << x;
        ASSERT_EQ(ZoomedExtent(x, ZoomDirection::Out), std::max(x * 9 / 10, 1)) << x;
    }
}

struct FitCase {
    Extent picture, room, expected;
};

TEST(FitInside, OneSideFillsTheRoomAndTheOtherKeepsTheProportions) {
    const FitCase cases[] = {
        {{6000, 4000}, {384, 384}, {384, 256}},  // a wide photo shrinks to the room's width
        {{4000, 6000}, {384, 384}, {256, 384}},  // a tall one to its height
        {{100, 50}, {384, 300}, {384, 192}},     // a small picture grows
        {{300, 300}, {384, 300}, {300, 300}},    // square in a wide room: the height decides
        {{1000, 333}, {384, 384}, {384, 127}},   // 127.87 rounds down, never spilling over
        {{1, 30000}, {384, 384}, {1, 384}},      // never thinner than a pixel
        {{30000, 1}, {384, 384}, {384, 1}},
        {{0, 10}, {384, 384}, {0, 0}},  // no picture, no box
        {{10, 10}, {0, 384}, {0, 0}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height);
        const Extent fit = FitInside(c.picture, c.room);
        EXPECT_EQ(fit, c.expected);
        // Checked for every case, not only the expected ones, so the room is never exceeded.
        EXPECT_LE(fit.width, c.room.width);
        EXPECT_LE(fit.height, c.room.height);
    }
}

}  // namespace
}  // namespace qc
