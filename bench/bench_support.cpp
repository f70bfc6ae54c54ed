#include "bench_support.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace bench {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

namespace {

double TimedMs(const std::function<void()>& work) {
    const double start = ThreadCpuMs();
    work();
    return ThreadCpuMs() - start;
}

}  // namespace

double FastestMs(int rounds, const std::function<void()>& work) {
    work();  // warm caches and the allocator
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) best = std::min(best, TimedMs(work));
    return best;
}

std::pair<double, double> Compare(int rounds, const std::function<void()>& a,
                                  const std::function<void()>& b) {
    a();
    b();
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i < rounds; ++i) {
        bestA = std::min(bestA, TimedMs(a));
        bestB = std::min(bestB, TimedMs(b));
    }
    return {bestA, bestB};
}

std::vector<std::uint8_t> PhotoPixels(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * channels);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28) - 8;
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * channels];
            p[0] = std::uint8_t(std::clamp((x * 255 / width) + n, 0, 255));
            p[1] = std::uint8_t(std::clamp((y * 255 / height) + n, 0, 255));
            p[2] = std::uint8_t(std::clamp(((x + y) * 127 / (width + height)) + 64 + n, 0, 255));
            if (channels == 4) p[3] = std::uint8_t(std::clamp(128 + (x % 256) / 2 + n, 0, 255));
        }
    }
    return pixels;
}

Bytes EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, bool progressive) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 88, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[std::size_t(cinfo.next_scanline) * width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(out, out + outSize);
    std::free(out);
    jpeg_destroy_compress(&cinfo);
    return bytes;
}

}  // namespace bench
