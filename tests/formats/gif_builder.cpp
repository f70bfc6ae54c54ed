/*
 * Builds GIF files for tests from recipes. BuildGif writes the header and logical screen, an
 * optional global palette, looping and comment extensions, then for each frame a graphic control
 * extension, an image descriptor, an optional local palette and the LZW data in sub-blocks. That
 * data is either taken raw from the recipe or produced by EncodeLzw, after InterlaceOrder when the
 * frame is interlaced. BitWriter packs codes for EncodeLzw and PackCodes. PatternIndices and
 * LongSolidGif supply ready-made pixel data and files.
 */
#include "gif_builder.h"

#include <algorithm>
#include <unordered_map>

namespace qc::test {
namespace {

// Packs variable-width codes least significant bit first, as GIF's LZW stream requires; fewer than
// 8 bits stay pending between calls.
class BitWriter {
  public:
    void put(int code, int width) {
        // A code of up to 12 bits on top of fewer than 8 pending bits fits in the 32-bit
        // accumulator.
        m_bits |= std::uint32_t(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.push_back(std::uint8_t(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // The last partial byte gets zero high bits; the bytes are moved out, so finish is meant to be
    // called once.
    std::vector<std::uint8_t> finish() {
        if (m_count > 0) m_bytes.push_back(std::uint8_t(m_bits));
        return std::move(m_bytes);
    }

  private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

// Little-endian 16-bit field, low byte first.
void Put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Returns the smallest s with 2 << s at least entries, matching the header field that means
// 2^(s+1) colours: 5 entries give 2, i.e. 8 slots, and 0 to 2 entries give 0.
int SizeField(std::size_t entries) {
    int s = 0;
    while ((std::size_t(2) << s) < entries) ++s;
    return s;
}

void PutPalette(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& palette) {
    // Pads with black up to the power-of-two size the flags declare, writing red, green, blue.
    const std::size_t entries = std::size_t(2) << SizeField(palette.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t c = i < palette.size() ? palette[i] : 0;
        out.push_back(std::uint8_t(c >> 16));
        out.push_back(std::uint8_t(c >> 8));
        out.push_back(std::uint8_t(c));
    }
}

// Writes each chunk of at most 255 bytes after its length byte, then a zero-length terminator: 600
// bytes become 255, 255 and 90. Empty data writes only the terminator.
void PutSubBlocks(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> data) {
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
        out.push_back(std::uint8_t(n));
        out.insert(out.end(), data.begin() + pos, data.begin() + pos + n);
    }
    out.push_back(0);
}

// Four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1. Height
// 5 gives rows 0, 4, 2, 1, 3. indices must hold width*height entries.
std::vector<std::uint8_t> InterlaceOrder(const GifFrameRecipe& f) {
    std::vector<std::uint8_t> out;
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < f.height; y += step[pass])
            out.insert(out.end(), f.indices.begin() + y * f.width,
                       f.indices.begin() + (y + 1) * f.width);
    return out;
}

}  // namespace

// clearWhenFull decides what happens once 4096 codes are in use: emit a clear and restart the
// table, or keep encoding with the full table.
std::vector<std::uint8_t> EncodeLzw(std::span<const std::uint8_t> indices, int minCodeSize,
                                    bool clearWhenFull) {
    BitWriter writer;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    // The code width follows the decoder, whose table lags one entry behind ours.
    int width = minCodeSize + 1;
    int decoderNext = clear + 2;
    bool decoderHasPrevious = false;
    // Widens codes at the moment the decoder would. With minCodeSize 2 (clear 4, end 5, width 3,
    // next 6), the first data code after a clear adds nothing and the second raises decoderNext to
    // 7. The third raises it to 8, so the fourth code is 4 bits wide.
    auto emit = [&](int code) {
        writer.put(code, width);
        // A clear is itself written at the old width, then resets the decoder's view.
        if (code == clear) {
            width = minCodeSize + 1;
            decoderNext = clear + 2;
            decoderHasPrevious = false;
            return;
        }
        // The decoder stops adding entries at 4096, and the width stays at 12.
        if (decoderHasPrevious && decoderNext < 4096) {
            ++decoderNext;
            if (decoderNext >= (1 << width) && width < 12) ++width;
        }
        decoderHasPrevious = true;
    };

    // Keys pack a prefix code (below 4096) and the next index as prefix << 8 | index; values are
    // the codes of those strings.
    std::unordered_map<int, int> table;
    int next = clear + 2;
    emit(clear);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const int key = (prefix << 8) | indices[i];
            auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            // The longest known string ends here: its code goes out, and that string plus this
            // index becomes a new entry.
            emit(prefix);
            if (next < 4096) {
                table[key] = next++;
            } else if (clearWhenFull) {
                // The clear goes after the prefix code and in place of the new entry, so encoder
                // and decoder restart together with the current index as prefix.
                emit(clear);
                table.clear();
                next = clear + 2;
            }
            prefix = indices[i];
        }
        // Writes the last pending string; empty input yields only the clear and end codes.
        emit(prefix);
    }
    emit(end);
    return writer.finish();
}

// Packs hand-chosen codes with their own widths, for streams EncodeLzw never produces.
std::vector<std::uint8_t> PackCodes(const std::vector<std::pair<int, int>>& codes) {
    BitWriter writer;
    for (auto [code, width] : codes) writer.put(code, width);
    return writer.finish();
}

std::vector<std::uint8_t> BuildGif(const GifRecipe& recipe) {
    // Logical screen: size, then flags with the global-table bit and size field, then background
    // index and aspect ratio, both 0.
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, recipe.width);
    Put16(out, recipe.height);
    const bool global = !recipe.globalPalette.empty();
    out.push_back(std::uint8_t(global ? 0x80 | SizeField(recipe.globalPalette.size()) : 0));
    out.push_back(0);
    out.push_back(0);
    if (global) PutPalette(out, recipe.globalPalette);
    // NETSCAPE2.0 application extension with one 3-byte sub-block: 1, then a loop count of 1 in
    // little-endian, then the terminator.
    if (recipe.loopOnce) {
        const std::uint8_t app[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                    'E',  '2',  '.', '0', 3,   1,   1,   0,   0};
        out.insert(out.end(), std::begin(app), std::end(app));
    }
    if (recipe.comment) {
        const std::uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
        out.push_back(0x21);
        out.push_back(0xFE);
        PutSubBlocks(out, text);
    }
    for (const GifFrameRecipe& f : recipe.frames) {
        // Graphic control extension: packed disposal and transparency flag, delay, transparent
        // index (0 when none), terminator.
        out.insert(out.end(), {0x21, 0xF9, 4});
        out.push_back(std::uint8_t((f.disposal << 2) | (f.transparentIndex >= 0 ? 1 : 0)));
        Put16(out, f.delay);
        out.push_back(std::uint8_t(std::max(f.transparentIndex, 0)));
        out.push_back(0);

        out.push_back(0x2C);
        Put16(out, f.left);
        Put16(out, f.top);
        Put16(out, f.width);
        Put16(out, f.height);
        const bool local = !f.localPalette.empty();
        out.push_back(std::uint8_t((local ? 0x80 | SizeField(f.localPalette.size()) : 0) |
                                   (f.interlaced ? 0x40 : 0)));
        if (local) PutPalette(out, f.localPalette);
        // Without a local table the global one counts, taken as at least 2 colours.
        const std::size_t colours =
            local ? f.localPalette.size() : std::max<std::size_t>(recipe.globalPalette.size(), 2);
        // A negative minCodeSize picks one from the colour count: 4 colours give SizeField 1 and
        // so 2, and 16 give 4. The floor of 2 covers two-colour palettes.
        const int minCodeSize =
            f.minCodeSize >= 0 ? f.minCodeSize : std::max(2, SizeField(colours) + 1);
        out.push_back(std::uint8_t(minCodeSize));
        // Given lzwData is written as is, skipping both encoding and interlacing.
        if (!f.lzwData.empty()) {
            PutSubBlocks(out, f.lzwData);
        } else {
            const auto ordered = f.interlaced ? InterlaceOrder(f) : f.indices;
            PutSubBlocks(out, EncodeLzw(ordered, minCodeSize, f.clearWhenFull));
        }
    }
    // Without the trailer, the file ends right after its last frame.
    if (recipe.trailer) out.push_back(0x3B);
    return out;
}

// Deterministic for a seed; colours must be at least 1. The value changes only where (state >> 16)
// % 4 is 0, about one pixel in four, so runs of equal indices appear.
std::vector<std::uint8_t> PatternIndices(int width, int height, int colours, unsigned seed) {
    std::vector<std::uint8_t> out(std::size_t(width) * height);
    unsigned state = seed * 2654435761u + 1;
    std::uint8_t value = 0;
    for (auto& v : out) {
        state = state * 1103515245u + 12345u;
        if ((state >> 16) % 4 == 0) value = std::uint8_t((state >> 8) % colours);
        v = value;
    }
    return out;
}

// Alternates solid frames of index 0 (red) and 1 (blue) with delay 4, and encodes each once.
// minCodeSize 2 fits the four-colour palette, and clearWhenFull lets large frames outgrow the
// 4096-code table.
std::vector<std::uint8_t> LongSolidGif(int width, int height, int frames) {
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const std::vector<std::uint8_t> lzw[2] = {
        EncodeLzw(std::vector<std::uint8_t>(pixels, 0), 2, true),
        EncodeLzw(std::vector<std::uint8_t>(pixels, 1), 2, true)};
    GifRecipe recipe;
    recipe.width = width, recipe.height = height;
    recipe.globalPalette = {0xFF0000, 0x0000FF, 0x000000, 0xFFFFFF};
    for (int i = 0; i < frames; ++i) {
        GifFrameRecipe f;
        f.width = width, f.height = height;
        f.delay = 4;
        f.lzwData = lzw[i % 2];
        recipe.frames.push_back(std::move(f));
    }
    return BuildGif(recipe);
}

}  // namespace qc::test
