#include "export/meme_webp.h"

#include <algorithm>
#include <cmath>

#include "export/webp_anim_writer.h"
#include "picture/qimage_view.h"

namespace qc {
namespace {

Result<void> AddFrame(WebpAnimEncoder& encoder, const Bitmap& pixels, QSize size,
                      std::int64_t startMs) {
    if (size == QSize(pixels.width(), pixels.height()))
        return encoder.addFrame(ViewOf(pixels), startMs);
    const QImage scaled = ImageView(pixels)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    if (scaled.isNull()) return Fail(ErrorKind::OutOfMemory, "the scaled frame does not fit");
    const PixelView view{reinterpret_cast<const std::uint32_t*>(scaled.constBits()),
                         std::ptrdiff_t(scaled.bytesPerLine()), scaled.width(), scaled.height()};
    return encoder.addFrame(view, startMs);
}

}  // namespace

QSize ScaledSize(QSize size, double scale) {
    if (scale <= 0 || scale == 1.0) return size;
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

Result<std::vector<std::uint8_t>> EncodeMemeWebp(const MemeLayers& layers, int loopCount,
                                                 const NextMemeFrame& next,
                                                 const EncodeTrial& trial,
                                                 const MemeGifProgress& progress) {
    auto frame = CaptionFrame::For(layers);
    QC_TRY(frame);
    const QSize size = ScaledSize(QSize(frame->width(), frame->height()), trial.scale);
    auto encoder = WebpAnimEncoder::Create(size.width(), size.height(), loopCount, trial.quality);
    QC_TRY(encoder);
    FrameRateCap cap(trial.fpsCap);
    QImage picture;
    int delay = 0;
    int done = 0;
    std::int64_t startMs = 0;
    while (next(picture, delay)) {
        if (cap.keep(startMs)) {
            frame->compose(picture);
            QC_TRY(AddFrame(*encoder, frame->pixels(), size, startMs));
        }
        startMs += FrameMs(delay);
        if (progress && !progress(++done)) return Fail(ErrorKind::Cancelled, "cancelled");
    }
    return encoder->finish(startMs);
}

}  // namespace qc
