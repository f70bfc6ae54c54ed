/*
 * Wraps a meme's frame source so that it plays through a TimelineEdit. Forward order streams:
 * KeptMs trims each source frame to the cut, EditedClock rescales the time kept, and frames whose
 * rescaled delay is zero are dropped. Any other order must see the whole cut first. The kept
 * frames are copied into memory, up to kMaxHeldFrameBytes, and PlanTimeline lays out the steps
 * that replay them.
 */
#include "export/edited_frames.h"

#include <QImage>
#include <memory>
#include <vector>

#include "export/meme_webp.h"

namespace qc {
namespace {

struct Forward {
    NextMemeFrame source;
    TimelineEdit edit;
    EditedClock clock;
    // Source time, in milliseconds, accumulated over the frames read so far.
    std::int64_t sourceMs = 0;  // where the next source frame starts
    bool ended = false;

    bool next(QImage& frame, int& delay) {
        QImage picture;
        int sourceDelay = 0;
        while (!ended && source(picture, sourceDelay)) {
            const int ms = FrameMs(sourceDelay);
            const std::int64_t kept = KeptMs(sourceMs, ms, edit);
            sourceMs += ms;
            // Once source time passes the cut's end, no more source frames are read. A negative
            // endMs means no end.
            if (edit.endMs >= 0 && sourceMs >= edit.endMs) ended = true;
            if (kept <= 0) continue;
            // Zero means the clock gives this frame no time of its own, so the frame is skipped.
            if (const int edited = clock.delayFor(kept); edited > 0) {
                frame = picture;
                delay = edited;
                return true;
            }
        }
        // Set when the source runs out too, so later calls return false without asking the source
        // again.
        ended = true;
        return false;
    }
};

}  // namespace

Result<NextMemeFrame> EditedFramesOf(NextMemeFrame source, const TimelineEdit& edit) {
    // With no edit, the source is handed back unchanged.
    if (edit.changesNothing()) return source;
    if (edit.order == TimelineEdit::Order::Forward) {
        // Shared, so that every copy of the returned NextMemeFrame advances one position and one
        // clock.
        auto forward = std::make_shared<Forward>(
            Forward{std::move(source), edit, EditedClock(edit.speed), 0, false});
        return NextMemeFrame(
            [forward](QImage& frame, int& delay) { return forward->next(frame, delay); });
    }

    // The kept frames, each with the part of it inside the cut; then played in order.
    std::vector<QImage> held;
    std::vector<int> keptMs;
    std::int64_t heldBytes = 0;
    std::int64_t sourceMs = 0;
    QImage picture;
    int sourceDelay = 0;
    while (source(picture, sourceDelay)) {
        const int ms = FrameMs(sourceDelay);
        const std::int64_t kept = KeptMs(sourceMs, ms, edit);
        sourceMs += ms;
        if (kept > 0) {
            heldBytes += picture.sizeInBytes();
            // Counted before copying, so an over-long animation fails before its memory is taken.
            if (heldBytes > kMaxHeldFrameBytes)
                return Fail(ErrorKind::PictureTooLarge,
                            "the animation is too long to play backwards; cut it shorter");
            // The source may hand out a view of pixels it draws the next frame into.
            held.push_back(picture.copy());
            if (held.back().isNull())
                return Fail(ErrorKind::OutOfMemory, "out of memory for the animation's frames");
            keptMs.push_back(int(kept));
        }
        // Stops reading at the cut's end; frames before the cut's start give no kept time and are
        // not held.
        if (edit.endMs >= 0 && sourceMs >= edit.endMs) break;
    }
    // The held frames are already trimmed, so the plan gets only the speed and the order.
    TimelineEdit order;
    order.speed = edit.speed;
    order.order = edit.order;
    auto steps = std::make_shared<std::vector<TimelineStep>>(PlanTimeline(keptMs, order));
    auto frames = std::make_shared<std::vector<QImage>>(std::move(held));
    // Each call hands out the next step's held frame and delay, until the plan runs out.
    return NextMemeFrame([steps, frames, at = std::size_t(0)](QImage& frame, int& delay) mutable {
        if (at >= steps->size()) return false;
        const TimelineStep& step = (*steps)[at++];
        frame = (*frames)[std::size_t(step.frame)];
        delay = step.delay;
        return true;
    });
}

}  // namespace qc
