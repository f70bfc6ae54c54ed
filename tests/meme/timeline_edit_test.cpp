#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "meme/timeline_edit.h"

namespace qc {
namespace {

using Order = TimelineEdit::Order;

TimelineEdit Edit(std::int64_t start, std::int64_t end, double speed, Order order) {
    TimelineEdit edit;
    edit.startMs = start;
    edit.endMs = end;
    edit.speed = speed;
    edit.order = order;
    return edit;
}

struct PlanCase {
    const char* what;
    std::vector<int> frameMs;
    TimelineEdit edit;
    std::vector<TimelineStep> expected;
};

TEST(PlanTimeline, CutsSpeedsAndOrdersFrames) {
    const std::vector<int> four = {100, 100, 100, 100};
    const PlanCase cases[] = {
        {"no edit", four, {}, {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},
        {"a cut on frame edges", four, Edit(100, 300, 1, Order::Forward), {{1, 10}, {2, 10}}},
        // Frames partly inside are kept for their part inside: 150..250 is half of 1 and 2.
        {"a cut inside frames", four, Edit(150, 250, 1, Order::Forward), {{1, 5}, {2, 5}}},
        {"a cut to the end", four, Edit(250, -1, 1, Order::Forward), {{2, 5}, {3, 10}}},
        {"double speed", four, Edit(0, -1, 2, Order::Forward), {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
        {"quarter speed", {40, 60}, Edit(0, -1, 0.25, Order::Forward), {{0, 16}, {1, 24}}},
        {"reverse", four, Edit(0, 300, 1, Order::Reverse), {{2, 10}, {1, 10}, {0, 10}}},
        // Forward then back, neither end frame twice in a row, also across the loop.
        {"ping-pong",
         four,
         Edit(0, -1, 1, Order::PingPong),
         {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {2, 10}, {1, 10}}},
        {"ping-pong of two frames",
         {100, 100},
         Edit(0, -1, 1, Order::PingPong),
         {{0, 10}, {1, 10}}},
        {"ping-pong of one frame", four, Edit(0, 100, 1, Order::PingPong), {{0, 10}}},
        // 33 ms frames at four times: 8.25 ms each. The clock rounds the time so far, so frames
        // come out as 1 or 0 hundredths (left out) and four of them last 3 hundredths, not 4.
        {"fast clip frames",
         {33, 33, 33, 33},
         Edit(0, -1, 4, Order::Forward),
         {{0, 1}, {1, 1}, {3, 1}}},
        {"a cut past every frame", four, Edit(500, 600, 1, Order::Forward), {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanTimeline(c.frameMs, c.edit), c.expected);
    }
}

TEST(PlanTimeline, RoundingNeverAddsUpOverManyFrames) {
    // 300 frames of 33 ms at 1.5 times: 6600 ms, where rounding each delay alone gives 6000.
    const std::vector<int> frames(300, 33);
    for (double speed : {0.25, 0.75, 1.5, 3.0, 4.0}) {
        SCOPED_TRACE(speed);
        const auto steps = PlanTimeline(frames, Edit(0, -1, speed, Order::Forward));
        const int total =
            std::accumulate(steps.begin(), steps.end(), 0,
                            [](int sum, const TimelineStep& s) { return sum + s.delay; });
        EXPECT_NEAR(total * 10, 9900 / speed, 5);
    }
}

TEST(KeptMs, CountsOnlyThePartInsideTheCut) {
    const TimelineEdit cut = Edit(1000, 2500, 1, Order::Forward);
    EXPECT_EQ(KeptMs(0, 1000, cut), 0);       // ends where the cut starts
    EXPECT_EQ(KeptMs(900, 200, cut), 100);    // starts before it
    EXPECT_EQ(KeptMs(2400, 200, cut), 100);   // ends after it
    EXPECT_EQ(KeptMs(900, 2000, cut), 1500);  // spans it
    EXPECT_EQ(KeptMs(2500, 100, cut), 0);     // starts where it ends
}

}  // namespace
}  // namespace qc
