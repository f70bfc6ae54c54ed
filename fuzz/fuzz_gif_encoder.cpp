// The GIF encoder on arbitrary frames, caption masks and qualities: it must never touch memory
// outside its buffers, and what it writes must read back with every frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "export/gif_encoder.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    // Sides of 1 to 48 keep a frame to at most 2304 pixels, so each run stays short.
    const int w = 1 + data[0] % 48, h = 1 + data[1] % 48;
    const int quality = 1 + data[2] % 100;
    const int frames = 1 + data[3] % 4;
    const int colourBits = 1 + data[4] % 24;  // few colours or many, to take both table paths
    data += 5, size -= 5;
    std::size_t at = 0;
    // Reads three bytes per call and wraps around the rest of the input with modulo, so input of
    // any length feeds every pixel; empty input gives 0 for all of them.
    auto next = [&]() -> std::uint32_t {
        if (size == 0) return 0;
        const std::uint32_t v = data[at % size] | (std::uint32_t(data[(at + 1) % size]) << 8) |
                                (std::uint32_t(data[(at + 2) % size]) << 16);
        at += 3;
        return v;
    };
    std::vector<std::uint8_t> bytes;
    auto encoder = qc::GifEncoder::Create(w, h, 0, qc::AppendTo(bytes), quality);
    if (!encoder) __builtin_trap();
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    std::vector<std::uint32_t> frame(pixels);
    std::vector<std::uint8_t> added(pixels);
    for (int f = 0; f < frames; ++f) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t v = next();
            // Keeps the low colourBits bits and scales them towards 24 bits, with alpha always
            // 0xFF: for colourBits 1 the multiplier is 0x7FFFFF, so v & 1 gives black or 0x7FFFFF;
            // for 24 it is 1 and v passes unchanged.
            frame[i] =
                0xFF000000u | (v & ((1u << colourBits) - 1u)) * (0xFFFFFFu >> colourBits | 1u);
            // v has only 24 bits, so shifting by 23 leaves a mask byte of 0 or 1.
            added[i] = std::uint8_t(v >> 23);
        }
        const qc::PixelView view{frame.data(), std::ptrdiff_t(w) * 4, w, h};
        // Odd frames pass the mask and even frames an empty span, so both paths run.
        if (!encoder->addFrame(
                view,
                f % 2 ? std::span<const std::uint8_t>(added) : std::span<const std::uint8_t>(), f))
            __builtin_trap();
    }
    if (!encoder->finish()) __builtin_trap();
    // The written bytes must decode to one frame per frame added; a single-frame file reads back
    // with no animation and counts as 1.
    auto read = qc::ReadGif(bytes);
    if (!read) __builtin_trap();
    const std::size_t got = read->animation ? read->animation->frames().size() : 1;
    if (got != std::size_t(frames)) __builtin_trap();
    return 0;
}
