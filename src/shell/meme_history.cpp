#include "shell/meme_history.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QUndoCommand>

#include "caption/slider_bar.h"

namespace qc {

class MemeStep : public QUndoCommand {
  public:
    MemeStep(MemeHistory& history, MemeState before, MemeState after, int id)
        : m_history(history), m_before(std::move(before)), m_after(std::move(after)), m_id(id) {}

    void undo() override { m_history.apply(m_before); }
    void redo() override {
        // The first redo is the push itself: the user already made the change.
        if (m_pushed) m_history.apply(m_after);
        m_pushed = true;
    }
    int id() const override { return m_id; }
    bool mergeWith(const QUndoCommand* other) override {
        if (other->id() != m_id) return false;
        m_after = static_cast<const MemeStep*>(other)->m_after;
        // Typing that ends where it began is no step at all.
        setObsolete(m_after == m_before);
        return true;
    }

  private:
    MemeHistory& m_history;
    MemeState m_before;
    MemeState m_after;
    int m_id;
    bool m_pushed = false;
};

static bool TextBoxHasFocus() {
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

MemeHistory::MemeHistory(WindowParts& ui, QWidget* window) : QObject(window), m_ui(ui) {
    m_stack.setUndoLimit(kStepLimit);
    const auto on = [this, window](QKeySequence keys, void (MemeHistory::*step)()) {
        auto* shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            if (!TextBoxHasFocus()) (this->*step)();
        });
    };
    on(QKeySequence(Qt::CTRL | Qt::Key_Z), &MemeHistory::undo);
    on(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &MemeHistory::redo);
    on(QKeySequence(Qt::CTRL | Qt::Key_Y), &MemeHistory::redo);
}

void MemeHistory::start() {
    m_stack.clear();
    m_last = CaptureMeme(m_ui);
    m_kept = m_last;
}

void MemeHistory::record(Gesture gesture) {
    if (m_applying) return;
    MemeState now = CaptureMeme(m_ui);
    if (now == m_last) return;
    // Each run gets its own ids, so typing into one caption, then another, is two steps.
    constexpr int kGestures = 3;  // room for every Gesture's own ids
    const int id = gesture == Gesture::None ? -1 : int(gesture) + kGestures * m_run;
    m_stack.push(new MemeStep(*this, m_last, now, id));
    m_last = std::move(now);
}

bool MemeHistory::hasUnkeptChanges() {
    const MemeState now = CaptureMeme(m_ui);
    return !SameExport(now, m_kept) && !(m_saving && SameExport(now, *m_saving));
}

void MemeHistory::recordSlider(const SliderBar& slider) {
    if (!slider.isSliderDown()) record();
}

void MemeHistory::settle() {
    if (m_applying) return;
    m_last = CaptureMeme(m_ui);
    ++m_run;
}

void MemeHistory::undo() {
    m_stack.undo();
}

void MemeHistory::redo() {
    m_stack.redo();
}

void MemeHistory::apply(const MemeState& state) {
    m_applying = true;
    ApplyMeme(m_ui, state);
    m_applying = false;
    m_last = CaptureMeme(m_ui);
}

}  // namespace qc
