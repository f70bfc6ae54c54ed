#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "video/clip_limits.h"

namespace qc {

// A clip's bytes, shared by the reader and whoever handed them over (a drop, a paste, a
// fuzzer), so all of them read through the same path and nothing is copied.
using ClipBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// What opening a clip tells about it, before any frame is decoded.
struct ClipInfo {
    // The frame size as frames come out: the coded size, turned as the clip asks (see
    // rotationDegrees). Pixels are taken as square: a clip with a sample aspect ratio other
    // than 1:1 shows narrower or wider than its player would, which the phone and screen clips
    // people drop never have.
    int width = 0;
    int height = 0;
    // Frames the container says the clip holds; 0 when it does not say (Matroska and WebM
    // usually do not; ClipReader::countFrames counts them).
    std::int64_t framesInContainer = 0;
    // One pass of the whole clip in ms, as the container says; 0 when unknown.
    std::int64_t durationMs = 0;
    // The average frame rate; 0 when the container gives none.
    double framesPerSecond = 0;
    // FFmpeg's short names: "h264", "hevc", "vp8", "vp9", "av1", "apng".
    std::string codingName;
    // FFmpeg's demuxer: "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm" or "apng".
    std::string containerName;
    // Degrees clockwise the clip asks to be turned when shown (a phone held upright records
    // 90); frames come out turned, upright as players show them. Mirroring is not applied.
    int rotationDegrees = 0;
    // Whether frames may have alpha below 255 (animated PNG; VP8/VP9 alpha is not decoded).
    bool hasAlpha = false;
    // Longer than kMaxClipMs; such a clip opens only when its first minute is asked for, and
    // then frames end there. Also set once reading meets a frame past the limit in a clip that
    // did not say how long it was.
    bool longerThanLimit = false;
};

struct ClipOpenOptions {
    // Opens a clip longer than kMaxClipMs to play its first minute, instead of refusing it.
    bool takeFirstMinute = false;
    // The largest side accepted; the fuzzer lowers it so its runs stay fast.
    int maxSide = kMaxClipSide;
    // Decoder threads; 0 lets FFmpeg choose from the number of cores.
    int decoderThreads = 0;
    // Longest a single call (open, next, seek) may spend reading the file before it gives up.
    int workDeadlineMs = 10'000;
};

}  // namespace qc
