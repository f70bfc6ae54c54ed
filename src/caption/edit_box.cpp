/*
 * Implements edit boxes that report each user change, and each program write exactly once, through
 * textChangedEvent. A write blocks signals around the store, then emits the signal itself.
 */
#include "caption/edit_box.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QTextCursor>

namespace qc {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    // textEdited is the user's changes only; program writes go through writeText.
    connect(this, &QLineEdit::textEdited, this, &EditBox::textChangedEvent);
}

void EditBox::writeText(const QString& text) {
    {
        const QSignalBlocker blocker(this);
        setText(text);
    }
    emit textChangedEvent();
}

CaptionEditor::CaptionEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &CaptionEditor::textChangedEvent);
}

void CaptionEditor::writeText(const QString& text) {
    {
        const QSignalBlocker blocker(this);
        setPlainText(text);
    }
    emit textChangedEvent();
}

void CaptionEditor::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Focus lost to a pop-up or to another window keeps the selection; any other focus move clears
    // it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QPlainTextEdit::focusOutEvent(event);
}

}  // namespace qc
