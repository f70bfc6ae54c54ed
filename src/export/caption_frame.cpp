#include "export/caption_frame.h"

#include <QPainter>
#include <QRegion>

#include "caption/trans_label.h"
#include "picture/picture_box.h"
#include "picture/qimage_view.h"

namespace qc {
namespace {

const TransLabel* CaptionOver(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    if (!parent) return nullptr;
    for (const TransLabel* label : parent->findChildren<TransLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(parent)) return label;
    return nullptr;
}

}  // namespace

CaptionFrame::CaptionFrame(PictureBox* box, const TransLabel* caption, Bitmap pixels)
    : m_box(box), m_caption(caption), m_pixels(std::move(pixels)), m_image(ImageView(m_pixels)) {
    m_added.assign(m_pixels.pixelCount(), 0);
}

Result<CaptionFrame> CaptionFrame::For(PictureBox* box) {
    if (!box) return Fail("there is no picture box");
    if (box->width() <= 0 || box->height() <= 0) return Fail("the picture box has no area");
    auto pixels = Bitmap::Filled(box->width(), box->height(), box->backgroundColour().rgb());
    if (!pixels) return pixels.takeError();
    return CaptionFrame(box, CaptionOver(box), std::move(pixels.value()));
}

void CaptionFrame::compose(const QImage& frame) {
    {
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (frame.size() == m_image.size())
            painter.drawImage(0, 0, frame);
        else
            painter.drawImage(
                0, 0,
                frame.scaled(m_image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    paintCaption();
}

void CaptionFrame::composeBox() {
    m_image.fill(m_box->backgroundColour());
    {
        QPainter painter(&m_image);
        m_box->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
    paintCaption();
}

void CaptionFrame::paintCaption() {
    std::fill(m_added.begin(), m_added.end(), 0);
    if (!m_caption) return;
    // The caption draws only inside its own rectangle, so only that part can change.
    const QRect area =
        QRect(m_caption->pos() - m_box->pos(), m_caption->size()).intersected(m_image.rect());
    if (area.isEmpty()) return;
    m_beneath = m_image.copy(area);
    {
        QPainter painter(&m_image);
        painter.translate(m_caption->pos() - m_box->pos());
        m_caption->paintCaption(painter);
    }
    const int w = m_image.width();
    for (int y = 0; y < area.height(); ++y) {
        const auto* before = reinterpret_cast<const QRgb*>(m_beneath.constScanLine(y));
        const auto* after =
            reinterpret_cast<const QRgb*>(m_image.constScanLine(area.top() + y)) + area.left();
        std::uint8_t* mask = m_added.data() + std::size_t(area.top() + y) * w + area.left();
        for (int x = 0; x < area.width(); ++x) mask[x] = before[x] != after[x];
    }
}

}  // namespace qc
