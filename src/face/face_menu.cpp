/*
 * Builds one right-click menu for all faces and reuses it: popup records the face it opened on and
 * syncs the black-and-white check, and each action emits a signal naming that face. m_view is a
 * QPointer, so a face deleted meanwhile reads as null and nothing is emitted.
 */
#include "face/face_menu.h"

#include <QMenu>

#include "face/face_view.h"

namespace qc {

FaceMenu::FaceMenu(QWidget* window) : QObject(window), m_menu(new QMenu(window)) {
    m_blackAndWhite = m_menu->addAction(QStringLiteral("脸部黑白"));
    m_blackAndWhite->setCheckable(true);
    connect(m_blackAndWhite, &QAction::triggered, this, [this](bool on) {
        if (m_view) emit blackAndWhiteToggled(m_view, on);
    });
    QAction* remove = m_menu->addAction(QStringLiteral("移除脸部"), this, [this] {
        if (m_view) emit removeRequested(m_view);
    });
    // Shown in the menu only: the key itself is the window's, which works unopened.
    remove->setShortcut(QKeySequence::Delete);
    // Under WidgetShortcut the key fires only while the menu itself has focus.
    remove->setShortcutContext(Qt::WidgetShortcut);
}

void FaceMenu::popup(FaceView* view, const QPoint& globalPos) {
    m_view = view;
    m_blackAndWhite->setChecked(view->layer().blackAndWhite);
    m_menu->popup(globalPos);
}

}  // namespace qc
