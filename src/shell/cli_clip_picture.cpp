/*
 * Decodes a span of a video clip into an in-memory animation. It opens the clip, seeks to the
 * start, then pulls frames until untilMs or the clip's end. Each frame is copied into an
 * AnimationFrame while its pixel bytes are counted against kMaxClipAnimationBytes. The result
 * records where the kept frames begin and the clip's length, taken from the container or else from
 * the last frame read.
 */
#include "shell/cli_clip_picture.h"

#include <memory>
#include <string>

#include "picture/formats/animation.h"
#include "picture/formats/picture_kind.h"
#include "video/clip_opening.h"

namespace qc {

Result<ClipPicture> ReadClipPicture(std::vector<std::uint8_t> bytes, std::int64_t fromMs,
                                    std::int64_t untilMs) {
    auto opened = OpenClip(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    QC_TRY(opened);
    Clip& clip = *opened.value();
    ClipPicture picture;
    if (clip.info().durationMs > 0) picture.clipMs = clip.info().durationMs;
    // Seeks only for a positive start. The start reported in offsetMs is taken from the first
    // frame returned, not from fromMs.
    if (fromMs > 0) QC_TRY(clip.seekTo(fromMs));

    std::vector<AnimationFrame> frames;
    std::int64_t heldBytes = 0;
    bool reachedEnd = true;
    std::int64_t endMs = 0;
    while (true) {
        auto next = clip.next();
        QC_TRY(next);
        if (!next.value()) break;
        ClipFrame& frame = *next.value();
        // A frame starting at or after untilMs ends the read and marks the clip as not read to its
        // end, so its length is not taken from endMs.
        if (untilMs >= 0 && frame.timeMs >= untilMs) {
            reachedEnd = false;
            break;
        }
        if (frames.empty()) picture.offsetMs = frame.timeMs;
        endMs = frame.timeMs + frame.durationMs;
        // Four bytes per pixel: a 1280x720 frame adds 3,686,400 bytes, so the 146th such frame
        // crosses the 512 MB limit.
        heldBytes += std::int64_t(frame.image.width()) * frame.image.height() * 4;
        if (heldBytes > kMaxClipAnimationBytes)
            return Fail(ErrorKind::PictureTooLarge,
                        "the clip has too many frames to play as an animation (more than " +
                            std::to_string(kMaxClipAnimationBytes >> 20) +
                            " MB of pixels); cut it shorter with --trim");
        AnimationFrame shown;
        shown.width = frame.image.width();
        shown.height = frame.image.height();
        shown.durationMs = int(frame.durationMs);
        // Every frame of a clip is whole, so it replaces the last rather than blending over it.
        shown.blend = false;
        shown.pixels = std::move(frame.image);
        frames.push_back(std::move(shown));
    }
    // A seek past the last frame, or an untilMs at or before the first frame, leaves nothing to
    // show.
    if (frames.empty()) return Fail("the clip holds no frame in the time asked for");
    // Frames read to the end tell the length a container left out.
    if (reachedEnd && picture.clipMs < 0) picture.clipMs = endMs;

    const int width = clip.info().width;
    const int height = clip.info().height;
    // The still image is the first frame. An animation is built only for two or more frames, so a
    // one-frame span comes out as a plain picture.
    picture.decoded.image = frames.front().pixels;
    if (frames.size() > 1)
        picture.decoded.animation = std::make_shared<const Animation>(
            width, height, std::vector<AnimationPalette>(), std::move(frames), 0);
    return picture;
}

}  // namespace qc
