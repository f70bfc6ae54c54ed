#include "picture/drop_target.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <span>

#include "picture/formats/picture_kind.h"
#include "picture/picture_offer.h"

namespace qc {

QStringList OfferedFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

Qt::DropAction ChooseDropAction(Qt::DropActions allowed, Qt::KeyboardModifiers keys,
                                bool offersFiles) {
    if (!offersFiles) return Qt::IgnoreAction;
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;
    if (ctrl && shift) return Qt::IgnoreAction;
    if (shift) return allowed & Qt::MoveAction ? Qt::MoveAction : Qt::IgnoreAction;
    if (ctrl) return allowed & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
    for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (allowed & action) return action;
    return Qt::IgnoreAction;
}

bool OffersPicture(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile()) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        // WebP and HEIF are told by their container's header, not by the first 8 bytes; an ftyp
        // box lists its brands well within this.
        const QByteArray head = file.read(4096);
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                     std::size_t(head.size()));
        if (DetectPictureKind(bytes) != PictureKind::None) return true;
    }
    return false;
}

DropTarget::DropTarget(QObject* parent) : QObject(parent) {}

bool DropTarget::bind(QWidget* area) {
    if (m_area || !area) return false;
    m_area = area;
    // The window takes the drops, so that the picture box, the caption and the empty space of the
    // area all lead to the same place.
    m_window = area->window();
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
    return true;
}

bool DropTarget::overArea(const QPoint& inWindow) const {
    return QRect(m_area->mapTo(m_window, QPoint()), m_area->size()).contains(inWindow);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!m_area || watched != m_window ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QObject::eventFilter(watched, event);

    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    const QStringList paths = OfferedFiles(data);
    if (type != QEvent::DragMove) m_offersPicture = OffersAnyPicture(data);
    const bool taken = m_offersPicture && overArea(drop->position().toPoint());
    const Qt::DropAction action =
        ChooseDropAction(drop->possibleActions(), drop->modifiers(), taken);
    if (action == Qt::IgnoreAction) {
        drop->ignore();
        return true;
    }
    if (type != QEvent::Drop) {
        drop->setDropAction(action);
        drop->accept();
        return true;
    }
    // Picture data is taken as a paste takes it, its bytes before any file list beside them.
    if (OffersPictureData(data))
        emit pictureDataReceived(data);
    else
        emit fileReceived(paths);
    // The drop is answered as not taken whatever the handler did: we only read the files, and a
    // source that saw a move succeed would delete the user's originals.
    drop->setDropAction(action);
    drop->ignore();
    return true;
}

}  // namespace qc
