#include "export/bmp_snapshot.h"

#include "base/huge_pages.h"

#include <cstring>

namespace qc {
namespace {

void Put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

void WriteHeaders(std::uint8_t* out, int width, int height, std::uint32_t imageBytes) {
    std::memset(out, 0, kBmpHeaderBytes);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, std::uint32_t(kBmpHeaderBytes) + imageBytes);
    Put32(out + 10, std::uint32_t(kBmpHeaderBytes));
    Put32(out + 14, 40);
    Put32(out + 18, std::uint32_t(width));
    Put32(out + 22, std::uint32_t(height));
    Put16(out + 26, 1);
    Put16(out + 28, 24);
    Put32(out + 34, imageBytes);
}

// Each pixel is stored as a whole 32-bit word whose alpha byte the next pixel overwrites;
// the last pixel is stored byte by byte so nothing lands past the row's 3 × width bytes.
void PackRow(const std::uint32_t* in, std::uint8_t* out, int width) {
    int x = 0;
    for (; x + 1 < width; ++x, out += 3) std::memcpy(out, in + x, 4);
    out[0] = std::uint8_t(in[x]);
    out[1] = std::uint8_t(in[x] >> 8);
    out[2] = std::uint8_t(in[x] >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodePictureSnapshot(const PixelView& view) {
    if (view.isEmpty()) return {};
    if (!WithinPixelLimit(view.width, view.height)) return {};
    const std::size_t stride = BmpStride(view.width);
    const std::size_t imageBytes = stride * std::size_t(view.height);
    if (imageBytes + kBmpHeaderBytes > 0xFFFFFFFFu) return {};

    std::vector<std::uint8_t> out;
    out.reserve(kBmpHeaderBytes + imageBytes);
    PreferHugePages(out.data(), out.capacity());
    out.resize(kBmpHeaderBytes);
    WriteHeaders(out.data(), view.width, view.height, std::uint32_t(imageBytes));
    // Rows are packed in a small buffer that stays in cache and appended to the reserved
    // space: the big block is written once, without zero-filling it first.
    std::vector<std::uint8_t> row(stride, 0);
    for (int y = view.height - 1; y >= 0; --y) {
        PackRow(view.row(y), row.data(), view.width);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> EncodePictureSnapshot(const Bitmap& bitmap) {
    if (bitmap.isNull()) return {};
    return EncodePictureSnapshot(ViewOf(bitmap));
}

}  // namespace qc
