/*
 * Checks TurnPicture and CropPicture on an animated picture by playing the animation before and
 * after through AnimationCanvas and comparing the composited canvas of every frame pixel by pixel.
 * Sample builds a small animation whose frames use placement, a transparent palette index,
 * disposal, broken rows and alpha, so mishandling any of them changes some canvas. Picture pairs
 * the animation with a still image of the same size whose pixels all differ, and the turn test
 * checks that still as well.
 */
#include <gtest/gtest.h>
#include <QRect>

#include "meme/picture_transform.h"
#include "picture/formats/animation.h"

namespace qc {
namespace {

// Colour the canvas shows where no frame has drawn; before and after use the same one, so they
// match there.
constexpr std::uint32_t kBackground = 0x203040;

// Every pixel gets its own colour from x·40 and y·40, so one moved pixel fails the comparison.
// value() assumes Create succeeds.
Bitmap Numbered(int width, int height) {
    Bitmap b = Bitmap::Create(width, height).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.row(y)[x] = Rgb(x * 40, y * 40, 7);
    return b;
}

// A 5 × 4 animation with what transforms must carry: a partial frame of palette indices with
// a transparent colour, one whose data broke off mid-row, one restoring what was beneath, and a
// true-colour frame with alpha.
std::shared_ptr<const Animation> Sample() {
    AnimationPalette palette{};
    // Every entry is opaque, since the top byte is forced to FF.
    for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | std::uint32_t(i * 0x010203);
    std::vector<AnimationFrame> frames(4);
    frames[0].width = 5;
    frames[0].height = 4;
    // 20 indices fill the whole 5 × 4 frame; i·11 reaches at most 209, so each fits in a byte.
    for (int i = 0; i < 20; ++i) frames[0].indices.push_back(std::uint8_t(i * 11));
    frames[1].left = 1;
    frames[1].top = 1;
    frames[1].width = 3;
    frames[1].height = 2;
    frames[1].indices = {1, 2, 3, 4, 5, 6};
    frames[1].transparentIndex = 3;
    frames[1].disposal = 3;
    frames[2].left = 2;
    frames[2].width = 3;
    frames[2].height = 3;
    frames[2].indices = {9, 9, 9, 8, 8, 8, 7, 7, 7};
    // As the test reads, rows of 3, 1 and 0 pixels: the data stops after the first pixel of the
    // second row.
    frames[2].rowLengths = {3, 1, 0};
    frames[3].left = 0;
    frames[3].top = 2;
    frames[3].width = 4;
    frames[3].height = 2;
    frames[3].pixels = Numbered(4, 2);
    // Pixel (1, 0) is half-transparent red, and pixel (2, 1) is zero, fully transparent;
    // setHasAlpha makes the alpha count when drawing.
    frames[3].pixels.row(0)[1] = Argb(128, 255, 0, 0);
    frames[3].pixels.row(1)[2] = 0;
    frames[3].pixels.setHasAlpha(true);
    // Delays 5 to 8 all differ, so frames that came out in a different order would fail the delay
    // check.
    for (int i = 0; i < 4; ++i) frames[i].delay = 5 + i;
    return std::make_shared<Animation>(5, 4, std::vector<AnimationPalette>{palette},
                                       std::move(frames), 3);
}

DecodedPicture Picture(std::shared_ptr<const Animation> animation) {
    DecodedPicture p;
    p.image = Numbered(animation->width(), animation->height());
    p.animation = std::move(animation);
    return p;
}

// The aliasing constructor with an empty owner gives a shared_ptr that points at the caller's
// animation without owning it, so the animation must outlive the canvas, as it does inside this
// call.
std::vector<Bitmap> Canvases(const Animation& animation) {
    auto canvas = AnimationCanvas::Create(
        std::shared_ptr<const Animation>(std::shared_ptr<const Animation>{}, &animation),
        kBackground);
    std::vector<Bitmap> out;
    for (std::size_t i = 0; i < animation.frames().size(); ++i) {
        // Advancing before reading makes out[i] the canvas after frame i; clone() copies it
        // because the canvas is drawn over again on the next advance.
        canvas->advance();
        out.push_back(canvas->canvas().clone().value());
    }
    return out;
}

// What a turn does, told pixel by pixel: where (x, y) of a w × h picture comes from.
std::uint32_t TurnedPixel(const Bitmap& in, PictureTurn turn, int x, int y) {
    const int w = in.width(), h = in.height();
    switch (turn) {
        case PictureTurn::Right90:
            // Turned right, a 5 × 4 picture becomes 4 × 5, and output (0, 0) comes from row 3,
            // column 0, the bottom-left pixel.
            return in.row(h - 1 - x)[y];
        case PictureTurn::Left90:
            return in.row(x)[w - 1 - y];
        case PictureTurn::Half:
            return in.row(h - 1 - y)[w - 1 - x];
        case PictureTurn::FlipHorizontal:
            return in.row(y)[w - 1 - x];
        case PictureTurn::FlipVertical:
            return in.row(h - 1 - y)[x];
    }
    return 0;
}

void ExpectTurnedOf(const Bitmap& got, const Bitmap& original, PictureTurn turn) {
    // Only quarter turns swap width and height.
    const bool swap = turn == PictureTurn::Left90 || turn == PictureTurn::Right90;
    ASSERT_EQ(got.width(), swap ? original.height() : original.width());
    ASSERT_EQ(got.height(), swap ? original.width() : original.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            ASSERT_EQ(got.row(y)[x], TurnedPixel(original, turn, x, y)) << x << "," << y;
}

// Every frame as the player shows it is the original's frame turned, so disposal, partial
// frames, transparency and broken rows all come through.
TEST(PictureTransform, TurnsEveryFrameAsShownKeepingTiming) {
    const DecodedPicture original = Picture(Sample());
    const std::vector<Bitmap> before = Canvases(*original.animation);
    for (PictureTurn turn : {PictureTurn::Left90, PictureTurn::Right90, PictureTurn::Half,
                             PictureTurn::FlipHorizontal, PictureTurn::FlipVertical}) {
        SCOPED_TRACE(int(turn));
        auto turned = TurnPicture(original, turn);
        ASSERT_TRUE(turned) << turned.error();
        ExpectTurnedOf(turned->image, original.image, turn);
        const std::vector<Bitmap> after = Canvases(*turned->animation);
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            // before[i] and after[i] are whole composited canvases, so they match only if the
            // turned frames replay disposal, transparency and broken rows the same way.
            ExpectTurnedOf(after[i], before[i], turn);
            EXPECT_EQ(turned->animation->frames()[i].delayMs(),
                      original.animation->frames()[i].delayMs());
        }
        EXPECT_EQ(turned->animation->loopCount(), 3);
    }
}

TEST(PictureTransform, CropsEveryFrameAsShown) {
    const DecodedPicture original = Picture(Sample());
    const std::vector<Bitmap> before = Canvases(*original.animation);
    struct Case {
        int x, y, w, h;
        QRect kept;  // what of the 5 × 4 picture remains
    };
    // Second case: x from -3 with width 100 clips to columns 0..4, and y from 2 with height 100
    // clips to rows 2..3, giving {0, 2, 5, 2}.
    const Case cases[] = {
        {1, 1, 3, 2, {1, 1, 3, 2}},       // inside: frame 2 lies partly, frame 3 wholly out
        {-3, 2, 100, 100, {0, 2, 5, 2}},  // reaching past the edges keeps what is inside
        {4, 0, 1, 1, {4, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto cut = CropPicture(original, c.x, c.y, c.w, c.h);
        ASSERT_TRUE(cut) << cut.error();
        ASSERT_EQ(cut->width(), c.kept.width());
        ASSERT_EQ(cut->height(), c.kept.height());
        const std::vector<Bitmap> after = Canvases(*cut->animation);
        // Cropping keeps the frame count, even for frames that end up outside the cut.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            for (int y = 0; y < c.kept.height(); ++y)
                for (int x = 0; x < c.kept.width(); ++x)
                    ASSERT_EQ(after[i].row(y)[x], before[i].row(y + c.kept.y())[x + c.kept.x()])
                        << "frame " << i << " at " << x << "," << y;
    }
    // Plain numbers: a QRect this far out would itself overflow.
    struct Rect {
        int x, y, w, h;
    };
    // Each rectangle keeps nothing: it starts at the right edge, has zero width, ends at the
    // top-left corner, has x + w past the int range, or has a negative height. CropPicture must
    // fail for each.
    for (const Rect& nothing : {Rect{5, 0, 3, 3}, Rect{0, 0, 0, 4}, Rect{-10, -10, 10, 10},
                                Rect{2147483600, 0, 100, 1}, Rect{0, 0, 2147483647, -1}})
        EXPECT_FALSE(CropPicture(original, nothing.x, nothing.y, nothing.w, nothing.h));
}

}  // namespace
}  // namespace qc
