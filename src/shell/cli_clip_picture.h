#pragma once

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A video clip read as an animation the meme plays like an animated GIF: its frames from
// `fromMs` up to `untilMs` (to its end when negative), each shown for its own length.
struct ClipPicture {
    DecodedPicture decoded;
    // Where in the clip the animation starts (the frame showing at fromMs starts there).
    std::int64_t offsetMs = 0;
    // The clip's whole length; -1 when neither the container nor the frames read tell.
    std::int64_t clipMs = -1;
};

// Fails with a VideoError kind, or when the frames would hold more than
// kMaxClipAnimationBytes (then a shorter cut still fits).
Result<ClipPicture> ReadClipPicture(std::vector<std::uint8_t> bytes, std::int64_t fromMs,
                                    std::int64_t untilMs);

// Every frame of an animation is a whole picture: a minute of 720p would be 6 GB.
constexpr std::int64_t kMaxClipAnimationBytes = 512LL * 1024 * 1024;

}  // namespace qc
