#include "shell/picture_area.h"

#include <QEvent>
#include <QRegion>
#include <QWidget>

#include "shell/group_box.h"
#include "shell/window_parts.h"

namespace qc {

QRect InsideOf(const GroupBox& group) {
    return group.innerRect().translated(group.pos());
}

QRect PictureArea(const WindowParts& ui) {
    return InsideOf(*ui.pictureGroup);
}

PictureAreaClip::PictureAreaClip(QWidget* clipped, GroupBox* picture)
    : QObject(clipped), m_clipped(clipped), m_picture(picture) {
    clipped->installEventFilter(this);
    // The frame's top follows the group's font, which polishing may still change.
    picture->installEventFilter(this);
    update();
}

bool PictureAreaClip::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::FontChange) update();
    return QObject::eventFilter(watched, event);
}

void PictureAreaClip::update() {
    if (!m_picture) return;
    const QRect own = m_clipped->rect();
    QRegion shown = QRegion(InsideOf(*m_picture).translated(-m_clipped->pos())).intersected(own);
    // An empty mask would mean no mask at all; one pixel beside the widget shows nothing.
    if (shown.isEmpty()) shown = QRegion(-1, -1, 1, 1);
    m_clipped->setMask(shown);
}

}  // namespace qc
