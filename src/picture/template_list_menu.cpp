#include "picture/template_list_menu.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>

#include "picture/user_templates.h"

namespace qc {

TemplateListMenu::TemplateListMenu(QListWidget* list, UserTemplates* templates)
    : QObject(list),
      m_list(list),
      m_viewport(list->viewport()),
      m_templates(templates),
      m_menu(new QMenu(list)) {
    m_rename =
        m_menu->addAction(QStringLiteral("重命名…"), this, [this] { emit renameRequested(m_row); });
    m_delete =
        m_menu->addAction(QStringLiteral("删除"), this, [this] { emit deleteRequested(m_row); });
    list->viewport()->installEventFilter(this);
}

bool TemplateListMenu::openFor(int row, const QPoint& globalPos) {
    if (!m_templates || m_templates->pathOfRow(row).isEmpty()) return false;
    m_row = row;
    m_menu->popup(globalPos);
    return true;
}

bool TemplateListMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu || watched != m_viewport || !m_list)
        return QObject::eventFilter(watched, event);
    auto* request = static_cast<QContextMenuEvent*>(event);
    const QModelIndex index = m_list->indexAt(request->pos());
    // The menu never moves the highlight: the row it acts on is the one under the pointer.
    if (index.isValid() && openFor(index.row(), request->globalPos())) {
        request->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qc
