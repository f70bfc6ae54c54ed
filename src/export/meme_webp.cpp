/*
 * Encodes an animated meme as a WebP and sizes its frames. EncodeMemeWebp composes each frame of
 * `next` with the caption and thins the frames with FrameRateCap. Each kept frame goes to a
 * WebpAnimEncoder with its start in ms, and the total time goes to finish so the last frame gets
 * its length. ScaledSize and PlacedFrame decide each frame's size: either the trial's scale, or a
 * placement that centres the scaled content on a transparent canvas.
 */
#include "export/meme_webp.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "base/qimage_view.h"
#include "export/export_errors.h"
#include "export/webp_anim_writer.h"

namespace qc {
namespace {

// Frames already at the canvas size go to the encoder as they are; others are placed first, and
// the alpha flag follows the placed image's format.
Result<void> AddFrame(WebpAnimEncoder& encoder, const Bitmap& pixels,
                      const FramePlacement& placement, std::int64_t startMs) {
    if (placement.canvas == QSize(pixels.width(), pixels.height()))
        return encoder.addFrame(ViewOf(pixels), startMs);
    const QImage placed = PlacedFrame(ImageView(pixels), placement);
    if (placed.isNull()) return Fail(ErrorKind::OutOfMemory, "the scaled frame does not fit");
    const PixelView view{reinterpret_cast<const std::uint32_t*>(placed.constBits()),
                         std::ptrdiff_t(placed.bytesPerLine()), placed.width(), placed.height()};
    return encoder.addFrame(view, startMs, placed.hasAlphaChannel());
}

}  // namespace

QImage PlacedFrame(const QImage& pixels, const FramePlacement& placement) {
    const QImage scaled =
        pixels.size() == placement.content
            ? pixels
            : pixels.scaled(placement.content, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Content that fills the canvas needs no padding, so the frame is returned opaque as RGB32.
    if (placement.canvas == placement.content) return scaled.convertToFormat(QImage::Format_RGB32);
    QImage canvas(placement.canvas, QImage::Format_ARGB32);
    if (canvas.isNull()) return canvas;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Integer halves centre it: 400×300 content on a 512×512 canvas is drawn at (56, 106).
    painter.drawImage((placement.canvas.width() - scaled.width()) / 2,
                      (placement.canvas.height() - scaled.height()) / 2, scaled);
    return canvas;
}

QSize ScaledSize(QSize size, double scale) {
    // A scale of 0 or less leaves the size as it is, and above 1 it enlarges; lround rounds halves
    // up, so 0.5 on 301×3 gives 151×2.
    if (scale <= 0 || scale == 1.0) return size;
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

Result<std::vector<std::uint8_t>> EncodeMemeWebp(const MemeLayers& layers, int loopCount,
                                                 const NextMemeFrame& next,
                                                 const EncodeTrial& trial,
                                                 const MemeGifProgress& progress,
                                                 const FramePlacement* placement) {
    auto frame = CaptionFrame::For(layers);
    QC_TRY(frame);
    const QSize size = ScaledSize(QSize(frame->width(), frame->height()), trial.scale);
    // Without a placement, canvas and content are both the scaled box, so at scale 1 AddFrame
    // passes the composed pixels straight through.
    const FramePlacement place = placement ? *placement : FramePlacement{size, size};
    auto encoder = WebpAnimEncoder::Create(place.canvas.width(), place.canvas.height(), loopCount,
                                           trial.quality);
    QC_TRY(encoder);
    FrameRateCap cap(trial.fpsCap);
    QImage picture;
    int delay = 0;
    int done = 0;
    std::int64_t startMs = 0;
    while (next(picture, delay)) {
        if (cap.keep(startMs)) {
            frame->compose(picture);
            QC_TRY(AddFrame(*encoder, frame->pixels(), place, startMs));
        }
        startMs += FrameMs(delay);
        if (progress && !progress(++done)) return Fail(ExportError::Cancelled, "cancelled");
    }
    // startMs is the sum of every source frame's length, dropped ones included, so finish learns
    // when the last frame ends.
    return encoder->finish(startMs);
}

}  // namespace qc
