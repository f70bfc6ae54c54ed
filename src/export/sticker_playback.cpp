/*
 * Re-paints a meme's animated sticker layers for each frame of an animated export. For builds the
 * playback: one frame clock, one canvas made on demand and one shown-frame index per animated
 * sticker, plus a timeline of the meme with its picture's animation removed. show advances each
 * sticker's canvas to the asked frame, puts it into the meme's sticker image and repaints the
 * caption image that the handed-out layers point at. overStill and over return frame generators
 * that call show once per frame, keep records the first failure and checkWhole reports it after
 * the frames end. The generators capture this, so the playback must outlive them.
 */
#include "export/sticker_playback.h"

#include <QPainter>
#include <algorithm>

#include "base/qimage_view.h"
#include "export/meme_webp.h"
#include "meme/render_meme.h"

namespace qc {
namespace {

// A GIF counts in hundredths: each frame's end is rounded, not its length, so the rounding
// never adds up over a long animation; no frame is left with none.
int HundredthsOf(const TimelineFrame& frame) {
    // Example: a frame at 0 ms lasting 33 ms gives 0 to 3, so 3; the next, at 33 ms lasting 33 ms,
    // gives 3 to 7, so 4. The clamp keeps the value within a GIF's 16-bit delay.
    const std::int64_t start = (frame.startMs + 5) / 10;
    const std::int64_t end = (frame.startMs + frame.delayMs + 5) / 10;
    return int(std::clamp<std::int64_t>(end - start, 1, 65535));
}

}  // namespace

Result<std::unique_ptr<StickerPlayback>> StickerPlayback::For(const Meme& meme) {
    const std::vector<std::size_t> animated = AnimatedStickerLayers(meme);
    // An empty pointer here is a success, so callers tell "nothing animates" from a failure by the
    // null.
    if (animated.empty()) return std::unique_ptr<StickerPlayback>();
    auto layers = MemeLayersOf(meme);
    QC_TRY(layers);
    std::unique_ptr<StickerPlayback> playback(new StickerPlayback(meme));
    playback->m_stickerLayers = animated;
    for (const std::size_t i : animated) {
        const auto& animation = std::get<StickerLayer>(meme.layers[i]).picture.animation;
        // Clocks, canvases and m_shown share the order of m_stickerLayers; each canvas stays empty
        // until show first needs it.
        playback->m_clocks.emplace_back(DelaysOf(*animation));
        playback->m_canvases.emplace_back();
    }
    // The first frames are what the layers were painted with.
    playback->m_shown.assign(animated.size(), 0);
    // The timeline comes from a copy without the picture's animation, so its frames follow the
    // stickers alone; it serves only overStill.
    Meme still = meme;
    still.picture.picture.animation.reset();
    playback->m_timeline = TimelineOf(still);
    playback->m_layers = std::move(layers.value());
    // The caption moves out of the layers into m_caption, which show repaints in place;
    // liveCaption points at it, so layers() sees each repaint. With no caption nothing points at
    // it.
    playback->m_caption = playback->m_layers.caption;
    playback->m_layers.caption = QImage();
    if (!playback->m_caption.isNull()) playback->m_layers.liveCaption = &playback->m_caption;
    return playback;
}

// Entry j is the frame for sticker layer m_stickerLayers[j], the order show reads it in.
std::vector<int> StickerPlayback::framesAt(std::int64_t timeMs) const {
    std::vector<int> frames;
    for (const FrameClock& clock : m_clocks) frames.push_back(clock.frameAt(timeMs));
    return frames;
}

Result<void> StickerPlayback::show(const std::vector<int>& frames) {
    bool changed = false;
    // A shorter or longer frames list is taken only as far as both go.
    for (std::size_t j = 0; j < m_stickerLayers.size() && j < frames.size(); ++j) {
        if (frames[j] == m_shown[j]) continue;
        auto& sticker = std::get<StickerLayer>(m_meme.layers[m_stickerLayers[j]]);
        auto& canvas = m_canvases[j];
        // Frames build on the ones before them, so going back means playing from the start.
        if (!canvas || canvas->frameIndex() > frames[j]) {
            auto made = AnimationCanvas::CreateClear(sticker.picture.animation);
            QC_TRY(made);
            canvas.emplace(std::move(made.value()));
        }
        while (canvas->frameIndex() < frames[j]) canvas->advance();
        // The copy replaces the sticker's image inside m_meme, which PaintMemeLayers below reads.
        sticker.image =
            ImageView(canvas->canvas()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (sticker.image.isNull()) return Fail(ErrorKind::OutOfMemory, "no memory for a sticker");
        m_shown[j] = frames[j];
        changed = true;
    }
    // Only a changed sticker and an existing caption image need the repaint; the translate puts
    // the caption image's area of the meme at its origin.
    if (!changed || m_caption.isNull()) return {};
    m_caption.fill(Qt::transparent);
    QPainter painter(&m_caption);
    painter.translate(-m_layers.captionAt);
    PaintMemeLayers(painter, m_meme);
    return {};
}

bool StickerPlayback::keep(const Result<void>& shown) {
    // Later failures never replace the first one kept.
    if (!shown && !m_failure) m_failure = shown.failure();
    return shown.ok();
}

Result<void> StickerPlayback::checkWhole() const {
    if (m_failure) return *m_failure;
    return {};
}

NextMemeFrame StickerPlayback::overStill(QImage still) {
    std::size_t index = 0;
    // index is captured by value in a mutable lambda, so each returned generator keeps its own
    // position and hands out the same still each time.
    return [this, still = std::move(still), index](QImage& frame, int& delay) mutable {
        if (index >= m_timeline.frames.size()) return false;
        const TimelineFrame& at = m_timeline.frames[index++];
        if (!keep(show(at.stickerFrames))) return false;
        frame = still;
        delay = HundredthsOf(at);
        return true;
    };
}

NextMemeFrame StickerPlayback::over(NextMemeFrame picture) {
    std::int64_t at = 0;
    // at is the running start time of the picture's frames: stickers are chosen for this frame's
    // start, then at moves on by the delay the picture gave it.
    return [this, picture = std::move(picture), at](QImage& frame, int& delay) mutable {
        // Once the picture runs out the generator ends without touching the stickers.
        if (!picture(frame, delay)) return false;
        if (!keep(show(framesAt(at)))) return false;
        at += FrameMs(delay);
        return true;
    };
}

}  // namespace qc
