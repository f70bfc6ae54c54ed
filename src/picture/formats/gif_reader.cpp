/*
 * Decodes a GIF into one still picture and, when it holds more than one frame, an Animation. A
 * GifParser walks the whole file and keeps every frame. Right after each frame is read,
 * PaletteStore gives that frame a palette index, because the parser's current-table answers change
 * at the next nextFrame(). The first frame, drawn over a transparent canvas, becomes the still
 * image.
 */
#include "picture/formats/gif_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/formats/animation.h"
#include "picture/formats/gif_parser.h"

namespace qc {
namespace {

// Alpha 0, so canvas areas the first frame leaves undrawn stay transparent.
constexpr std::uint32_t kTransparentWhite = 0x00FFFFFFu;

// Keeps each colour table once: the global one, every local one, and a grey table per code
// size for frames that have none.
class PaletteStore {
  public:
    // Reads the parser's current frame, so call it after nextFrame() and before the next call. The
    // global table is added on first use, each local table is added anew, and grey tables are
    // shared per clamped code size, so sizes 11 and above share slot 11.
    std::uint32_t indexFor(const GifParser& parser) {
        switch (parser.framePaletteSource()) {
            case GifParser::PaletteSource::Global:
                if (m_global < 0) m_global = add(parser.globalPalette());
                return std::uint32_t(m_global);
            case GifParser::PaletteSource::Local:
                return std::uint32_t(add(parser.framePalette()));
            case GifParser::PaletteSource::Grey: {
                int& slot = m_grey[std::clamp(parser.frameMinCodeSize(), 0, 11)];
                if (slot < 0) slot = add(parser.framePalette());
                return std::uint32_t(slot);
            }
        }
        return 0;
    }
    std::vector<AnimationPalette> take() { return std::move(m_palettes); }

  private:
    int add(const AnimationPalette& palette) {
        m_palettes.push_back(palette);
        return int(m_palettes.size()) - 1;
    }

    std::vector<AnimationPalette> m_palettes;
    int m_global = -1;
    int m_grey[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace

bool SniffGif(std::span<const std::uint8_t> b) {
    return b.size() >= 6 &&
           (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0);
}

Result<DecodedPicture> ReadGif(std::span<const std::uint8_t> bytes) {
    GifParser parser(bytes, bytes.size());
    QC_TRY(parser.readScreen());
    PaletteStore palettes;
    // The global table keeps index 0, as frames without their own table share it.
    if (parser.hasGlobalPalette()) (void)palettes.indexFor(parser);
    std::vector<AnimationFrame> frames;
    // The whole file is the window, so the loop stops at End, never at NeedMoreBytes.
    for (AnimationFrame frame; parser.nextFrame(frame) == GifParser::Step::Frame;) {
        frame.palette = palettes.indexFor(parser);
        frames.push_back(std::move(frame));
    }
    if (frames.empty()) return Fail("gif holds no image");

    auto image = Bitmap::Filled(parser.width(), parser.height(), kTransparentWhite);
    QC_TRY(image);
    // Taken before `frames` is moved into the Animation.
    const bool several = frames.size() > 1;
    auto animation = std::make_shared<Animation>(parser.width(), parser.height(), palettes.take(),
                                                 std::move(frames), parser.loopCount());
    const AnimationFrame& first = animation->frames().front();
    DrawAnimationFrame(*animation, first, image.value(), true);
    // For example, a 50×50 first frame at the origin of a 100×100 screen leaves canvas uncovered,
    // so the image is marked as having alpha.
    const bool covers = first.left == 0 && first.top == 0 && first.width == parser.width() &&
                        first.height == parser.height() && first.rowLengths.empty();
    const bool usesTransparency =
        first.transparentIndex >= 0 && std::find(first.indices.begin(), first.indices.end(),
                                                 first.transparentIndex) != first.indices.end();
    image->setHasAlpha(!covers || usesTransparency);

    DecodedPicture picture;
    picture.image = std::move(image.value());
    if (several) picture.animation = std::move(animation);
    // Set only when a limit stopped reading early; images are counted without being decoded.
    if (parser.cutByLimit()) picture.framesInFile = CountGifImages(bytes);
    return picture;
}

}  // namespace qc
