#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "caption/caption_handlers.h"
#include "caption/trans_label.h"
#include "picture/template_list_filter.h"
#include "shell/close_question.h"
#include "shell/control_builder.h"
#include "shell/event_wiring.h"
#include "shell/export_wiring.h"
#include "shell/face_wiring.h"
#include "shell/group_box.h"
#include "shell/meme_history.h"
#include "shell/picture_area.h"
#include "shell/program_state.h"
#include "shell/sticker_wiring.h"
#include "shell/user_template_wiring.h"
#include "shell/window_definition.h"

namespace qc {

MainWindow::MainWindow(ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    setFixedSize(kClientWidth, kClientHeight);
    setMouseTracking(true);
    BuildControls(this, m_parts);
    HandOutParts(m_parts, *this, state);
    WireEvents(m_parts);
    WireExports(m_parts, *this);
    m_closeQuestion = new CloseQuestion(m_parts, *this);
    AttachUserTemplates(m_parts.picture);
    // Last in the picture area's menu, so every item before keeps its place for the keyboard.
    WireStickers(m_parts);
    WireFaces(m_parts);
    // Esc closes the window whichever control has the focus, so look at keys before any control.
    qApp->installEventFilter(this);
    InitialiseWindow(m_parts);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The handlers work on m_parts, which goes before the controls do; closing the window still
    // makes controls signal (an edit box losing the focus confirms its text), and none may run.
    for (QObject* control : findChildren<QObject*>()) control->blockSignals(true);
}

void MainWindow::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize s = screen->geometry().size();
    move((s.width() - kOuterWidth) / 2, (s.height() - kOuterHeight) / 2);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeQuestion->mayClose())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

bool MainWindow::receivesPointerAt(const QPoint& position) const {
    // Controls keep the pointer to themselves, except group boxes, which let it through;
    // while the window holds the grab it receives everything.
    if (QWidget::mouseGrabber() == this) return true;
    QWidget* child = childAt(position);
    return !child || qobject_cast<GroupBox*>(child);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!receivesPointerAt(p)) return;
    OnWindowMouseMoved(m_parts.caption, p.x(), p.y(), ModifierKeys(event->modifiers()));
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !receivesPointerAt(p)) return;
    const bool dragged = m_parts.caption.drag->dragging;
    OnWindowLeftReleased(m_parts.caption, p.x(), p.y(), ModifierKeys(event->modifiers()));
    // The whole drag, however many moves it took, is one undo step.
    if (dragged) m_parts.history->record();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the picture area takes the keyboard focus off the control that had it, so
        // that Ctrl+V next pastes a picture, not text into the edit box the user left.
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (widget && widget->window() == this && focusWidget() &&
            PictureArea(m_parts).contains(mapFromGlobal(press->globalPosition().toPoint())))
            focusWidget()->clearFocus();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto held =
            key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_Escape && held == Qt::NoModifier && widget &&
            widget->window() == this) {
            // In the template list, Esc first clears what was typed to find a row.
            if (m_parts.picture.templateFilter &&
                m_parts.picture.templateFilter->takeEscape(watched))
                return true;
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qc
