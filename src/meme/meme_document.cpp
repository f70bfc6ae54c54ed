#include "meme/meme_document.h"

#include <QUndoCommand>

namespace qc {

// One user action: the meme and the view before and after it. Memes share their pixels, so a
// step over a 24 MP photo holds no copy of it.
class MemeStep : public QUndoCommand {
  public:
    struct State {
        Meme meme;
        QVariant view;
        bool operator==(const State& o) const { return SameEdit(meme, o.meme) && view == o.view; }
    };

    MemeStep(MemeDocument& document, State before, State after, int id)
        : m_document(document), m_before(std::move(before)), m_after(std::move(after)), m_id(id) {}

    void undo() override { m_document.restore(m_before.meme, m_before.view); }
    void redo() override {
        // The first redo is the push itself: the document already holds the change.
        if (m_pushed) m_document.restore(m_after.meme, m_after.view);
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
    MemeDocument& m_document;
    State m_before;
    State m_after;
    int m_id;
    bool m_pushed = false;
};

MemeDocument::MemeDocument(QObject* parent) : QObject(parent) {
    m_stack.setUndoLimit(kStepLimit);
}

void MemeDocument::start(Meme meme, QVariant view) {
    m_stack.clear();
    meme.frame = {};
    m_meme = std::move(meme);
    m_view = std::move(view);
    m_kept = m_meme;
    m_saving.reset();
}

bool MemeDocument::change(Meme after, QVariant viewAfter, int mergeKey) {
    // The frame on show moves on by itself; no step keeps it.
    after.frame = {};
    if (SameEdit(after, m_meme) && viewAfter == m_view) return false;
    // Each run gets its own ids, so typing into one caption, then another, is two steps.
    constexpr int kKeysPerRun = 1024;
    const int id = mergeKey < 0 ? -1 : mergeKey % kKeysPerRun + kKeysPerRun * (m_run % 1'000'000);
    MemeStep::State before{m_meme, m_view};
    m_meme = after;
    m_view = viewAfter;
    m_stack.push(
        new MemeStep(*this, std::move(before), {std::move(after), std::move(viewAfter)}, id));
    return true;
}

void MemeDocument::settle(Meme meme, QVariant view) {
    meme.frame = {};
    m_meme = std::move(meme);
    m_view = std::move(view);
    ++m_run;
}

bool MemeDocument::isKept(const Meme& meme) const {
    return SameLook(meme, m_kept) || (m_saving && SameLook(meme, *m_saving));
}

void MemeDocument::restore(const Meme& meme, const QVariant& view) {
    m_meme = meme;
    m_view = view;
    emit restored(m_meme, m_view);
}

}  // namespace qc
