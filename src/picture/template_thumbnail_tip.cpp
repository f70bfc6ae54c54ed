/*
 * Shows a small tooltip-style picture of the list row under the pointer. The filter on the list's
 * viewport turns a ToolTip event into showFor for the row there; moving off that row, leaving,
 * hiding, a key, a click, the wheel or losing focus hides it again. showFor gets its image from
 * thumbnailOf, which decodes a row's file once and caches the small result, a null one included.
 * m_shownRow is what lets mouse moves and the other events know a tip is up.
 */
#include "picture/template_thumbnail_tip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <cstdint>
#include <span>

#include "base/qimage_view.h"
#include "picture/file_drop.h"
#include "picture/formats/picture_decoder.h"
#include "picture/user_templates.h"

namespace qc {
namespace {

// Decodes with the program's own decoder and flattens any transparency over white; either step
// failing gives a null image. Pictures are only shrunk, never enlarged: 300×150 with side 96
// becomes 96×48.
QImage Thumbnail(const QByteArray& bytes, int side) {
    auto picture = DecodePicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    if (!picture) return {};
    auto opaque = OpaqueOver(*picture, 0xFFFFFF);
    if (!opaque) return {};
    const QImage full = ImageView(*opaque);
    // copy() gives the image its own pixels, apart from `opaque`, which ends with this function.
    if (full.width() <= side && full.height() <= side) return full.copy();
    return full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

// The popup has no parent, so the destructor deletes it. The viewport's events bring the hover and
// mouse moves; the list's own bring focus loss and keys.
TemplateThumbnailTip::TemplateThumbnailTip(QListWidget* list, UserTemplates* templates)
    : QObject(list),
      m_list(list),
      m_viewport(list->viewport()),
      m_templates(templates),
      m_popup(new QLabel(nullptr, Qt::ToolTip)) {
    m_popup->setAlignment(Qt::AlignCenter);
    m_popup->setMargin(4);
    m_popup->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid gray; }"));
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
}

TemplateThumbnailTip::~TemplateThumbnailTip() {
    delete m_popup;
}

QImage TemplateThumbnailTip::thumbnailOf(int row) {
    if (!m_templates) return {};
    const QString file = m_templates->fileOfRow(row);
    if (file.isEmpty()) return {};
    // A user's file may be replaced under the same name; its size and time tell a new one.
    QString cacheKey = file;
    // Names starting with ':' are Qt resources, which cannot change, so their path alone is the
    // key.
    if (!file.startsWith(QLatin1Char(':'))) {
        const QFileInfo info(file);
        cacheKey +=
            QStringLiteral("|%1|%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    auto found = m_thumbnails.constFind(cacheKey);
    if (found != m_thumbnails.constEnd()) return *found;
    const QImage thumbnail = Thumbnail(BytesOfFileOrResource(file), kSide);
    m_thumbnails.insert(cacheKey, thumbnail);
    // A null result is cached too, so a broken file is not decoded again until its size or time
    // changes.
    if (thumbnail.isNull()) m_templates->markBroken(row);
    return thumbnail;
}

void TemplateThumbnailTip::showFor(int row, const QPoint& globalPos) {
    // An index out of range, or a list already gone, only hides any tip.
    if (!m_list || row < 0 || row >= m_list->count()) return hide();
    const QImage thumbnail = thumbnailOf(row);
    if (thumbnail.isNull()) {
        m_popup->setPixmap(QPixmap());
        m_popup->setText(QStringLiteral("无法读取这张图片"));
    } else {
        m_popup->setText(QString());
        m_popup->setPixmap(QPixmap::fromImage(thumbnail));
    }
    m_popup->adjustSize();
    // Example near the right edge: pointer x 1900, popup 110 wide, room.right() 1919; 1916 + 110
    // passes it, so x becomes 1900 − 8 − 110 = 1782.
    QPoint at = globalPos + QPoint(16, 16);
    // Kept on the screen, flipping to the pointer's other side near an edge.
    if (const QScreen* screen = m_list->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + m_popup->width() > room.right()) at.setX(globalPos.x() - 8 - m_popup->width());
        if (at.y() + m_popup->height() > room.bottom())
            at.setY(globalPos.y() - 8 - m_popup->height());
    }
    m_popup->move(at);
    m_popup->show();
    m_shownRow = row;
}

void TemplateThumbnailTip::hide() {
    m_popup->hide();
    m_shownRow = -1;
}

bool TemplateThumbnailTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            if (watched == m_viewport && m_list) {
                auto* help = static_cast<QHelpEvent*>(event);
                const QModelIndex index = m_list->indexAt(help->pos());
                if (index.isValid())
                    showFor(index.row(), help->globalPos());
                else
                    hide();
                // Taken here, so the list does not also show its own item tooltip.
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_shownRow >= 0 && watched == m_viewport && m_list) {
                const auto* move = static_cast<QMouseEvent*>(event);
                // Over empty space indexAt is invalid and its row is −1, never the shown row, so
                // the tip hides.
                if (m_list->indexAt(move->position().toPoint()).row() != m_shownRow) hide();
            }
            break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::FocusOut:
            if (m_shownRow >= 0) hide();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qc
