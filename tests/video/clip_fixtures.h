#pragma once

// Clips the video tests read, made by the ffmpeg command from its test patterns the first time
// a test asks for them, and the references ffprobe and ffmpeg give for them.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "video/memory_input.h"

namespace qc::test {

// How to make one clip: the container's extension, the size, and ffmpeg's options for it.
struct ClipRecipe {
    std::string name;
    std::string extension;
    std::string size;     // "WxH"
    std::string options;  // after the test pattern input
    std::string coding;   // what ClipInfo::codingName should say
    std::string needsEncoder;
    // Degrees clockwise the MP4's track header asks the frames to be turned when shown.
    int turn = 0;
    friend void PrintTo(const ClipRecipe& recipe, std::ostream* out) { *out << recipe.name; }
};

// The recipes of the table every coding is checked against.
const std::vector<ClipRecipe>& CodingRecipes();

// A clip made (once per test program); `skip` says why it could not be made.
struct MadeClip {
    std::string path;
    std::string skip;
};
const MadeClip& MakeClip(const ClipRecipe& recipe);
// A clip from the table by name.
const MadeClip& MakeClip(const std::string& name);
// Any clip from ffmpeg options, kept in the same scratch folder under `name`.
MadeClip MakeClipWith(const std::string& name, const std::string& arguments);

ClipBytes ReadClip(const std::string& path);
ClipBytes ShareBytes(std::vector<std::uint8_t> bytes);

// ffprobe's view of each video frame: its time and, where it says, its own duration (ms).
struct ProbedFrame {
    double timeMs = 0;
    double durationMs = -1;
};
std::vector<ProbedFrame> ProbeFrames(const std::string& path);

// ffmpeg's own decoding, every frame as 0xAARRGGBB pixels, frames as the clip holds them.
std::vector<std::vector<std::uint32_t>> FfmpegFrames(const std::string& path, int width,
                                                     int height);

// What a shell command prints on standard output.
std::string RunOutput(const std::string& command);
// A file name in the clips' scratch folder, removed with it.
std::string ScratchPath(const std::string& name);

// Whether this ffmpeg has an encoder of that name.
bool HasEncoder(const std::string& name);

}  // namespace qc::test
