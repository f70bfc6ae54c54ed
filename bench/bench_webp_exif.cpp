// Our WebP reader against libwebp's WebPDecodeRGBAInto called directly into a reused buffer,
// and JPEG decoding of a photo turned by its Exif orientation against the same photo upright.
// Usage: bench_webp_exif [repetitions]
#include <webp/decode.h>
#include <webp/encode.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "bench_support.h"
#include "picture/formats/jpeg_reader.h"
#include "picture/formats/webp_reader.h"

namespace {

using namespace bench;
Bytes EncodeWebp(const std::vector<std::uint8_t>& rgb, int width, int height, bool lossless) {
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = lossless;
    config.quality = lossless ? 0 : 80;
    config.method = lossless ? 0 : 4;
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = lossless;
    picture.width = width;
    picture.height = height;
    WebPPictureImportRGB(&picture, rgb.data(), width * 3);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    WebPEncode(&config, &picture);
    Bytes bytes(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return bytes;
}

// The JPEG with an Exif block holding only the orientation, right after its start marker.
Bytes WithOrientation(const Bytes& jpeg, int orientation) {
    const Bytes app1 = {0xFF,
                        0xE1,
                        0,
                        34,
                        'E',
                        'x',
                        'i',
                        'f',
                        0,
                        0,
                        'I',
                        'I',
                        42,
                        0,
                        8,
                        0,
                        0,
                        0,
                        1,
                        0,
                        0x12,
                        0x01,
                        3,
                        0,
                        1,
                        0,
                        0,
                        0,
                        std::uint8_t(orientation),
                        0,
                        0,
                        0,
                        0,
                        0,
                        0,
                        0};
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf(
        "thread CPU time, fastest of %d runs; ours allocates a fresh picture each time, direct "
        "reuses one\n",
        rounds);
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"2 MP", 1632, 1224}, {"12 MP", 4000, 3000}};
    // "fresh" is libwebp called directly into a newly allocated buffer, as a reader that hands
    // out a new picture must: the gap between it and "direct" is the kernel zeroing new pages.
    std::printf("%-28s %10s %10s %8s %10s %8s\n", "WebP", "ours ms", "direct ms", "ratio",
                "fresh ms", "ratio");
    std::vector<std::uint8_t> buffer;
    for (const Size& size : sizes) {
        const auto rgb = PhotoPixels(size.width, size.height, 3);
        for (bool lossless : {false, true}) {
            const Bytes file = EncodeWebp(rgb, size.width, size.height, lossless);
            const std::size_t bytes = std::size_t(size.width) * size.height * 4;
            buffer.resize(bytes);
            auto direct = [&](std::uint8_t* out) {
                if (!WebPDecodeRGBAInto(file.data(), file.size(), out, bytes, size.width * 4))
                    std::abort();
            };
            const auto [ours, reused] = Compare(
                rounds,
                [&] {
                    if (!qc::ReadWebp(file)) std::abort();
                },
                [&] { direct(buffer.data()); });
            const auto [ours2, fresh] = Compare(
                rounds,
                [&] {
                    if (!qc::ReadWebp(file)) std::abort();
                },
                [&] {
                    auto* out = static_cast<std::uint8_t*>(std::malloc(bytes));
                    direct(out);
                    std::free(out);
                });
            const double best = std::min(ours, ours2);
            const std::string label = std::string(size.name) + (lossless ? " lossless" : " lossy") +
                                      " (" + std::to_string(file.size() / 1024) + " KB)";
            std::printf("%-28s %10.2f %10.2f %7.3fx %10.2f %7.3fx\n", label.c_str(), best, reused,
                        best / reused, fresh, best / fresh);
        }
    }

    std::printf("\n%-28s %10s %10s %8s\n", "JPEG Exif orientation", "turned ms", "upright ms",
                "ratio");
    const auto rgb = PhotoPixels(4000, 3000, 3);
    const Bytes jpeg = EncodeJpeg(rgb, 4000, 3000, false);
    const Bytes upright = WithOrientation(jpeg, 1);
    for (int orientation : {3, 6, 8}) {
        const Bytes turned = WithOrientation(jpeg, orientation);
        const auto [t, u] = Compare(
            rounds,
            [&] {
                if (!qc::ReadJpeg(turned)) std::abort();
            },
            [&] {
                if (!qc::ReadJpeg(upright)) std::abort();
            });
        const std::string label = "12 MP, orientation " + std::to_string(orientation);
        std::printf("%-28s %10.2f %10.2f %7.3fx\n", label.c_str(), t, u, t / u);
    }
    return 0;
}
