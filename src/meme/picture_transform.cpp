/*
 * Turns, mirrors and crops a decoded picture: its still image and, when it has one, every
 * animation frame. Both public functions first change the still image with TurnBitmap or
 * CropBitmap. They then rebuild the animation through EachFrame, which passes each frame to
 * TurnFrame or CropFrame and builds a new Animation on the new canvas size with the old palettes
 * and loop count. A frame whose data stopped early is first made true colour by WholeFrame. Other
 * indexed frames stay indices and are moved cell by cell with the same mapping as pixels.
 */
#include "meme/picture_transform.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "picture/formats/animation.h"

namespace qc {
namespace {

bool SwapsSides(PictureTurn turn) {
    return turn == PictureTurn::Left90 || turn == PictureTurn::Right90;
}

// Where the pixel at (x, y) of a width × height grid lands once turned.
std::pair<int, int> Turned(PictureTurn turn, int x, int y, int width, int height) {
    switch (turn) {
        case PictureTurn::Right90:
            // On a 4 × 3 grid turned right, (0, 0) lands at (2, 0) and (3, 2) at (0, 3) of the 3 ×
            // 4 result.
            return {height - 1 - y, x};
        case PictureTurn::Left90:
            return {y, width - 1 - x};
        case PictureTurn::Half:
            return {width - 1 - x, height - 1 - y};
        case PictureTurn::FlipHorizontal:
            return {width - 1 - x, y};
        case PictureTurn::FlipVertical:
            return {x, height - 1 - y};
    }
    return {x, y};
}

// A grid of cells turned as a whole: each source cell is written once where it lands.
template <typename Cell>
void TurnCells(PictureTurn turn, const Cell* in, Cell* out, int width, int height) {
    // After a quarter turn, output rows are as long as the source is high. Each turn maps cells
    // one to one, so every output cell is written.
    const int outWidth = SwapsSides(turn) ? height : width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto [tx, ty] = Turned(turn, x, y, width, height);
            out[std::size_t(ty) * std::size_t(outWidth) + std::size_t(tx)] =
                in[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        }
}

Result<Bitmap> TurnBitmap(const Bitmap& in, PictureTurn turn) {
    const bool swap = SwapsSides(turn);
    auto out = Bitmap::Create(swap ? in.height() : in.width(), swap ? in.width() : in.height());
    QC_TRY(out);
    TurnCells(turn, in.pixels(), out->pixels(), in.width(), in.height());
    out->setHasAlpha(in.hasAlpha());
    return out;
}

Result<Bitmap> CropBitmap(const Bitmap& in, int x, int y, int width, int height) {
    auto out = Bitmap::Create(width, height);
    QC_TRY(out);
    // The rectangle must lie inside `in`; CropPicture clamps it before calling.
    for (int row = 0; row < height; ++row) std::copy_n(in.row(y + row) + x, width, out->row(row));
    out->setHasAlpha(in.hasAlpha());
    return out;
}

// A frame whose data broke off keeps its undecoded pixels as they were beneath it. Turned or
// cut, those pixels no longer fall at row ends, so the frame becomes true colour with the
// undecoded pixels (and its transparent ones) left clear, which draws the same.
Result<AnimationFrame> WholeFrame(const Animation& animation, const AnimationFrame& frame) {
    // Complete frames and frames already in true colour need no change and are returned as they
    // are.
    if (frame.rowLengths.empty() || frame.trueColour()) return frame;
    auto pixels = Bitmap::Create(frame.width, frame.height);
    QC_TRY(pixels);
    const AnimationPalette& palette = animation.palette(frame);
    for (int y = 0; y < frame.height; ++y) {
        std::uint32_t* out = pixels->row(y);
        const std::uint8_t* in = frame.indices.data() + std::size_t(y) * std::size_t(frame.width);
        for (int x = 0; x < frame.width; ++x) {
            const bool clear = x >= frame.decodedLength(y) || in[x] == frame.transparentIndex;
            // Palette entries get full alpha here. Pixels at or past the row's decoded length, and
            // those of the transparent index, become 0, which is fully clear.
            out[x] = clear ? 0u : (palette[in[x]] | 0xFF000000u);
        }
    }
    pixels->setHasAlpha(true);
    AnimationFrame whole = frame;
    whole.indices.clear();
    whole.rowLengths.clear();
    // With no indices left, the transparent index no longer applies; true colour carries its
    // clearness in alpha.
    whole.transparentIndex = -1;
    whole.pixels = std::move(*pixels);
    whole.blend = true;
    return whole;
}

Result<AnimationFrame> TurnFrame(const Animation& animation, const AnimationFrame& original,
                                 PictureTurn turn) {
    auto frame = WholeFrame(animation, original);
    QC_TRY(frame);
    AnimationFrame out = std::move(*frame);
    // The frame's rectangle lands where its far corners do.
    const auto [x0, y0] = Turned(turn, out.left, out.top, animation.width(), animation.height());
    const auto [x1, y1] = Turned(turn, out.left + out.width - 1, out.top + out.height - 1,
                                 animation.width(), animation.height());
    // Example on a 10 × 6 canvas turned right: a 3 × 2 frame at (2, 1) has its corners land at (4,
    // 2) and (3, 4), so it becomes a 2 × 3 frame at (3, 2).
    out.left = std::min(x0, x1);
    out.top = std::min(y0, y1);
    if (SwapsSides(turn)) std::swap(out.width, out.height);
    if (out.trueColour()) {
        auto pixels = TurnBitmap(out.pixels, turn);
        QC_TRY(pixels);
        out.pixels = std::move(*pixels);
    } else {
        std::vector<std::uint8_t> indices(out.indices.size());
        // WholeFrame did not convert indexed frames, so the source grid has the original's size.
        // out.width and out.height are already swapped and would not fit it.
        TurnCells(turn, out.indices.data(), indices.data(), original.width, original.height);
        out.indices = std::move(indices);
    }
    return out;
}

// A frame wholly outside the cut still keeps its time: it becomes one clear pixel.
AnimationFrame ClearPixel(const AnimationFrame& frame) {
    AnimationFrame clear;
    clear.width = clear.height = 1;
    clear.delay = frame.delay;
    clear.durationMs = frame.durationMs;
    auto pixel = Bitmap::Filled(1, 1, 0);
    if (pixel) {
        pixel->setHasAlpha(true);
        clear.pixels = std::move(*pixel);
    }
    return clear;
}

Result<AnimationFrame> CropFrame(const Animation& animation, const AnimationFrame& original, int x,
                                 int y, int width, int height) {
    // The overlap of the frame's own rectangle and the cut, both in canvas coordinates.
    const int left = std::max(original.left, x);
    const int top = std::max(original.top, y);
    const int right = std::min(original.left + original.width, x + width);
    const int bottom = std::min(original.top + original.height, y + height);
    if (left >= right || top >= bottom) return ClearPixel(original);
    auto frame = WholeFrame(animation, original);
    QC_TRY(frame);
    AnimationFrame out = std::move(*frame);
    // Example: a 10 × 10 frame at (5, 5) cut by (8, 0, 20, 8) overlaps over 8..15 by 5..8. It
    // keeps its columns 3 to 9 of rows 0 to 2 and lands at (0, 5) within the cut.
    const int fx = left - out.left;
    const int fy = top - out.top;
    const int w = right - left;
    const int h = bottom - top;
    if (out.trueColour()) {
        auto pixels = CropBitmap(out.pixels, fx, fy, w, h);
        QC_TRY(pixels);
        out.pixels = std::move(*pixels);
    } else {
        std::vector<std::uint8_t> indices(std::size_t(w) * std::size_t(h));
        for (int row = 0; row < h; ++row)
            std::copy_n(out.indices.data() + std::size_t(fy + row) * std::size_t(out.width) + fx, w,
                        indices.data() + std::size_t(row) * std::size_t(w));
        out.indices = std::move(indices);
    }
    out.left = left - x;
    out.top = top - y;
    out.width = w;
    out.height = h;
    return out;
}

// Every frame through `each`, on a canvas of width × height; palettes and loop are kept.
template <typename Each>
Result<std::shared_ptr<const Animation>> EachFrame(const Animation& animation, int width,
                                                   int height, Each each) {
    // An allocation failure while growing the frame list or making the Animation becomes an
    // OutOfMemory result instead of an exception. A single frame's own failure returns at once
    // through QC_TRY.
    try {
        std::vector<AnimationFrame> frames;
        frames.reserve(animation.frames().size());
        for (const AnimationFrame& frame : animation.frames()) {
            auto changed = each(frame);
            QC_TRY(changed);
            frames.push_back(std::move(*changed));
        }
        return std::shared_ptr<const Animation>(std::make_shared<Animation>(
            width, height, animation.palettes(), std::move(frames), animation.loopCount()));
    } catch (const std::bad_alloc&) {
        return Fail(ErrorKind::OutOfMemory, "out of memory for the animation");
    }
}

}  // namespace

Result<DecodedPicture> TurnPicture(const DecodedPicture& picture, PictureTurn turn) {
    if (picture.image.isNull()) return Fail("no picture to turn");
    DecodedPicture out = picture;
    auto image = TurnBitmap(picture.image, turn);
    QC_TRY(image);
    out.image = std::move(*image);
    if (picture.animation) {
        const Animation& animation = *picture.animation;
        // A quarter turn swaps the canvas sides, just as it swaps the still image's.
        const bool swap = SwapsSides(turn);
        auto turned = EachFrame(
            animation, swap ? animation.height() : animation.width(),
            swap ? animation.width() : animation.height(),
            [&](const AnimationFrame& frame) { return TurnFrame(animation, frame, turn); });
        QC_TRY(turned);
        out.animation = std::move(*turned);
    }
    return out;
}

Result<DecodedPicture> CropPicture(const DecodedPicture& picture, int x, int y, int width,
                                   int height) {
    if (picture.image.isNull()) return Fail("no picture to crop");
    // In 64 bits: a far-off rectangle from a command line must not wrap around.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + width, picture.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + height, picture.height());
    // Example: x = -10 with width 50 on a 30-pixel-wide picture keeps columns 0 to 29. A rectangle
    // with no width, or one lying wholly beside the picture, fails.
    if (width <= 0 || height <= 0 || left >= right || top >= bottom)
        return Fail(MemeError::CropHoldsNoPixel, "the crop holds no pixel of the picture");
    // All four values now lie within the picture, so they fit in int.
    const int cx = int(left), cy = int(top), cw = int(right - left), ch = int(bottom - top);
    DecodedPicture out = picture;
    auto image = CropBitmap(picture.image, cx, cy, cw, ch);
    QC_TRY(image);
    out.image = std::move(*image);
    if (picture.animation) {
        const Animation& animation = *picture.animation;
        // Every frame is cut with the same clamped rectangle, and the new canvas takes that
        // rectangle's size.
        auto cut = EachFrame(animation, cw, ch, [&](const AnimationFrame& frame) {
            return CropFrame(animation, frame, cx, cy, cw, ch);
        });
        QC_TRY(cut);
        out.animation = std::move(*cut);
    }
    return out;
}

}  // namespace qc
