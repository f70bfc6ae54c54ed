/*
 * Builds the user's template machinery around 列表框1: the UserTemplates store, the typing filter,
 * the hover thumbnail, the favourite and recent ordering, the row painting and the rows' context
 * menu. It keeps the objects later handlers need in PictureControls. It then adds 保存为模板… to the
 * picture menu and routes the row menu's rename and delete requests to the commands acting on the
 * store. The folder is read last, once the window has first painted.
 */
#include "shell/user_template_wiring.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_menu.h"
#include "picture/template_list_filter.h"
#include "picture/template_list_menu.h"
#include "picture/template_list_order.h"
#include "picture/template_row_look.h"
#include "picture/template_thumbnail_tip.h"
#include "picture/user_template_commands.h"
#include "picture/user_templates.h"

namespace qc {

void AttachUserTemplates(PictureControls& ui) {
    PictureControls* c = &ui;
    auto* templates = new UserTemplates(ui.templateList, UserTemplates::DefaultFolder(), ui.window);
    ui.userTemplates = templates;
    ui.templateFilter = new TemplateListFilter(ui.templateList);
    new TemplateThumbnailTip(ui.templateList, templates);
    auto* order = new TemplateListOrder(ui.templateList, templates);
    ui.templateOrder = order;
    ui.templateList->setItemDelegate(new TemplateRowLook(ui.templateList));
    auto* rowMenu = new TemplateListMenu(ui.templateList, templates, order);
    // Wired after the list's own handler, so the row picked is the one shown by now.
    QObject::connect(ui.templateList, &ListBox::itemSelectedEvent, order, [c, order] {
        // A negative shownRow means no template is shown, so the pick is noted only when a row
        // really is shown.
        if (c->templateList->shownRow() >= 0) order->notePicked(c->templateList->shownRow());
    });

    QMenu* pictureMenu = ui.menu->menu();
    pictureMenu->addSeparator();
    QAction* save = pictureMenu->addAction(QStringLiteral("保存为模板…"));
    // Because templates is the context object, the connection ends when the store is destroyed.
    QObject::connect(save, &QAction::triggered, templates, [c] {
        // The new row must not be hidden by what was typed to find another.
        c->templateFilter->clear();
        // The filter is cleared first and the save happens second, so the new row is added to an
        // unfiltered list.
        SaveAsTemplate(*c->userTemplates, *c->box, c->window);
    });
    QObject::connect(ui.menu, &PictureMenu::aboutToShow, save,
                     [c, save] { save->setEnabled(c->box->hasPicture()); });
    QObject::connect(rowMenu, &TemplateListMenu::renameRequested, templates,
                     [c](int row) { RenameUserTemplate(*c->userTemplates, row, c->window); });
    QObject::connect(rowMenu, &TemplateListMenu::deleteRequested, templates,
                     [c](int row) { DeleteUserTemplate(*c->userTemplates, row, c->window); });
    // This is called after the list's helpers are attached, and it only defers the reading until
    // the window's first paint.
    templates->loadAfterFirstPaint(ui.window);
}

}  // namespace qc
