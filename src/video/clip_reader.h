#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/result.h"
#include "video/clip.h"
#include "video/clip_info.h"
#include "video/memory_input.h"

namespace qc {

// Reads a video clip in memory frame by frame, decoding only a frame ahead of the one it hands
// out, so a long clip never lies in memory whole. FFmpeg does the demuxing and decoding;
// sizes are checked before any frame is allocated.
class ClipReader {
  public:
    // Fails with a VideoError kind (or OutOfMemory); a clip longer than kMaxClipMs is refused
    // with ClipTooLong unless options.takeFirstMinute.
    static Result<ClipReader> Open(ClipBytes bytes, const ClipOpenOptions& options = {});
    ClipReader(ClipReader&&) noexcept;
    ClipReader& operator=(ClipReader&&) noexcept;
    ~ClipReader();

    const ClipInfo& info() const;

    // The next frame, or nothing at the end of the clip (or at kMaxClipMs). Damage met after
    // the first frame ends the clip there (see brokeOff) instead of failing, as a GIF that
    // breaks off keeps its frames so far; a failure before it stays: every later call gives it.
    Result<std::optional<ClipFrame>> next();
    // Whether the last end of the clip came early because its data is damaged.
    bool brokeOff() const;

    // Back to the first frame, for playing in a loop.
    Result<void> rewind();
    // The next frame given is the one showing at `timeMs` (the last one, past the end).
    Result<void> seekTo(std::int64_t timeMs);

    // How many frames the whole clip holds, counted by reading its packets without decoding
    // them (for a container that does not say); leaves the reader at the first frame.
    Result<std::int64_t> countFrames();

  private:
    struct Decoding;
    explicit ClipReader(std::unique_ptr<Decoding> decoding);
    std::unique_ptr<Decoding> m;
};

}  // namespace qc
