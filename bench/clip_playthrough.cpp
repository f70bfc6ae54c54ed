// Reads every frame of a clip once, as the picture box will while playing it, and prints how
// many and how fast; bench/clip_memory.sh runs it under /usr/bin/time for the peak memory.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/file_reading.h"
#include "video/clip_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clip_playthrough CLIP\n");
        return 2;
    }
    auto bytes = qc::ReadWholeFile(argv[1]);
    if (!bytes) {
        std::fprintf(stderr, "%s: %s\n", argv[1], bytes.error().c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    auto reader = qc::ClipReader::Open(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes.value())));
    if (!reader) {
        std::fprintf(stderr, "%s: %s\n", argv[1], reader.error().c_str());
        return 1;
    }
    long frames = 0;
    while (true) {
        auto frame = reader->next();
        if (!frame) {
            std::fprintf(stderr, "%s: %s\n", argv[1], frame.error().c_str());
            return 1;
        }
        if (!*frame) break;
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld frames of %dx%d in %.2f s (%.0f frames/s)\n", frames, reader->info().width,
                reader->info().height, seconds, frames / seconds);
    return 0;
}
