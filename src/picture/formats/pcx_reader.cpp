#include "picture/formats/pcx_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "picture/formats/byte_reader.h"
#include "picture/formats/pcx_rle.h"

namespace qc {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 1 + 768;
constexpr std::uint8_t kPaletteMarker = 0x0C;
constexpr std::uint32_t kBlack = 0xFF000000u;
// A count byte and a value byte give at most 63 bytes.
constexpr std::uint64_t kMostBytesPerByte = 32;

// Indexed8: 8 bits, one plane, the palette after the pixels. Rgb24/Rgba32: 8 bits a plane,
// one plane a channel. Mono: 1 bit, one plane, black and white. Packed: 1, 2 or 4 bits in each
// of 1 to 4 planes, at most 16 colours, the palette in the header.
enum class Layout { Indexed8, Rgb24, Rgba32, Mono, Packed };

struct PcxHeader {
    Layout layout = Layout::Indexed8;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;  // in each plane
    int planes = 0;
    std::size_t bytesPerLine = 0;
    // Pixels one byte of a plane holds.
    int pixelsPerByte = 1;
};

Result<PcxHeader> ReadHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= kHeaderSize) return Fail("PCX file is too short");
    ByteReader in(bytes);
    std::uint8_t manufacturer, version, encoding, bitsPerPixel, planes;
    std::uint16_t xMin, yMin, xMax, yMax, bytesPerLine;
    if (!in.u8(manufacturer) || !in.u8(version) || !in.u8(encoding) || !in.u8(bitsPerPixel) ||
        !in.u16le(xMin) || !in.u16le(yMin) || !in.u16le(xMax) || !in.u16le(yMax) || !in.seek(65) ||
        !in.u8(planes) || !in.u16le(bytesPerLine))
        return Fail("PCX header is cut short");
    if (manufacturer != 0x0A || encoding != 1) return Fail("not a run-length coded PCX file");
    if (xMax < xMin || yMax < yMin) return Fail("PCX window is empty");
    PcxHeader h;
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    h.bitsPerPixel = bitsPerPixel;
    h.planes = planes;
    h.bytesPerLine = bytesPerLine;
    const bool lowDepth = bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4;
    if (bitsPerPixel == 8 && planes == 1) {
        h.layout = Layout::Indexed8;
    } else if (bitsPerPixel == 8 && planes == 3) {
        h.layout = Layout::Rgb24;
    } else if (bitsPerPixel == 8 && planes == 4) {
        h.layout = Layout::Rgba32;
    } else if (bitsPerPixel == 1 && planes == 1) {
        h.layout = Layout::Mono;
    } else if (lowDepth && planes >= 1 && bitsPerPixel * planes <= 4) {
        h.layout = Layout::Packed;
    } else {
        return Fail("unsupported PCX depth");
    }
    h.pixelsPerByte = 8 / bitsPerPixel;
    const std::size_t needed = (std::size_t(h.width) + h.pixelsPerByte - 1) / h.pixelsPerByte;
    if (h.bytesPerLine < needed) return Fail("PCX lines are shorter than the picture");
    return h;
}

// The 256-colour palette at the end of the file, or greyscale when its marker is missing.
std::array<std::uint32_t, 256> TrailingPalette(std::span<const std::uint8_t> bytes,
                                               std::size_t& dataEnd) {
    std::array<std::uint32_t, 256> palette;
    const std::size_t size = bytes.size();
    if (size >= kHeaderSize + kPaletteSize && bytes[size - kPaletteSize] == kPaletteMarker) {
        const std::uint8_t* p = bytes.data() + size - 768;
        for (std::size_t i = 0; i < 256; ++i)
            palette[i] = Rgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        dataEnd = size - kPaletteSize;
    } else {
        // Leniency: without a palette the indices are most likely grey levels, and a grey
        // picture is more use than none.
        for (std::uint32_t i = 0; i < 256; ++i) palette[i] = Rgb(i, i, i);
    }
    return palette;
}

// The header's 16 colours, of which a picture of `bits` bits a pixel uses the first 2^bits.
std::array<std::uint32_t, 256> HeaderPalette(std::span<const std::uint8_t> bytes, int bits) {
    std::array<std::uint32_t, 256> palette;
    palette.fill(kBlack);
    const std::uint8_t* p = bytes.data() + 16;
    for (std::size_t i = 0; i < 16; ++i) palette[i] = Rgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    // Leniency: old writers left the header palette empty; an even grey ramp shows the
    // picture rather than a black box.
    const std::size_t used = std::size_t(1) << bits;
    if (std::all_of(palette.begin(), palette.begin() + used,
                    [&](std::uint32_t c) { return c == palette[0]; })) {
        for (std::size_t i = 0; i < used; ++i) {
            const auto level = std::uint32_t(i * 255 / (used - 1));
            palette[i] = Rgb(level, level, level);
        }
    }
    return palette;
}

