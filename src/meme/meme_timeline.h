#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "meme/meme.h"

namespace qc {

class Animation;

// The readers keep at most this many frames of an animation; a meme's timeline over a still
// picture is cut there too, so stickers whose lengths share no measure (7 and 11 frames of odd
// delays) cannot ask for an endless file.
inline constexpr std::size_t kMaxTimelineFrames = 10000;

// When each frame of a looping animation starts, so the frame on show at any time is found
// without walking the delays again.
class FrameClock {
  public:
    FrameClock() = default;
    // Delays in milliseconds as the box plays them; a delay below 1 ms counts as 1.
    explicit FrameClock(std::span<const int> delaysMs);

    std::int64_t duration() const { return m_duration; }
    const std::vector<std::int64_t>& starts() const { return m_starts; }
    // The frame on show `timeMs` after the first one began, playing round for ever.
    int frameAt(std::int64_t timeMs) const;

  private:
    std::vector<std::int64_t> m_starts;
    std::int64_t m_duration = 0;
};

// One frame of an animated meme: when it starts and how long it stays, and which frame of the
// picture and of each animated sticker (in layer order) it shows.
struct TimelineFrame {
    std::int64_t startMs = 0;
    int delayMs = 0;
    int pictureFrame = 0;  // 0 over a still picture
    std::vector<int> stickerFrames;

    bool operator==(const TimelineFrame&) const = default;
};

struct MemeTimeline {
    std::vector<TimelineFrame> frames;
    int loopCount = 0;  // as GifEncoder takes it: 0 for ever, -1 for one pass
};

// Over an animated picture (`pictureDelaysMs` not empty) the picture's own frames, each sticker
// showing the frame it would show at that time, looping on its own delays; the picture's loop
// count. Over a still picture the stickers' own timing: a frame wherever any sticker changes,
// over the longest sticker's length (at most kMaxTimelineFrames), playing for ever.
MemeTimeline PlanTimeline(std::span<const int> pictureDelaysMs, int pictureLoopCount,
                          std::span<const std::vector<int>> stickerDelaysMs);

// The delays of an animation's frames in milliseconds, as the box plays them.
std::vector<int> DelaysOf(const Animation& animation);
// Where the meme's animated stickers lie among its layers, lowest first.
std::vector<std::size_t> AnimatedStickerLayers(const Meme& meme);
// The timeline of a meme from its picture's and stickers' animations. A picture the box holds
// only the start of gives the frames it holds; the export streams the rest itself.
MemeTimeline TimelineOf(const Meme& meme);

}  // namespace qc
