#pragma once

#include <QObject>
#include <QUndoStack>
#include <optional>

#include "shell/meme_state.h"

class QWidget;

namespace qc {

class SliderBar;
struct WindowParts;

// Undo and redo over the meme. After each finished user action the wiring calls record(), which
// compares the meme with the state last recorded and, when it differs, pushes one step holding
// both. Steps that belong to one gesture carry the same kind and merge into one.
class MemeHistory : public QObject {
    Q_OBJECT
  public:
    // Each step may hold a picture no other step shares (a 24 MP photo is ~100 MB decoded), so
    // the oldest steps go once there are this many.
    static constexpr int kStepLimit = 100;

    // Repeated actions whose run merges into one step; a run ends at the next other step.
    enum class Gesture { None = -1, Typing = 1, Nudge = 2 };

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y anywhere in `window`, except while a text box has the
    // focus: there the keys stay its own.
    MemeHistory(WindowParts& ui, QWidget* window);

    // Takes the meme as it stands as the state before the first step.
    void start();
    void record(Gesture gesture = Gesture::None);
    // Records after a slider movement, unless its thumb is still held: a drag is one step.
    void recordSlider(const SliderBar& slider);
    // Takes the meme as it stands without a step, after a change that is no edit (another
    // caption made current); the next step never merges with the one before it.
    void settle();

    // The meme as it stands, for a copy or save; once that worked, keep() marks it as the one the
    // user has, so closing loses nothing.
    MemeState current() { return CaptureMeme(m_ui); }
    void keep(MemeState exported) { m_kept = std::move(exported); }
    // An animation being saved is finished even when the window closes, so until then its meme
    // counts as kept too.
    void keepWhileSaving(MemeState saving) { m_saving = std::move(saving); }
    void savingEnded() { m_saving.reset(); }
    // Whether the meme differs from the one the window started with or the last one kept.
    bool hasUnkeptChanges();

    void undo();
    void redo();
    QUndoStack& stack() { return m_stack; }

  private:
    friend class MemeStep;
    void apply(const MemeState& state);

    WindowParts& m_ui;
    QUndoStack m_stack;
    MemeState m_last;
    MemeState m_kept;
    std::optional<MemeState> m_saving;
    bool m_applying = false;
    // Bumped by settle(): steps merge only within one run of the same gesture.
    int m_run = 0;
};

}  // namespace qc
