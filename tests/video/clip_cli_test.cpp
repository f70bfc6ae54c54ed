#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clip_fixtures.h"
#include "external_tools.h"

namespace qc {
namespace {

// render with `arguments`: its exit code and what it said on standard error.
struct Ran {
    int code = -1;
    std::string said;
};
Ran Render(const std::string& arguments) {
    const std::string errors = test::ScratchPath("stderr.txt");
    const int status =
        std::system((std::string(QC_CLI) + " render " + arguments + " 2>'" + errors + "'").c_str());
    std::ifstream file(errors);
    std::stringstream said;
    said << file.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said.str()};
}

// A 3 s clip of 30 frames (10 a second) at 64 × 48, from ffmpeg's counting test pattern.
const test::MadeClip& SourceClip() {
    static const test::MadeClip clip = test::MakeClipWith(
        "source.mp4", "-f lavfi -i testsrc=size=64x48:rate=10 -t 3 -c:v libx264 -pix_fmt yuv420p");
    return clip;
}

struct Probed {
    std::string codec, pixelFormat;
    int width = 0, height = 0, frames = 0;
    double seconds = 0;
};

Probed Probe(const std::string& path) {
    std::istringstream lines(
        test::RunOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                        "stream=codec_name,pix_fmt,width,height,nb_read_frames:format=duration "
                        "-of default=noprint_wrappers=1 '" +
                        path + "'"));
    Probed probed;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (value.empty() || value == "N/A") continue;
        if (key == "codec_name") probed.codec = value;
        if (key == "pix_fmt") probed.pixelFormat = value;
        if (key == "width") probed.width = std::stoi(value);
        if (key == "height") probed.height = std::stoi(value);
        if (key == "nb_read_frames") probed.frames = std::stoi(value);
        if (key == "duration") probed.seconds = std::stod(value);
    }
    return probed;
}

// Every frame of a clip or GIF as grey levels at 16 × 12, for telling frames apart.
std::vector<std::string> GreyFrames(const std::string& path) {
    const std::string grey = test::RunOutput("ffmpeg -v error -nostdin -i '" + path +
                                             "' -vsync passthrough -vf scale=16:12 -f rawvideo "
                                             "-pix_fmt gray -");
    std::vector<std::string> frames;
    for (std::size_t at = 0; at + 192 <= grey.size(); at += 192)
        frames.push_back(grey.substr(at, 192));
    return frames;
}

// How far apart two frames are: the mean difference of their grey levels.
double Distance(const std::string& a, const std::string& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum +=
            std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
    return sum / double(a.size());
}

