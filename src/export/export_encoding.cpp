/*
 * Turns a captured meme and an ExportPlan into encoded bytes, either with one encode at the plan's
 * settings or through FitToSize when a byte limit is set. PlanFor turns the dialog's choices into
 * a plan. EncodeOnce places and writes the frames, taking the still path or replaying the
 * animation into the GIF or WebP encoder. EncodeExport keeps each trial file that fits the limit,
 * so the chosen one is usually not encoded again. EstimateExport runs the same search on the first
 * few frames only and scales each size up to the whole animation.
 */
#include "export/export_encoding.h"

#include <algorithm>
#include <cmath>

#include "base/qimage_view.h"
#include "export/export_errors.h"
#include "export/meme_gif.h"
#include "export/meme_webp.h"
#include "export/output_formats.h"
#include "export/snapshot.h"

namespace qc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both WebP kinds map to the one WebP row. PNG, and any value not listed, maps to the PNG row.
const OutputFormatRow& RowOf(ExportKind kind) {
    switch (kind) {
        case ExportKind::Gif:
            return OutputFormatRowOf(OutputFormat::Gif);
        case ExportKind::Jpeg:
            return OutputFormatRowOf(OutputFormat::Jpeg);
        case ExportKind::Webp:
        case ExportKind::AnimatedWebp:
            return OutputFormatRowOf(OutputFormat::WebP);
        case ExportKind::Png:
            break;
    }
    return OutputFormatRowOf(OutputFormat::Png);
}

FramePlacement PlacementFor(QSize box, const ExportPlan& plan, const EncodeTrial& trial) {
    // Without a sticker side, the trial's scale sizes the content and the canvas alike.
    if (plan.side <= 0) {
        const QSize size = ScaledSize(box, trial.scale);
        return {size, size};
    }
    // A sticker's size is the program's rule: the search's scale can only make the picture
    // smaller inside a square sticker, never the sticker itself.
    const double fit = double(plan.side) / std::max(box.width(), box.height()) *
                       (plan.square ? std::clamp(trial.scale, 0.01, 1.0) : 1.0);
    // For example, with an 800×600 picture, side 512 and scale 0.5, a square sticker gets fit =
    // 512 / 800 × 0.5 = 0.32, giving 256×192 content centred on 512×512. Without the square, scale
    // is ignored and the content is 512×384. Each side is at least one pixel.
    const QSize content(std::max(1, int(std::lround(box.width() * fit))),
                        std::max(1, int(std::lround(box.height() * fit))));
    return {content, plan.square ? QSize(plan.side, plan.side) : content};
}

// `next` cut after `limit` frames (0: none), counting the frames it gave.
NextMemeFrame FirstFrames(const NextMemeFrame& next, int limit, int& given) {
    // The returned function holds `next` and `given` by reference, so it must only be called while
    // both are alive. Here that holds, as it is used inside the same replay callback.
    return [&next, limit, &given](QImage& frame, int& delay) {
        // Once the limit is reached it reports no more frames without calling `next`, so later
        // source frames are never read.
        if (limit > 0 && given >= limit) return false;
        if (!next(frame, delay)) return false;
        ++given;
        return true;
    };
}

Result<Bytes> EncodeStill(const ExportSource& source, const ExportPlan& plan,
                          const EncodeTrial& trial) {
    const QSize box(source.still.width(), source.still.height());
    const FramePlacement place = PlacementFor(box, plan, trial);
    const QImage image = PlacedFrame(ImageView(source.still), place);
    // A null image means the placed picture could not be made.
    if (image.isNull()) return Fail(ErrorKind::OutOfMemory, "the scaled picture does not fit");
    const PixelView view{reinterpret_cast<const std::uint32_t*>(image.constBits()),
                         std::ptrdiff_t(image.bytesPerLine()), image.width(), image.height()};
    const OutputFormatRow& row = RowOf(plan.kind);
    // The writer always gets a quality within 1–100.
    return row.writeStill(view, image.hasAlphaChannel(), std::clamp(trial.quality, 1, 100));
}

// One encode with one trial; `frames` tells how many picture frames went in.
Result<Bytes> EncodeOnce(const ExportSource& source, const ExportPlan& plan,
                         const EncodeTrial& trial, const StopAsked& stop, int frameLimit,
                         int& frames) {
    // A still encode counts as one frame, so EstimateExport uses its size unscaled.
    frames = 1;
    // A still source always takes the still path, even when the kind animates.
    if (!Animates(plan.kind) || !source.animated) return EncodeStill(source, plan, trial);
    const AnimatedMeme& meme = *source.animated;
    Bytes bytes;
    frames = 0;
    // Continues while no stop function is set or it does not ask to stop. The frame number is
    // ignored.
    const ExportJob::Progress progress = [&stop](int) { return !stop || !stop(); };
    QC_TRY(ReplayAnimatedMeme(
        meme, progress,
        [&](const MemeLayers& layers, const NextMemeFrame& next, int loop,
            const MemeGifProgress& perFrame) -> Result<void> {
            // frames counts only what reached the encoder, and EstimateExport extrapolates from
            // that count.
            const NextMemeFrame some = FirstFrames(next, frameLimit, frames);
            if (plan.kind == ExportKind::Gif)
                return EncodeMemeGif(layers, loop, some, AppendTo(bytes), perFrame, trial);
            const FramePlacement place = PlacementFor(layers.box, plan, trial);
            auto webp = EncodeMemeWebp(layers, loop, some, trial, perFrame, &place);
            QC_TRY(webp);
            bytes = std::move(webp.value());
            return {};
        }));
    return bytes;
}

}  // namespace

