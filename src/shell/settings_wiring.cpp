/*
 * Restores what the settings store kept into the window's parts and connects each part's change
 * back to the store, so later changes are written as they happen. It covers the picture menu's
 * last open folder, the template list's favourites and recents, the export save folder, the
 * caption's last outline colour and width, and the export choices. The handlers hold a plain
 * pointer to the store, so the store has to stay alive for as long as the window can still fire
 * them.
 */
#include "shell/settings_wiring.h"

#include "export/export_choices_kept.h"
#include "picture/picture_menu.h"
#include "picture/template_list_order.h"
#include "settings/settings_store.h"
#include "shell/window_parts.h"

namespace qc {

void AttachSettings(WindowParts& ui, SettingsStore& settings) {
    SettingsStore* store = &settings;

    PictureMenu* menu = ui.picture.menu;
    menu->setLastFolder(settings.lastOpenFolder());
    QObject::connect(menu, &PictureMenu::lastFolderChanged, menu,
                     [store](const QString& folder) { store->setLastOpenFolder(folder); });

    // A null template order means nothing about templates is restored or saved; when it exists,
    // any change writes both lists, since the signal does not say which one changed.
    if (TemplateListOrder* order = ui.picture.templateOrder) {
        order->restore(settings.favouriteTemplates(), settings.recentTemplates());
        QObject::connect(order, &TemplateListOrder::changed, order, [store, order] {
            store->setFavouriteTemplates(order->favourites());
            store->setRecentTemplates(order->recents());
        });
    }

    ui.exports.saveFolder = settings.lastSaveFolder();

    ui.exports.saveFolderChanged = [store](const QString& folder) {
        store->setLastSaveFolder(folder);
    };

    CaptionControls& caption = ui.caption;
    caption.lastOutlineColour = settings.outlineColour();
    caption.lastOutlineWidth = settings.outlineWidth();
    // The caption fields are read when the callback runs, so its caller has to set
    // lastOutlineColour and lastOutlineWidth before calling it.
    caption.lastOutlineChanged = [store, &caption] {
        store->setOutlineColour(caption.lastOutlineColour);
        store->setOutlineWidth(caption.lastOutlineWidth);
    };

    // 导出…'s choices: what the last run left, then each change, for as long as the window lives.
    SaveExportChoices(ExportChoicesFromMap(settings.exportChoices()));
    KeepExportChoices([store](const ExportChoices& choices) {
        store->setExportChoices(ExportChoicesToMap(choices));
    });
    // The connection has no context object, so it runs on the menu's destruction and clears the
    // keeper; export choices changed after that no longer reach this store.
    QObject::connect(menu, &QObject::destroyed, [] { KeepExportChoices({}); });
}

}  // namespace qc
