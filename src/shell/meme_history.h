#pragma once

#include <QObject>

#include "meme/meme_document.h"

class QWidget;

namespace qc {

class SliderBar;
struct WindowParts;

// The window's side of undo: after each finished user action the wiring calls record(), which
// hands the meme as the window shows it to the document as one change; an undo or redo shows
// the document's meme again. Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y anywhere in `window`, except while
// a text box has the focus: there the keys stay its own.
class MemeHistory : public QObject {
    Q_OBJECT
  public:
    // Repeated actions whose run merges into one step; a run ends at the next other step.
    enum class Gesture { None = -1, Typing = 1, Nudge = 2, FaceZoom = 3, FaceThreshold = 4 };

    MemeHistory(WindowParts& ui, MemeDocument& document, QWidget* window);

    // Takes the meme as it stands as the start, with no step to undo.
    void start();
    void record(Gesture gesture = Gesture::None);
    // Records after a slider movement, unless its thumb is still held: a drag is one step.
    void recordSlider(const SliderBar& slider);
    // Takes the meme as it stands without a step, after a change that is no edit (another
    // caption made current); the next step never merges with the one before it.
    void settle();

    // The meme as the window shows it, for a copy or save; once that worked, keep() marks it as
    // the one the user has, so closing loses nothing.
    Meme current() const;
    void keep(Meme exported) { m_document.keep(std::move(exported)); }
    void keepWhileSaving(Meme saving) { m_document.keepWhileSaving(std::move(saving)); }
    void savingEnded() { m_document.savingEnded(); }
    bool hasUnkeptChanges();

    void undo() { m_document.undo(); }
    void redo() { m_document.redo(); }
    QUndoStack& stack() { return m_document.undoStack(); }
    MemeDocument& document() { return m_document; }

  private:
    void show(const Meme& meme, const QVariant& view);

    WindowParts& m_ui;
    MemeDocument& m_document;
    bool m_showing = false;
};

}  // namespace qc
