#include "shell/picture_area.h"

#include <QEvent>
#include <QRegion>
#include <QWidget>

#include "shell/controls.h"
#include "shell/group_box.h"

namespace qc {

QRect PictureArea(const Controls& ui) {
    const GroupBox* group = ui.pictureGroup;
    return group->innerRect().translated(group->pos());
}

PictureAreaClip::PictureAreaClip(QWidget* clipped, const Controls& ui)
    : QObject(clipped), m_clipped(clipped), m_ui(ui) {
    clipped->installEventFilter(this);
    update();
}

bool PictureAreaClip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_clipped && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QObject::eventFilter(watched, event);
}

void PictureAreaClip::update() {
    const QRect own = m_clipped->rect();
    QRegion shown = QRegion(PictureArea(m_ui).translated(-m_clipped->pos())).intersected(own);
    // An empty mask would mean no mask at all; one pixel beside the widget shows nothing.
    if (shown.isEmpty()) shown = QRegion(-1, -1, 1, 1);
    m_clipped->setMask(shown);
}

}  // namespace qc
