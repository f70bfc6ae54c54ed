#include "export/meme_gif.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/qimage_view.h"
#include "base/save_file.h"
#include "export/export_errors.h"
#include "meme/timeline_edit.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"

namespace qc {
namespace {

constexpr std::size_t kWriteChunk = 256 * 1024;

}  // namespace

namespace {

// The frames as the encoder gets them: made smaller when asked, and with a frame-rate cap held
// back one frame, because a kept frame's delay is known only once the next kept one comes.
class FrameFeed {
  public:
    FrameFeed(GifEncoder& encoder, const EncodeTrial& settings, int width, int height)
        : m_encoder(encoder), m_width(width), m_height(height) {
        // Half a hundredth of a second of slack, so a source whose delays alternate 3 and 4
        // keeps every second frame at a cap of half its rate.
        if (settings.fpsCap > 0) m_interval = std::max(0.0, 100.0 / settings.fpsCap - 0.5);
    }

    Result<void> add(const PixelView& pixels, std::span<const std::uint8_t> added, int delay) {
        PixelView view = pixels;
        std::span<const std::uint8_t> mask = added;
        if (pixels.width != m_width || pixels.height != m_height) {
            shrink(pixels, added);
            view = PixelView{m_small.data(), std::ptrdiff_t(m_width) * 4, m_width, m_height};
            mask = m_smallAdded;
        }
        if (m_interval <= 0) return m_encoder.addFrame(view, mask, delay);
        const std::int64_t at = m_time;
        m_time += std::max(0, delay);
        if (m_held && double(at - m_heldAt) < m_interval) return {};
        if (m_held) QC_TRY(flushHeld(at));
        m_heldPixels.assign(std::size_t(m_width) * m_height, 0);
        for (int y = 0; y < m_height; ++y)
            std::copy_n(view.row(y), m_width, m_heldPixels.begin() + std::ptrdiff_t(y) * m_width);
        m_heldAdded.assign(mask.begin(), mask.end());
        m_heldAt = at;
        m_held = true;
        return {};
    }

    Result<void> finish() {
        if (m_held) QC_TRY(flushHeld(m_time));
        return {};
    }

  private:
    Result<void> flushHeld(std::int64_t until) {
        m_held = false;
        const PixelView view{m_heldPixels.data(), std::ptrdiff_t(m_width) * 4, m_width, m_height};
        const int delay = int(std::min<std::int64_t>(until - m_heldAt, 65535));
        return m_encoder.addFrame(view, m_heldAdded, delay);
    }

    void shrink(const PixelView& pixels, std::span<const std::uint8_t> added) {
        const QImage whole(reinterpret_cast<const uchar*>(pixels.pixels), pixels.width,
                           pixels.height, qsizetype(pixels.strideBytes), QImage::Format_RGB32);
        const QImage small =
            whole.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        m_small.resize(std::size_t(m_width) * m_height);
        for (int y = 0; y < m_height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(small.constScanLine(y));
            std::copy_n(row, m_width, m_small.begin() + std::ptrdiff_t(y) * m_width);
        }
        m_smallAdded.clear();
        if (added.empty()) return;
        // A small pixel is the caption's when any pixel it covers is.
        m_smallAdded.assign(std::size_t(m_width) * m_height, 0);
        for (int y = 0; y < pixels.height; ++y) {
            const int sy = int(std::int64_t(y) * m_height / pixels.height);
            for (int x = 0; x < pixels.width; ++x)
                if (added[std::size_t(y) * pixels.width + x])
                    m_smallAdded[std::size_t(sy) * m_width +
                                 std::size_t(std::int64_t(x) * m_width / pixels.width)] = 1;
        }
    }

