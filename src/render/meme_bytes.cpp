/*
 * Turns a Meme into the bytes of an output file in memory. A still format is captured once, scaled
 * when the settings ask, and handed to the format row's writeStill. A GIF, or a WebP whose picture
 * animates, is built from the meme's layers and a FrameSource that replays the picture's frames
 * with any animated stickers over them. A GIF with a byte limit goes through FitMemeGif, which
 * restarts the frames for each attempt; every other case encodes once. keepGoing is polled through
 * the progress callback.
 */
#include "render/meme_bytes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/pixel_view.h"
#include "export/animated_meme.h"
#include "export/caption_frame.h"
#include "export/export_errors.h"
#include "export/gif_encoder.h"
#include "export/meme_gif.h"
#include "export/meme_webp.h"
#include "export/snapshot.h"
#include "export/sticker_playback.h"
#include "export/webp_anim_writer.h"
#include "picture/formats/animation.h"

namespace qc {
namespace {

Result<std::vector<std::uint8_t>> EncodeStill(const Meme& meme, const OutputFormatRow& row,
                                              const GifRenderSettings& settings) {
    const QSize size = EncodedSize(meme, settings);
    const bool scaled = size != meme.box;
    // When EncodedSize leaves the box as it is, both dimensions are passed as 0 rather than the
    // box's size.
    auto pixels = CaptureMemePixels(meme, scaled ? size.width() : 0, scaled ? size.height() : 0);
    QC_TRY(pixels);
    return row.writeStill(ViewOf(*pixels), false, settings.quality.value_or(row.defaultQuality));
}

// The frames of the picture from the first, once per encode: a fit to a size encodes more
// than once.
class FrameSource {
  public:
    // `stickers`: the meme's animated stickers, when it has any.
    FrameSource(const Meme& meme, StickerPlayback* stickers) : m_meme(meme), m_stickers(stickers) {}

    // Each call starts over from the first frame: an animation gets a fresh AnimationCanvas over
    // the background colour with its alpha bits masked off, while a still is painted on the first
    // call and reused from m_still afterwards.
    Result<NextMemeFrame> restart() {
        const auto& animation = m_meme.picture.picture.animation;
        if (animation) {
            auto created = AnimationCanvas::Create(animation, m_meme.background.rgb() & 0xFFFFFF);
            if (!created) return created.failure();
            m_canvas.emplace(std::move(created.value()));
            if (m_stickers) return m_stickers->over(FramesOf(*m_canvas));
            return FramesOf(*m_canvas);
        }
        if (!m_still) {
            auto painted = PaintPictureAlone(m_meme);
            if (!painted) return painted.failure();
            m_still = std::move(painted.value());
        }
        if (m_stickers) return m_stickers->overStill(*m_still);
        return OnlyFrame(*m_still);
    }

    // The animation's own loop count wins; a still under animated stickers loops kStickerLoopCount
    // times, and -1 goes out when neither animates.
    int loopCount() const {
        const auto& animation = m_meme.picture.picture.animation;
        if (animation) return animation->loopCount();
        return m_stickers ? kStickerLoopCount : -1;
    }

    // Without stickers this always succeeds.
    Result<void> whole() const { return m_stickers ? m_stickers->checkWhole() : Result<void>(); }

  private:
    const Meme& m_meme;
    StickerPlayback* m_stickers;
    std::optional<AnimationCanvas> m_canvas;
    std::optional<QImage> m_still;
};

}  // namespace

QSize EncodedSize(const Meme& meme, const GifRenderSettings& settings) {
    const EncodeTrial trial = settings.start(meme.box.width(), meme.box.height());
    // A 1200×800 box with maxSide 600 gives scale 0.5 and the box scaled by it; a box within
    // maxSide keeps its size.
    return trial.scale < 1.0 ? ScaledSize(meme.box, trial.scale) : meme.box;
}

Result<std::vector<std::uint8_t>> EncodeMemeBytes(const Meme& meme, OutputFormat format,
                                                  const GifRenderSettings& settings,
                                                  const KeepGoing& keepGoing) {
    const OutputFormatRow& row = OutputFormatRowOf(format);
    const bool animates = ShowsAnimation(meme);
    // A WebP whose meme does not show animation goes down the still path like every non-GIF
    // format.
    if (format != OutputFormat::Gif && !(format == OutputFormat::WebP && animates))
        return EncodeStill(meme, row, settings);

    auto layers = MemeLayersOf(meme);
    QC_TRY(layers);
    auto stickers = StickerPlayback::For(meme);
    QC_TRY(stickers);
    // With animated stickers, their playback's layers replace those MemeLayersOf returned.
    if (*stickers) *layers = (*stickers)->layers();
    FrameSource frames(meme, stickers->get());
    // An empty keepGoing never cancels; the frame index is ignored.
    const MemeGifProgress progress = [&](int) { return !keepGoing || keepGoing(); };
    EncodeTrial start = settings.start(layers->box.width(), layers->box.height());
    if (format == OutputFormat::WebP) {
        // WebP uses its own default quality unless --quality was given, and maxBytes plays no part
        // on this path.
        if (!settings.quality) start.quality = kDefaultWebpQuality;
        auto next = frames.restart();
        QC_TRY(next);
        auto webp = EncodeMemeWebp(*layers, frames.loopCount(), *next, start, progress);
        QC_TRY(webp);
        QC_TRY(frames.whole());
        return webp;
    }
    if (settings.maxBytes) {
        // Restart is passed as a callback because a fit may encode several times, each from the
        // first frame.
        auto fitted = FitMemeGif(
            *layers, frames.loopCount(), *settings.maxBytes, start,
            [&] { return frames.restart(); }, progress, [&] { return frames.whole(); });
        QC_TRY(fitted);
        return std::move(fitted->bytes);
    }
    auto next = frames.restart();
    QC_TRY(next);
    std::vector<std::uint8_t> bytes;
    // Without a byte limit the GIF is encoded once, appended straight into bytes.
    QC_TRY(EncodeMemeGif(*layers, frames.loopCount(), *next, AppendTo(bytes), progress, start));
    QC_TRY(frames.whole());
    return bytes;
}

}  // namespace qc
