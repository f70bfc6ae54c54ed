#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "picture/template_rows.h"

namespace qc {

class ListBox;
class UserTemplates;

// The order of the template list: the user's favourites first (in the order marked), then the
// templates last picked (最近使用, the most recent first, favourites left out), then the rest as
// ever: the built-ins in their own order, then the user's by name. With nothing marked the list
// is as it always was. Templates are kept by their file, so a favourite whose row is not there
// yet (the user's folder is read after the window shows) takes its place when the row comes.
//
// Rows are moved, never made again, so the rows the list remembers (the shown one, hidden ones)
// move with them. A pick counts among the recent templates at once (and is kept), but its row
// moves only once the keyboard focus leaves the list, never under the pointer or the arrow keys.
class TemplateListOrder : public QObject {
    Q_OBJECT
  public:
    static constexpr int kShownRecents = 8;

    TemplateListOrder(ListBox* list, UserTemplates* templates);

    const QStringList& favourites() const { return m_favourites; }
    const QStringList& recents() const { return m_recents; }
    // From the last run; the rows are arranged at once.
    void restore(const QStringList& favourites, const QStringList& recents);

    bool isFavourite(int row) const;
    // 收藏 / 取消收藏; the rows move at once.
    void setFavourite(int row, bool favourite);
    // The user picked the row's template (placed among the recent ones when the list is left).
    void notePicked(int row);
    // Puts every row in its place.
    void arrange();

  signals:
    // The favourites or the recent templates changed.
    void changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString fileOf(int row) const;
    void renamed(const QString& from, const QString& to);
    ListSection sectionOf(const QString& file) const;

    QPointer<ListBox> m_list;
    QPointer<UserTemplates> m_templates;
    const QObject* m_watched = nullptr;
    QStringList m_favourites;
    QStringList m_recents;
    // The recent templates as the rows show them: a pick is placed once the user leaves the
    // list, never under the pointer or the arrow keys.
    QStringList m_placedRecents;
    // Some row was out of its own order after the last arrangement.
    bool m_marked = false;
    bool m_arranging = false;
};

}  // namespace qc
