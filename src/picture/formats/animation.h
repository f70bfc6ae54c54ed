#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"

namespace qc {

// A colour table widened to 256 entries of 0xAARRGGBB; entries past the file's table are
// opaque black so any index a frame holds names some colour.
using AnimationPalette = std::array<std::uint32_t, 256>;

// A disposal no GIF can hold (its field has three bits): the frame's rectangle is cleared to
// the background before the next frame, as WebP's "dispose to background" asks.
constexpr std::uint8_t kDisposeToBackground = 8;

// One decoded frame over its rectangle (already clipped to the logical screen). A GIF frame is
// kept as palette indices so an animation costs a byte per pixel rather than four; a frame of a
// true-colour format (WebP) carries its own pixels instead.
struct AnimationFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width × height, row-major
    // Empty when every pixel was decoded; otherwise how many pixels of each row were, for a
    // frame whose data broke off. Undecoded pixels leave the canvas as it was.
    std::vector<int> rowLengths;
    std::uint32_t palette = 0;  // index into Animation::palettes()
    int transparentIndex = -1;  // -1 when the frame has no transparent colour
    std::uint8_t disposal = 0;  // 2 and 3 both restore what was under the frame
    int delay = 0;              // hundredths of a second
    // Set by formats that count in milliseconds; then `delay` plays no part.
    int durationMs = -1;

    // True-colour frames: width × height straight-alpha pixels, `indices` left empty. With
    // `blend` they are drawn over what the canvas holds, otherwise they replace it (seen over
    // the background).
    Bitmap pixels;
    bool blend = true;

    bool trueColour() const { return !pixels.isNull(); }
    int decodedLength(int y) const { return rowLengths.empty() ? width : rowLengths[y]; }
    // How long the frame stays up: 0 means 50 ms, as players commonly show it.
    int delayMs() const {
        const int ms = durationMs >= 0 ? durationMs : delay * 10;
        return ms == 0 ? 50 : ms;
    }
};

class Animation {
  public:
    Animation(int width, int height, std::vector<AnimationPalette> palettes,
              std::vector<AnimationFrame> frames, int loopCount = -1)
        : m_width(width),
          m_height(height),
          m_palettes(std::move(palettes)),
          m_frames(std::move(frames)),
          m_loopCount(loopCount) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<AnimationFrame>& frames() const { return m_frames; }
    const AnimationPalette& palette(const AnimationFrame& frame) const {
        return m_palettes[frame.palette];
    }
    const std::vector<AnimationPalette>& palettes() const { return m_palettes; }
    // The file's NETSCAPE2.0 repeat count: 0 for ever, -1 when it names none. The box plays
    // for ever regardless; an exported GIF keeps the file's own.
    int loopCount() const { return m_loopCount; }

  private:
    int m_width;
    int m_height;
    std::vector<AnimationPalette> m_palettes;
    std::vector<AnimationFrame> m_frames;
    int m_loopCount;
};

// The player's canvas: the logical screen filled with a background colour, onto which each
// advance() draws the next frame, restoring what the previous one covered when its disposal
// asks for that. It wraps to the first frame after the last, for ever.
class AnimationCanvas {
  public:
    // `background` is 0xRRGGBB.
    static Result<AnimationCanvas> Create(std::shared_ptr<const Animation> animation,
                                          std::uint32_t background);
    // A canvas that starts transparent and keeps each frame's alpha, for an animated sticker
    // drawn over whatever lies beneath it.
    static Result<AnimationCanvas> CreateClear(std::shared_ptr<const Animation> animation);

    // Draws the next frame and gives how long it should stay up, in milliseconds.
    int advance();

    const Bitmap& canvas() const { return m_canvas; }
    // The frame last drawn, -1 before the first advance().
    int frameIndex() const { return m_index; }
    // Whether every frame has been drawn at least once and playing has wrapped; from then on
    // the canvas after frame i is the same on every pass.
    bool wrapped() const { return m_wrapped; }

  private:
    AnimationCanvas(std::shared_ptr<const Animation> animation, Bitmap canvas,
                    std::uint32_t background, bool clear = false)
        : m_animation(std::move(animation)),
          m_canvas(std::move(canvas)),
          m_background(background),
          m_clear(clear) {}

    void saveArea(const AnimationFrame& frame);
    void restoreArea(const AnimationFrame& frame);
    void draw(const AnimationFrame& frame);
    void clearArea(const AnimationFrame& frame);

    std::shared_ptr<const Animation> m_animation;
    Bitmap m_canvas;
    std::uint32_t m_background;  // opaque, or transparent for a clear canvas
    bool m_clear = false;
    std::vector<std::uint32_t> m_saved;
    int m_index = -1;
    bool m_wrapped = false;
};

// Draws `frame` onto `target` (the logical screen size). Transparent pixels are left out
// unless `transparentAsAlpha`, when they are written with their colour and alpha 0. A
// true-colour frame is copied as it is when `transparentAsAlpha`, and otherwise blended onto
// the opaque `target` (or over `background` when it does not blend).
void DrawAnimationFrame(const Animation& animation, const AnimationFrame& frame, Bitmap& target,
                        bool transparentAsAlpha, std::uint32_t background = 0xFF000000u);
void DrawAnimationFrame(const AnimationPalette& palette, const AnimationFrame& frame,
                        Bitmap& target, bool transparentAsAlpha);

}  // namespace qc
