#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <memory>

#include "picture/list_box.h"
#include "picture/template_search.h"

class QLabel;

namespace qc {

// Find by typing in the template list: while the list has the focus, what the user types narrows it
// to the rows whose names hold it, as characters or as pinyin (whole syllables, initials or a mix).
// Backspace takes back a character and Esc clears it all; with nothing typed every row shows.
// Narrowing never changes the picture: a highlighted row that is hidden loses its highlight, so
// the highlighted row is always the row shown, and gets it back once it shows again. What was typed
// shows at the foot of the list.
class TemplateListFilter : public QObject {
    Q_OBJECT
  public:
    explicit TemplateListFilter(ListBox* list);
    ~TemplateListFilter() override;

    const QString& text() const { return m_text; }
    bool active() const { return !m_text.isEmpty(); }
    void setText(const QString& text);
    void clear() { setText(QString()); }

    // Esc reaching `receiver`: when that is the list and something was typed, the typing is
    // cleared and the key taken; otherwise it is left to close the window.
    bool takeEscape(QObject* receiver);

    // Starts working out the pinyin of the names in the background; done when the user first
    // comes to the list or types in it, as ICU needs a while to start. Until the pinyin is
    // there, typing matches characters, and the rows are narrowed again when it comes.
    void preparePinyin();
    // Whether every row's name has its pinyin.
    bool pinyinReady() const;

  signals:
    void pinyinArrived();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Key {
        SearchKey key;
        bool pinyin = false;
    };
    const SearchKey& keyOf(const QString& name);
    void apply();
    void requestPinyin();
    void takeTyped(const QString& typed);
    void showBanner(bool anyShown);

    QPointer<ListBox> m_list;
    // What the event filter watches, compared by address only: its events also arrive while the
    // list is being destroyed, when it must not be used as a list any more.
    const QObject* m_watched = nullptr;
    QString m_text;
    QLabel* m_banner;
    QHash<QString, Key> m_keys;
    QTimer m_rowsChanged;
    bool m_pinyinWanted = false;
    bool m_pinyinRunning = false;
    // Made and used only by the one background thread, so it needs no lock.
    std::shared_ptr<std::unique_ptr<PinyinReader>> m_reader;
    QThreadPool m_pool;
};

}  // namespace qc
