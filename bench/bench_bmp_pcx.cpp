// BMP, PCX and icon reading at full size, against a plain copy of the output pixels and
// against Qt's own readers.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "base/bitmap.h"
#include "picture/formats/bmp_reader.h"
#include "picture/formats/icon_reader.h"
#include "picture/formats/pcx_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every full-size benchmark here reads 6000 × 4000 pixels, so 24,000,000 is the pixel count
// reported.
constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels

// Little-endian: the low byte goes first, so 0x1234 is written 34 12.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A smooth gradient with some noise, so neither reader meets only trivial data.
std::uint8_t Sample(int x, int y, int c) {
    // The & 0xFF keeps every value in 0..255 however large x and y grow, and each channel c
    // weights x and y differently.
    return std::uint8_t((x * (c + 1) + y * (3 - c) + ((x * 7919 + y * 104729) >> 3)) & 0xFF);
}

// Writes the 40-byte info header in order: size, width, height, one plane, bit depth, then no
// compression, pixel-data size, resolution and zero colour counts.
void PutInfoHeader(Bytes& b, int width, int height, int bpp, std::uint32_t imageSize) {
    for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height)}) Put32(b, v);
    Put16(b, 1);
    Put16(b, std::uint32_t(bpp));
    for (std::uint32_t v : {0u, imageSize, 2835u, 2835u, 0u, 0u}) Put32(b, v);
}

// Built once into a function-local static on the first call, which each benchmark makes before its
// timed loop.
const Bytes& Bmp24() {
    static const Bytes file = [] {
        // Rows pad to whole 4-byte words: 6000 × 3 = 18000 is already a multiple, while a width of
        // 6001 would give 18003 rounded up to 18004.
        const std::size_t rowBytes = (std::size_t(kWidth) * 3 + 3) / 4 * 4;
        Bytes b = {'B', 'M'};
        Put32(b, std::uint32_t(54 + rowBytes * kHeight));
        Put32(b, 0);
        // Pixel data starts at 54, the 14-byte file header plus the 40-byte info header.
        Put32(b, 54);
        PutInfoHeader(b, kWidth, kHeight, 24, std::uint32_t(rowBytes * kHeight));
        b.resize(54 + rowBytes * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = b.data() + 54 + std::size_t(y) * rowBytes;
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c) row[3 * x + c] = Sample(x, y, c);
        }
        return b;
    }();
    return file;
}

// 8-bit PCX with the runs a photo-like picture gives: short runs mixed with literals.
const Bytes& Pcx8() {
    static const Bytes file = [] {
        Bytes b = {0x0A, 5, 1, 8};
        for (std::uint32_t v : {0u, 0u, std::uint32_t(kWidth - 1), std::uint32_t(kHeight - 1)})
            Put16(b, v);
        b.resize(65, 0);
        b.push_back(1);
        Put16(b, kWidth);
        b.resize(128, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth;) {
                // Masking with 0xBF clears bit 6, so no literal has both top bits set and none can
                // be taken for a run count byte.
                const std::uint8_t v = Sample(x / 4, y, 1) & 0xBF;
                const int run = 1 + (x / 4 + y) % 6;
                // Runs of 1 to 6 are clipped at the row's end, so no run crosses into the next
                // row: a run of 5 starting at x = 5998 becomes 2.
                const int n = std::min(run, kWidth - x);
                // Only runs longer than one get a count byte; a single pixel is written as its
                // bare value.
                if (n > 1) b.push_back(std::uint8_t(0xC0 | n));
                b.push_back(v);
                x += n;
            }
        }
        // After the pixels come a 0x0C marker and a 768-byte RGB palette; i × 7 wraps in the byte
        // cast.
        b.push_back(0x0C);
        for (int i = 0; i < 768; ++i) b.push_back(std::uint8_t(i * 7));
        return b;
    }();
    return file;
}

