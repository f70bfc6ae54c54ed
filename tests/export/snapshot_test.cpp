/*
 * Tests the BMP snapshot of a meme: a 24-bit bottom-up BMP with a 54-byte header and rows padded
 * to four bytes, holding the picture drawn into the box with the caption over it, stretched when
 * another size is asked for. Memes are built directly around a gradient picture, so each pixel's
 * expected colour follows from its place. Header fields are read at their standard BMP offsets,
 * and BmpPixel turns a top-counted (x, y) into the stored bottom-up row.
 */
#include "export/snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QGuiApplication>

#include "base/qimage_view.h"
#include "export/bmp_snapshot.h"
#include "export/export_errors.h"

namespace qc {
namespace {

void NeedGui() {
    // QGuiApplication keeps references to argc and argv, so they are static and outlive it; the
    // static pointer makes the application only once, on the first call.
    static int argc = 1;
    static char name[] = "export_meme_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    static_cast<void>(app);
}

// Opaque pixels whose colour tells where they are: red from x, green from y, blue fixed.
Bitmap Gradient(int width, int height) {
    Bitmap b = Bitmap::Create(width, height).value();
    // For width 379, x = 378 gives 378*255/379 = 254, so red never quite reaches 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.row(y)[x] =
                Rgb(std::uint32_t(x * 255 / width), std::uint32_t(y * 255 / height), 0x40);
    return b;
}

// A meme of `picture` in a box of `box`, with no caption.
Meme MemeOf(const Bitmap& picture, QSize box) {
    NeedGui();
    Meme meme;
    meme.picture.picture.image = picture;
    meme.picture.source = ImageView(picture);
    meme.box = box;
    meme.background = QColor(240, 240, 240);
    return meme;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    // memcpy avoids reading four possibly unaligned bytes straight from the buffer.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// The BMP pixel (x, y) counted from the top, as 0xRRGGBB.
std::uint32_t BmpPixel(const std::vector<std::uint8_t>& b, int x, int y) {
    const int width = int(Le32(b, 18)), height = int(Le32(b, 22));
    // Rows are stored bottom first, so y = 0 of a 384-row image is stored row 383, after the 54
    // header bytes.
    const std::size_t row = 54 + BmpStride(width) * std::size_t(height - 1 - y);
    const std::uint8_t* p = b.data() + row + std::size_t(x) * 3;
    // Each pixel is three bytes, in blue, green, red order.
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

struct HeaderCase {
    int width, height;
    std::size_t stride, fileSize;
};

class SnapshotHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(SnapshotHeader, FieldsSizeAndRowPadding) {
    const HeaderCase c = GetParam();
    // An empty picture still gives a full BMP of the box size, so the header layout is tested
    // apart from any drawing.
    const auto b = MemeBmpBytes(MemeOf(Bitmap(), QSize(c.width, c.height)));

    ASSERT_EQ(b.size(), c.fileSize);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), c.fileSize);
    EXPECT_EQ(Le32(b, 6), 0u);
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), std::uint32_t(c.width));
    EXPECT_EQ(Le32(b, 22), std::uint32_t(c.height));
    EXPECT_EQ(Le16(b, 26), 1);
    EXPECT_EQ(Le16(b, 28), 24);
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 34), c.stride * std::size_t(c.height));
    // Offsets 38 to 53 hold the resolution and palette counts, all zero.
    for (std::size_t at = 38; at < 54; at += 4) EXPECT_EQ(Le32(b, at), 0u) << at;
    for (int y = 0; y < c.height; ++y)
        for (std::size_t pad = std::size_t(c.width) * 3; pad < c.stride; ++pad)
            ASSERT_EQ(b[54 + std::size_t(y) * c.stride + pad], 0) << "row " << y;
}

// 379 × 3 = 1137 bytes pads to 1140, and 54 + 1140 × 384 = 437814; 1 × 3 pads to 4, giving 58.
INSTANTIATE_TEST_SUITE_P(Boxes, SnapshotHeader,
                         testing::Values(HeaderCase{379, 384, 1140, 437814},
                                         HeaderCase{336, 20, 1008, 54 + 1008 * 20},
                                         HeaderCase{1, 1, 4, 58}));

TEST(Snapshot, HoldsThePictureBottomRowFirstAndTheCaptionOverIt) {
    const Bitmap picture = Gradient(379, 384);
    Meme meme = MemeOf(picture, QSize(379, 384));
    const QRect captionRect(27, 200, 336, 168);
    CaptionStyle pureRed;
    pureRed.colour = QColor(255, 0, 0);
    meme.layers.push_back(CaptionLayer{QStringLiteral("这里显示文字"), captionRect, pureRed});
    const auto b = MemeBmpBytes(meme);
    ASSERT_EQ(b.size(), 437814u);

    // The first pixel stored is the box's bottom-left one.
    const std::uint32_t bottomLeft = picture.row(383)[0] & 0xFFFFFF;
    // The first stored pixel, in bytes 54 to 56 in blue-green-red order, is the box's bottom-left
    // one.
    EXPECT_EQ(std::uint32_t(b[56]) << 16 | std::uint32_t(b[55]) << 8 | b[54], bottomLeft);

    int differing = 0, red = 0;
    for (int y = 0; y < 384; ++y) {
        for (int x = 0; x < 379; ++x) {
            const std::uint32_t got = BmpPixel(b, x, y);
            // Outside the caption rectangle the picture must come through unchanged; inside it,
            // the counts only require some drawing and some pure red text.
            if (!captionRect.contains(x, y)) {
                ASSERT_EQ(got, picture.row(y)[x] & 0xFFFFFF) << x << "," << y;
            } else {
                differing += got != (picture.row(y)[x] & 0xFFFFFF);
                red += got == 0xFF0000;
            }
        }
    }
    EXPECT_GT(differing, 50);
    EXPECT_GT(red, 10);
}

TEST(Snapshot, BoxWithoutAreaGivesNothing) {
    const Meme meme = MemeOf(Gradient(4, 4), QSize(0, 384));
    EXPECT_TRUE(MemeBmpBytes(meme).empty());
    EXPECT_FALSE(CaptureMemePixels(meme));
    // A box of zero width gives no bytes and no pixels, and it fails the area check.
    EXPECT_FALSE(CheckMemeHasArea(meme));
    EXPECT_EQ(CheckMemeHasPicture(MemeOf(Bitmap(), QSize(4, 4))).errorKind(),
              ExportError::NoPicture);
}

TEST(Snapshot, OtherRequestedSizeIsStretched) {
    const auto b = MemeBmpBytes(
        MemeOf(Bitmap::Filled(379, 384, Rgb(10, 200, 30)).value(), {379, 384}), 100, 50);
    // A width of 100 gives a 300-byte stride with no padding: 54 + 300 × 50 = 15054.
    ASSERT_EQ(b.size(), 54 + BmpStride(100) * 50);
    EXPECT_EQ(Le32(b, 18), 100u);
    EXPECT_EQ(Le32(b, 22), 50u);
    // A filled picture stretches to the same colour: Rgb(10, 200, 30) is 0x0AC81E.
    EXPECT_EQ(BmpPixel(b, 50, 25), 0x0AC81Eu);
}

}  // namespace
}  // namespace qc
