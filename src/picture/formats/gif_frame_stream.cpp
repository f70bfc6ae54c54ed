/*
 * Plays an animated GIF one frame at a time for export, over bytes the caller holds or over a file
 * read a window at a time. readAhead keeps the next frame decoded in m_pending, and next() draws
 * it onto the lasting canvas after undoing the previous frame's disposal. The parser's boundary,
 * the end of the last whole frame, is where refill() reads the next window from, so a frame cut
 * off by the window's end is read again whole. The stream owns a file descriptor and can be moved
 * but not copied.
 */
#include "picture/formats/gif_frame_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_reading.h"
#include "picture/formats/gif_parser.h"

namespace qc {
GifFrameStream::GifFrameStream() = default;
// Members start at their defaults, with m_fd at -1, so the assignment below closes nothing of this
// object.
GifFrameStream::GifFrameStream(GifFrameStream&& other) noexcept {
    *this = std::move(other);
}

GifFrameStream& GifFrameStream::operator=(GifFrameStream&& other) noexcept {
    if (this == &other) return *this;
    if (m_fd >= 0) close(m_fd);
    // The descriptor is handed over and set to -1 in `other`, so only one destructor closes it.
    m_fd = std::exchange(other.m_fd, -1);
    m_windowBytes = other.m_windowBytes;
    m_fileSize = other.m_fileSize;
    // Moving the vector hands over its heap buffer, so the moved parser, which reads through a
    // span of that buffer, still sees live bytes.
    m_window = std::move(other.m_window);
    m_windowStart = other.m_windowStart;
    m_bytes = other.m_bytes;
    m_parser = std::move(other.m_parser);
    m_canvas = std::move(other.m_canvas);
    m_pending = std::move(other.m_pending);
    m_pendingPalette = other.m_pendingPalette;
    m_pendingReady = other.m_pendingReady;
    m_previous = std::move(other.m_previous);
    m_saved = std::move(other.m_saved);
    m_delay = other.m_delay;
    m_drawn = other.m_drawn;
    return *this;
}

GifFrameStream::~GifFrameStream() {
    if (m_fd >= 0) close(m_fd);
}

int GifFrameStream::loopCount() const {
    return m_parser->loopCount();
}

bool GifFrameStream::cutByLimit() const {
    // While a frame is pending the animation has not ended, so it cannot yet have been cut.
    return !m_pendingReady && m_parser->cutByLimit();
}

Result<GifFrameStream> GifFrameStream::FromBytes(std::span<const std::uint8_t> bytes,
                                                 std::uint32_t background) {
    GifFrameStream stream;
    stream.m_fileSize = bytes.size();
    stream.m_bytes = bytes;
    // The parser is told the span is the whole file, so it never asks for more bytes and readAhead
    // never refills.
    stream.m_parser =
        std::make_unique<GifParser>(bytes, bytes.size(), GifParser::Keeping::OneFrame);
    QC_TRY(stream.open(background));
    return stream;
}

Result<GifFrameStream> GifFrameStream::FromFile(const std::string& path, std::uint32_t background,
                                                std::size_t windowBytes) {
    GifFrameStream stream;
    stream.m_windowBytes = std::max<std::size_t>(windowBytes, 16);
    auto file = OpenRegularFile(path);
    QC_TRY(file);
    stream.m_fileSize = std::size_t(file->size());
    stream.m_fd = file->release();
    // The first window is read before the parser exists, so refill starts at offset 0 and reads at
    // least 781 bytes: the 13-byte header and screen descriptor plus a 768-byte global table.
    if (!stream.refill()) return Fail("the file could not be read");
    stream.m_parser = std::make_unique<GifParser>(stream.m_window, stream.m_fileSize,
                                                  GifParser::Keeping::OneFrame);
    QC_TRY(stream.open(background));
    return stream;
}

Result<void> GifFrameStream::open(std::uint32_t background) {
    QC_TRY(m_parser->readScreen());
    // The canvas starts as the background colour, made opaque.
    auto canvas = Bitmap::Filled(m_parser->width(), m_parser->height(), 0xFF000000u | background);
    QC_TRY(canvas);
    m_canvas = std::move(canvas.value());
    readAhead();
    // Reading the first frame now makes a GIF with no image fail here rather than at the first
    // next().
    if (!m_pendingReady) return Fail("gif holds no image");
    return {};
}

// Reads the window on from the parser's boundary: m_windowBytes, or twice what the last window
// held past the boundary when a frame did not fit. A file that shrank meanwhile ends early.
bool GifFrameStream::refill() {
    const std::size_t from = m_parser ? m_parser->boundary() : 0;
    const std::size_t pastBoundary = m_windowStart + m_window.size() - from;
    // The first window holds at least the header and the largest global colour table.
    const std::size_t least = m_parser ? m_windowBytes : std::max<std::size_t>(m_windowBytes, 781);
    // Example: a 1 MiB window from offset 0 whose boundary is at 1,000 holds 1,047,576 bytes of an
    // unfinished frame, so the next window asks for 2,095,152 bytes from offset 1,000, capped at
    // what the file has left.
    const std::size_t want =
        std::min(m_fileSize - std::min(from, m_fileSize), std::max(least, 2 * pastBoundary));
    std::vector<std::uint8_t> window(want);
    std::size_t got = 0;
    while (got < want) {
        // pread leaves the file offset alone; reads repeat until `want` is met, and EINTR is
        // retried.
        const ssize_t n = pread(m_fd, window.data() + got, want - got, off_t(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // The file ends sooner than its size said, so it is taken to end here, and the parser
            // will not ask for bytes past it.
            m_fileSize = from + got;
            break;
        }
        got += std::size_t(n);
    }
    window.resize(got);
    m_window = std::move(window);
    m_windowStart = from;
    // The parser learns whether the file goes on past this window; when it does not, a short read
    // ends the animation instead of asking for more.
    if (m_parser) m_parser->setWindow(m_window, m_windowStart, m_windowStart + got < m_fileSize);
    return true;
}

void GifFrameStream::readAhead() {
    m_pendingReady = false;
    for (;;) {
        // NeedMoreBytes leads to refill() and another try; the parser restarts at its boundary, so
        // the frame is read whole from the new window. End, an in-memory stream or a failed read
        // leave m_pendingReady false.
        const auto step = m_parser->nextFrame(m_pending);
        if (step == GifParser::Step::Frame) {
            m_pendingPalette = m_parser->framePalette();
            m_pendingReady = true;
            return;
        }
        if (step == GifParser::Step::End || m_fd < 0 || !refill()) return;
    }
}

bool GifFrameStream::next() {
    if (!m_pendingReady) return false;
    // Undo the previous frame's disposal 2 or 3 by copying back the pixels saved under it; the
    // size check restores only when m_saved was filled for that rectangle.
    if (m_drawn > 0 && (m_previous.disposal == 2 || m_previous.disposal == 3) &&
        m_saved.size() == std::size_t(m_previous.width) * m_previous.height) {
        for (int y = 0; y < m_previous.height; ++y)
            std::copy_n(m_saved.data() + std::size_t(y) * m_previous.width, m_previous.width,
                        m_canvas.row(m_previous.top + y) + m_previous.left);
    }
    const AnimationFrame& frame = m_pending;
    // The area under this frame is saved before drawing when its own disposal will need it
    // restored at the next call.
    if (frame.disposal == 2 || frame.disposal == 3) {
        m_saved.resize(std::size_t(frame.width) * frame.height);
        for (int y = 0; y < frame.height; ++y)
            std::copy_n(m_canvas.row(frame.top + y) + frame.left, frame.width,
                        m_saved.data() + std::size_t(y) * frame.width);
    }
    DrawAnimationFrame(m_pendingPalette, frame, m_canvas, false);
    // Geometry is copied out because readAhead below overwrites m_pending.
    m_previous.left = frame.left;
    m_previous.top = frame.top;
    m_previous.width = frame.width;
    m_previous.height = frame.height;
    m_previous.disposal = frame.disposal;
    m_delay = frame.delay;
    ++m_drawn;
    readAhead();
    return true;
}

}  // namespace qc