Bytes Icon32(int size) {
    const std::size_t colour = std::size_t(size) * size * 4;
    // Mask rows pad to 32 bits: size 32 gives 4 bytes × 32 rows = 128, size 256 gives 32 × 256 =
    // 8192.
    const std::size_t mask = std::size_t((size + 31) / 32 * 4) * size;
    Bytes dib;
    // The height is doubled because an icon's DIB height counts the colour rows and the mask rows
    // together.
    PutInfoHeader(dib, size, size * 2, 32, std::uint32_t(colour + mask));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c)
                dib.push_back(c == 3 ? std::uint8_t(x * 255 / size) : Sample(x, y, c));
    dib.resize(dib.size() + mask, 0);
    Bytes b;
    for (std::uint32_t v : {0u, 1u, 1u}) Put16(b, v);
    // A size of 256 truncates to 0 in this byte, which the icon format reads as 256.
    b.push_back(std::uint8_t(size));
    b.push_back(std::uint8_t(size));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, std::uint32_t(dib.size()));
    // Image data begins after the 6-byte directory header and its one 16-byte entry.
    Put32(b, 22);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

void SetPixelsProcessed(benchmark::State& state, std::int64_t pixels) {
    // The counter holds total megapixels and kIsRate divides it by elapsed time: 10 runs of 24 MP
    // in 2 s report 120 MP/s.
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["MP/s"] = benchmark::Counter(double(pixels) * 1e-6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

void BM_ReadBmp24(benchmark::State& state) {
    const Bytes& file = Bmp24();
    for (auto _ : state) {
        auto picture = qc::ReadBmp(file);
        if (!picture) state.SkipWithError(picture.error().c_str());
        benchmark::DoNotOptimize(picture->image.pixels());
    }
    SetPixelsProcessed(state, std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_ReadBmp24)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor for any reader: a fresh bitmap of the same size filled by memcpy.
void BM_MemcpyOutputPixels(benchmark::State& state) {
    std::vector<std::uint32_t> source(std::size_t(kWidth) * kHeight, 0xFF102030u);
    for (auto _ : state) {
        // Allocated on every iteration, so the floor includes an allocation as well as the copy.
        auto bitmap = qc::Bitmap::Create(kWidth, kHeight);
        std::memcpy(bitmap->pixels(), source.data(), bitmap->byteCount());
        benchmark::DoNotOptimize(bitmap->pixels());
    }
    SetPixelsProcessed(state, std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_MemcpyOutputPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtReadBmp24(benchmark::State& state) {
    const Bytes& file = Bmp24();
    for (auto _ : state) {
        QImage image = QImage::fromData(file.data(), int(file.size()), "BMP");
        if (image.isNull()) state.SkipWithError("Qt could not read the BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
    SetPixelsProcessed(state, std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_QtReadBmp24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPcx8(benchmark::State& state) {
    const Bytes& file = Pcx8();
    for (auto _ : state) {
        auto picture = qc::ReadPcx(file);
        if (!picture) state.SkipWithError(picture.error().c_str());
        benchmark::DoNotOptimize(picture->image.pixels());
    }
    SetPixelsProcessed(state, std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_ReadPcx8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadIcon(benchmark::State& state) {
    // Built from the argument, 32 or 256, before the loop, so making the icon is never timed;
    // unlike the full-size reads these runs report CPU time.
    const Bytes file = Icon32(int(state.range(0)));
    for (auto _ : state) {
        auto picture = qc::ReadIcon(file);
        if (!picture) state.SkipWithError(picture.error().c_str());
        benchmark::DoNotOptimize(picture->image.pixels());
    }
    // Pixels per read are side squared: 1024 for 32, 65536 for 256.
    SetPixelsProcessed(state, state.range(0) * state.range(0));
}
BENCHMARK(BM_ReadIcon)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_QtReadIcon(benchmark::State& state) {
    const Bytes file = Icon32(int(state.range(0)));
    for (auto _ : state) {
        QImage image = QImage::fromData(file.data(), int(file.size()), "ICO");
        if (image.isNull()) state.SkipWithError("Qt could not read the icon");
        benchmark::DoNotOptimize(image.constBits());
    }
    SetPixelsProcessed(state, state.range(0) * state.range(0));
}
BENCHMARK(BM_QtReadIcon)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
