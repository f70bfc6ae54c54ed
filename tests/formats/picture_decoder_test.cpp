/*
 * Checks DetectPictureKind and PictureKindName against a table of headers, the refusal of inputs
 * under eight bytes, BlendOver's compositing of partly transparent pixels onto an opaque colour,
 * and ThreadPixelLimit scopes that cap Bitmap::Create. Only the pixel-limit test depends on order:
 * its scopes are entered and left in sequence, and the thread's limit must be back to
 * kMaxPicturePixels when they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/limits.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

// Pads each header with zeros to at least 16 bytes, so every row clears the minimum length and
// detection turns on the leading bytes alone; {'B','M'} becomes 'B','M' and fourteen zeros, while
// a longer list is kept whole.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> first) {
    std::vector<std::uint8_t> b;
    for (int v : first) b.push_back(std::uint8_t(v));
    b.resize(std::max<std::size_t>(b.size(), 16), 0);
    return b;
}

TEST(PictureKind, FirstMatchingTestDecides) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        PictureKind kind;
        const char* name;
    };
    // Rows that share a first byte differ only further in: for a 0x0A header, the second byte 0 or
    // 5 with 8 bits gives Pcx8 but 6 gives None, depths 1, 2 and 4 give PcxLowDepth, depth 3 gives
    // None, and a third byte of 0 gives None.
    const Case cases[] = {
        {Bytes({'B', 'M'}), PictureKind::Bmp, "bmp"},
        {Bytes({0xFF, 0xD8, 0xFF}), PictureKind::Jpeg, "jpeg"},
        {Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), PictureKind::Png, "png"},
        {Bytes({0, 0, 1, 0, 1, 0}), PictureKind::Icon, "icon"},
        {Bytes({0, 0, 2, 0, 3, 0}), PictureKind::Cursor, "cursor"},
        {Bytes({0, 0, 1, 0, 0, 0}), PictureKind::None, "none"},  // an icon with no images
        {Bytes({'G', 'I', 'F', '8', '7', 'a'}), PictureKind::Gif, "gif"},
        {Bytes({'G', 'I', 'F', '8', '9', 'a'}), PictureKind::Gif, "gif"},
        {Bytes({'G', 'I', 'F', '8', '8', 'a'}), PictureKind::None, "none"},
        {Bytes({0x0A, 5, 1, 8}), PictureKind::Pcx8, "pcx"},
        {Bytes({0x0A, 0, 1, 8}), PictureKind::Pcx8, "pcx"},
        {Bytes({0x0A, 6, 1, 8}), PictureKind::None, "none"},
        {Bytes({0x0A, 3, 1, 1}), PictureKind::PcxLowDepth, "pcx"},
        {Bytes({0x0A, 5, 1, 1}), PictureKind::PcxLowDepth, "pcx"},  // what most writers put in
        {Bytes({0x0A, 5, 1, 2}), PictureKind::PcxLowDepth, "pcx"},  // CGA, 4 colours
        {Bytes({0x0A, 5, 1, 4}), PictureKind::PcxLowDepth, "pcx"},  // 16 colours packed
        {Bytes({0x0A, 5, 1, 3}), PictureKind::None, "none"},
        {Bytes({0x0A, 5, 0, 8}), PictureKind::None, "none"},  // not run-length coded
        {Bytes({'h', 'e', 'l', 'l', 'o'}), PictureKind::None, "none"},
    };
    for (const Case& c : cases) {
        // Names repeat across rows, so the first two bytes are printed to tell which row failed.
        EXPECT_EQ(DetectPictureKind(c.bytes), c.kind) << int(c.bytes[0]) << " " << int(c.bytes[1]);
        // Both PCX kinds share the name "pcx", and None is named "none".
        EXPECT_STREQ(PictureKindName(DetectPictureKind(c.bytes)), c.name);
    }
}

// A real JPEG start cut to seven bytes is refused by detection and by decoding, and
// RenderForMeasuring refuses empty input.
TEST(PictureKind, FewerThanEightBytesAreNoPicture) {
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J'};
    EXPECT_EQ(DetectPictureKind(jpeg), PictureKind::None);
    EXPECT_FALSE(DecodePicture(jpeg));
    EXPECT_FALSE(RenderForMeasuring({}));
}

TEST(BlendOver, TruncatesTheWeightedSumAndLeavesOpaquePixelsAlone) {
    auto bitmap = Bitmap::Create(4, 1);
    ASSERT_TRUE(bitmap);
    std::uint32_t* p = bitmap->pixels();
    p[0] = Argb(255, 10, 20, 30);
    p[1] = Argb(0, 10, 20, 30);
    p[2] = Argb(128, 255, 0, 100);
    p[3] = Argb(1, 255, 255, 255);
    bitmap->setHasAlpha(true);
    BlendOver(*bitmap, 0xF0F0F0);
    EXPECT_EQ(p[0], Argb(255, 10, 20, 30));
    EXPECT_EQ(p[1], Argb(255, 240, 240, 240));
    // 255·128/255 + 240·(1 − 128/255) = 128 + 119.53 → 247; 0 + 119.53 → 119; 50.19 + 119.53 → 169
    EXPECT_EQ(p[2], Argb(255, 247, 119, 169));
    // Alpha 1 weights the pixel by 1/255: 255·1/255 + 240·254/255 = 1 + 239.06, truncated to 240
    // in each channel.
    EXPECT_EQ(p[3], Argb(255, 240, 240, 240));
    // After blending every pixel is opaque, so BlendOver clears the alpha flag.
    EXPECT_FALSE(bitmap->hasAlpha());
}

// Every reader allocates through Bitmap::Create, so a thread's lower limit refuses a picture
// beyond it before any pixel is decoded; scopes nest and end.
TEST(ThreadPixelLimit, LowersTheLimitOnThisThreadWhileItLives) {
    {
        // The limit counts pixels and is inclusive: 10×10 = 100 is allowed, 11×10 = 110 is
        // refused.
        const ThreadPixelLimit limit(100);
        EXPECT_TRUE(Bitmap::Create(10, 10));
        auto refused = Bitmap::Create(11, 10);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.failure().kind, ErrorKind::PictureTooLarge);
        {
            // A nested scope with a higher number does not raise the limit; 110 pixels are still
            // refused under the outer 100.
            const ThreadPixelLimit looser(1000);
            EXPECT_FALSE(Bitmap::Create(11, 10)) << "the tighter limit holds";
        }
        EXPECT_EQ(ThreadPixelLimit::Current(), 100);
    }
    // Leaving the outer scope restores the default, and 110 pixels are allowed again.
    EXPECT_EQ(ThreadPixelLimit::Current(), kMaxPicturePixels);
    EXPECT_TRUE(Bitmap::Create(11, 10));
}

}  // namespace
}  // namespace qc
