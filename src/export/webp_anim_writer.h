#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/pixel_view.h"
#include "base/result.h"

namespace qc {

// The quality an animated WebP is written with unless the user chose another.
constexpr int kDefaultWebpQuality = 85;

// An animated WebP made one frame at a time with libwebp's WebPAnimEncoder: each frame is
// encoded as it comes (lossy or lossless, whichever is smaller for it) and only the encoded
// frames are held, so a long animation does not hold its pixels. Once a call has failed the
// encoder stays failed.
class WebpAnimEncoder {
  public:
    // `loopCount` as the GIF encoder takes it: 0 for ever, n repeats, -1 one pass.
    static Result<WebpAnimEncoder> Create(int width, int height, int loopCount, int quality);

    WebpAnimEncoder(WebpAnimEncoder&&) noexcept;
    WebpAnimEncoder& operator=(WebpAnimEncoder&&) noexcept;
    ~WebpAnimEncoder();

    // `pixels`: the whole frame (width × height), shown from `startMs` (after the previous
    // frame's start) until the next frame's start; opaque unless `hasAlpha`.
    Result<void> addFrame(const PixelView& pixels, std::int64_t startMs, bool hasAlpha = false);
    // The whole file, its last frame shown until `endMs`. An animation needs a frame.
    Result<std::vector<std::uint8_t>> finish(std::int64_t endMs);

    int framesAdded() const;

  private:
    struct State;
    explicit WebpAnimEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

// Keeps at most `fps` frames a second: a frame that starts before the next slot is left out
// and the kept one before it stays up in its place, so the animation keeps its length.
class FrameRateCap {
  public:
    explicit FrameRateCap(double fps) : m_intervalMs(fps > 0 ? 1000.0 / fps : 0) {}

    // Whether the frame starting at `startMs` is kept; asked once per frame, in order.
    bool keep(std::int64_t startMs) {
        // A millisecond of slack: 30 fps timings are rounded to whole milliseconds.
        if (m_intervalMs > 0 && m_kept && double(startMs) + 1 < m_nextMs) return false;
        m_kept = true;
        m_nextMs = double(startMs) + m_intervalMs;
        return true;
    }

  private:
    double m_intervalMs;
    double m_nextMs = 0;
    bool m_kept = false;
};

}  // namespace qc
