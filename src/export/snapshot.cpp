#include "export/snapshot.h"

#include <QPainter>

#include "base/qimage_view.h"
#include "caption/trans_label.h"
#include "export/bmp_snapshot.h"
#include "picture/picture_box.h"

namespace qc {
namespace {

// The whole box as it paints itself with the caption over it, and nothing else: no other control,
// whatever overlaps the box on screen, and the picture too where the window does not show it.
void PaintBoxAndCaption(PictureBox* box, QPainter& painter) {
    box->paintPicture(painter, box->rect());
    for (const TransLabel* caption : CaptionsOver(box)) {
        painter.save();
        painter.translate(caption->pos() - box->pos());
        caption->paintCaption(painter);
        painter.restore();
    }
}

Result<Bitmap> StretchTo(const Bitmap& captured, int width, int height) {
    auto stretched = Bitmap::Create(width, height);
    if (!stretched) return stretched;
    QImage target = ImageView(*stretched);
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), ImageView(captured));
    return stretched;
}

}  // namespace

std::vector<const TransLabel*> CaptionsOver(const QWidget* box) {
    std::vector<const TransLabel*> captions;
    const QWidget* parent = box->parentWidget();
    if (!parent) return captions;
    // A parent's children list in stacking order, so later captions are drawn above earlier.
    for (const QObject* child : parent->children()) {
        const auto* label = qobject_cast<const TransLabel*>(child);
        if (label && label->isVisibleTo(parent)) captions.push_back(label);
    }
    return captions;
}

Result<void> CheckBoxHasArea(const PictureBox* box) {
    if (!box) return Fail("there is no picture box");
    if (box->width() <= 0 || box->height() <= 0)
        return Fail(ErrorKind::BoxHasNoArea, "the picture box has no area");
    return {};
}

Result<void> CheckBoxHasMeme(const PictureBox* box) {
    QC_TRY(CheckBoxHasArea(box));
    if (!box->hasPicture()) return Fail(ErrorKind::NoPicture, "there is no picture");
    return {};
}

Result<Bitmap> CaptureBoxPixels(PictureBox* box, int width, int height) {
    QC_TRY(CheckBoxHasArea(box));
    if (width < 0 || height < 0) return Fail("the requested size is negative");

    auto captured = Bitmap::Filled(box->width(), box->height(), box->backgroundColour().rgb());
    if (!captured) return captured;
    {
        QImage image = ImageView(*captured);
        QPainter painter(&image);
        PaintBoxAndCaption(box, painter);
    }

    const int w = width == 0 ? box->width() : width;
    const int h = height == 0 ? box->height() : height;
    if (w == captured->width() && h == captured->height()) return captured;
    return StretchTo(*captured, w, h);
}

std::vector<std::uint8_t> MemeBmpBytes(PictureBox* box, int width, int height) {
    auto pixels = CaptureBoxPixels(box, width, height);
    if (!pixels) return {};
    return EncodePictureSnapshot(*pixels);
}

}  // namespace qc
