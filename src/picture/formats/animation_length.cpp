/*
 * Counts an animation's frames and sums their display times, giving nothing unless there are at
 * least two frames.
 */
#include "picture/formats/animation_length.h"

#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_decoder.h"
#include "picture/formats/picture_kind.h"

namespace qc {

std::optional<AnimationLength> MeasureAnimation(std::span<const std::uint8_t> bytes) {
    AnimationLength length;
    // A GIF is streamed so every frame in the file is counted; other formats are decoded whole,
    // and the frames of the decoded animation are summed.
    if (DetectPictureKind(bytes) == PictureKind::Gif) {
        auto stream = GifFrameStream::FromBytes(bytes, 0);
        if (!stream) return std::nullopt;
        while (stream->next()) {
            ++length.frames;
            // Delays are in hundredths of a second, and a delay of 0 or less is timed as 50 ms: a
            // delay of 7 adds 70 ms.
            length.durationMs += stream->delay() <= 0 ? 50 : stream->delay() * 10;
        }
    } else {
        auto picture = DecodePicture(bytes);
        if (!picture || !picture->animation) return std::nullopt;
        for (const AnimationFrame& frame : picture->animation->frames()) {
            ++length.frames;
            length.durationMs += frame.delayMs();
        }
    }
    // A single frame is a still picture, not an animation.
    if (length.frames < 2) return std::nullopt;
    return length;
}

}  // namespace qc
