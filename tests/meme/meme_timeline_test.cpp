/*
 * Checks FrameClock, which finds the frame on show at a time in milliseconds within a looping list
 * of delays, and PlanTimeline, which merges a picture's frame delays with each sticker's delays
 * into one list of frames. As the expected values read, each frame holds its start, its delay, the
 * picture's frame and one frame index per sticker, and a new frame begins wherever any part
 * changes. The loop count is the picture's when the picture animates, and 0 when only stickers do.
 */
#include <gtest/gtest.h>

#include "meme/meme_timeline.h"

namespace qc {
namespace {

TEST(FrameClock, FindsTheFrameOnShowAndLoops) {
    const std::vector<int> delays = {10, 20, 30};
    const FrameClock clock(delays);
    EXPECT_EQ(clock.duration(), 60);
    // Times at or past the 60 ms duration wrap: 60 is frame 0 again, and 75 is 15, inside frame 1
    // (10..29).
    const std::pair<std::int64_t, int> cases[] = {{0, 0},  {9, 0},  {10, 1}, {29, 1},
                                                  {30, 2}, {59, 2}, {60, 0}, {75, 1}};
    for (const auto& [time, frame] : cases) EXPECT_EQ(clock.frameAt(time), frame) << time;
    // A delay of nothing still takes a millisecond, so the clock never stalls on it.
    const std::vector<int> zero = {0, 5};
    // The 0 delay counts as 1 ms, so frame 0 covers time 0 only and time 1 falls in frame 1.
    EXPECT_EQ(FrameClock(zero).frameAt(1), 1);
}

struct TimelineCase {
    const char* name;
    std::vector<int> picture;  // empty: a still picture
    // The picture's own loop count, which the timeline passes on when the picture animates.
    int pictureLoop;
    std::vector<std::vector<int>> stickers;
    std::vector<TimelineFrame> expected;
    int loopCount;
};

TEST(MemeTimeline, FramesDelaysAndWhichFrameEachPartShows) {
    // Second case traced: the 200 ms sticker loops inside the 450 ms one, so at 400 it is back on
    // its frame 0 while the other is on its frame 2, ending at 450.
    const TimelineCase cases[] = {
        {"one sticker over a still picture: its own frames and delays",
         {},
         -1,
         {{100, 200, 50}},
         {{0, 100, 0, {0}}, {100, 200, 0, {1}}, {300, 50, 0, {2}}},
         0},
        {"two stickers over a still: every change of either, over the longer one's length",
         {},
         -1,
         {{100, 100}, {150, 150, 150}},
         {{0, 100, 0, {0, 0}},
          {100, 50, 0, {1, 0}},
          {150, 50, 0, {1, 1}},
          {200, 100, 0, {0, 1}},
          {300, 100, 0, {1, 2}},
          {400, 50, 0, {0, 2}}},
         0},
        {"over an animated picture: the picture's frames, the sticker at each time",
         {40, 40, 40, 40},
         3,
         {{60, 60}},
         {{0, 40, 0, {0}}, {40, 40, 1, {0}}, {80, 40, 2, {1}}, {120, 40, 3, {0}}},
         3},
        {"an animated picture without stickers keeps its own timeline",
         {30, 70},
         -1,
         {},
         {{0, 30, 0, {}}, {30, 70, 1, {}}},
         -1},
        {"a still picture with no animated sticker has no timeline", {}, -1, {}, {}, 0},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MemeTimeline timeline = PlanTimeline(c.picture, c.pictureLoop, c.stickers);
        EXPECT_EQ(timeline.frames, c.expected);
        EXPECT_EQ(timeline.loopCount, c.loopCount);
    }
}

TEST(MemeTimeline, StickersThatNeverLineUpAreCutAtTheFrameLimitKeepingTheirTiming) {
    // A 1 ms flicker under a 40 s sticker would ask for 40 000 frames.
    const std::vector<std::vector<int>> stickers = {{1, 1}, {20000, 20000}};
    const MemeTimeline timeline = PlanTimeline({}, -1, stickers);
    ASSERT_EQ(timeline.frames.size(), kMaxTimelineFrames);
    const TimelineFrame& last = timeline.frames.back();
    // The 1 ms flicker makes every frame last 1 ms, so frame n starts at n and the last one at
    // kMaxTimelineFrames - 1.
    EXPECT_EQ(last.startMs, std::int64_t(kMaxTimelineFrames) - 1);
    EXPECT_EQ(last.delayMs, 1);
    EXPECT_EQ(last.stickerFrames, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace qc
