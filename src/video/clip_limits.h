#pragma once

#include <cstdint>

namespace qc {

// The widest or tallest frame a clip may have: 4K, and far below the 256-megapixel limit of
// pictures, since a clip holds many frames.
constexpr int kMaxClipSide = 4096;

// How much of a clip is played: a longer one is refused unless the caller asks for its first
// minute, and then reading ends there.
constexpr std::int64_t kMaxClipMs = 60'000;

// Packets in a row that give no frame before a clip counts as damaged. Decoders hold back a few
// frames at most (16 for H.264 reordering, a few more for frame threads); damaged data or a
// stream of packets the decoder keeps refusing would otherwise be read to the end of a file.
constexpr int kMaxPacketsWithoutFrame = 1000;

// No real clip of a given frame size is smaller than this many pixels per byte of file: a
// header claiming a large frame over a few bytes is refused before a decoder allocates it.
constexpr std::int64_t kMaxClipPixelsPerByte = 1 << 16;

}  // namespace qc
