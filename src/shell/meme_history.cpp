/*
 * Connects the window's undo keys to the meme document: record and settle hand the window's meme
 * and view to the document, and a restored step is drawn back through ShowMeme. A flag set while
 * drawing makes any record or settle reached during that redraw do nothing, so showing an undone
 * step never becomes a new step.
 */
#include "shell/meme_history.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>

#include "caption/slider_bar.h"
#include "shell/meme_of_window.h"
#include "shell/window_view.h"

namespace qc {

static bool TextBoxHasFocus() {
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

MemeHistory::MemeHistory(WindowParts& ui, MemeDocument& document, QWidget* window)
    : QObject(window), m_ui(ui), m_document(document) {
    const auto on = [this, window](QKeySequence keys, void (MemeHistory::*step)()) {
        auto* shortcut = new QShortcut(keys, window);
        // The focus is checked on each press, not at setup, so one shortcut either steps the meme
        // or yields to the focused text box.
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            if (!TextBoxHasFocus()) (this->*step)();
        });
    };
    on(QKeySequence(Qt::CTRL | Qt::Key_Z), &MemeHistory::undo);
    on(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &MemeHistory::redo);
    on(QKeySequence(Qt::CTRL | Qt::Key_Y), &MemeHistory::redo);
    connect(&m_document, &MemeDocument::restored, this, &MemeHistory::show);
}

Meme MemeHistory::current() const {
    return MemeOfWindow(m_ui);
}

void MemeHistory::start() {
    m_document.start(current(), QVariant::fromValue(ViewOfWindow(m_ui)));
}

void MemeHistory::record(Gesture gesture) {
    if (m_showing) return;
    // The view travels in a QVariant beside the meme and comes back to show() on undo or redo.
    m_document.change(current(), QVariant::fromValue(ViewOfWindow(m_ui)), int(gesture));
}

bool MemeHistory::hasUnkeptChanges() {
    // The meme as shown, so a change still on its way (a slider held) counts too.
    return !m_document.isKept(current());
}

void MemeHistory::recordSlider(const SliderBar& slider) {
    if (!slider.isSliderDown()) record();
}

void MemeHistory::settle() {
    if (m_showing) return;
    m_document.settle(current(), QVariant::fromValue(ViewOfWindow(m_ui)));
}

void MemeHistory::show(const Meme& meme, const QVariant& view) {
    m_showing = true;
    ShowMeme(m_ui, meme, view.value<WindowView>());
    m_showing = false;
}

}  // namespace qc
