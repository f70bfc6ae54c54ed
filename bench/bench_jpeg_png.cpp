// Our JPEG and PNG readers against the libraries called directly into a reused buffer, plus the
// first-touch cost of a fresh picture buffer with and without transparent huge pages.
// Usage: bench_jpeg_png [repetitions]
#include <png.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "bench_support.h"
#include "picture/formats/jpeg_reader.h"
#include "picture/formats/png_reader.h"

namespace {

using namespace bench;
// Runs per measurement, passed to FastestMs and Compare; main takes it from argv[1], never below
// 1.
int g_repetitions = 5;

// libjpeg-turbo as a caller would use it at its best: same output format, buffer reused.
void DecodeJpegDirect(const Bytes& file, std::vector<std::uint8_t>& buffer) {
    // Default error manager: a corrupt file goes to libjpeg's own error exit rather than being
    // reported back here.
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // BGRX gives four bytes per pixel, matching the stride below; it must be set after reading the
    // header and before decompression starts.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    // Resizing to a size the buffer has already held does not reallocate, so repeated runs reuse
    // the same memory.
    buffer.resize(stride * cinfo.output_height);
    JSAMPROW rows[16];
    // Asks for up to 16 rows a call and follows output_scanline, since a call may return fewer; a
    // 1224-row picture takes 76 calls of 16 and one of 8 if each returns all it is asked for.
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - y);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = &buffer[(y + i) * stride];
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

Bytes EncodePng(int width, int height) {
    const std::vector<std::uint8_t> rgba = PhotoPixels(width, height, 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the needed size in size; the second writes into
    // a buffer of that size, and size then gives the real length.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

void DecodePngDirect(const Bytes& file, std::vector<std::uint8_t>& buffer) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reading the header fills in width and height; the output format and 16-bit flag are chosen
    // afterwards, and PNG_IMAGE_SIZE derives the byte count from them, 1632 × 1224 × 4 for 2 MP.
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_BGRA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    buffer.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr);
}

void ReportFirstTouch() {
    // 96 MiB aligned to 2 MiB is exactly 48 huge pages, and aligned_alloc needs the size to be a
    // multiple of the alignment.
    constexpr std::size_t kBytes = 96u << 20;
    constexpr std::size_t kHuge = 2u << 20;
    auto touch = [&](bool hugePages) {
        return FastestMs(g_repetitions, [&] {
            void* p = std::aligned_alloc(kHuge, kBytes);
            if (hugePages) madvise(p, kBytes, MADV_HUGEPAGE);
            auto* bytes = static_cast<volatile std::uint8_t*>(p);
            // One write per 4 KiB page faults in each of the 24,576 pages; volatile keeps the
            // writes from being dropped.
            for (std::size_t i = 0; i < kBytes; i += 4096) bytes[i] = 1;
            std::free(p);
        });
    };
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string mode;
    // Only the first line of the sysfs setting is read, for the printed report.
    std::getline(thp, mode);
    // Plain runs first, then with the advice, each timed g_repetitions times through FastestMs.
    const double plain = touch(false), huge = touch(true);
    std::printf("\nfirst touch of a fresh 96 MB buffer (THP: %s)\n", mode.c_str());
    std::printf(
        "  without MADV_HUGEPAGE %8.2f ms\n  with MADV_HUGEPAGE    %8.2f ms (%.1fx faster)\n",
        plain, huge, plain / huge);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi returns 0 for text that is not a number, which max turns into 1.
    if (argc > 1) g_repetitions = std::max(1, std::atoi(argv[1]));
    std::printf(
        "thread CPU time, fastest of %d runs; ours allocates a fresh picture each time, direct "
        "reuses one\n",
        g_repetitions);
    std::printf("%-28s %10s %10s %8s\n", "JPEG", "ours ms", "direct ms", "ratio");
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"2 MP", 1632, 1224}, {"12 MP", 4000, 3000}, {"24 MP", 6000, 4000}};
    // One buffer serves every direct run, so once it has grown the libraries' side never pays for
    // fresh memory.
    std::vector<std::uint8_t> buffer;
    for (const Size& size : sizes) {
        for (bool progressive : {false, true}) {
            const Bytes file = EncodeJpeg(PhotoPixels(size.width, size.height, 3), size.width,
                                          size.height, progressive);
            // The two results are bound as ours and direct, in the order the lambdas are passed; a
            // failed read of ours aborts the program.
            const auto [ours, direct] = Compare(
                g_repetitions,
                [&] {
                    if (!qc::ReadJpeg(file)) std::abort();
                },
                [&] { DecodeJpegDirect(file, buffer); });
            const std::string label = std::string(size.name) +
                                      (progressive ? " progressive" : " baseline") + " (" +
                                      std::to_string(file.size() / 1024) + " KB)";
            // A ratio above 1 means ours took longer.
            std::printf("%-28s %10.2f %10.2f %7.3fx\n", label.c_str(), ours, direct, ours / direct);
        }
    }
    std::printf("\n%-28s %10s %10s %8s\n", "PNG RGBA", "ours ms", "direct ms", "ratio");
    // PNG runs cover only the 2 MP and 12 MP sizes.
    for (const Size& size : {sizes[0], sizes[1]}) {
        const Bytes file = EncodePng(size.width, size.height);
        const auto [ours, direct] = Compare(
            g_repetitions,
            [&] {
                if (!qc::ReadPng(file)) std::abort();
            },
            [&] { DecodePngDirect(file, buffer); });
        const std::string label =
            std::string(size.name) + " (" + std::to_string(file.size() / 1024) + " KB)";
        std::printf("%-28s %10.2f %10.2f %7.3fx\n", label.c_str(), ours, direct, ours / direct);
    }
    ReportFirstTouch();
    return 0;
}
