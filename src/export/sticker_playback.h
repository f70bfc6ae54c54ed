#pragma once

#include <QImage>
#include <memory>
#include <optional>
#include <vector>

#include "base/result.h"
#include "export/caption_frame.h"
#include "export/meme_gif.h"
#include "meme/meme.h"
#include "meme/meme_timeline.h"
#include "picture/formats/animation.h"

namespace qc {

// The layers of a meme whose stickers animate, painted again through the meme's own painting
// for each frame of an animated export, with each sticker's frame at that frame's time. Only
// one canvas per sticker is kept (a sticker is small), so a long animation costs no more than
// a short one. Not copyable: the layers it hands out point at its own picture.
class StickerPlayback {
  public:
    // Null when no sticker of the meme animates.
    static Result<std::unique_ptr<StickerPlayback>> For(const Meme& meme);
    StickerPlayback(const StickerPlayback&) = delete;
    StickerPlayback& operator=(const StickerPlayback&) = delete;

    // What to encode with: the meme's layers, their picture following the frames given.
    const MemeLayers& layers() const { return m_layers; }
    // How many frames the export over a still picture has.
    int stillFrameCount() const { return int(m_timeline.frames.size()); }

    // Over a still picture (`still`, at the box's size): a frame wherever a sticker changes,
    // with the stickers' own delays. Each call starts from the first frame.
    NextMemeFrame overStill(QImage still);
    // Over an animated picture: each frame of `picture` with the stickers at its time.
    NextMemeFrame over(NextMemeFrame picture);
    // After the frames ran out: a failure when a sticker's frame could not be drawn, which
    // ended them early, so a shorter file is never kept as if it were the whole.
    Result<void> checkWhole() const;

  private:
    explicit StickerPlayback(Meme meme) : m_meme(std::move(meme)) {}
    // Paints the layers again when any sticker's frame differs from the one shown.
    Result<void> show(const std::vector<int>& frames);
    std::vector<int> framesAt(std::int64_t timeMs) const;
    // Notes the first failure; whether the frame may go out.
    bool keep(const Result<void>& shown);

    Meme m_meme;  // its animated stickers' images are the frames last shown
    std::vector<std::size_t> m_stickerLayers;
    std::vector<FrameClock> m_clocks;
    std::vector<std::optional<AnimationCanvas>> m_canvases;
    std::vector<int> m_shown;
    MemeTimeline m_timeline;  // over a still picture
    MemeLayers m_layers;
    QImage m_caption;
    std::optional<Error> m_failure;
};

// A loop count for the export over a still picture: the stickers play for ever.
inline constexpr int kStickerLoopCount = 0;

}  // namespace qc
