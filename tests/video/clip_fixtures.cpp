#include "clip_fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "formats/scratch_dir.h"

namespace qc::test {
namespace {

ScratchDir& Folder() {
    static ScratchDir folder;
    return folder;
}

// The AV1 encoder this ffmpeg has: libaom is quiet and quick at its fastest setting; Debian 12
// also builds SVT-AV1 and rav1e in.
std::string Av1Options() {
    if (HasEncoder("libaom-av1")) return "-c:v libaom-av1 -cpu-used 8 -row-mt 1";
    if (HasEncoder("libsvtav1")) return "-c:v libsvtav1 -preset 12";
    if (HasEncoder("librav1e")) return "-c:v librav1e -speed 10";
    return {};
}

std::string Run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// Writes a rotation into the MP4's track header matrix, as phones do (this ffmpeg has no option
// for it). The matrix follows 40 bytes of a version-0 header: a b u / c d v / x y w, 16.16.
bool TurnTrack(const std::string& path, int degrees) {
    std::vector<std::uint8_t> file = ReadFile(path);
    const std::string type = "tkhd";
    const auto at = std::search(file.begin(), file.end(), type.begin(), type.end());
    if (at == file.end() || at + 4 + 40 + 36 > file.end() || at[4] != 0) return false;
    const std::int32_t one = 0x10000;
    const std::int32_t a = degrees == 180 ? -one : 0, b = degrees == 90 ? one : -one;
    const std::int32_t matrix[9] = {
        a, degrees == 180 ? 0 : b, 0, degrees == 180 ? 0 : -b, a, 0, 0, 0, 0x40000000};
    auto* write = &*at + 4 + 40;
    for (std::int32_t value : matrix)
        for (int shift = 24; shift >= 0; shift -= 8) *write++ = std::uint8_t(value >> shift);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return true;
}

}  // namespace

bool HasEncoder(const std::string& name) {
    return std::system(
               ("ffmpeg -hide_banner -encoders 2>/dev/null | grep -q ' " + name + " '").c_str()) ==
           0;
}

const std::vector<ClipRecipe>& CodingRecipes() {
    static const std::vector<ClipRecipe> recipes = [] {
        const std::string h264 = "-c:v libx264 -pix_fmt yuv420p";
        std::vector<ClipRecipe> list = {
            {"mp4_h264", "mp4", "160x120", h264, "h264", "libx264"},
            // A width whose rows are no multiple of any vector size, for writes past the row.
            {"mp4_h264_narrow", "mp4", "94x54", h264, "h264", "libx264"},
            {"mov_h264", "mov", "160x120", h264, "h264", "libx264"},
            // A phone clip recorded upright: shown turned a quarter clockwise.
            {"mp4_h264_turned", "mp4", "160x120", h264, "h264", "libx264", 90},
            // A sound stream beside the video is passed over.
            {"mp4_h264_with_sound", "mp4", "160x120",
             "-f lavfi -i sine=frequency=440:sample_rate=8000 -frames:v 10 -c:a aac " + h264,
             "h264", "libx264"},
            // Frames a tenth of a second apart, then a quarter: times come from the clip.
            {"mkv_h264_uneven", "mkv", "160x120",
             h264 + " -vf setpts='if(lt(N\\,4)\\,N*0.1\\,0.4+(N-4)*0.25)/TB' -vsync vfr", "h264",
             "libx264"},
            {"mp4_h265", "mp4", "160x120",
             "-c:v libx265 -x265-params log-level=error -tag:v hvc1 -pix_fmt yuv420p", "hevc",
             "libx265"},
            {"webm_vp8", "webm", "160x120", "-c:v libvpx -b:v 300k", "vp8", "libvpx"},
            {"webm_vp9", "webm", "160x120",
             "-c:v libvpx-vp9 -b:v 300k -deadline realtime -cpu-used 8", "vp9", "libvpx-vp9"},
            // Options chosen when the clip is made (Av1Options), not on every test listing.
            {"mkv_av1", "mkv", "160x120", "", "av1", ""},
            // Odd sides and partly transparent pixels.
            {"apng", "png", "37x23", "-vf format=rgba,colorchannelmixer=aa=0.6 -f apng -plays 0",
             "apng", "apng"},
        };
        return list;
    }();
    return recipes;
}

std::string RunOutput(const std::string& command) {
    return Run(command);
}

std::string ScratchPath(const std::string& name) {
    return Folder().path(name);
}

MadeClip MakeClipWith(const std::string& name, const std::string& arguments) {
    MadeClip clip;
    clip.path = Folder().path(name);
    const std::string command =
        "ffmpeg -nostdin -v error -y " + arguments + " '" + clip.path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) clip.skip = "ffmpeg could not make " + name;
    return clip;
}

