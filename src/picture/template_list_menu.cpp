/*
 * Builds the template list's right-click menu and opens it for one row. The menu opens on a mouse
 * right click on the viewport, on the menu key reaching the list, or on Shift+F10 caught as a key
 * press. In each case the event filter picks a row (the one under the pointer, or the current row)
 * and hands it to openFor, which relabels the favourite action and shows rename and delete for
 * some rows only. The row is kept as a persistent index because the actions fire later, after rows
 * may have moved.
 */
#include "picture/template_list_menu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

#include "picture/template_list_order.h"
#include "picture/user_templates.h"

namespace qc {

TemplateListMenu::TemplateListMenu(QListWidget* list, UserTemplates* templates,
                                   TemplateListOrder* order)
    : QObject(list),
      m_list(list),
      m_viewport(list->viewport()),
      m_watchedList(list),
      m_templates(templates),
      m_order(order),
      m_menu(new QMenu(list)) {
    // Flips the row's favourite state as it is at the click, not as it was when the menu opened.
    m_favourite = m_menu->addAction(QStringLiteral("收藏"), this, [this] {
        if (m_order && row() >= 0) m_order->setFavourite(row(), !m_order->isFavourite(row()));
    });
    m_rename = m_menu->addAction(QStringLiteral("重命名…"), this, [this] {
        // Only a signal: the listener does the renaming or deleting, given the row's present
        // number.
        if (row() >= 0) emit renameRequested(row());
    });
    m_delete = m_menu->addAction(QStringLiteral("删除"), this, [this] {
        if (row() >= 0) emit deleteRequested(row());
    });
    // Mouse requests come to the viewport, so both the viewport and the list are watched.
    list->viewport()->installEventFilter(this);
    // The menu key and Shift+F10 reach the list itself, not its viewport.
    list->installEventFilter(this);
}

int TemplateListMenu::row() const {
    return m_row.isValid() ? m_row.row() : -1;
}

bool TemplateListMenu::openFor(int row, const QPoint& globalPos) {
    // A row with no template file gets no menu, and the event is left to the default handling.
    if (!m_list || !m_templates || m_templates->fileOfRow(row).isEmpty()) return false;
    // Follows the row through moves and becomes invalid once the row is removed, which row() turns
    // into −1.
    m_row = QPersistentModelIndex(m_list->model()->index(row, 0));
    const bool favourite = m_order && m_order->isFavourite(row);
    m_favourite->setText(favourite ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    m_favourite->setVisible(m_order != nullptr);
    // Only rows with a path (the user's own files) can be renamed or deleted; built-ins show the
    // favourite action alone.
    const bool own = !m_templates->pathOfRow(row).isEmpty();
    m_rename->setVisible(own);
    m_delete->setVisible(own);
    m_menu->popup(globalPos);
    return true;
}

bool TemplateListMenu::eventFilter(QObject* watched, QEvent* event) {
    // Shift+F10 is the menu key's twin; Qt makes no menu request of it.
    if (event->type() == QEvent::KeyPress && watched == m_watchedList && m_list) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier &&
            current.isValid() &&
            openFor(current.row(),
                    m_list->viewport()->mapToGlobal(m_list->visualRect(current).center())))
            return true;
    }
    if (event->type() != QEvent::ContextMenu || !m_list ||
        (watched != m_viewport && watched != m_watchedList))
        return QObject::eventFilter(watched, event);
    auto* request = static_cast<QContextMenuEvent*>(event);
    const bool byMouse = request->reason() == QContextMenuEvent::Mouse;
    // Mouse requests are taken only from the viewport and keyboard requests only from the list;
    // any other pairing is passed on untouched.
    if (byMouse != (watched == m_viewport)) return QObject::eventFilter(watched, event);
    // From the keyboard (the menu key, Shift+F10) the menu is for the current row.
    const QModelIndex index = byMouse ? m_list->indexAt(request->pos()) : m_list->currentIndex();
    // The menu never moves the highlight: the row it acts on is the one under the pointer.
    if (index.isValid()) {
        const QPoint at = byMouse
                              ? request->globalPos()
                              : m_list->viewport()->mapToGlobal(m_list->visualRect(index).center());
        if (openFor(index.row(), at)) {
            // Accepted and taken, so Qt shows no other menu for the same request.
            request->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qc
