#include "meme/render_meme.h"

#include <QPainter>

#include "base/qimage_view.h"
#include "meme/caption_text.h"

namespace qc {
namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

bool KeepsStretchedCopy(QSize box) {
    return box.width() > 0 && box.height() > 0 &&
           qint64(box.width()) * box.height() <= kMaxStretchedPixels;
}

QImage StretchedToBox(const QImage& picture, QSize box) {
    if (picture.isNull() || box.isEmpty()) return {};
    if (picture.size() == box) return picture;
    return picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PaintBoxPicture(QPainter& painter, const QImage& picture, const QImage& stretched, QSize box,
                     const QColor& background, const QRect& exposed) {
    if (picture.isNull() || box.isEmpty()) {
        painter.fillRect(exposed, background);
        return;
    }
    if (!stretched.isNull()) {
        // Stretching fills the whole box, so the background never shows beside the picture.
        painter.drawImage(exposed.topLeft(), stretched, exposed);
        return;
    }
    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    painter.fillRect(exposed, background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), box), picture);
    painter.restore();
}

void PaintMemeLayers(QPainter& painter, const Meme& meme) {
    for (const MemeLayer& layer : meme.layers) {
        std::visit(Overloaded{[&](const CaptionLayer& caption) {
                       painter.save();
                       painter.translate(caption.rect.topLeft());
                       CaptionText(caption.text, caption.style, caption.rect.size()).paint(painter);
                       painter.restore();
                   }},
                   layer);
    }
}

Result<Bitmap> RenderMeme(const Meme& meme, const QImage& frame) {
    if (meme.box.width() <= 0 || meme.box.height() <= 0)
        return Fail(MemeError::BoxHasNoArea, "the picture box has no area");
    auto pixels = Bitmap::Filled(meme.box.width(), meme.box.height(), meme.background.rgb());
    QC_TRY(pixels);
    const QImage& picture =
        !frame.isNull() ? frame : (!meme.frame.isNull() ? meme.frame : meme.picture.source);
    const QImage stretched =
        KeepsStretchedCopy(meme.box) ? StretchedToBox(picture, meme.box) : QImage();
    {
        QImage image = ImageView(*pixels);
        QPainter painter(&image);
        PaintBoxPicture(painter, picture, stretched, meme.box, meme.background,
                        QRect(QPoint(0, 0), meme.box));
        PaintMemeLayers(painter, meme);
    }
    return pixels;
}

}  // namespace qc
