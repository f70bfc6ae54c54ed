#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAction;
class QListWidget;
class QMenu;

namespace qc {

class TemplateListOrder;
class UserTemplates;

// A right click on a row of the template list offers 收藏 (取消收藏 on a favourite), and on one of
// the user's own templates also 重命名… and 删除.
class TemplateListMenu : public QObject {
    Q_OBJECT
  public:
    TemplateListMenu(QListWidget* list, UserTemplates* templates, TemplateListOrder* order);

    QMenu* menu() const { return m_menu; }
    QAction* favouriteAction() const { return m_favourite; }
    QAction* renameAction() const { return m_rename; }
    QAction* deleteAction() const { return m_delete; }
    // Opens the menu for a row at a global position, as a right click on it does; whether the
    // row has one.
    bool openFor(int row, const QPoint& globalPos);

  signals:
    void renameRequested(int row);
    void deleteRequested(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The row the menu was opened for, as it is now: rows move while a menu is open (the
    // user's folder is read again, favourites go first); −1 once it is gone.
    int row() const;

    QPointer<QListWidget> m_list;
    // What the event filter watches, compared by address only: its events also arrive while the
    // list is being destroyed, when it must not be used as a list any more.
    const QObject* m_viewport = nullptr;
    const QObject* m_watchedList = nullptr;
    QPointer<UserTemplates> m_templates;
    QPointer<TemplateListOrder> m_order;
    QMenu* m_menu;
    QAction* m_favourite;
    QAction* m_rename;
    QAction* m_delete;
    QPersistentModelIndex m_row;
};

}  // namespace qc
