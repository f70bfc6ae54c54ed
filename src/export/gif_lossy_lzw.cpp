/*
 * Turns a frame's palette indices into GIF LZW codes packed into sub-blocks. At each position
 * code() finds the longest string already in the code table: exactly through the hash of (entry,
 * next index), or, with a budget, by a depth-first search of the child lists that also accepts
 * entries whose colour is close enough. It writes that string's code with put() and adds the
 * string plus the next index as a new entry. The hash, child lists and bit buffer are members
 * reset at the start of each call.
 */
#include "export/gif_lossy_lzw.h"

#include <algorithm>
#include <bit>

namespace qc {
namespace {

// Squared RGB distance of two 0xFFRRGGBB colours with the alpha byte ignored; it is compared
// against the squared budget, so no square root is taken.
int Distance2(std::uint32_t a, std::uint32_t b) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// The width a decoder reads the next code with, `entries` being the codes it has assigned.
int CodeWidth(int entries, int minCodeSize) {
    // Example with minCodeSize 8: 257 entries give bit_width 9, 511 still 9, and 512 gives 10. The
    // result is never below minCodeSize + 1 and never above GIF's 12 bits.
    return std::min(12, std::max(minCodeSize + 1, int(std::bit_width(unsigned(entries)))));
}

}  // namespace

// Bits are packed least significant first. m_blockStart is the length byte of the current
// sub-block, and each byte written adds one to it.
void GifLzwCoder::put(int code, int width) {
    m_bits |= std::uint32_t(code) << m_bitCount;
    m_bitCount += width;
    while (m_bitCount >= 8) {
        // A sub-block is full at 256 bytes: its length byte and 255 data bytes. The next byte
        // opens a new block with a zero length byte.
        if (m_out->size() - m_blockStart == 256) {
            m_blockStart = m_out->size();
            m_out->push_back(0);
        }
        m_out->push_back(std::uint8_t(m_bits & 0xFF));
        ++(*m_out)[m_blockStart];
        m_bits >>= 8;
        m_bitCount -= 8;
    }
}

int GifLzwCoder::child(int node, int suffix) const {
    const std::int32_t key = (node << 8) | suffix;
    // Open addressing with linear probing, where an empty slot (-1) ends the search. Between
    // resets at most 4096 − (clear + 2) keys go into 8192 slots, so an empty slot is always
    // reached.
    for (std::uint32_t h = (std::uint32_t(key) * 2654435761u) >> (32 - kHashBits);;
         h = (h + 1) & (kHashSize - 1)) {
        if (m_hashKey[h] == key) return m_hashCode[h];
        if (m_hashKey[h] < 0) return -1;
    }
}

void GifLzwCoder::remember(int node, int suffix, int code) {
    const std::int32_t key = (node << 8) | suffix;
    std::uint32_t h = (std::uint32_t(key) * 2654435761u) >> (32 - kHashBits);
    while (m_hashKey[h] >= 0) h = (h + 1) & (kHashSize - 1);
    m_hashKey[h] = key;
    m_hashCode[h] = std::int16_t(code);
}

void GifLzwCoder::flushBits() {
    // Pads the last partial byte with zero bits so that it is written out.
    if (m_bitCount > 0) put(0, 8 - m_bitCount);
}

void GifLzwCoder::code(std::vector<std::uint8_t>& indices, int minCodeSize, const LzwLeeway& leeway,
                       std::vector<std::uint8_t>& blocks) {
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    const int clear = 1 << minCodeSize, endOfData = clear + 1;
    const std::size_t n = indices.size();
    const int paletteSize = int(leeway.palette.size());
    // Leeway applies only when every per-pixel span matches the frame's length; otherwise the
    // indices are coded exactly and come back unchanged.
    const bool lossy = leeway.budget > 0 && leeway.wanted.size() == n &&
                       (leeway.transparentIndex < 0 || leeway.shown.size() == n);
    // Squared to match Distance2: a budget of 6 (quality 85) allows a squared distance of 36.
    const int allowed = lossy ? int(leeway.budget * leeway.budget) : 0;

    m_out = &blocks;
    m_bits = 0;
    m_bitCount = 0;
    m_blockStart = blocks.size();
    // Opens the first sub-block with a zero length byte that put() counts up.
    blocks.push_back(0);

    int next = endOfData + 1;
    auto reset = [&] {
        next = endOfData + 1;
        std::fill_n(m_firstChild, kMaxCodes, std::int16_t(-1));
        std::fill_n(m_hashKey, kHashSize, std::int32_t(-1));
    };
    reset();
    // The stream starts with a clear code at the smallest width.
    put(clear, minCodeSize + 1);
    std::size_t at = 0;
    while (at < n) {
        // A string always starts with the pixel's own index, which is itself a root code below
        // clear.
        int node = indices[at] & (clear - 1);
        std::size_t end = at + 1;
        if (!lossy) {
            while (end < n) {
                const int longer = child(node, indices[end]);
                if (longer < 0) break;
                node = longer;
                ++end;
            }
        } else {
            // The longest string in the table that starts here and stays within the budget,
            // searched depth first with the exact entries first, so it is never shorter than
            // the exact match; a bound on the entries looked at (each one, fitting or not)
            // keeps noisy frames about as fast as exact coding.
            m_path.clear();
            m_bestPath.clear();
            int visits = 0;
            auto search = [&](auto& self, int from, std::size_t pos) -> void {
                // Kept where a path ends rather than at every step, which would copy a long
                // exact run once per pixel.
                const auto keep = [&] {
                    if (m_path.size() > m_bestPath.size())
                        m_bestPath.assign(m_path.begin(), m_path.end());
                };
                if (pos >= n) return keep();
                const int own = indices[pos];
                if (const int exact = child(from, own); exact >= 0) {
                    m_path.push_back(std::int16_t(exact));
                    self(self, exact, pos + 1);
                    m_path.pop_back();
                }
                // What the pixel wants and, for the transparent entry, what shows beneath:
                // read once for all the siblings tried here.
                const std::uint32_t wanted = leeway.wanted[pos];
                const std::uint32_t beneath = leeway.transparentIndex >= 0 ? leeway.shown[pos] : 0;
                for (int other = m_firstChild[from]; other >= 0; other = m_nextSibling[other]) {
                    const int entry = m_suffix[other];
                    if (entry == own) continue;
                    if (visits >= kMaxVisits) return keep();
                    ++visits;
                    if (entry >= paletteSize) continue;
                    const std::uint32_t looks = entry == leeway.transparentIndex
                                                    ? beneath
                                                    : leeway.palette[std::size_t(entry)];
                    if (Distance2(looks, wanted) > allowed) continue;
                    m_path.push_back(std::int16_t(other));
                    self(self, other, pos + 1);
                    m_path.pop_back();
                }
                keep();
            };
            // The first pixel stays exact, so the search starts at the next one. Each step of the
            // best path is a child code: its suffix is written back into indices, and the last
            // step becomes the code to emit.
            search(search, node, end);
            for (const std::int16_t child : m_bestPath) {
                indices[end++] = m_suffix[child];
                node = child;
            }
        }
        // A decoder adds the entry for a code only after reading the following code, so it knows
        // one entry fewer than this table does; hence next − 1.
        put(node, CodeWidth(next - 1, minCodeSize));
        // No entry is added once the string reaches the end. Otherwise the string plus the next
        // index becomes code `next`, linked as the newest child of node and entered in the hash.
        if (end < n) {
            m_suffix[next] = indices[end] & std::uint8_t(clear - 1);
            m_firstChild[next] = -1;
            m_nextSibling[next] = m_firstChild[node];
            m_firstChild[node] = std::int16_t(next);
            remember(node, m_suffix[next], next);
            ++next;
            // At 4096 codes the table is full, and a 12-bit clear tells the decoder to start over
            // as well.
            if (next == kMaxCodes) {
                put(clear, 12);
                reset();
            }
        }
        at = end;
    }
    // The decoder still adds an entry after reading the last code, even though none was added
    // here, so the end code's width counts `next` itself.
    put(endOfData, CodeWidth(next, minCodeSize));
    flushBits();
    // A block holding only its length byte would be a zero-length sub-block, which GIF reads as
    // the terminator that the caller writes itself.
    if (blocks.size() - m_blockStart == 1) blocks.pop_back();
    m_out = nullptr;
}

}  // namespace qc
