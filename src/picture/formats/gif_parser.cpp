/*
 * Parses GIF data block by block: readScreen reads the header and global colour table, then each
 * nextFrame call reads extensions up to the next image and decodes its LZW data into palette
 * indices clipped to the logical screen. The parser may see only a window of the file; m_boundary
 * marks the end of the last whole frame, and a frame that does not fit gives NeedMoreBytes so the
 * owner can call setWindow with bytes from there and have it read again. Graphic control and
 * looping extensions feed the next frame and the loop count, and frame and pixel limits end a file
 * early, marked as cut. CountGifImages counts images without decoding them.
 */
#include "picture/formats/gif_parser.h"

#include <algorithm>
#include <cstring>

#include "picture/formats/lzw_decoder.h"

namespace qc {
namespace {

// A tiny file may honestly declare a big screen with one small frame, so the screen is only
// held to a generous 64 Ki pixels per file byte (a 1920 × 1080 screen needs 32 bytes).
constexpr std::int64_t kMaxScreenPixelsPerByte = 65536;
// Limits on what one file may make us hold and do; a file past them keeps the frames so far,
// and the parser tells that it was cut. The stream holds one frame at a time, so it is held
// to the pixel budgets frame by frame and gives every frame of a long animation.
constexpr std::size_t kMaxFrames = 10000;
// Under Keeping::OneFrame readFrame resets both counters before each frame, so these budgets hold
// per frame; otherwise they add up across the file.
constexpr std::int64_t kMaxStoredPixels = kMaxPicturePixels;
constexpr std::int64_t kMaxDecodedPixels = 4 * kMaxPicturePixels;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// At most 256 triples are read, a trailing partial triple is ignored, and entries past the table
// stay opaque black.
AnimationPalette PaletteFrom(std::span<const std::uint8_t> rgb) {
    AnimationPalette palette;
    palette.fill(kOpaqueBlack);
    for (std::size_t i = 0; i < rgb.size() / 3 && i < palette.size(); ++i)
        palette[i] = Rgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return palette;
}

// Reads data sub-blocks up to their zero terminator, appending their bytes to `out` when
// given. False when the data ends first; whatever came before is kept.
bool ReadSubBlocks(ByteReader& reader, std::vector<std::uint8_t>* out) {
    for (;;) {
        std::uint8_t length;
        if (!reader.u8(length)) return false;
        if (length == 0) return true;
        std::span<const std::uint8_t> block;
        if (!reader.bytes(length, block)) {
            // A block cut short by the end of the data still adds the bytes that remain, so a
            // frame that breaks off decodes as far as it goes.
            if (out) out->insert(out->end(), reader.rest().begin(), reader.rest().end());
            return false;
        }
        if (out) out->insert(out->end(), block.begin(), block.end());
    }
}

}  // namespace

AnimationPalette GreyGifPalette(int minCodeSize) {
    AnimationPalette palette;
    palette.fill(kOpaqueBlack);
    // Example: minCodeSize 2 gives 4 levels with greys 0, 85, 170 and 255; sizes outside 1–8 are
    // clamped.
    const int levels = 1 << std::clamp(minCodeSize, 1, 8);
    for (int i = 0; i < levels; ++i) {
        const std::uint32_t v = std::uint32_t(i * 255 / (levels - 1));
        palette[i] = Rgb(v, v, v);
    }
    return palette;
}

std::size_t CountGifImages(std::span<const std::uint8_t> bytes) {
    // The screen is parsed only to find where blocks start; images are then counted with a
    // separate reader that skips their data undecoded.
    GifParser screen(bytes, bytes.size());
    if (!screen.readScreen()) return 0;
    ByteReader reader(bytes);
    if (!reader.seek(screen.boundary())) return 0;
    std::size_t images = 0;
    for (;;) {
        std::uint8_t introducer, label;
        if (!reader.u8(introducer)) return images;
        if (introducer == 0x21) {
            if (!reader.u8(label) || !ReadSubBlocks(reader, nullptr)) return images;
        } else if (introducer == 0x2C) {
            std::uint8_t flags, minCodeSize;
            // The 8 skipped bytes are the image's left, top, width and height.
            if (!reader.skip(8) || !reader.u8(flags)) return images;
            // A set local-table flag is followed by 2 << (flags & 7) three-byte entries, for
            // example 256 entries (768 bytes) when the low bits are 7.
            if ((flags & 0x80) && !reader.skip((std::size_t(2) << (flags & 7)) * 3)) return images;
            // An image whose data breaks off is still counted, and counting stops there.
            if (!reader.u8(minCodeSize) || !ReadSubBlocks(reader, nullptr)) return images + 1;
            ++images;
        } else {
            return images;
        }
    }
}

// m_more is true when the given bytes are only the front of a longer file.
GifParser::GifParser(std::span<const std::uint8_t> bytes, std::size_t fileSize, Keeping keeping)
    : m_reader(bytes), m_fileSize(fileSize), m_keeping(keeping), m_more(bytes.size() < fileSize) {}

void GifParser::setWindow(std::span<const std::uint8_t> bytes, std::size_t windowStart, bool more) {
    // windowStart must not lie past the boundary. The reader is rebuilt over the new bytes and
    // placed at the old boundary, so the frame that did not fit is read again from its start.
    const std::size_t at = boundary() - windowStart;
    m_reader = ByteReader(bytes);
    (void)m_reader.seek(at);
    m_windowStart = windowStart;
    m_boundary = m_reader.position();
    m_more = more;
}

const AnimationPalette& GifParser::framePalette() const {
    return m_paletteSource == PaletteSource::Global ? m_global : m_local;
}

Result<void> GifParser::readScreen() {
    const auto bytes = m_reader.rest();
    // A file of 13 bytes or fewer holds at most the signature and screen descriptor and no image.
    if (m_fileSize <= 13 || bytes.size() < 13) return Fail("gif file is too short");
    if (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0)
        return Fail("not a gif file");
    std::uint16_t width, height;
    std::uint8_t flags, background, aspect;
    if (!m_reader.skip(6) || !m_reader.u16le(width) || !m_reader.u16le(height) ||
        !m_reader.u8(flags) || !m_reader.u8(background) || !m_reader.u8(aspect))
        return Fail("gif file is too short");
    if (width == 0 || height == 0) return Fail("gif logical screen is empty");
    if (!PlausibleForFileSize(width, height, m_fileSize, kMaxScreenPixelsPerByte))
        return Fail("gif logical screen is too large for the file");
    m_width = width;
    m_height = height;
    if (flags & 0x80) {
        // Low bits 0 give 2 entries; 7 give 256.
        const std::size_t entries = std::size_t(2) << (flags & 7);
        std::span<const std::uint8_t> table;
        if (!m_reader.bytes(entries * 3, table)) return Fail("gif colour table does not fit");
        m_global = PaletteFrom(table);
        m_hasGlobal = true;
    }
    // Blocks start here, so this first boundary is where nextFrame begins.
    m_boundary = m_reader.position();
    return {};
}

GifParser::Step GifParser::nextFrame(AnimationFrame& frame) {
    // Once ended, every later call returns End. Each call starts again at the boundary, so
    // extensions before a frame that needed more bytes are read again along with it.
    if (m_ended) return Step::End;
    (void)m_reader.seek(m_boundary);
    // A file that breaks off or holds an unknown block keeps the frames read so far.
    for (;;) {
        std::uint8_t introducer;
        bool more = m_reader.u8(introducer);
        if (more && introducer == 0x21) {
            more = readExtension();
        } else if (more && introducer == 0x2C) {
            // An image after one that used up the decode budget, or past kMaxFrames, ends the file
            // as cut without being read.
            if (m_spent || m_frameCount >= kMaxFrames) {
                m_cut = true;
                m_ended = true;
                return Step::End;
            }
            const Step step = readFrame(frame);
            // The boundary moves only past a whole frame.
            if (step == Step::Frame) m_boundary = m_reader.position();
            return step;
        } else if (more) {
            m_ended = true;  // the trailer 0x3B, a zero byte, or something we cannot follow
            return Step::End;
        }
        // The bytes ran out inside an introducer or an extension.
        if (!more) return shortRead();
    }
}

bool GifParser::readExtension() {
    std::uint8_t label;
    if (!m_reader.u8(label)) return false;
    // Application extension: the first sub-block names the application; for NETSCAPE2.0 or
    // ANIMEXTS1.0 a data sub-block starting with 1 holds the repeat count, little-endian, so 1, 5,
    // 0 gives 5, and a later one overrides an earlier one.
    if (label == 0xFF) {
        std::uint8_t length;
        std::span<const std::uint8_t> block;
        if (!m_reader.u8(length)) return false;
        // A zero length here is the terminator, so the extension had no sub-blocks.
        if (length == 0) return true;
        if (!m_reader.bytes(length, block)) return false;
        const bool looping = length == 11 && (std::memcmp(block.data(), "NETSCAPE2.0", 11) == 0 ||
                                              std::memcmp(block.data(), "ANIMEXTS1.0", 11) == 0);
        for (;;) {
            if (!m_reader.u8(length)) return false;
            if (length == 0) return true;
            if (!m_reader.bytes(length, block)) return false;
            if (looping && length >= 3 && block[0] == 1) m_loopCount = block[1] | (block[2] << 8);
        }
    }
    // Labels other than application and graphic control, such as comments, are skipped whole.
    if (label != 0xF9) return ReadSubBlocks(m_reader, nullptr);
    std::uint8_t length;
    std::span<const std::uint8_t> block;
    if (!m_reader.u8(length) || !m_reader.bytes(length, block)) return false;
    // Graphic control: bits 2–4 of the packed byte are the disposal, bit 0 says whether byte 3 is
    // the transparent index, and bytes 1–2 are the delay in hundredths. A block shorter than 4
    // bytes leaves the pending control as it was.
    if (length >= 4) {
        m_control.disposal = (block[0] >> 2) & 7;
        m_control.delay = block[1] | (block[2] << 8);
        m_control.transparentIndex = (block[0] & 1) ? block[3] : -1;
    }
    // A zero first length was the terminator itself; otherwise the remaining sub-blocks are
    // skipped.
    return length == 0 || ReadSubBlocks(m_reader, nullptr);
}

GifParser::Step GifParser::shortRead() {
    // With more of the file to come, a short read only means the window ends too soon.
    if (m_more) return Step::NeedMoreBytes;
    m_ended = true;
    return Step::End;
}

GifParser::Step GifParser::readFrame(AnimationFrame& frame) {
    std::uint16_t left, top, width, height;
    std::uint8_t flags, minCodeSize;
    if (!m_reader.u16le(left) || !m_reader.u16le(top) || !m_reader.u16le(width) ||
        !m_reader.u16le(height) || !m_reader.u8(flags))
        return shortRead();
    // With neither a global nor a local table, the frame gets a grey ramp built from its code
    // size.
    PaletteSource source = m_hasGlobal ? PaletteSource::Global : PaletteSource::Grey;
    std::span<const std::uint8_t> table;
    if (flags & 0x80) {
        const std::size_t entries = std::size_t(2) << (flags & 7);
        if (!m_reader.bytes(entries * 3, table)) return shortRead();
        source = PaletteSource::Local;
    }
    if (!m_reader.u8(minCodeSize)) return shortRead();
    m_lzwData.clear();
    const bool whole = ReadSubBlocks(m_reader, &m_lzwData);
    // A frame is decoded only once all of its data is in hand; with no more file to come, what is
    // there is decoded as far as it goes.
    if (!whole && m_more) return Step::NeedMoreBytes;

    // Frames reaching past the logical screen are cut to it.
    frame = AnimationFrame();
    // Example: on a 100-wide screen, left 90 with width 30 becomes left 90 with width 10; left 120
    // becomes left 100 with width 0.
    frame.left = std::min<int>(left, m_width);
    frame.top = std::min<int>(top, m_height);
    frame.width = std::min<int>(width, m_width - frame.left);
    frame.height = std::min<int>(height, m_height - frame.top);
    const std::int64_t visible = std::int64_t(frame.width) * frame.height;
    if (m_keeping == Keeping::OneFrame) {
        m_storedPixels = 0;
        m_decodedPixels = 0;
    }
    // A frame past the stored budget is not returned, and the file ends here as cut.
    if (m_storedPixels + visible > kMaxStoredPixels) {
        m_cut = true;
        m_ended = true;
        return Step::End;
    }
    m_storedPixels += visible;
    frame.indices.resize(std::size_t(visible));

    const bool interlaced = (flags & 0x40) != 0;
    bool outOfBudget = false;
    // An unclipped frame decodes straight into its indices; a clipped one goes through
    // GifFrameRows, which is given what is left of the decode budget.
    if (frame.width == width && frame.height == height) {
        decodeWholeFrame(frame, minCodeSize, interlaced);
        m_decodedPixels += visible;
    } else {
        GifFrameRows rows(width, height, interlaced, frame.width, frame.height,
                          kMaxDecodedPixels - m_decodedPixels, frame.indices.data());
        DecodeGifLzw(m_lzwData, minCodeSize, rows);
        frame.rowLengths = rows.finish();
        m_decodedPixels += rows.pixelsDecoded();
        outOfBudget = rows.outOfBudget();
    }

    // The palette is set only for a frame that is returned; m_local holds either a local table or
    // the grey ramp.
    m_paletteSource = source;
    m_minCodeSize = minCodeSize;
    if (source == PaletteSource::Local)
        m_local = PaletteFrom(table);
    else if (source == PaletteSource::Grey)
        m_local = GreyGifPalette(minCodeSize);
    frame.transparentIndex = m_control.transparentIndex;
    frame.disposal = m_control.disposal;
    frame.delay = m_control.delay;
    // The graphic control applies only to this frame; the next frame starts without one unless
    // another extension comes before it.
    m_control = GraphicControl();
    ++m_frameCount;
    // Data that broke off with no more file to come ends the animation after this frame.
    if (!whole) m_ended = true;
    // A frame that used up the budget is kept; one after it would be cut.
    if (outOfBudget || m_decodedPixels >= kMaxDecodedPixels) m_spent = true;
    return Step::Frame;
}

void GifParser::decodeWholeFrame(AnimationFrame& frame, int minCodeSize, bool interlaced) {
    const int w = frame.width, h = frame.height;
    const std::size_t visible = std::size_t(w) * std::size_t(h);
    std::size_t decoded;
    if (!interlaced) {
        // Non-interlaced data is already in display order and lands in place; interlaced data goes
        // to m_streamOrder and is moved row by row below.
        decoded = DecodeGifLzwLinear(m_lzwData, minCodeSize, frame.indices.data(), visible);
    } else {
        m_streamOrder.resize(visible);
        decoded = DecodeGifLzwLinear(m_lzwData, minCodeSize, m_streamOrder.data(), visible);
    }
    // Row lengths are kept only when the data ran short, so an empty rowLengths means the frame is
    // whole.
    if (decoded < visible) frame.rowLengths.assign(std::size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const std::size_t start = std::size_t(GifStreamRow(y, h, interlaced)) * std::size_t(w);
        // Example: with w = 10 and 25 pixels decoded, a row at stream position 2 (start 20) gets 5
        // pixels and one at position 3 (start 30) gets 0.
        const int n = int(std::min<std::size_t>(w, decoded > start ? decoded - start : 0));
        if (interlaced)
            std::copy_n(m_streamOrder.data() + start, n, frame.indices.data() + std::size_t(y) * w);
        if (!frame.rowLengths.empty()) frame.rowLengths[y] = n;
    }
}

}  // namespace qc
