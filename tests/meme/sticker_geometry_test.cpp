#include <gtest/gtest.h>

#include <QLineF>
#include <cmath>

#include "meme/sticker_geometry.h"

namespace qc {
namespace {

StickerLayer Sticker(QRect rect, double angle) {
    StickerLayer sticker;
    sticker.rect = rect;
    sticker.angle = angle;
    return sticker;
}

double Distance(QPointF a, QPointF b) {
    return QLineF(a, b).length();
}

TEST(StickerGeometry, NewStickersFitHalfOfWhatShowsAndNeverGrow) {
    struct Case {
        QSize own;
        QRect shown;
        QRect expected;
    };
    const Case cases[] = {
        {{400, 200}, {0, 0, 400, 400}, {100, 150, 200, 100}},   // wide: half the width
        {{100, 400}, {10, 20, 400, 400}, {160, 120, 50, 200}},  // tall: half the height
        {{40, 30}, {0, 0, 400, 400}, {180, 185, 40, 30}},       // small: its own size
        {{3000, 1}, {0, 0, 100, 100}, {0, 50, 50, 1}},          // never thinner than a pixel
    };
    for (const Case& c : cases) {
        const QRect rect = NewStickerRect(c.own, c.shown);
        EXPECT_EQ(rect.size(), c.expected.size()) << c.own.width() << "x" << c.own.height();
        EXPECT_LE(std::abs(rect.center().x() - c.shown.center().x()), 1);
        EXPECT_LE(std::abs(rect.center().y() - c.shown.center().y()), 1);
    }
    EXPECT_TRUE(NewStickerRect({}, {0, 0, 10, 10}).isNull());
}

// A corner drag keeps the opposite corner where it is on screen, turned or not; proportions stay
// unless the drag is free, and no side goes below the grab-able minimum.
TEST(StickerGeometry, ACornerDragKeepsTheOppositeCorner) {
    struct Case {
        double angle;
        StickerCorner corner;
        QPointF pull;  // added to the dragged corner, in screen pixels
        bool free;
    };
    const Case cases[] = {
        {0, StickerCorner::BottomRight, {40, 10}, false},
        {0, StickerCorner::TopLeft, {-20, -30}, true},
        {30, StickerCorner::BottomRight, {25, 25}, false},
        {-75, StickerCorner::TopRight, {10, -40}, true},
        {180, StickerCorner::BottomLeft, {-15, 5}, false},
        {0, StickerCorner::BottomRight, {-500, -500}, false},  // pulled through: smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const StickerLayer before = Sticker({100, 100, 80, 40}, c.angle);
        const int index = int(c.corner);
        const auto corners = StickerCorners(before);
        const QPointF to = corners[std::size_t(index)] + c.pull;
        StickerLayer after = before;
        after.rect = ResizedByCorner(before, c.corner, to, c.free);
        const auto moved = StickerCorners(after);
        const std::size_t opposite = std::size_t((index + 2) % 4);
        EXPECT_LT(Distance(moved[opposite], corners[opposite]), 1.5);
        EXPECT_GE(std::min(after.rect.width(), after.rect.height()), kMinStickerSide);
        if (!c.free) {
            EXPECT_NEAR(double(after.rect.width()) / after.rect.height(), 2.0, 0.06);
        }
    }
}

TEST(StickerGeometry, TheTurnHandlePointsWhereItIsDragged) {
    const StickerLayer sticker = Sticker({0, 0, 100, 100}, 0);
    // Straight above, to the right, below, to the left of the centre (50, 50).
    EXPECT_DOUBLE_EQ(AngleTowards(sticker, {50, -10}, false), 0);
    EXPECT_DOUBLE_EQ(AngleTowards(sticker, {120, 50}, false), 90);
    EXPECT_DOUBLE_EQ(AngleTowards(sticker, {50, 90}, false), 180);
    EXPECT_DOUBLE_EQ(AngleTowards(sticker, {0, 50}, false), -90);
    // With Shift, 15° steps: 37° becomes 30°, 38° becomes 45°.
    const auto at = [](double degrees) {
        const double r = (degrees - 90) * M_PI / 180;
        return QPointF(50 + 60 * std::cos(r), 50 + 60 * std::sin(r));
    };
    EXPECT_NEAR(AngleTowards(sticker, at(37), false), 37, 1e-9);
    EXPECT_DOUBLE_EQ(AngleTowards(sticker, at(37), true), 30);
    EXPECT_DOUBLE_EQ(AngleTowards(sticker, at(38), true), 45);
    // The handle itself turns with the sticker.
    const QPointF handle = TurnHandlePoint(Sticker({0, 0, 100, 100}, 90), 20);
    EXPECT_NEAR(handle.x(), 120, 1e-9);
    EXPECT_NEAR(handle.y(), 50, 1e-9);
}

}  // namespace
}  // namespace qc
