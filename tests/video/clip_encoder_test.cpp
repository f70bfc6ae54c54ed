#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clip_fixtures.h"
#include "external_tools.h"
#include "video/clip_encoder.h"
#include "video/video_errors.h"

namespace qc {
namespace {

// What ffprobe says of a written clip's video stream and container, as key=value lines.
std::string Probe(const std::string& path) {
    return test::RunOutput(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,pix_fmt,width,height,nb_read_frames:format="
        "duration,format_name -of default=noprint_wrappers=1 '" +
        path + "'");
}

std::string Field(const std::string& probe, const std::string& key) {
    std::istringstream lines(probe);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

// Frames of `width` × `height` whose colour changes with each, so none is a repeat.
std::vector<std::uint32_t> Frame(int width, int height, int index) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] =
                0xFF000000u | std::uint32_t((x * 4 + index * 40) & 0xFF) << 16 |
                std::uint32_t((y * 4) & 0xFF) << 8 | std::uint32_t(index * 60 & 0xFF);
    return pixels;
}

std::string Save(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::string path = test::ScratchPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

struct WrittenCase {
    ClipCoding coding;
    const char* name;
    const char* codec;
};

class ClipEncoderWrites : public ::testing::TestWithParam<WrittenCase> {};

// Five frames of uneven length (100, 250, 40, 300, 310 ms: 1 s) at an odd size: the file holds
// five yuv420p frames at the even size below it, lasting the second, with the frames' own
// times; an MP4 has its index (moov) before the frames (mdat).
TEST_P(ClipEncoderWrites, KeepsFramesTimesAndSize) {
    QC_REQUIRE_TOOLS("ffprobe");
    const WrittenCase& c = GetParam();
    ClipWriteOptions options;
    options.coding = c.coding;
    options.width = 65;
    options.height = 49;
    options.framesPerSecond = 10;
    auto writer = OpenClipEncoder(options);
    ASSERT_TRUE(writer) << writer.error();
    const std::int64_t starts[] = {0, 100, 350, 390, 690};
    const std::int64_t lengths[] = {100, 250, 40, 300, 310};
    for (int i = 0; i < 5; ++i) {
        const auto pixels = Frame(65, 49, i);
        ASSERT_TRUE((*writer)->write({pixels.data(), 65 * 4, 65, 49}, starts[i], lengths[i]));
    }
    auto bytes = (*writer)->finish();
    ASSERT_TRUE(bytes) << bytes.error();
    const std::string path = Save(*bytes, c.name);

    const std::string probe = Probe(path);
    EXPECT_EQ(Field(probe, "codec_name"), c.codec) << probe;
    EXPECT_EQ(Field(probe, "pix_fmt"), "yuv420p");
    EXPECT_EQ(Field(probe, "width"), "64");
    EXPECT_EQ(Field(probe, "height"), "48");
    EXPECT_EQ(Field(probe, "nb_read_frames"), "5");
    EXPECT_NEAR(std::stod("0" + Field(probe, "duration")), 1.0, 0.002);

    std::vector<double> times;
    for (const test::ProbedFrame& frame : test::ProbeFrames(path)) times.push_back(frame.timeMs);
    EXPECT_EQ(times, (std::vector<double>{0, 100, 350, 390, 690}));

    if (c.coding == ClipCoding::H264Mp4) {
        const std::string file(bytes->begin(), bytes->end());
        const auto moov = file.find("moov"), mdat = file.find("mdat");
        ASSERT_NE(moov, std::string::npos);
        ASSERT_NE(mdat, std::string::npos);
        EXPECT_LT(moov, mdat) << "the index must come first, for playing while downloading";
    }
}

INSTANTIATE_TEST_SUITE_P(Codings, ClipEncoderWrites,
                         ::testing::Values(WrittenCase{ClipCoding::H264Mp4, "out.mp4", "h264"},
                                           WrittenCase{ClipCoding::Vp9Webm, "out.webm", "vp9"}),
                         [](const auto& info) {
                             return info.param.coding == ClipCoding::H264Mp4 ? "Mp4" : "Webm";
                         });

// A target bit rate is what the size follows: a quarter of the rate gives a much smaller file.
TEST(ClipEncoder, BitRateSetsTheSize) {
    std::size_t sizes[2] = {};
    const std::int64_t rates[2] = {800'000, 100'000};
    for (int r = 0; r < 2; ++r) {
        ClipWriteOptions options;
        options.coding = ClipCoding::Vp9Webm;
        options.width = 128;
        options.height = 96;
        options.bitRate = rates[r];
        auto writer = OpenClipEncoder(options);
        ASSERT_TRUE(writer) << writer.error();
        for (int i = 0; i < 30; ++i) {
            const auto pixels = Frame(128, 96, i * 7);
            ASSERT_TRUE((*writer)->write({pixels.data(), 128 * 4, 128, 96}, i * 40, 40));
        }
        auto bytes = (*writer)->finish();
        ASSERT_TRUE(bytes) << bytes.error();
        sizes[r] = bytes->size();
    }
    EXPECT_LT(sizes[1] * 2, sizes[0]);
}

// Frames out of time order, of another size, none at all, or a size no clip has are refused,
// and a writer that refused once stays failed.
TEST(ClipEncoder, RefusesWhatNoClipHolds) {
    ClipWriteOptions options;
    options.width = 16;
    options.height = 16;
    for (const int side : {1, 5000}) {
        ClipWriteOptions absurd = options;
        absurd.width = side;
        EXPECT_EQ(OpenClipEncoder(absurd).errorKind(), VideoError::FrameTooLarge) << side;
    }

    auto empty = OpenClipEncoder(options);
    ASSERT_TRUE(empty);
    EXPECT_FALSE((*empty)->finish());

    auto writer = OpenClipEncoder(options);
    ASSERT_TRUE(writer);
    const auto pixels = Frame(16, 16, 0);
    const auto small = Frame(8, 8, 0);
    ASSERT_TRUE((*writer)->write({pixels.data(), 64, 16, 16}, 100, 40));
    EXPECT_FALSE((*writer)->write({small.data(), 32, 8, 8}, 200, 40));
    EXPECT_FALSE((*writer)->write({pixels.data(), 64, 16, 16}, 300, 40)) << "stays failed";
    EXPECT_FALSE((*writer)->finish());

    auto backwards = OpenClipEncoder(options);
    ASSERT_TRUE(backwards);
    ASSERT_TRUE((*backwards)->write({pixels.data(), 64, 16, 16}, 100, 40));
    EXPECT_FALSE((*backwards)->write({pixels.data(), 64, 16, 16}, 100, 40));
}

}  // namespace
}  // namespace qc
