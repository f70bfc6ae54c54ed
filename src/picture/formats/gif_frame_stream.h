#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"
#include "picture/formats/animation.h"

namespace qc {

class GifParser;

// An animated GIF walked one frame at a time and drawn on a canvas as the box's player draws
// it (background first, disposal 2 and 3 restoring what the frame covered, transparent pixels
// left out), for exporting it. Only the canvas and the frame in hand are held, and a file is
// read a window at a time, so memory does not grow with the number of frames.
class GifFrameStream {
  public:
    // Over bytes the caller keeps alive. `background` is 0xRRGGBB.
    static Result<GifFrameStream> FromBytes(std::span<const std::uint8_t> bytes,
                                            std::uint32_t background);
    // Over a regular file (UTF-8 path), read a window of `windowBytes` at a time; a frame
    // larger than that grows the window to hold it.
    static constexpr std::size_t kWindowBytes = 1 << 20;
    static Result<GifFrameStream> FromFile(const std::string& path, std::uint32_t background,
                                           std::size_t windowBytes = kWindowBytes);

    GifFrameStream(GifFrameStream&&) noexcept;
    GifFrameStream& operator=(GifFrameStream&&) noexcept;
    ~GifFrameStream();

    int width() const { return m_canvas.width(); }
    int height() const { return m_canvas.height(); }
    // 0 for ever, -1 when the file names no repeat count.
    int loopCount() const;

    // Draws the next frame; false after the last one. The first call always gives a frame.
    bool next();
    // Whether another frame follows the one last drawn: false for a still GIF after next().
    bool hasNext() const { return m_pendingReady; }
    const Bitmap& canvas() const { return m_canvas; }
    // The delay of the frame last drawn, in hundredths of a second as the file holds it.
    int delay() const { return m_delay; }
    // How many frames next() has drawn.
    int framesDrawn() const { return m_drawn; }
    // After the last frame: whether one of the reader's limits (a frame too large to decode,
    // too many frames) ended the animation early. An export must then fail rather than write
    // a shorter animation as if it were whole.
    bool cutByLimit() const;

  private:
    GifFrameStream();
    Result<void> open(std::uint32_t background);
    // Reads the frame after the one in hand into m_pending, refilling the window as needed.
    void readAhead();
    bool refill();

    int m_fd = -1;
    std::size_t m_windowBytes = kWindowBytes;
    std::size_t m_fileSize = 0;
    std::vector<std::uint8_t> m_window;  // file bytes from m_windowStart, when reading a file
    std::size_t m_windowStart = 0;
    std::span<const std::uint8_t> m_bytes;
    std::unique_ptr<GifParser> m_parser;

    Bitmap m_canvas;
    AnimationFrame m_pending;
    AnimationPalette m_pendingPalette{};
    bool m_pendingReady = false;
    AnimationFrame m_previous;  // geometry and disposal of the frame last drawn
    std::vector<std::uint32_t> m_saved;
    int m_delay = 0;
    int m_drawn = 0;
};

}  // namespace qc
