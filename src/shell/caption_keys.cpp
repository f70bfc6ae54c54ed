/*
 * Turns key presses anywhere in the caption window into edits of the picture. An application-wide
 * event filter takes Delete and the arrow keys while the picture area has focus, and leaves every
 * other key to the widget it was sent to. Delete removes the current face if there is one, and
 * otherwise the current sticker. An arrow nudges the current sticker, or else the caption through
 * OnCaptionNudged. Each change is recorded in the shared MemeHistory, and nudges carry the Nudge
 * gesture.
 */
#include "shell/caption_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "caption/caption_handlers.h"
#include "face/face_set.h"
#include "shell/meme_history.h"
#include "shell/picture_area.h"
#include "shell/window_parts.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

// Pixels an arrow moves with Shift held; without Shift the step is 1.
constexpr int kShiftStep = 10;

}  // namespace

// Parented to the window, so the filter is deleted with the window and Qt stops calling it then.
CaptionKeys::CaptionKeys(WindowParts& ui) : QObject(ui.caption.window), m_ui(ui) {
    // On the application, so a key reaches here whichever widget it was sent to.
    qApp->installEventFilter(this);
}

// Reads which widget of the window has focus and decides whether the keys belong to the picture
// area.
bool CaptionKeys::pictureAreaHasFocus() const {
    QWidget* window = m_ui.caption.window;
    const QWidget* focus = window->focusWidget();
    // No focus widget, or focus on the window itself, counts as the picture area having focus.
    if (!focus || focus == window) return true;
    // The focused widget's rectangle is mapped into window coordinates, so a widget nested in
    // other widgets is compared where it actually lies, and any overlap with PictureArea is
    // enough.
    const QRect place(focus->mapTo(window, QPoint(0, 0)), focus->size());
    return place.intersects(PictureArea(m_ui));
}

bool CaptionKeys::eventFilter(QObject* watched, QEvent* event) {
    // Only presses are handled; returning false lets releases and every other event reach their
    // target unchanged.
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events for every object of the application, so presses in other windows, or
    // sent to non-widget objects, are left alone.
    if (!widget || widget->window() != m_ui.caption.window) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl, Alt or Meta combinations stay the controls' shortcuts. Shift alone is allowed, and it
    // only changes the step.
    const auto held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier) return false;
    const int step = key->modifiers() & Qt::ShiftModifier ? kShiftStep : 1;
    int dx = 0;
    int dy = 0;
    StickerControls& stickers = m_ui.sticker;
    FaceControls& faces = m_ui.face;
    // Delete needs no modifier at all, Shift included. A current face is checked first, so one
    // press removes the face and leaves any current sticker.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && faces.current &&
        pictureAreaHasFocus()) {
        RemoveFace(faces, faces.current);
        // Recorded without a gesture, unlike the nudges below.
        m_ui.history->record();
        event->accept();
        return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && stickers.current &&
        pictureAreaHasFocus()) {
        RemoveSticker(stickers, stickers.current);
        m_ui.history->record();
        event->accept();
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        default:
            // Any other key passes through to the widget it was sent to.
            return false;
    }
    // Focus is checked only once the key is known to be an arrow, so arrows inside other controls
    // keep their own meaning.
    if (!pictureAreaHasFocus()) return false;
    if (stickers.current) {
        stickers.current->moveBy(QPoint(dx, dy));
        m_ui.history->record(MemeHistory::Gesture::Nudge);
    } else if (OnCaptionNudged(m_ui.caption, dx, dy)) {
        m_ui.history->record(MemeHistory::Gesture::Nudge);
    }
    event->accept();
    return true;
}

}  // namespace qc
