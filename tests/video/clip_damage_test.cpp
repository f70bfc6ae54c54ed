#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "clip_fixtures.h"
#include "video/clip_reader.h"
#include "video/ffmpeg_setup.h"
#include "video/video_errors.h"

namespace qc::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every failure a person may see has a reason in Chinese and an English one for the log.
void ExpectExplained(const Error& error, const std::string& what) {
    EXPECT_FALSE(error.message.empty()) << what;
    if (error.kind != ErrorKind::OutOfMemory) {
        EXPECT_NE(VideoFailureText(error.kind), nullptr)
            << what << ": kind " << int(error.kind) << ", " << error.message;
    }
}

// A damaged clip is refused with a reason, or gives frames of its own size until it ends
// or fails; a failure stays. Never more frames than a clip this small could hold.
void ExpectCleanOutcome(const Bytes& bytes, const std::string& what) {
    auto reader = ClipReader::Open(ShareBytes(bytes));
    if (!reader) {
        ExpectExplained(reader.failure(), what);
        return;
    }
    for (int i = 0; i < 200; ++i) {
        auto frame = reader->next();
        if (!frame) {
            ExpectExplained(frame.failure(), what);
            EXPECT_FALSE(reader->next().ok()) << what << ": a failure must stay";
            return;
        }
        if (!*frame) return;
        EXPECT_EQ((*frame)->image.width(), reader->info().width) << what;
        EXPECT_EQ((*frame)->image.height(), reader->info().height) << what;
        EXPECT_GT((*frame)->durationMs, 0) << what;
    }
    ADD_FAILURE() << what << ": more than 200 frames from a clip of 10";
}

class DamagedClips : public ::testing::TestWithParam<std::string> {};

// Cut at points through the header and the frames, and with bits flipped anywhere.
TEST_P(DamagedClips, RefusedOrReadCleanly) {
    const MadeClip& clip = MakeClip(GetParam());
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
    const Bytes file = *ReadClip(clip.path);
    ASSERT_GT(file.size(), 200u);
    const std::size_t size = file.size();
    for (std::size_t cut : {std::size_t(1), std::size_t(8), std::size_t(40), std::size_t(100),
                            size / 8, size / 4, size / 2, 3 * size / 4, size - 100, size - 1})
        ExpectCleanOutcome(Bytes(file.begin(), file.begin() + std::ptrdiff_t(cut)),
                           "cut to " + std::to_string(cut));
    std::mt19937 random(std::hash<std::string>()(GetParam()) & 0xFFFF);
    for (int round = 0; round < 40; ++round) {
        Bytes flipped = file;
        // Fewer flips in the early rounds, where one in the header tells most.
        for (int flip = 0; flip <= round / 8; ++flip)
            flipped[random() % size] ^= std::uint8_t(1u << (random() % 8));
        ExpectCleanOutcome(flipped, "flips, round " + std::to_string(round));
    }
}

