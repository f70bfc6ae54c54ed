/*
 * Checks that a meme can be exported and renders it into a bitmap, stretching smoothly when a size
 * other than the box's is asked for. MemeBmpBytes encodes that capture as BMP bytes. Every capture
 * starts with the box-area check, so no zero-sized bitmap is ever rendered or allocated.
 */
#include "export/snapshot.h"

#include <QPainter>

#include "base/qimage_view.h"
#include "export/bmp_snapshot.h"
#include "export/export_errors.h"
#include "meme/render_meme.h"

namespace qc {
namespace {

Result<Bitmap> StretchTo(const Bitmap& captured, int width, int height) {
    auto stretched = Bitmap::Create(width, height);
    if (!stretched) return stretched;
    QImage target = ImageView(*stretched);
    QPainter painter(&target);
    // Source mode copies the scaled pixels straight into the new bitmap instead of blending them
    // over its unset contents.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), ImageView(captured));
    return stretched;
}

}  // namespace

Result<void> CheckMemeHasArea(const Meme& meme) {
    if (meme.box.width() <= 0 || meme.box.height() <= 0)
        return Fail(MemeError::BoxHasNoArea, "the picture box has no area");
    return {};
}

Result<void> CheckMemeHasPicture(const Meme& meme) {
    QC_TRY(CheckMemeHasArea(meme));
    if (!meme.hasPicture()) return Fail(ExportError::NoPicture, "there is no picture");
    return {};
}

Result<Bitmap> CaptureMemePixels(const Meme& meme, int width, int height) {
    QC_TRY(CheckMemeHasArea(meme));
    if (width < 0 || height < 0) return Fail("the requested size is negative");
    auto captured = RenderMeme(meme);
    QC_TRY(captured);
    // Each side defaults on its own: a 400×300 box with width 200 and height 0 gives 200×300,
    // changing the aspect.
    const int w = width == 0 ? meme.box.width() : width;
    const int h = height == 0 ? meme.box.height() : height;
    if (w == captured->width() && h == captured->height()) return captured;
    return StretchTo(*captured, w, h);
}

std::vector<std::uint8_t> MemeBmpBytes(const Meme& meme, int width, int height) {
    auto pixels = CaptureMemePixels(meme, width, height);
    // The failure's reason is dropped, so callers see only empty bytes.
    if (!pixels) return {};
    return EncodePictureSnapshot(*pixels);
}

}  // namespace qc
