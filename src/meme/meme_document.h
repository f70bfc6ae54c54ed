#pragma once

#include <QObject>
#include <QUndoStack>
#include <QVariant>
#include <optional>

#include "meme/meme.h"

namespace qc {

// The meme being made and its history: every finished user action becomes one change of the
// document, a step on its undo stack. What a view shows beside the meme that an undo should put
// back as well (an editor's text, a slider, a scrolled place) travels with each step as `view`,
// opaque here; a view type with operator== compares through QVariant.
class MemeDocument : public QObject {
    Q_OBJECT
  public:
    // Each step may hold a picture no other step shares (a 24 MP photo is ~100 MB decoded), so
    // the oldest steps go once there are this many.
    static constexpr int kStepLimit = 100;

    explicit MemeDocument(QObject* parent = nullptr);

    const Meme& meme() const { return m_meme; }
    const QVariant& view() const { return m_view; }
    QUndoStack& undoStack() { return m_stack; }

    // Takes `meme` as the start, with no step to undo.
    void start(Meme meme, QVariant view = {});

    // One user action that ended with the meme as `after`: a step from the meme as it stood,
    // unless nothing changed. Changes with the same `mergeKey` (≥ 0) in one run become one
    // step, as typing does; a run ends at the next other step or settle(). False when nothing
    // changed.
    bool change(Meme after, QVariant viewAfter = {}, int mergeKey = -1);
    // A change that is no edit (another caption made current): taken without a step, and the
    // next step never merges with the one before it.
    void settle(Meme meme, QVariant view = {});

    void undo() { m_stack.undo(); }
    void redo() { m_stack.redo(); }

    // The meme the user has outside the program (copied or saved); while an export of another
    // runs, that one counts as kept too, since it is finished even if the window closes.
    void keep(Meme exported) { m_kept = std::move(exported); }
    void keepWhileSaving(Meme saving) { m_saving = std::move(saving); }
    void savingEnded() { m_saving.reset(); }
    // Whether `meme` looks like the one kept (or the start, when none was) or the one being saved.
    bool isKept(const Meme& meme) const;
    bool hasUnkeptChanges() const { return !isKept(m_meme); }

  signals:
    // An undo or redo put back `meme` and `view`: the views show them.
    void restored(const qc::Meme& meme, const QVariant& view);

  private:
    friend class MemeStep;
    void restore(const Meme& meme, const QVariant& view);

    Meme m_meme;
    QVariant m_view;
    QUndoStack m_stack;
    Meme m_kept;
    std::optional<Meme> m_saving;
    // Bumped by settle(): steps merge only within one run of the same key.
    int m_run = 0;
};

}  // namespace qc

Q_DECLARE_METATYPE(qc::Meme)
