/*
 * Checks the screen region picker and how portal responses are read. The picker is given a grab
 * and its rectangle. A drag with width and height emits regionChosen with the matching part of the
 * grab. A click or a line emits nothing. Esc, a right click or closing emits cancelled. Every
 * pixel of the test grab encodes its own coordinates, so two corners of a region are enough to
 * prove where it was cut. ReadPortalResponse turns a code and results map into Taken with a
 * decoded path, Cancelled, or Failed with a Chinese message.
 */
#include <gtest/gtest.h>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <string_view>

#include "picture/portal_screenshot.h"
#include "picture/screen_region_picker.h"
#include "test_app.h"

namespace qc {
namespace {

// A grab whose every pixel tells where it is: red from x, green from y.
QPixmap Positions(int width, int height) {
    // The grabs here are at most 200 wide and 120 high, so x and y stay below 256 and fit one
    // colour channel each.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 77));
    return QPixmap::fromImage(image);
}

struct Drag {
    const char* name;
    QPoint from;
    QPoint to;
    QRect taken;  // in the grab; empty: nothing is chosen
};

TEST(ScreenRegionPicker, ADraggedRectangleChoosesTheGrabUnderItAClickNothing) {
    TestApp();
    // "past the edge" ends at (250,150), outside the 200×120 grab, so it is clipped to 200−150 by
    // 120−90, which gives 50×30.
    const Drag drags[] = {
        {"down right", {10, 20}, {60, 50}, {10, 20, 50, 30}},
        {"up left", {60, 50}, {10, 20}, {10, 20, 50, 30}},
        {"past the edge", {150, 90}, {250, 150}, {150, 90, 50, 30}},
        {"a click", {30, 30}, {30, 30}, {}},
        {"a line", {30, 30}, {90, 30}, {}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        // A fresh picker for each drag, so no state or emitted signals carry over from the case
        // before.
        ScreenRegionPicker picker(Positions(200, 120), QRect(0, 0, 200, 120));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy chosen(&picker, &ScreenRegionPicker::regionChosen);
        QTest::mousePress(&picker, Qt::LeftButton, {}, d.from);
        QTest::mouseMove(&picker, (d.from + d.to) / 2);
        QTest::mouseMove(&picker, d.to);
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, d.to);
        if (d.taken.isEmpty()) {
            EXPECT_EQ(chosen.count(), 0);
            continue;
        }
        ASSERT_EQ(chosen.count(), 1);
        const QImage region = chosen.at(0).at(0).value<QImage>();
        ASSERT_EQ(region.size(), d.taken.size());
        // For "down right" the top-left corner must be qRgb(10,20,77) and the bottom-right
        // qRgb(59,49,77).
        for (const QPoint corner : {QPoint(0, 0), QPoint(region.width() - 1, region.height() - 1)})
            EXPECT_EQ(region.pixel(corner),
                      qRgb(d.taken.x() + corner.x(), d.taken.y() + corner.y(), 77));
    }
}

TEST(ScreenRegionPicker, EscARightClickOrClosingGivesUp) {
    TestApp();
    // Each way of giving up comes in the middle of a drag, after press and move, with the button
    // still held.
    for (const char* way : {"Esc", "right click", "close"}) {
        ScreenRegionPicker picker(Positions(50, 50), QRect(0, 0, 50, 50));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy cancelled(&picker, &ScreenRegionPicker::cancelled);
        QSignalSpy chosen(&picker, &ScreenRegionPicker::regionChosen);
        QTest::mousePress(&picker, Qt::LeftButton, {}, {5, 5});
        QTest::mouseMove(&picker, {30, 30});
        // A string_view compares the text, not the pointer.
        if (way == std::string_view("Esc"))
            QTest::keyClick(&picker, Qt::Key_Escape);
        else if (way == std::string_view("right click"))
            QTest::mouseClick(&picker, Qt::RightButton, {}, {30, 30});
        else
            picker.close();
        EXPECT_EQ(cancelled.count(), 1) << way;
        EXPECT_EQ(chosen.count(), 0) << way;
    }
}

TEST(PortalScreenshot, ResponsesBecomeAFileACancelOrAChineseRefusal) {
    using Kind = PortalAnswer::Kind;
    // A percent-encoded local URI, which must come back as a decoded path.
    const QVariantMap local{{QStringLiteral("uri"), QStringLiteral("file:///tmp/%E5%9B%BE.png")}};
    const QVariantMap remote{{QStringLiteral("uri"), QStringLiteral("https://example.com/a.png")}};
    const struct {
        uint response;
        QVariantMap results;
        Kind kind;
        QString path;
    } cases[] = {
        {0, local, Kind::Taken, QStringLiteral("/tmp/图.png")},
        {1, local, Kind::Cancelled, {}},
        {2, local, Kind::Failed, {}},
        {0, remote, Kind::Failed, {}},
        {0, {}, Kind::Failed, {}},
    };
    // The last three cases fail in different ways: an unknown code, a URI that is not a local
    // file, and no URI at all.
    for (const auto& c : cases) {
        const PortalAnswer answer = ReadPortalResponse(c.response, c.results);
        EXPECT_EQ(answer.kind, c.kind) << c.response;
        EXPECT_EQ(answer.path, c.path) << c.response;
        // A refusal speaks Chinese; the others say nothing.
        EXPECT_EQ(answer.message.isEmpty(), c.kind != Kind::Failed) << c.response;
        if (c.kind == Kind::Failed) {
            // 0x4E00 is the start of the CJK Unified Ideographs block.
            EXPECT_GE(answer.message.front().unicode(), 0x4E00);
        }
    }
}

}  // namespace
}  // namespace qc