Result<ExportSource> CaptureExportSource(const Meme& meme) {
    // Fails before capturing anything when the meme has no picture.
    QC_TRY(CheckMemeHasPicture(meme));
    auto still = CaptureMemePixels(meme);
    QC_TRY(still);
    ExportSource source{std::move(still.value()), std::nullopt};
    // The still is always captured. The animation is captured only when the meme shows one, and a
    // failure there fails the whole capture.
    if (ShowsAnimation(meme)) {
        auto animated = AnimatedMemeOf(meme);
        QC_TRY(animated);
        source.animated = std::move(animated.value());
    }
    return source;
}

ExportPlan PlanFor(const ExportChoices& choices, const ExportSource& source) {
    ExportPlan plan;
    plan.kind = EffectiveKind(choices, source.animated.has_value());
    plan.trial.quality = std::clamp(choices.quality, 1, 100);
    // A scalePercent below 1 becomes 0.01 and one above 100 becomes 1.0; 80 gives 0.8.
    plan.trial.scale = std::clamp(choices.scalePercent, 1, 100) / 100.0;
    plan.trial.fpsCap = std::max(choices.fpsCap, 0);
    // The limit follows the effective kind, so a still picture under a preset with separate limits
    // gets the still one.
    plan.maxBytes = ByteLimit(choices, Animates(plan.kind));
    const SizePresetRow& preset = SizePresetRowOf(choices.preset);
    plan.side = preset.side;
    plan.square = preset.square;
    // A sticker starts at its full size; the dialog offers no scale for it.
    if (plan.side > 0) plan.trial.scale = 1.0;
    return plan;
}

Result<ExportOutcome> EncodeExport(const ExportSource& source, const ExportPlan& plan,
                                   const StopAsked& stop) {
    int frames = 0;
    // Without a limit there is one encode, reported as one.
    if (plan.maxBytes <= 0) {
        auto bytes = EncodeOnce(source, plan, plan.trial, stop, 0, frames);
        QC_TRY(bytes);
        return ExportOutcome{std::move(bytes.value()), plan.trial, 1};
    }
    // Each trial's file is kept until the search has chosen, so the one chosen is not encoded
    // a second time; the search makes a handful.
    std::vector<std::pair<EncodeTrial, Bytes>> made;
    // FitToSize calls this for each trial it makes. A stop request surfaces as that encode's
    // failure.
    const TrialEncode encode = [&](const EncodeTrial& trial) -> Result<std::int64_t> {
        auto bytes = EncodeOnce(source, plan, trial, stop, 0, frames);
        QC_TRY(bytes);
        const auto size = std::int64_t(bytes->size());
        // Only files within the limit can be chosen.
        if (size <= plan.maxBytes) made.emplace_back(trial, std::move(bytes.value()));
        return size;
    };
    auto fit = FitToSize(plan.maxBytes, plan.trial, encode);
    QC_TRY(fit);
    // A kept file matches only if all three settings match, with the scale compared exactly as a
    // double.
    for (auto& [trial, bytes] : made)
        if (trial.quality == fit->chosen.quality && trial.fpsCap == fit->chosen.fpsCap &&
            trial.scale == fit->chosen.scale)
            return ExportOutcome{std::move(bytes), fit->chosen, fit->encodes};
    // Not one of the files kept: made once more with the settings chosen.
    auto bytes = EncodeOnce(source, plan, fit->chosen, stop, 0, frames);
    QC_TRY(bytes);
    if (std::int64_t(bytes->size()) > plan.maxBytes)
        return Fail("the chosen settings no longer fit the limit");
    return ExportOutcome{std::move(bytes.value()), fit->chosen, fit->encodes + 1};
}

Result<ExportEstimate> EstimateExport(const ExportSource& source, const ExportPlan& plan,
                                      int sampleFrames, const StopAsked& stop) {
    // A still, or an animation reporting no frames, counts as one frame.
    const int total = source.animated ? std::max(source.animated->frameCount, 1) : 1;
    const auto guess = [&](const EncodeTrial& trial) -> Result<std::int64_t> {
        int frames = 0;
        auto bytes = EncodeOnce(source, plan, trial, stop, sampleFrames, frames);
        QC_TRY(bytes);
        if (frames <= 0 || frames >= total) return std::int64_t(bytes->size());
        // For example, 8 of 40 frames coming to 50000 bytes estimates 50000 × 40 / 8 = 250000
        // bytes. A sample that reached every frame is used as it is.
        return std::int64_t(double(bytes->size()) * total / frames);
    };
    if (plan.maxBytes <= 0) {
        auto bytes = guess(plan.trial);
        QC_TRY(bytes);
        return ExportEstimate{*bytes, plan.trial, true};
    }
    auto fit = FitToSize(plan.maxBytes, plan.trial, guess);
    if (fit) return ExportEstimate{fit->bytes, fit->chosen, true};
    // A stopped estimate stays a failure. Any other failure to fit gives the size at the dialog's
    // own settings, with fits false.
    if (fit.errorKind() == ExportError::Cancelled) return fit.failure();
    auto bytes = guess(plan.trial);
    QC_TRY(bytes);
    return ExportEstimate{*bytes, plan.trial, false};
}

const char* MimeOf(ExportKind kind) {
    return RowOf(kind).mime;
}

const char* ExtensionOf(ExportKind kind) {
    return RowOf(kind).extension().data();
}

}  // namespace qc
