#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace qc {

// How many frames an animation holds and how long one pass of it plays.
struct AnimationLength {
    int frames = 0;
    std::int64_t durationMs = 0;
};

// The length of an animated GIF or WebP, each frame timed as the box plays it (a delay of 0 is
// shown 50 ms); nothing for a still picture or a file that cannot be read. A GIF is walked
// frame by frame, so a long one is counted whole, not only the frames the box keeps.
std::optional<AnimationLength> MeasureAnimation(std::span<const std::uint8_t> bytes);

}  // namespace qc
