/*
 * Turns a picture's frame lengths and a TimelineEdit into frames with GIF delays: PlanTimeline
 * cuts each frame with KeptMs, reorders what is kept, then feeds the kept ms in play order to one
 * EditedClock, whose running total sets each delay.
 */
#include "meme/timeline_edit.h"

#include <algorithm>
#include <cmath>

namespace qc {

std::int64_t KeptMs(std::int64_t frameStartMs, std::int64_t frameMs, const TimelineEdit& edit) {
    // A frame from 100 ms lasting 100 ms, with the cut starting at 150, keeps 50 ms; a frame
    // wholly outside the cut gives 0.
    const std::int64_t from = std::max(frameStartMs, edit.startMs);
    std::int64_t until = frameStartMs + std::max<std::int64_t>(frameMs, 0);
    if (edit.endMs >= 0) until = std::min(until, edit.endMs);
    return std::max<std::int64_t>(until - from, 0);
}

int EditedClock::delayFor(std::int64_t keptMs) {
    m_exactMs += double(keptMs) / m_speed;
    // Three 15 ms frames at speed 1 round to totals of 2, 3 and 5 hundredths, so their delays are
    // 2, 1 and 2.
    const auto until = std::int64_t(std::llround(m_exactMs / 10));
    const std::int64_t delay = until - m_given;
    m_given = until;
    return int(std::min<std::int64_t>(delay, 65535));
}

std::vector<TimelineStep> PlanTimeline(std::span<const int> frameMs, const TimelineEdit& edit) {
    struct Kept {
        int frame;
        std::int64_t ms;
    };
    std::vector<Kept> kept;
    std::int64_t start = 0;
    for (std::size_t i = 0; i < frameMs.size(); ++i) {
        if (const std::int64_t ms = KeptMs(start, frameMs[i], edit); ms > 0)
            kept.push_back({int(i), ms});
        start += std::max(frameMs[i], 0);
    }
    if (edit.order == TimelineEdit::Order::Reverse) std::reverse(kept.begin(), kept.end());
    if (edit.order == TimelineEdit::Order::PingPong && kept.size() > 2) {
        // Kept frames 0,1,2,3 become 0,1,2,3,2,1.
        const std::vector<Kept> back(kept.rbegin() + 1, kept.rend() - 1);
        kept.insert(kept.end(), back.begin(), back.end());
    }

    std::vector<TimelineStep> steps;
    EditedClock clock(edit.speed);
    for (const Kept& frame : kept)
        if (const int delay = clock.delayFor(frame.ms); delay > 0)
            steps.push_back({frame.frame, delay});
    return steps;
}

}  // namespace qc