void ConvertLine(const PcxHeader& h, const std::array<std::uint32_t, 256>& palette,
                 const std::uint8_t* line, std::uint32_t* row) {
    const std::size_t bpl = h.bytesPerLine;
    const int w = h.width;
    switch (h.layout) {
        case Layout::Indexed8:
            for (int x = 0; x < w; ++x) row[x] = palette[line[x]];
            break;
        case Layout::Rgb24:
            for (int x = 0; x < w; ++x) row[x] = Rgb(line[x], line[bpl + x], line[2 * bpl + x]);
            break;
        case Layout::Rgba32:
            for (int x = 0; x < w; ++x)
                row[x] = Argb(line[3 * bpl + x], line[x], line[bpl + x], line[2 * bpl + x]);
            break;
        case Layout::Mono:
            for (int x = 0; x < w; ++x)
                row[x] = ((line[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : kBlack;
            break;
        case Layout::Packed: {
            // Plane p holds bits [p × depth, (p + 1) × depth) of each pixel's index; within a
            // byte the leftmost pixel is in the highest bits.
            const int depth = h.bitsPerPixel;
            const int mask = (1 << depth) - 1;
            const int perByte = h.pixelsPerByte;
            for (int x = 0; x < w; ++x) {
                const std::size_t at = std::size_t(x / perByte);
                const int shift = 8 - depth * (x % perByte + 1);
                int index = 0;
                for (int plane = 0; plane < h.planes; ++plane)
                    index |= ((line[std::size_t(plane) * bpl + at] >> shift) & mask)
                             << (plane * depth);
                row[x] = palette[std::size_t(index)];
            }
            break;
        }
    }
}

bool IsPcxHeader(std::span<const std::uint8_t> b, int bitsPerPixel) {
    return b.size() >= 4 && b[0] == 0x0A && b[1] <= 5 && b[2] == 1 && b[3] == bitsPerPixel;
}

}  // namespace

bool SniffPcx8(std::span<const std::uint8_t> b) {
    return IsPcxHeader(b, 8);
}

// Most writers mark 1-bit files as version 5, not only 3; those are real PCX pictures too, as
// are the 2- and 4-bit packed files (CGA and EGA pictures, netpbm's -packed).
bool SniffPcxLowDepth(std::span<const std::uint8_t> b) {
    return IsPcxHeader(b, 1) || IsPcxHeader(b, 2) || IsPcxHeader(b, 4);
}

Result<DecodedPicture> ReadPcx(std::span<const std::uint8_t> bytes) {
    auto header = ReadHeader(bytes);
    QC_TRY(header);
    const PcxHeader& h = header.value();

    std::size_t dataEnd = bytes.size();
    const auto palette = h.layout == Layout::Indexed8 ? TrailingPalette(bytes, dataEnd)
                         : h.layout == Layout::Packed
                             ? HeaderPalette(bytes, h.bitsPerPixel * h.planes)
                             : std::array<std::uint32_t, 256>{};
    const std::size_t lineBytes = h.bytesPerLine * std::size_t(h.planes);
    // Even a truncated file must be long enough that its runs could have covered most of the
    // picture; this refuses tiny files that claim huge sizes before anything is allocated.
    const std::uint64_t dataBytes = dataEnd - kHeaderSize;
    if (std::uint64_t(lineBytes) * std::uint64_t(h.height) > dataBytes * kMostBytesPerByte)
        return Fail("PCX picture is larger than its data could hold");
    auto created = Bitmap::Create(h.width, h.height);
    QC_TRY(created);
    Bitmap& bitmap = created.value();
    bitmap.setHasAlpha(h.layout == Layout::Rgba32);

    PcxRleStream stream(bytes.subspan(kHeaderSize, dataEnd - kHeaderSize));
    std::vector<std::uint8_t> line(lineBytes);
    const std::size_t lastPlane = lineBytes - h.bytesPerLine;
    for (int y = 0; y < h.height; ++y) {
        std::uint32_t* row = bitmap.row(y);
        const std::size_t got = stream.fill(line.data(), lineBytes);
        if (got == lineBytes) {
            ConvertLine(h, palette, line.data(), row);
            continue;
        }
        // Leniency: a file that ends early shows what it holds; pixels whose bytes are not all
        // there stay black.
        std::memset(line.data() + got, 0, lineBytes - got);
        ConvertLine(h, palette, line.data(), row);
        const std::size_t lastBytes = got > lastPlane ? got - lastPlane : 0;
        const std::size_t complete = std::min(std::size_t(h.width), lastBytes * h.pixelsPerByte);
        std::fill(row + complete, row + h.width, kBlack);
        for (int rest = y + 1; rest < h.height; ++rest)
            std::fill_n(bitmap.row(rest), h.width, kBlack);
        break;
    }
    DecodedPicture picture;
    picture.image = bitmap;
    return picture;
}

}  // namespace qc
