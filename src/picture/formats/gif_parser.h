#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"
#include "picture/formats/animation.h"
#include "picture/formats/byte_reader.h"

namespace qc {

// Walks a GIF's blocks in file order, one frame at a time, within the limits one file may make
// us hold and do. The whole-file reader keeps every frame; the frame stream keeps one.
class GifParser {
  public:
    enum class Step {
        Frame,          // a frame was read (perhaps the last: a damaged one ends the file)
        End,            // no further frame: trailer, end of data, damage or a limit
        NeedMoreBytes,  // only when more bytes follow: hand in a longer window and ask again
    };
    enum class PaletteSource { Global, Local, Grey };

    // Whether the caller keeps every frame (the whole-file reader) or one at a time (the frame
    // stream). Only a reader keeping every frame is held to a total of pixels over all frames;
    // one holding a frame at a time is held to the limits frame by frame.
    enum class Keeping { EveryFrame, OneFrame };

    // `fileSize` is the size of the whole file, of which `bytes` is the start.
    GifParser(std::span<const std::uint8_t> bytes, std::size_t fileSize,
              Keeping keeping = Keeping::EveryFrame);

    // The signature, logical screen and global colour table.
    Result<void> readScreen();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The NETSCAPE2.0 repeat count seen so far: 0 for ever, -1 when the file names none.
    int loopCount() const { return m_loopCount; }

    // Reads on to the next image and decodes it. Its `palette` field is left 0; which table it
    // uses is framePaletteSource()/framePalette() until the next call.
    Step nextFrame(AnimationFrame& frame);
    // Whether reading ended at one of our limits with another image still in the file, so the
    // frames read are not the whole animation.
    bool cutByLimit() const { return m_cut; }
    PaletteSource framePaletteSource() const { return m_paletteSource; }
    const AnimationPalette& framePalette() const;
    int frameMinCodeSize() const { return m_minCodeSize; }
    const AnimationPalette& globalPalette() const { return m_global; }
    bool hasGlobalPalette() const { return m_hasGlobal; }

    // Where the next nextFrame() starts reading, counted from the start of the file.
    std::size_t boundary() const { return m_windowStart + m_boundary; }
    // Carries on over a new window of the file starting at `windowStart` (≤ boundary()), e.g.
    // after NeedMoreBytes; `more` tells whether the window still ends before the file does.
    void setWindow(std::span<const std::uint8_t> bytes, std::size_t windowStart, bool more);

  private:
    struct GraphicControl {
        std::uint8_t disposal = 0;
        int transparentIndex = -1;
        int delay = 0;
    };

    // False when the data ends inside the extension.
    bool readExtension();
    Step readFrame(AnimationFrame& frame);
    Step shortRead();
    void decodeWholeFrame(AnimationFrame& frame, int minCodeSize, bool interlaced);

    ByteReader m_reader;
    std::size_t m_fileSize;
    Keeping m_keeping;
    bool m_cut = false;
    bool m_spent = false;  // a budget is used up: the next image, if any, is cut
    std::size_t m_windowStart = 0;
    std::size_t m_boundary = 0;
    bool m_more = false;
    bool m_ended = false;
    int m_width = 0;
    int m_height = 0;
    int m_loopCount = -1;
    bool m_hasGlobal = false;
    AnimationPalette m_global{};
    AnimationPalette m_local{};
    PaletteSource m_paletteSource = PaletteSource::Global;
    int m_minCodeSize = 2;
    GraphicControl m_control;
    std::vector<std::uint8_t> m_lzwData;
    std::vector<std::uint8_t> m_streamOrder;
    std::size_t m_frameCount = 0;
    std::int64_t m_storedPixels = 0;
    std::int64_t m_decodedPixels = 0;
};

// How many images the whole file holds, walking its blocks without decoding them; images after
// a point where the file breaks off are not counted.
std::size_t CountGifImages(std::span<const std::uint8_t> bytes);

// A frame with neither a local nor a global colour table gets greys from black to white over
// the values its code size can name, so the picture still shows its shapes.
AnimationPalette GreyGifPalette(int minCodeSize);

}  // namespace qc
