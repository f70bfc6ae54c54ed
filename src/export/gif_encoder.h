#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/result.h"
#include "export/bmp_snapshot.h"
#include "export/gif_quality.h"

namespace qc {

// Takes encoded bytes as they are made; false when they could not be kept (disk full, …).
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;

// Writes an animated GIF one frame at a time, so nothing but the previous frame is held. Each
// frame gets the colours it needs (the picture's own exactly where the table has room, see
// GifQuantiser); only the rectangle that changed since the previous frame is written, and
// pixels in it that did not change are transparent. Once a call has failed, the encoder stays
// failed. Callers report progress and cancel between frames; an encoder dropped before
// finish() writes nothing more.
class GifEncoder {
  public:
    // `loopCount`: 0 for ever, n for n repeats, -1 for no repeat block (one pass). Below the
    // top `quality` (1–100), pixels may be off by up to GifErrorBudget(quality).
    static Result<GifEncoder> Create(int width, int height, int loopCount, ByteSink sink,
                                     int quality = kMaxGifQuality);

    GifEncoder(GifEncoder&&) noexcept;
    GifEncoder& operator=(GifEncoder&&) noexcept;
    ~GifEncoder();

    // `pixels` is the whole frame (width × height, opaque). `added` is empty or holds one byte
    // per pixel, non-zero where the caption painted over the picture. `delay` is in
    // hundredths of a second.
    Result<void> addFrame(const PixelView& pixels, std::span<const std::uint8_t> added, int delay);
    // Writes the trailer. A GIF needs at least one frame.
    Result<void> finish();

    int framesWritten() const;

  private:
    struct State;
    explicit GifEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

// A sink that appends to `bytes` (which must outlive it), for the clipboard and for tests.
ByteSink AppendTo(std::vector<std::uint8_t>& bytes);

}  // namespace qc
