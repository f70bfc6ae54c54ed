/*
 * Encodes JPEGs in memory with libjpeg from smooth ramps and checks ReadJpeg on them. Encode turns
 * EncodeOptions into one file: grey, RGB, or four-sample CMYK stored as CMYK or YCCK, written
 * baseline, progressive or with a custom scan script. SourceRgb and SourceGrey give both the
 * samples written and the values the decode test expects back. Other tests patch the frame header
 * to oversized dimensions, cut files before and inside the scan data, and sweep random damage.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>

#include "picture/formats/jpeg_reader.h"
#include "reader_harness.h"

namespace qc::test {
namespace {

enum class Layout { Grey, Colour, Cmyk, Ycck };

struct EncodeOptions {
    Layout layout = Layout::Colour;
    bool progressive = false;
    int width = 48;
    int height = 32;
    int quality = 100;
    // Replaces the usual scans with one scan per coefficient and a refinement of each.
    bool manyScans = false;
};

// The source colour of a pixel: smooth ramps, so JPEG at quality 100 stays within a few
// levels of them.
void SourceRgb(int x, int y, int width, int height, int rgb[3]) {
    // Red runs from 0 to 255 across, green from 0 to 255 down, and blue stays at 128; width and
    // height must exceed 1. At width 48, x = 24 gives 24 · 255 / 47 = 130.
    rgb[0] = x * 255 / (width - 1);
    rgb[1] = y * 255 / (height - 1);
    rgb[2] = 128;
}

int SourceGrey(int x, int y, int width, int height) {
    // The two ramps peak at 200 + 55 = 255, so the grey value fits in one sample.
    return (x * 200 / (width - 1) + y * 55 / (height - 1));
}

void IgnoreMessage(j_common_ptr) {}

Bytes Encode(const EncodeOptions& o) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress. Only message output is
    // replaced, so warnings print nothing.
    cinfo.err = jpeg_std_error(&errors);
    errors.output_message = IgnoreMessage;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(o.width);
    cinfo.image_height = JDIMENSION(o.height);
    const bool fourInks = o.layout == Layout::Cmyk || o.layout == Layout::Ycck;
    cinfo.input_components = o.layout == Layout::Grey ? 1 : fourInks ? 4 : 3;
    cinfo.in_color_space = o.layout == Layout::Grey ? JCS_GRAYSCALE : fourInks ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults picks its settings from in_color_space, so the colour space is set first.
    // YCCK then changes only how the four samples are stored.
    jpeg_set_defaults(&cinfo);
    if (o.layout == Layout::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    std::vector<jpeg_scan_info> scans;
    if (o.manyScans) {
        // One DC scan, then each of the 63 AC coefficients alone at Al = 1, then again as a
        // refinement at Ah = 1: 127 scans in all. All of them cover component 0 only, so the
        // layout must be grey.
        scans.push_back({1, {0}, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, 0, 1});
        for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, 1, 0});
        // cinfo keeps a pointer into scans, which lives until the function returns, past
        // jpeg_finish_compress.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    } else if (o.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(o.width) * std::size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < o.width; ++x) {
            JSAMPLE* p = &row[std::size_t(x) * std::size_t(cinfo.input_components)];
            int rgb[3];
            SourceRgb(x, y, o.width, o.height, rgb);
            if (o.layout == Layout::Grey) {
                p[0] = JSAMPLE(SourceGrey(x, y, o.width, o.height));
            } else if (fourInks) {
                // Stored the Adobe way, inverted: with full "ink" K the colour is the RGB
                // itself; the right half halves it through K.
                p[0] = JSAMPLE(rgb[0]), p[1] = JSAMPLE(rgb[1]), p[2] = JSAMPLE(rgb[2]);
                // With K at 128 on the right half, each expected channel there is c · 128 / 255,
                // as the test computes; red 255 becomes 128.
                p[3] = x < o.width / 2 ? 255 : 128;
            } else {
                p[0] = JSAMPLE(rgb[0]), p[1] = JSAMPLE(rgb[1]), p[2] = JSAMPLE(rgb[2]);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(out, out + outSize);
    // jpeg_mem_dest leaves the output buffer to the caller, which releases it with free after
    // copying the bytes.
    std::free(out);
    jpeg_destroy_compress(&cinfo);
    return bytes;
}

int Channel(std::uint32_t pixel, int shift) {
    return int((pixel >> shift) & 0xFF);
}

struct LayoutCase {
    const char* name;
    EncodeOptions options;
};

class JpegLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(JpegLayoutTest, DecodesCloseToTheSourceOpaque) {
    const EncodeOptions& o = GetParam().options;
    const Bytes file = Encode(o);
    auto picture = ReadJpeg(file);
    ASSERT_TRUE(picture) << picture.error();
    const Bitmap& image = picture->image;
    ASSERT_EQ(image.width(), o.width);
    ASSERT_EQ(image.height(), o.height);
    EXPECT_FALSE(image.hasAlpha());
    int worst = 0;
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x < o.width; ++x) {
            const std::uint32_t p = image.row(y)[x];
            ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;
            int expected[3];
            if (o.layout == Layout::Grey) {
                const int g = SourceGrey(x, y, o.width, o.height);
                expected[0] = expected[1] = expected[2] = g;
                // A grey file must decode to three equal channels.
                ASSERT_EQ(Channel(p, 16), Channel(p, 8));
                ASSERT_EQ(Channel(p, 8), Channel(p, 0));
            } else {
                SourceRgb(x, y, o.width, o.height, expected);
                if ((o.layout == Layout::Cmyk || o.layout == Layout::Ycck) && x >= o.width / 2)
                    for (int& c : expected) c = c * 128 / 255;
            }
            worst = std::max({worst, std::abs(Channel(p, 16) - expected[0]),
                              std::abs(Channel(p, 8) - expected[1]),
                              std::abs(Channel(p, 0) - expected[2])});
        }
    }
    // Chroma subsampling at quality 100 still costs a few levels at the ramps' edges.
    EXPECT_LE(worst, 12);
}

// LayoutCase fills EncodeOptions in order: layout, progressive, then width and height. 61×37 and
// 33×21 are not multiples of 8.
INSTANTIATE_TEST_SUITE_P(Layouts, JpegLayoutTest,
                         testing::Values(LayoutCase{"grey", {Layout::Grey, false}},
                                         LayoutCase{"colour", {Layout::Colour, false}},
                                         LayoutCase{"progressive_grey", {Layout::Grey, true}},
                                         LayoutCase{"progressive_colour",
                                                    {Layout::Colour, true, 61, 37}},
                                         LayoutCase{"odd_size", {Layout::Colour, false, 33, 21}},
                                         LayoutCase{"cmyk_adobe", {Layout::Cmyk, false}},
                                         LayoutCase{"ycck_adobe", {Layout::Ycck, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offset of the first byte after a marker's segment, for patching or cutting fixtures.
std::size_t SegmentEnd(const Bytes& file, std::uint8_t marker) {
    // The search starts at byte 2, past the start marker. The two-byte big-endian length counts
    // itself but not the marker, so a segment at i with length 12 ends at i + 14. A result of 0
    // means not found, since a real result is never 0.
    for (std::size_t i = 2; i + 3 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == marker)
            return i + 2 + std::size_t((file[i + 2] << 8) | file[i + 3]);
    return 0;
}

std::size_t SofOffset(const Bytes& file) {
    // Matches only baseline (0xC0) and progressive (0xC2) frame headers. After the marker, the
    // length and the precision byte come height at offsets 5–6 and width at 7–8, big-endian.
    for (std::size_t i = 2; i + 3 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) return i;
    return 0;
}

void SetSize(Bytes& file, int width, int height) {
    const std::size_t sof = SofOffset(file);
    ASSERT_NE(sof, 0u);
    file[sof + 5] = std::uint8_t(height >> 8), file[sof + 6] = std::uint8_t(height);
    file[sof + 7] = std::uint8_t(width >> 8), file[sof + 8] = std::uint8_t(width);
}

Bytes WithSize(int width, int height) {
    // Only the header changes, so the scan data still describes a 48×32 image.
    Bytes file = Encode({});
    SetSize(file, width, height);
    return file;
}

std::vector<BadCase> BadCases() {
    EncodeOptions manyScans;
    manyScans.layout = Layout::Grey;
    manyScans.manyScans = true;
    // The manyScans script gives the 127 scans, and 16384×16385 is one row past 16384 squared.
    return {
        {"Empty", {}, ""},
        {"StartMarkerOnly", {0xFF, 0xD8}, ""},
        {"StartAndEndMarkersOnly", {0xFF, 0xD8, 0xFF, 0xD9}, ""},
        {"Zeros", Bytes(64, 0x00), ""},
        // Sizes no file could hold.
        {"Size65500x65500", WithSize(65500, 65500), "picture"},
        {"Size16384x16385", WithSize(16384, 16385), "picture"},
        {"Size8000x8000", WithSize(8000, 8000), "picture"},
        {"ProgressiveWithMoreThanAHundredScans", Encode(manyScans), "scans"},
    };
}

QC_READER_REFUSES(Jpeg, ReadJpeg, BadCases());

TEST(JpegReaderTest, KeepsWhatATruncatedFileHoldsButNeedsSomeImageData) {
    EncodeOptions o;
    o.width = 64, o.height = 64;
    const Bytes file = Encode(o);
    // scanStart is the first byte of entropy data. Cuts at 2 and 20 fall in the headers, scanStart
    // − 3 falls inside the scan header, and scanStart falls right where the data would begin.
    const std::size_t scanStart = SegmentEnd(file, 0xDA);
    ASSERT_GT(scanStart, 0u);

    // Everything up to the first scan's data: no picture.
    for (std::size_t cut : {std::size_t(2), std::size_t(20), scanStart - 3, scanStart}) {
        auto picture = ReadJpeg(Bytes(file.begin(), file.begin() + std::ptrdiff_t(cut)));
        EXPECT_FALSE(picture) << "cut at " << cut;
    }
    // Half the scan: the top rows as encoded, the rest padded.
    const std::size_t half = scanStart + (file.size() - scanStart) / 2;
    auto whole = ReadJpeg(file);
    auto part = ReadJpeg(Bytes(file.begin(), file.begin() + std::ptrdiff_t(half)));
    ASSERT_TRUE(whole);
    ASSERT_TRUE(part) << part.error();
    ASSERT_EQ(part->width(), 64);
    ASSERT_EQ(part->height(), 64);
    // Only row 0 is compared, because it lies wholly in the data kept by the half cut.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(part->image.row(0)[x], whole->image.row(0)[x]);
}

TEST(JpegReaderTest, SurvivesDamagedFiles) {
    // A fixed seed makes the damage the same on every run.
    std::mt19937 random(7);
    for (bool progressive : {false, true}) {
        EncodeOptions o;
        o.progressive = progressive;
        o.quality = 80;
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        SweepRandomDamage(Encode(o), ReadJpeg, random, {.cutsFrom = 2});
    }
}

}  // namespace
}  // namespace qc::test
