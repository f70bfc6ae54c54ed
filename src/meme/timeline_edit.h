#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qc {

// How the frames of the meme's picture are played out: a cut to a stretch of it, a speed and
// an order. It belongs to the picture, so every export of an animation plays the same edit.
struct TimelineEdit {
    enum class Order { Forward, Reverse, PingPong };

    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 4;

    // The stretch kept, in ms of the picture's own time; endMs < 0 keeps it to its end.
    std::int64_t startMs = 0;
    std::int64_t endMs = -1;
    double speed = 1;
    Order order = Order::Forward;

    bool changesNothing() const {
        return startMs == 0 && endMs < 0 && speed == 1 && order == Order::Forward;
    }
    bool operator==(const TimelineEdit&) const = default;
};

// How many ms of a frame shown from `frameStartMs` for `frameMs` lie inside the edit's cut: a
// frame partly inside is kept for its part inside, so the cut lasts exactly as long as asked.
std::int64_t KeptMs(std::int64_t frameStartMs, std::int64_t frameMs, const TimelineEdit& edit);

// Times played frames in GIF's hundredths of a second at a speed: each frame ends where the
// exact time so far rounds to, so rounding never adds up over hundreds of frames and the whole
// lasts its true length. A frame that rounds to no time at all (0) is to be left out: a GIF
// player would show a 0 delay for 50 ms or more.
class EditedClock {
  public:
    explicit EditedClock(double speed) : m_speed(speed) {}
    int delayFor(std::int64_t keptMs);

  private:
    double m_speed;
    double m_exactMs = 0;
    std::int64_t m_given = 0;  // hundredths handed out so far
};

// One frame as the edit plays it: which frame of the picture, for how many hundredths.
struct TimelineStep {
    int frame = 0;
    int delay = 0;
    bool operator==(const TimelineStep&) const = default;
};

// The frames of a picture whose frames last `frameMs` as the edit plays them once. Reverse
// plays the kept frames last to first; ping-pong plays them forward, then backward without
// showing either end frame twice in a row, so it loops smoothly.
std::vector<TimelineStep> PlanTimeline(std::span<const int> frameMs, const TimelineEdit& edit);

}  // namespace qc