    GifEncoder& m_encoder;
    int m_width;
    int m_height;
    double m_interval = 0;  // hundredths of a second between kept frames; 0: keep all
    std::int64_t m_time = 0;
    bool m_held = false;
    std::int64_t m_heldAt = 0;
    std::vector<std::uint32_t> m_heldPixels;
    std::vector<std::uint8_t> m_heldAdded;
    std::vector<std::uint32_t> m_small;
    std::vector<std::uint8_t> m_smallAdded;
};

int Scaled(int side, double scale) {
    return std::max(1, int(std::lround(double(side) * scale)));
}

}  // namespace

Result<void> EncodeMemeGif(const MemeLayers& layers, int loopCount, const NextMemeFrame& next,
                           const ByteSink& sink, const MemeGifProgress& progress,
                           const EncodeTrial& settings) {
    auto frame = CaptionFrame::For(layers);
    QC_TRY(frame);
    const double scale = settings.scale > 0 && settings.scale < 1 ? settings.scale : 1.0;
    const int width = Scaled(frame->width(), scale), height = Scaled(frame->height(), scale);
    auto encoder = GifEncoder::Create(width, height, loopCount, sink,
                                      std::clamp(settings.quality, kMinGifQuality, kMaxGifQuality));
    QC_TRY(encoder);
    FrameFeed feed(*encoder, settings, width, height);
    QImage picture;
    int delay = 0;
    int done = 0;
    while (next(picture, delay)) {
        frame->compose(picture);
        QC_TRY(feed.add(ViewOf(frame->pixels()), frame->added(), delay));
        if (progress && !progress(++done)) return Fail(ExportError::Cancelled, "cancelled");
    }
    QC_TRY(feed.finish());
    return encoder->finish();
}

Result<void> EncodeMemeGifToFile(AtomicFileWriter& file, const MemeLayers& layers, int loopCount,
                                 const NextMemeFrame& next, const MemeGifProgress& progress,
                                 const EncodeTrial& settings) {
    // The file's own failure (disk full, …) says more than the encoder's "could not write".
    std::optional<Error> writeError;
    std::vector<std::uint8_t> pending;
    auto flush = [&] {
        auto written = file.write(pending);
        pending.clear();
        if (!written) writeError = written.failure();
        return written.ok();
    };
    ByteSink sink = [&](std::span<const std::uint8_t> bytes) {
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        return pending.size() < kWriteChunk || flush();
    };
    auto encoded = EncodeMemeGif(layers, loopCount, next, sink, progress, settings);
    if (!encoded) return writeError ? *writeError : encoded.failure();
    if (!flush()) return *writeError;
    return {};
}

NextMemeFrame FramesOf(GifFrameStream& stream) {
    // The stream has drawn its first frame already when the caller looked at it.
    bool first = stream.framesDrawn() > 0;
    return [&stream, first](QImage& frame, int& delay) mutable {
        if (!first && !stream.next()) return false;
        first = false;
        frame = ImageView(stream.canvas());
        delay = stream.delay();
        return true;
    };
}

Result<void> CheckStreamedWhole(const GifFrameStream& stream) {
    if (!stream.cutByLimit()) return {};
    return Fail(ExportError::AnimationCut, "the animation exceeds the reader's limits after " +
                                               std::to_string(stream.framesDrawn()) +
                                               " frames; no file was written");
}

NextMemeFrame FramesOf(AnimationCanvas& canvas) {
    // Frames timed in ms (a WebP's, a clip's) end where the time so far rounds to, so a clip's
    // 33 ms frames do not all become 30 and the whole keeps its length.
    auto clock = std::make_shared<EditedClock>(1.0);
    return [&canvas, clock](QImage& frame, int& delay) {
        while (!canvas.wrapped()) {
            const int ms = canvas.advance();
            // advance() steps onto the first frame again after the last; that pass is not ours.
            if (canvas.wrapped()) return false;
            delay = clock->delayFor(ms);
            // Shorter than a hundredth so far: the next frame shows instead, as it would have.
            if (delay <= 0) continue;
            frame = ImageView(canvas.canvas());
            return true;
        }
        return false;
    };
}

NextMemeFrame OnlyFrame(QImage picture) {
    bool given = false;
    return [picture = std::move(picture), given](QImage& frame, int& delay) mutable {
        if (given) return false;
        given = true;
        frame = picture;
        delay = 0;
        return true;
    };
}

Result<FittedGif> FitMemeGif(const MemeLayers& layers, int loopCount, std::int64_t maxBytes,
                             const EncodeTrial& start,
                             const std::function<Result<NextMemeFrame>()>& restart,
                             const MemeGifProgress& progress,
                             const std::function<Result<void>()>& whole) {
    std::vector<std::pair<EncodeTrial, std::vector<std::uint8_t>>> fitting;
    const TrialEncode encode = [&](const EncodeTrial& trial) -> Result<std::int64_t> {
        auto next = restart();
        QC_TRY(next);
        std::vector<std::uint8_t> bytes;
        std::int64_t total = 0;
        const ByteSink sink = [&](std::span<const std::uint8_t> data) {
            total += std::int64_t(data.size());
            if (total <= maxBytes) bytes.insert(bytes.end(), data.begin(), data.end());
            return true;
        };
        QC_TRY(EncodeMemeGif(layers, loopCount, *next, sink, progress, trial));
        if (whole) QC_TRY(whole());
        if (total <= maxBytes) fitting.emplace_back(trial, std::move(bytes));
        return total;
    };
    auto fit = FitToSize(maxBytes, start, encode);
    QC_TRY(fit);
    for (auto& [trial, bytes] : fitting)
        if (trial.quality == fit->chosen.quality && trial.fpsCap == fit->chosen.fpsCap &&
            trial.scale == fit->chosen.scale)
            return FittedGif{std::move(bytes), *fit};
    return Fail("the chosen encode was not kept");
}

}  // namespace qc
