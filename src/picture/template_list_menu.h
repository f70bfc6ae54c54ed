#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QListWidget;
class QMenu;

namespace qc {

class UserTemplates;

// A right click on one of the user's templates in the template list offers 重命名… and 删除; the
// built-in rows offer neither, so they get no menu.
class TemplateListMenu : public QObject {
    Q_OBJECT
  public:
    TemplateListMenu(QListWidget* list, UserTemplates* templates);

    QMenu* menu() const { return m_menu; }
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
    QPointer<QListWidget> m_list;
    // What the event filter watches, compared by address only: its events also arrive while the
    // list is being destroyed, when it must not be used as a list any more.
    const QObject* m_viewport = nullptr;
    QPointer<UserTemplates> m_templates;
    QMenu* m_menu;
    QAction* m_rename;
    QAction* m_delete;
    int m_row = -1;
};

}  // namespace qc
