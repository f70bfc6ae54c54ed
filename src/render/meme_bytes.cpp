#include "render/meme_bytes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/pixel_view.h"
#include "export/caption_frame.h"
#include "export/export_errors.h"
#include "export/gif_encoder.h"
#include "export/meme_gif.h"
#include "export/meme_webp.h"
#include "export/snapshot.h"
#include "export/webp_anim_writer.h"
#include "picture/formats/animation.h"

namespace qc {
namespace {

Result<std::vector<std::uint8_t>> EncodeStill(const Meme& meme, const OutputFormatRow& row,
                                              const GifRenderSettings& settings) {
    const QSize size = EncodedSize(meme, settings);
    const bool scaled = size != meme.box;
    auto pixels = CaptureMemePixels(meme, scaled ? size.width() : 0, scaled ? size.height() : 0);
    QC_TRY(pixels);
    return row.writeStill(ViewOf(*pixels), false, settings.quality.value_or(row.defaultQuality));
}

// The frames of the picture from the first, once per encode: a fit to a size encodes more
// than once.
class FrameSource {
  public:
    explicit FrameSource(const Meme& meme) : m_meme(meme) {}

    Result<NextMemeFrame> restart() {
        const auto& animation = m_meme.picture.picture.animation;
        if (animation) {
            auto created = AnimationCanvas::Create(animation, m_meme.background.rgb() & 0xFFFFFF);
            if (!created) return created.failure();
            m_canvas.emplace(std::move(created.value()));
            return FramesOf(*m_canvas);
        }
        if (!m_still) {
            auto painted = PaintPictureAlone(m_meme);
            if (!painted) return painted.failure();
            m_still = std::move(painted.value());
        }
        return OnlyFrame(*m_still);
    }

    int loopCount() const {
        const auto& animation = m_meme.picture.picture.animation;
        return animation ? animation->loopCount() : -1;
    }

  private:
    const Meme& m_meme;
    std::optional<AnimationCanvas> m_canvas;
    std::optional<QImage> m_still;
};

}  // namespace

QSize EncodedSize(const Meme& meme, const GifRenderSettings& settings) {
    const EncodeTrial trial = settings.start(meme.box.width(), meme.box.height());
    return trial.scale < 1.0 ? ScaledSize(meme.box, trial.scale) : meme.box;
}

Result<std::vector<std::uint8_t>> EncodeMemeBytes(const Meme& meme, OutputFormat format,
                                                  const GifRenderSettings& settings,
                                                  const KeepGoing& keepGoing) {
    const OutputFormatRow& row = OutputFormatRowOf(format);
    const bool animates = meme.picture.picture.animation != nullptr;
    if (format != OutputFormat::Gif && !(format == OutputFormat::WebP && animates))
        return EncodeStill(meme, row, settings);

    auto layers = MemeLayersOf(meme);
    QC_TRY(layers);
    FrameSource frames(meme);
    const MemeGifProgress progress = [&](int) { return !keepGoing || keepGoing(); };
    EncodeTrial start = settings.start(layers->box.width(), layers->box.height());
    if (format == OutputFormat::WebP) {
        if (!settings.quality) start.quality = kDefaultWebpQuality;
        auto next = frames.restart();
        QC_TRY(next);
        return EncodeMemeWebp(*layers, frames.loopCount(), *next, start, progress);
    }
    if (settings.maxBytes) {
        auto fitted = FitMemeGif(
            *layers, frames.loopCount(), *settings.maxBytes, start,
            [&] { return frames.restart(); }, progress);
        QC_TRY(fitted);
        return std::move(fitted->bytes);
    }
    auto next = frames.restart();
    QC_TRY(next);
    std::vector<std::uint8_t> bytes;
    QC_TRY(EncodeMemeGif(*layers, frames.loopCount(), *next, AppendTo(bytes), progress, start));
    return bytes;
}

}  // namespace qc
