#include "picture/drop_target.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>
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

namespace {

// Whether a drag is the drop target's to answer: any local file (a file that is no picture is
// refused, never inserted as text) or picture data.
bool OffersFilesOrPicture(const QMimeData* data) {
    if (!data) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return true;
    return OffersPictureData(data);
}

}  // namespace

DropTarget::DropTarget(QObject* parent) : QObject(parent) {}

bool DropTarget::bind(QWidget* area) {
    if (m_area || !area) return false;
    m_area = area;
    m_window = area->window();
    m_window->setAcceptDrops(true);
    // Drags are answered where the platform hands them over, the window's QWindow, before Qt
    // routes them to the widget under the pointer: a widget refuses every move of a drag whose
    // enter it refused, so a drag that came in over the panel was never asked again over the
    // picture area, and the edit boxes took files as text. The QWindow exists once the window is
    // created, which may be after the binding.
    m_window->installEventFilter(this);
    watchPlatformWindow();
    return true;
}

void DropTarget::watchPlatformWindow() {
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (!handle || handle == m_handle) return;
    if (m_handle) m_handle->removeEventFilter(this);
    m_handle = handle;
    m_handle->installEventFilter(this);
}

bool DropTarget::overArea(const QPoint& inWindow) const {
    return QRect(m_area->mapTo(m_window, QPoint()), m_area->size()).contains(inWindow);
}

bool DropTarget::startedOverArea(const QObject* source) const {
    const auto* widget = qobject_cast<const QWidget*>(source);
    if (!widget || widget->window() != m_window) return false;
    const QRect area(m_area->mapTo(m_window, QPoint()), m_area->size());
    return area.intersects(QRect(widget->mapTo(m_window, QPoint()), widget->size()));
}

bool DropTarget::takesDropsAt(const QPoint& inWindow) const {
    if (overArea(inWindow)) return true;
    // A control with drops of its own (the edit boxes) would take a file as its URL's text; files
    // dropped there go to the picture instead, like any drop the window takes.
    for (QWidget* w = m_window->childAt(inWindow); w && w != m_window; w = w->parentWidget())
        if (w->acceptDrops() && w->isEnabled()) return true;
    return false;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_window && (type == QEvent::Show || type == QEvent::WinIdChange))
        watchPlatformWindow();
    if (!m_area || !m_window ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    // A window never shown has no QWindow yet; its drags come to the widget itself.
    if (watched != m_handle && watched != m_window) return QObject::eventFilter(watched, event);

    auto* drop = static_cast<QDropEvent*>(event);
    // The meme dragged out of the picture area is on its way out: dropped back anywhere in the
    // window it does nothing, neither replacing the picture with itself nor going into an edit
    // box as a file name.
    if (startedOverArea(drop->source())) {
        drop->ignore();
        return true;
    }
    const QMimeData* data = drop->mimeData();
    if (type == QEvent::DragEnter) {
        m_ours = OffersFilesOrPicture(data);
        m_offersPicture = m_ours && OffersAnyPicture(data);
    }
    // Text and remote links go their usual way, into the edit box under the pointer.
    if (!m_ours) return QObject::eventFilter(watched, event);

    const QStringList paths = OfferedFiles(data);
    const bool taken = m_offersPicture && takesDropsAt(drop->position().toPoint());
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
    if (drop->modifiers() & Qt::ControlModifier)
        emit stickerDropped(data, drop->position().toPoint());
    else if (OffersPictureData(data))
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
