/*
 * Turns an animated meme into a video clip. Each frame from `next` is composed under the caption,
 * brought to the clip's size and handed to a clip writer with its start time and length. A
 * FrameRateCap decides which frames are kept. Each kept frame is held back until the next kept
 * one, or the end, fixes how long it lasts. Progress is reported after every source frame, kept or
 * not, and a false answer ends the encoding as cancelled.
 */
#include "export/meme_clip.h"

#include <QImage>
#include <algorithm>
#include <memory>
#include <optional>

#include "base/qimage_view.h"
#include "export/export_errors.h"
#include "export/meme_webp.h"
#include "export/webp_anim_writer.h"
#include "video/clip_opening.h"

namespace qc {
namespace {

// A view over the image's own rows, not a copy: it is valid only while `image` lives unchanged,
// and it reads each pixel as 32 bits.
PixelView ViewOfImage(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()),
            std::ptrdiff_t(image.bytesPerLine()), image.width(), image.height()};
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeMemeClip(const MemeLayers& layers,
                                                 const NextMemeFrame& next, const ClipTrial& trial,
                                                 const MemeGifProgress& progress) {
    auto frame = CaptionFrame::For(layers);
    QC_TRY(frame);
    const QSize size = ScaledSize(QSize(frame->width(), frame->height()), trial.scale);
    ClipWriteOptions options;
    options.coding = trial.coding;
    // Sides below 2 become 2; e.g. scale 0.01 on a 100×150 box gives 1×2, written as 2×2.
    options.width = std::max(size.width(), 2);
    options.height = std::max(size.height(), 2);
    options.framesPerSecond = trial.fpsCap > 0 ? trial.fpsCap : 30;
    options.bitRate = trial.bitRate;
    options.crf = trial.crf;
    auto writer = OpenClipWriter(options);
    QC_TRY(writer);

    // A frame is written once the next one starts, when its length is known: the cap and the
    // cut both change it.
    FrameRateCap cap(trial.fpsCap);
    QImage held;
    std::int64_t heldAt = 0;
    // Does nothing before the first kept frame; otherwise the held frame lasts until `until`, with
    // at least 1 ms so a frame cut at its own start still has a length.
    const auto writeHeld = [&](std::int64_t until) -> Result<void> {
        if (held.isNull()) return {};
        return (*writer)->write(ViewOfImage(held), heldAt,
                                std::max<std::int64_t>(until - heldAt, 1));
    };
    QImage picture;
    int delay = 0;
    int done = 0;
    std::int64_t startMs = 0;
    // A frame starting at or after maxMs is never fetched; e.g. delays of 40 (400 ms) with maxMs
    // 1000 write frames at 0, 400 and 800, and the last is cut to 200 ms.
    while ((trial.maxMs < 0 || startMs < trial.maxMs) && next(picture, delay)) {
        if (cap.keep(startMs)) {
            QC_TRY(writeHeld(startMs));
            frame->compose(picture);
            const QImage composed = ImageView(frame->pixels());
            held = composed.size() == QSize(options.width, options.height)
                       ? composed.copy()
                       : composed.scaled(options.width, options.height, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
            if (held.isNull()) return Fail(ErrorKind::OutOfMemory, "the frame does not fit");
            heldAt = startMs;
        }
        // Time advances for every source frame, dropped or kept, so a dropped frame's time goes to
        // the held one.
        startMs += FrameMs(delay);
        if (progress && !progress(++done)) return Fail(ExportError::Cancelled, "cancelled");
    }
    QC_TRY(writeHeld(trial.maxMs >= 0 ? std::min(startMs, trial.maxMs) : startMs));
    return (*writer)->finish();
}

}  // namespace qc
