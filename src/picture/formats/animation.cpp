/*
 * Composites animation frames onto a bitmap the size of the logical screen. The free functions
 * draw one palette-indexed or true-colour frame, and AnimationCanvas steps through the frames in
 * order, applying the previous frame's disposal before drawing the next. Disposals 2 and 3 put
 * back the area saved just before that frame was drawn, and kDisposeToBackground fills the area
 * with the canvas background. A clear canvas keeps alpha and blends true-colour frames with the
 * straight-alpha over rule, while an opaque canvas blends them against an opaque colour.
 */
#include "picture/formats/animation.h"

#include <algorithm>

#include "picture/formats/blend.h"

namespace qc {
namespace {

// Writes each row at the frame's offset: a plain copy when copy is set or the frame has no alpha;
// otherwise a blending frame goes over what the target holds, and a non-blending one over the
// fixed background, which discards the old content under it.
void DrawTrueColourFrame(const AnimationFrame& frame, Bitmap& target, bool copy,
                         std::uint32_t background) {
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* src = frame.pixels.row(y);
        std::uint32_t* dst = target.row(frame.top + y) + frame.left;
        if (copy || !frame.pixels.hasAlpha()) {
            std::copy_n(src, frame.width, dst);
        } else if (frame.blend) {
            for (int x = 0; x < frame.width; ++x) dst[x] = BlendPixelOver(src[x], dst[x]);
        } else {
            for (int x = 0; x < frame.width; ++x) dst[x] = BlendPixelOver(src[x], background);
        }
    }
}

}  // namespace

// True-colour frames need no palette; for them transparentAsAlpha picks a plain copy instead of a
// blend.
void DrawAnimationFrame(const Animation& animation, const AnimationFrame& frame, Bitmap& target,
                        bool transparentAsAlpha, std::uint32_t background) {
    if (frame.trueColour()) {
        DrawTrueColourFrame(frame, target, transparentAsAlpha, background);
        return;
    }
    DrawAnimationFrame(animation.palette(frame), frame, target, transparentAsAlpha);
}

// Only the first decodedLength(y) pixels of a row are written, so a frame whose data broke off
// leaves the rest of its rectangle as the target had it. Each index is a byte, so it always falls
// inside the 256-entry palette.
void DrawAnimationFrame(const AnimationPalette& palette, const AnimationFrame& frame,
                        Bitmap& target, bool transparentAsAlpha) {
    const int transparent = frame.transparentIndex;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* src = frame.indices.data() + std::size_t(y) * frame.width;
        std::uint32_t* dst = target.row(frame.top + y) + frame.left;
        const int n = frame.decodedLength(y);
        if (transparent < 0) {
            for (int x = 0; x < n; ++x) dst[x] = palette[src[x]];
        } else if (transparentAsAlpha) {
            for (int x = 0; x < n; ++x) {
                const std::uint32_t c = palette[src[x]];
                // A transparent pixel keeps its palette colour with the alpha byte cleared, e.g.
                // 0xFF112233 becomes 0x00112233.
                dst[x] = src[x] == transparent ? (c & 0x00FFFFFFu) : c;
            }
        } else {
            // Transparent pixels are skipped, so whatever lies beneath shows through.
            for (int x = 0; x < n; ++x)
                if (src[x] != transparent) dst[x] = palette[src[x]];
        }
    }
}

Result<AnimationCanvas> AnimationCanvas::Create(std::shared_ptr<const Animation> animation,
                                                std::uint32_t background) {
    if (!animation || animation->frames().empty()) return Fail("gif animation has no frames");
    // Alpha 0xFF is ORed in, e.g. 0x336699 becomes 0xFF336699; the same value is kept as the
    // colour clearArea fills with.
    auto canvas = Bitmap::Filled(animation->width(), animation->height(), 0xFF000000u | background);
    QC_TRY(canvas);
    return AnimationCanvas(std::move(animation), std::move(canvas.value()),
                           0xFF000000u | background);
}

Result<AnimationCanvas> AnimationCanvas::CreateClear(std::shared_ptr<const Animation> animation) {
    if (!animation || animation->frames().empty()) return Fail("gif animation has no frames");
    // Filled with 0, fully transparent, which is also the value clearArea writes on this canvas.
    auto canvas = Bitmap::Filled(animation->width(), animation->height(), 0);
    QC_TRY(canvas);
    canvas->setHasAlpha(true);
    return AnimationCanvas(std::move(animation), std::move(canvas.value()), 0, true);
}

// A frame's disposal describes what happens when that frame is taken down, so it is applied to the
// previous frame before the next one is drawn. A restoring frame's area is saved before it is
// drawn so that restoreArea can later put it back. With three frames the index runs -1, 0, 1, 2,
// 0, and wrapped becomes true on the step back to 0.
int AnimationCanvas::advance() {
    const auto& frames = m_animation->frames();
    if (m_index >= 0) {
        const AnimationFrame& previous = frames[m_index];
        if (previous.disposal == 2 || previous.disposal == 3) restoreArea(previous);
        if (previous.disposal == kDisposeToBackground) clearArea(previous);
    }
    int next = m_index + 1;
    // Past the last frame, play returns to frame 0 and the canvas records that it has wrapped.
    if (next == int(frames.size())) {
        next = 0;
        m_wrapped = true;
    }
    m_index = next;
    const AnimationFrame& frame = frames[next];
    if (frame.disposal == 2 || frame.disposal == 3) saveArea(frame);
    draw(frame);
    return frame.delayMs();
}

void AnimationCanvas::saveArea(const AnimationFrame& frame) {
    // Only one saved area is held; each save replaces the previous one.
    m_saved.resize(std::size_t(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* src = m_canvas.row(frame.top + y) + frame.left;
        std::copy_n(src, frame.width, m_saved.data() + std::size_t(y) * frame.width);
    }
}

void AnimationCanvas::restoreArea(const AnimationFrame& frame) {
    // When the saved buffer's size does not match this rectangle, nothing is restored.
    if (m_saved.size() != std::size_t(frame.width) * frame.height) return;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* src = m_saved.data() + std::size_t(y) * frame.width;
        std::copy_n(src, frame.width, m_canvas.row(frame.top + y) + frame.left);
    }
}

void AnimationCanvas::clearArea(const AnimationFrame& frame) {
    for (int y = 0; y < frame.height; ++y)
        std::fill_n(m_canvas.row(frame.top + y) + frame.left, frame.width, m_background);
}

void AnimationCanvas::draw(const AnimationFrame& frame) {
    // On a clear canvas a true-colour frame keeps its alpha. A non-blending frame replaces the
    // area, alpha included, and a blending one uses the over rule that allows a transparent
    // destination. Palette frames, and every frame on an opaque canvas, go through
    // DrawAnimationFrame with transparent pixels left out.
    if (m_clear && frame.trueColour()) {
        for (int y = 0; y < frame.height; ++y) {
            const std::uint32_t* src = frame.pixels.row(y);
            std::uint32_t* dst = m_canvas.row(frame.top + y) + frame.left;
            if (!frame.blend) {
                std::copy_n(src, frame.width, dst);
                continue;
            }
            for (int x = 0; x < frame.width; ++x) dst[x] = BlendStraightOver(src[x], dst[x]);
        }
        return;
    }
    DrawAnimationFrame(*m_animation, frame, m_canvas, false, m_background);
}

}  // namespace qc
