#pragma once

#include <cstddef>
#include <string>

namespace qc {

// The largest single block FFmpeg may allocate for us. A frame at the largest clip size is
// 64 MiB of RGBA; damaged headers (an MP4 sample table claiming a billion entries) would
// otherwise ask for gigabytes before a byte of them is read.
constexpr std::size_t kMaxFfmpegAllocation = 256u * 1024 * 1024;

// Done once for the whole process before FFmpeg is used: its messages go away from the
// terminal (warnings and errors are kept, see LastFfmpegMessage, and printed to stderr only when
// QUIPCANVAS_FFMPEG_LOG is set) and its allocations are capped at kMaxFfmpegAllocation.
void SetUpFfmpeg();

// The last warning or error FFmpeg reported, without its trailing newline; empty if none yet.
std::string LastFfmpegMessage();

}  // namespace qc