const MadeClip& MakeClip(const ClipRecipe& recipe) {
    static std::map<std::string, MadeClip> made;
    if (auto found = made.find(recipe.name); found != made.end()) return found->second;
    MadeClip clip;
    const std::string options = recipe.coding == "av1" ? Av1Options() : recipe.options;
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        clip.skip = "ffmpeg is not installed (Debian package ffmpeg, see scripts/install-deps.sh)";
    } else if (options.empty() ||
               (!recipe.needsEncoder.empty() && !HasEncoder(recipe.needsEncoder))) {
        clip.skip = "this ffmpeg has no encoder for " + recipe.name +
                    (recipe.needsEncoder.empty() ? "" : " (" + recipe.needsEncoder + ")");
    } else {
        // testsrc2 rounds sizes to even numbers, which the YUV codings need anyway.
        const std::string pattern = "-f lavfi -i " +
                                    std::string(recipe.coding == "apng" ? "testsrc" : "testsrc2") +
                                    "=size=" + recipe.size + ":rate=10 -t 1 ";
        clip = MakeClipWith(recipe.name + "." + recipe.extension, pattern + options);
        if (clip.skip.empty() && recipe.turn != 0 && !TurnTrack(clip.path, recipe.turn))
            clip.skip = "no version-0 track header to turn in " + recipe.name;
    }
    return made.emplace(recipe.name, clip).first->second;
}

const MadeClip& MakeClip(const std::string& name) {
    for (const ClipRecipe& recipe : CodingRecipes())
        if (recipe.name == name) return MakeClip(recipe);
    static const MadeClip unknown{"", "no recipe named " + name};
    return unknown;
}

ClipBytes ShareBytes(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

ClipBytes ReadClip(const std::string& path) {
    return ShareBytes(ReadFile(path));
}

std::vector<ProbedFrame> ProbeFrames(const std::string& path) {
    const std::string text =
        Run("ffprobe -v error -select_streams v:0 -show_entries "
            "frame=best_effort_timestamp_time,pkt_duration_time -of compact=p=0 '" +
            path + "'");
    std::vector<ProbedFrame> frames;
    std::istringstream lines(text);
    std::string line;
    auto field = [](const std::string& line, const std::string& key) {
        const std::size_t at = line.find(key + "=");
        if (at == std::string::npos) return -1.0;
        const char* start = line.c_str() + at + key.size() + 1;
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        return end == start ? -1.0 : value * 1000;
    };
    while (std::getline(lines, line)) {
        if (line.find("best_effort_timestamp_time=") == std::string::npos) continue;
        frames.push_back(
            {field(line, "best_effort_timestamp_time"), field(line, "pkt_duration_time")});
    }
    return frames;
}

std::vector<std::vector<std::uint32_t>> FfmpegFrames(const std::string& path, int width,
                                                     int height) {
    // Every decoded frame once, none repeated or dropped to keep a constant rate.
    const std::string raw = Run("ffmpeg -nostdin -v error -i '" + path +
                                "' -map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt rgba -");
    const std::size_t frameBytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<std::vector<std::uint32_t>> frames;
    for (std::size_t at = 0; frameBytes > 0 && at + frameBytes <= raw.size(); at += frameBytes) {
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data() + at + 4 * i);
            pixels[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 |
                        std::uint32_t(p[1]) << 8 | p[2];
        }
        frames.push_back(std::move(pixels));
    }
    return frames;
}

}  // namespace qc::test