// The source's frame nearest to `frame`.
int NearestSourceFrame(const std::vector<std::string>& source, const std::string& frame) {
    int best = -1;
    double bestDistance = 1e9;
    for (std::size_t i = 0; i < source.size(); ++i)
        if (const double d = Distance(source[i], frame); d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    return best;
}

struct EditCase {
    const char* name;
    const char* options;
    const char* out;
    // The source frames shown, in order, and the whole length in seconds.
    std::vector<int> frames;
    double seconds;
};

class ClipEdits : public ::testing::TestWithParam<EditCase> {};

// A clip cut, sped up, reversed or played back and forth: the frames out are the source's
// frames asked for, in the order asked, and the whole lasts as long as the edit makes it.
TEST_P(ClipEdits, PlayTheFramesAskedFor) {
    QC_REQUIRE_TOOLS("ffmpeg", "ffprobe");
    const test::MadeClip& clip = SourceClip();
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
    const EditCase& c = GetParam();
    const std::string out = test::ScratchPath(std::string(c.name) + c.out);
    const Ran ran =
        Render("--picture '" + clip.path + "' --caption '' " + c.options + " -o '" + out + "'");
    ASSERT_EQ(ran.code, 0) << ran.said;

    const Probed probed = Probe(out);
    EXPECT_EQ(probed.width, 64);
    EXPECT_EQ(probed.height, 48);
    EXPECT_NEAR(probed.seconds, c.seconds, 0.021);
    const std::vector<std::string> source = GreyFrames(clip.path);
    const std::vector<std::string> made = GreyFrames(out);
    ASSERT_EQ(source.size(), 30u);
    std::vector<int> shown;
    for (const std::string& frame : made) shown.push_back(NearestSourceFrame(source, frame));
    EXPECT_EQ(shown, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ClipEdits,
    ::testing::Values(
        // 1.0 to 1.5 s: frames 10..14.
        EditCase{"trim", "--trim 1.0,1.5", ".mp4", {10, 11, 12, 13, 14}, 0.5},
        // A cut inside frames keeps their parts: 1.05 to 1.35 s is half of 10, 11, 12, half of 13.
        EditCase{"trim_inside", "--trim 1.05,1.35", ".webm", {10, 11, 12, 13}, 0.3},
        EditCase{
            "speed", "--trim 2,3 --speed 2", ".gif", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 0.5},
        EditCase{"slow", "--trim 0,0.3 --speed 0.5", ".mp4", {0, 1, 2}, 0.6},
        EditCase{"reverse", "--trim 0.5,1.0 --reverse", ".mp4", {9, 8, 7, 6, 5}, 0.5},
        EditCase{"pingpong", "--trim 0,0.4 --pingpong", ".webm", {0, 1, 2, 3, 2, 1}, 0.6},
        EditCase{
            "pingpong_gif", "--trim 0,0.4 --pingpong --speed 2", ".gif", {0, 1, 2, 3, 2, 1}, 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole clip to each format: its 30 frames and 3 s; the MP4 H.264 in yuv420p.
TEST(ClipOut, WholeClipKeepsItsFramesAndLength) {
    QC_REQUIRE_TOOLS("ffmpeg", "ffprobe");
    const test::MadeClip& clip = SourceClip();
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
    struct Out {
        const char* name;
        const char* codec;
    };
    for (const Out& o :
         {Out{"whole.mp4", "h264"}, Out{"whole.webm", "vp9"}, Out{"whole.gif", "gif"}}) {
        SCOPED_TRACE(o.name);
        const std::string out = test::ScratchPath(o.name);
        const Ran ran = Render("--picture '" + clip.path + "' --top 好 -o '" + out + "'");
        ASSERT_EQ(ran.code, 0) << ran.said;
        const Probed probed = Probe(out);
        EXPECT_EQ(probed.codec, o.codec);
        if (probed.codec != "gif") {
            EXPECT_EQ(probed.pixelFormat, "yuv420p");
        }
        EXPECT_EQ(probed.frames, 30);
        EXPECT_NEAR(probed.seconds, 3.0, 0.021);
    }
}

// A still picture to a clip shows it for a second, as one frame.
TEST(ClipOut, StillPictureShowsForASecond) {
    QC_REQUIRE_TOOLS("ffprobe");
    const std::string out = test::ScratchPath("still.mp4");
    const Ran ran = Render("--template 0 --caption 静 -o '" + out + "'");
    ASSERT_EQ(ran.code, 0) << ran.said;
    const Probed probed = Probe(out);
    EXPECT_EQ(probed.codec, "h264");
    EXPECT_EQ(probed.frames, 1);
    EXPECT_NEAR(probed.seconds, 1.0, 0.021);
}

struct RefusedCase {
    const char* options;
    int code;
    const char* says;
};

// Edits that make no sense are refused with a reason and write nothing.
TEST(ClipOut, RefusesBadEdits) {
    QC_REQUIRE_TOOLS("ffmpeg");
    const test::MadeClip& clip = SourceClip();
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
    const std::string picture = "--picture '" + clip.path + "' ";
    const RefusedCase cases[] = {
        {"--trim 2,1", 2, "END must come after START"},
        {"--trim 1", 2, "must be START,END"},
        {"--trim -1,2", 2, "START must be 0 or more"},
        {"--trim 1,x", 2, "must be START,END"},
        {"--trim 2,4", 2, "lies outside"},
        {"--trim 3.5,4", 2, "lies outside"},
        {"--speed 5", 2, "0.25..4"},
        {"--speed 0.1", 2, "0.25..4"},
        {"--speed fast", 2, "0.25..4"},
        {"--reverse --pingpong", 2, "exclude each other"},
    };
    const std::string out = test::ScratchPath("refused.gif");
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.options);
        std::remove(out.c_str());
        const Ran ran = Render(picture + c.options + " -o '" + out + "'");
        EXPECT_EQ(ran.code, c.code);
        EXPECT_NE(ran.said.find(c.says), std::string::npos) << ran.said;
        EXPECT_FALSE(std::ifstream(out).good()) << "nothing is written";
    }
    const Ran still = Render(picture + "--reverse -o '" + test::ScratchPath("x.png") + "'");
    EXPECT_EQ(still.code, 2);
    EXPECT_NE(still.said.find("need an OUT ending in .gif"), std::string::npos) << still.said;
    const Ran noMotion = Render("--template 0 --reverse -o '" + out + "'");
    EXPECT_EQ(noMotion.code, 2);
    EXPECT_NE(noMotion.said.find("need a --picture"), std::string::npos) << noMotion.said;
}

}  // namespace
}  // namespace qc
