/*
 * Turns frame delays into a plan of output frames for an animated meme. FrameClock stores each
 * frame's start time once, so frameAt can binary-search a time that loops. PlanTimeline uses those
 * clocks in one of two ways: over an animated picture it samples every sticker at the start of
 * each picture frame, and over a still picture it cuts a new frame wherever any sticker changes.
 * TimelineOf gathers the delays from the meme's picture and its animated stickers, in layer order,
 * and hands them to PlanTimeline.
 */
#include "meme/meme_timeline.h"

#include <algorithm>
#include <limits>

#include "picture/formats/animation.h"

namespace qc {

FrameClock::FrameClock(std::span<const int> delaysMs) {
    m_starts.reserve(delaysMs.size());
    for (const int delay : delaysMs) {
        m_starts.push_back(m_duration);
        // Clamping to 1 ms keeps each start strictly above the one before, so upper_bound in
        // frameAt settles on one frame, and a clock with any frame has a positive duration.
        m_duration += std::max(delay, 1);
    }
}

int FrameClock::frameAt(std::int64_t timeMs) const {
    if (m_starts.size() < 2 || m_duration <= 0) return 0;
    // Wraps any time, negative ones too, into one pass. With delays 100 and 50 (duration 150), 260
    // gives 110 and -10 gives 140. upper_bound then finds the first start past that time, and the
    // frame before it is on show, so 110 lands in frame 1.
    const std::int64_t t = ((timeMs % m_duration) + m_duration) % m_duration;
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), t);
    return int(after - m_starts.begin()) - 1;
}

namespace {

std::vector<int> FramesAt(const std::vector<FrameClock>& stickers, std::int64_t timeMs) {
    std::vector<int> frames;
    frames.reserve(stickers.size());
    for (const FrameClock& clock : stickers) frames.push_back(clock.frameAt(timeMs));
    return frames;
}

// The time after `timeMs` at which the sticker next changes frame.
std::int64_t NextChange(const FrameClock& clock, std::int64_t timeMs) {
    // Counts the whole passes before timeMs; callers ask only clocks with a positive duration. For
    // starts 0 and 100 of a 150 ms clock at 260: pass is 150, within is 110, and no start lies
    // past it, so the answer is 300, the first frame of the next pass.
    const std::int64_t pass = timeMs / clock.duration() * clock.duration();
    const std::int64_t within = timeMs - pass;
    const auto after = std::upper_bound(clock.starts().begin(), clock.starts().end(), within);
    return after == clock.starts().end() ? pass + clock.duration() : pass + *after;
}

}  // namespace

MemeTimeline PlanTimeline(std::span<const int> pictureDelaysMs, int pictureLoopCount,
                          std::span<const std::vector<int>> stickerDelaysMs) {
    std::vector<FrameClock> stickers;
    for (const auto& delays : stickerDelaysMs) stickers.emplace_back(delays);
    MemeTimeline timeline;
    if (!pictureDelaysMs.empty()) {
        timeline.loopCount = pictureLoopCount;
        std::int64_t at = 0;
        for (std::size_t i = 0; i < pictureDelaysMs.size(); ++i) {
            const int delay = std::max(pictureDelaysMs[i], 1);
            timeline.frames.push_back({at, delay, int(i), FramesAt(stickers, at)});
            at += delay;
        }
        return timeline;
    }
    std::int64_t length = 0;
    for (const FrameClock& clock : stickers) length = std::max(length, clock.duration());
    if (length <= 0) return timeline;
    std::int64_t at = 0;
    // Example with one sticker of delays 100, 100 and one of 70, 80: frames start at 0, 70, 100
    // and 150 and last 70, 30, 50 and 50. The plan stops at the longer length, 200, and loopCount
    // stays 0.
    while (at < length && timeline.frames.size() < kMaxTimelineFrames) {
        std::int64_t next = length;
        for (const FrameClock& clock : stickers)
            if (clock.duration() > 0) next = std::min(next, NextChange(clock, at));
        // The gap to the next change is at most the longest clock's duration; clamping keeps it
        // within int either way.
        const int delay = int(std::min<std::int64_t>(next - at, std::numeric_limits<int>::max()));
        timeline.frames.push_back({at, delay, 0, FramesAt(stickers, at)});
        at = next;
    }
    return timeline;
}

std::vector<int> DelaysOf(const Animation& animation) {
    std::vector<int> delays;
    delays.reserve(animation.frames().size());
    for (const AnimationFrame& frame : animation.frames()) delays.push_back(frame.delayMs());
    return delays;
}

std::vector<std::size_t> AnimatedStickerLayers(const Meme& meme) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < meme.layers.size(); ++i) {
        const auto* sticker = std::get_if<StickerLayer>(&meme.layers[i]);
        if (sticker && sticker->picture.animation &&
            sticker->picture.animation->frames().size() > 1)
            found.push_back(i);
    }
    return found;
}

MemeTimeline TimelineOf(const Meme& meme) {
    std::vector<std::vector<int>> stickers;
    for (const std::size_t i : AnimatedStickerLayers(meme))
        stickers.push_back(DelaysOf(*std::get<StickerLayer>(meme.layers[i]).picture.animation));
    const auto& picture = meme.picture.picture.animation;
    const std::vector<int> pictureDelays = picture ? DelaysOf(*picture) : std::vector<int>();
    return PlanTimeline(pictureDelays, picture ? picture->loopCount() : 0, stickers);
}

}  // namespace qc