INSTANTIATE_TEST_SUITE_P(Video, DamagedClips,
                         ::testing::Values("mp4_h264", "mkv_h264_uneven", "mp4_h265", "webm_vp8",
                                           "webm_vp9", "mkv_av1", "apng"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

void PutBigEndian16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = std::uint8_t(value >> 8);
    bytes[at + 1] = std::uint8_t(value);
}

void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// The MP4's sample description says 65535 × 65535; the H.264 data inside still says 160 × 120.
std::optional<Bytes> Mp4Claiming65535() {
    const MadeClip& clip = MakeClip("mp4_h264");
    if (!clip.skip.empty()) return std::nullopt;
    Bytes file = *ReadClip(clip.path);
    // The sample entry inside the sample description box ("avc1" is also a brand in ftyp).
    const std::string description = "stsd", type = "avc1";
    const auto stsd = std::search(file.begin(), file.end(), description.begin(), description.end());
    const auto at = std::search(stsd, file.end(), type.begin(), type.end());
    if (at == file.end()) return std::nullopt;
    // After the box type: 6 reserved bytes, the data reference, 16 bytes of nothing, then the
    // width and height.
    const std::size_t width = std::size_t(at - file.begin()) + 4 + 24;
    PutBigEndian16(file, width, 65535);
    PutBigEndian16(file, width + 2, 65535);
    return file;
}

// The animated PNG's header says 65535 × 65535, with a right checksum.
std::optional<Bytes> ApngClaiming65535() {
    const MadeClip& clip = MakeClip("apng");
    if (!clip.skip.empty()) return std::nullopt;
    Bytes file = *ReadClip(clip.path);
    PutBigEndian32(file, 16, 65535);
    PutBigEndian32(file, 20, 65535);
    PutBigEndian32(file, 29, std::uint32_t(crc32(0, file.data() + 12, 17)));
    return file;
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = std::uint8_t(random());
    return bytes;
}

// Files that are no clip, or claim frames no file of their size holds: refused at opening,
// with the kind the window will explain.
TEST(BadClips, RefusedAtOpening) {
    struct Case {
        std::string name;
        std::optional<Bytes> file;
        std::optional<ErrorKind> kind;
    };
    const Case cases[] = {
        {"empty", Bytes(), VideoError::NotAClip},
        {"one byte", Bytes{0}, VideoError::NotAClip},
        {"random 64 bytes", RandomBytes(64, 1), std::nullopt},
        {"random 4 KiB", RandomBytes(4096, 2), std::nullopt},
        {"random 100 KB", RandomBytes(100'000, 3), std::nullopt},
        {"mp4 claiming 65535 x 65535", Mp4Claiming65535(), VideoError::FrameTooLarge},
        // FFmpeg's APNG probe already turns a header of this size away: no clip at all.
        {"apng claiming 65535 x 65535", ApngClaiming65535(), VideoError::NotAClip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.file) {
            ADD_FAILURE() << "the fixture could not be made (is ffmpeg installed?)";
            continue;
        }
        auto reader = ClipReader::Open(ShareBytes(*c.file));
        ASSERT_FALSE(reader.ok());
        ExpectExplained(reader.failure(), c.name);
        if (c.kind) {
            EXPECT_EQ(reader.errorKind(), *c.kind) << reader.error();
        }
    }
}

// 4096 on a side is read, 4097 refused; a clip over a minute is refused unless its first
// minute is asked for, and then frames end at the minute.
TEST(ClipLimits, SideAndLength) {
    struct Side {
        int width;
        bool readable;
    };
    for (const Side side : {Side{4096, true}, Side{4097, false}}) {
        const MadeClip clip = MakeClipWith(
            "wide" + std::to_string(side.width) + ".png",
            "-f lavfi -i testsrc=size=" + std::to_string(side.width) + "x8:rate=10 -t 0.2 -f apng");
        if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
        auto reader = ClipReader::Open(ReadClip(clip.path));
        EXPECT_EQ(reader.ok(), side.readable) << side.width;
        if (!side.readable) {
            EXPECT_EQ(reader.errorKind(), VideoError::FrameTooLarge);
        }
    }

    const MadeClip clip = MakeClipWith(
        "long.mp4", "-f lavfi -i testsrc2=size=32x32:rate=2 -t 61 -c:v libx264 -pix_fmt yuv420p");
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
    const ClipBytes bytes = ReadClip(clip.path);
    auto refused = ClipReader::Open(bytes);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.errorKind(), VideoError::ClipTooLong);

    ClipOpenOptions firstMinute;
    firstMinute.takeFirstMinute = true;
    auto reader = ClipReader::Open(bytes, firstMinute);
    ASSERT_TRUE(reader.ok()) << reader.error();
    EXPECT_TRUE(reader->info().longerThanLimit);
    EXPECT_NEAR(double(reader->info().durationMs), 61'000, 600);
    int frames = 0;
    std::int64_t end = 0;
    while (auto frame = reader->next()) {
        if (!*frame) break;
        ++frames;
        end = (*frame)->timeMs + (*frame)->durationMs;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(end, kMaxClipMs);
}

// FFmpeg complains about damaged clips; none of it reaches the terminal, and the last
// complaint is kept for the log.
TEST(BadClips, FfmpegPrintsNothing) {
    const MadeClip& clip = MakeClip("mp4_h264");
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;
    const Bytes file = *ReadClip(clip.path);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(captured), 2);
    ExpectCleanOutcome(Bytes(file.begin(), file.begin() + std::ptrdiff_t(file.size() / 2)), "cut");
    ExpectCleanOutcome(RandomBytes(5000, 4), "random");
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fseek(captured, 0, SEEK_END);
    EXPECT_EQ(std::ftell(captured), 0L) << "something was printed to stderr";
    std::fclose(captured);
    EXPECT_FALSE(LastFfmpegMessage().empty());
}

}  // namespace
}  // namespace qc::test
