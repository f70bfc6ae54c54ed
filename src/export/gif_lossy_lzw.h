#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qc {

// What the LZW coder may put in place of a pixel's own index: an entry whose colour is within
// the error budget of the colour the frame wants there.
struct LzwLeeway {
    std::span<const std::uint32_t> palette;  // entry → 0xFFRRGGBB
    int transparentIndex = -1;               // a transparent entry shows `shown` instead
    std::span<const std::uint32_t> wanted;   // per pixel: the frame's own colour
    std::span<const std::uint32_t> shown;    // per pixel: what the viewer shows beneath
    double budget = 0;                       // RGB distance; 0: code exactly
};

// The LZW coder of a GIF image's data. With a budget it extends a match over pixels whose
// entry differs from theirs but looks close enough, which makes the strings longer and the
// file smaller; `indices` then comes back as what was written. Output is the image data as
// sub-blocks (length byte, up to 255 bytes), without the code size byte or the terminator.
class GifLzwCoder {
  public:
    // `minCodeSize` is 2 to 8 and every index must be below 1 << minCodeSize.
    void code(std::vector<std::uint8_t>& indices, int minCodeSize, const LzwLeeway& leeway,
              std::vector<std::uint8_t>& blocks);

  private:
    void put(int code, int width);
    // The table entry that is `node` followed by `suffix`, or -1.
    int child(int node, int suffix) const;
    void remember(int node, int suffix, int code);
    void flushBits();

    static constexpr int kMaxCodes = 4096;
    static constexpr int kMaxVisits = 48;
    // Exact lookups go through a hash of (entry, next index), as a sibling list of a colour
    // that many strings start with is long.
    static constexpr int kHashBits = 13;
    static constexpr int kHashSize = 1 << kHashBits;
    std::int32_t m_hashKey[kHashSize];
    std::int16_t m_hashCode[kHashSize];
    std::int16_t m_firstChild[kMaxCodes];
    std::int16_t m_nextSibling[kMaxCodes];
    std::uint8_t m_suffix[kMaxCodes];
    std::vector<std::uint8_t>* m_out = nullptr;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::size_t m_blockStart = 0;
    std::vector<std::int16_t> m_path;
    std::vector<std::int16_t> m_bestPath;
};

}  // namespace qc
