/*
 * Checks RenderMeme, which draws a Meme into a Bitmap the size of its box. The picture is
 * stretched over the box, the background colour shows when there is no picture, and a given frame
 * is drawn instead of the still. Captions are drawn in layer order and only inside their rects. A
 * last test checks that copying a Meme shares the picture's pixels. Every test calls NeedGui first
 * so that a QGuiApplication exists, which Qt's text drawing needs.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>

#include "base/qimage_view.h"
#include "meme/meme.h"
#include "meme/render_meme.h"

namespace qc {
namespace {

// Function-local statics make the application once per process on the first call and never delete
// it; argc and argv are static because Qt keeps using them while the application lives.
void NeedGui() {
    static int argc = 1;
    static char name[] = "meme_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    static_cast<void>(app);
}

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGrey = 0xFFF0F0F0;

// A picture of a red left half and a blue right half.
Meme RedBlueMeme(QSize box) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, kRed);
    source.setPixel(1, 0, kBlue);
    Meme meme;
    meme.picture.source = source;
    meme.box = box;
    meme.background = QColor::fromRgb(kGrey);
    return meme;
}

QRgb PixelOf(const Bitmap& pixels, int x, int y) {
    // Forces full alpha so comparisons against the opaque colour constants do not depend on the
    // alpha byte the render left.
    return pixels.row(y)[x] | 0xFF000000;
}

TEST(RenderMeme, StretchesThePictureToTheBoxOrFillsTheBackground) {
    NeedGui();
    struct Case {
        const char* what;
        QSize box;
        bool picture;
        QRgb left, right;
    };
    const Case cases[] = {
        {"own size", {2, 1}, true, kRed, kBlue},
        {"stretched wide and tall", {40, 30}, true, kRed, kBlue},
        {"no picture", {40, 30}, false, kGrey, kGrey},
    };
    for (const Case& c : cases) {
        Meme meme = RedBlueMeme(c.box);
        if (!c.picture) meme.picture = {};
        auto pixels = RenderMeme(meme);
        ASSERT_TRUE(pixels) << c.what;
        ASSERT_EQ(QSize(pixels->width(), pixels->height()), c.box) << c.what;
        // The middle row's first and last pixels fall in the left and right halves of the
        // stretched 2 × 1 picture at any box width.
        const int y = c.box.height() / 2;
        EXPECT_EQ(PixelOf(*pixels, 0, y), c.left) << c.what;
        EXPECT_EQ(PixelOf(*pixels, c.box.width() - 1, y), c.right) << c.what;
    }
    // A box of zero width makes RenderMeme fail with BoxHasNoArea, not return an empty bitmap.
    Meme flat = RedBlueMeme({0, 10});
    auto none = RenderMeme(flat);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.errorKind(), MemeError::BoxHasNoArea);
}

TEST(RenderMeme, AGivenFrameIsDrawnInsteadOfTheStill) {
    NeedGui();
    Meme meme = RedBlueMeme({2, 1});
    QImage frame(2, 1, QImage::Format_RGB32);
    // The frame is all blue, so a red left pixel would mean the still was drawn instead.
    frame.fill(kBlue);
    auto pixels = RenderMeme(meme, frame);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(PixelOf(*pixels, 0, 0), kBlue);
}

// Two captions of the same text in the same box: the later one covers the earlier wholly, and
// nothing is drawn outside their box.
TEST(RenderMeme, LayersDrawInOrderInsideTheirBoxes) {
    NeedGui();
    const QRect box(10, 10, 120, 60);
    FontDescription big;
    big.height = -40;
    big.weight = 700;
    // Both colour orders are run, so passing cannot come from one colour always winning.
    for (const bool redFirst : {true, false}) {
        Meme meme = RedBlueMeme({200, 100});
        meme.picture = {};
        CaptionStyle first, second;
        first.font = second.font = big;
        first.colour = QColor::fromRgb(redFirst ? kRed : kBlue);
        second.colour = QColor::fromRgb(redFirst ? kBlue : kRed);
        meme.layers = {CaptionLayer{QStringLiteral("■■"), box, first},
                       CaptionLayer{QStringLiteral("■■"), box, second}};
        auto pixels = RenderMeme(meme);
        ASSERT_TRUE(pixels);
        const QRgb under = redFirst ? kRed : kBlue;
        const QRgb over = redFirst ? kBlue : kRed;
        int overCount = 0;
        for (int y = 0; y < pixels->height(); ++y) {
            for (int x = 0; x < pixels->width(); ++x) {
                const QRgb p = PixelOf(*pixels, x, y);
                // The earlier caption's colour shows nowhere, so the later caption covered every
                // pixel it drew.
                ASSERT_NE(p, under) << x << "," << y;
                if (!box.contains(x, y)) {
                    ASSERT_EQ(p, kGrey) << x << "," << y;
                }
                overCount += p == over;
            }
        }
        // More than 100 pixels of the later colour show that text was actually drawn, not just
        // background.
        EXPECT_GT(overCount, 100);
    }
}

TEST(Meme, ACopySharesThePicturesPixels) {
    NeedGui();
    const Meme meme = RedBlueMeme({4, 4});
    const Meme copy = meme;
    // The same constBits pointer means the copy shares one pixel buffer with the original instead
    // of copying it.
    EXPECT_EQ(copy.picture.source.constBits(), meme.picture.source.constBits());
    EXPECT_TRUE(copy.picture.sameAs(meme.picture));
}

}  // namespace
}  // namespace qc
