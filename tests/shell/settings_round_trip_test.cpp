/*
 * Checks that what the user chose in one run comes back in the next. Each ProgramRun opens a
 * SettingsStore at a path and attaches it to a fresh TestWindow. The first test's first run lives
 * only inside a block, so it is gone before a second run opens the same path and checks the start
 * folder, the save folder, the favourite order and the outline width. The second test starts from
 * a file the store cannot read. It expects default values, a non-empty set-aside path and a new
 * file that a later Open reads.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include "caption/caption_handlers.h"
#include "caption/caption_menu.h"
#include "caption/trans_label.h"
#include "export/save_as.h"
#include "export/test_window.h"
#include "picture/picture_menu.h"
#include "picture/template_catalog.h"
#include "picture/template_list_menu.h"
#include "settings/settings_store.h"
#include "shell/settings_wiring.h"

namespace qc {
namespace {

using test::TestWindow;

// A run of the program as far as settings go: the window, with what the last run kept.
struct ProgramRun {
    // Members are built in declaration order, so `settings` exists before `w` is wired to it, and
    // at destruction the window goes first while the store outlives it.
    explicit ProgramRun(const QString& path) : settings(SettingsStore::Open(path)) {
        AttachSettings(w.ui(), *settings);
    }
    // Collects the template list's row texts from top to bottom, so a test can compare the order a
    // run starts with.
    QStringList rows() {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row) names.append(list()->item(row)->text());
        return names;
    }
    QListWidget* list() { return w.ui().picture.templateList; }
    std::unique_ptr<SettingsStore> settings;
    TestWindow w;
};

// Gives a catalog entry's list text by its index. The index is cast to size_t with no range check,
// so callers keep it within the catalog.
QString BuiltInName(int index) {
    return QString::fromUtf8(TemplateCatalog()[std::size_t(index)].itemText);
}

TEST(SettingsRoundTrip, WhatTheUserChoseComesBackAtTheNextStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/quipcanvas/quipcanvas.conf"));
    const QString photos = dir.filePath(QStringLiteral("照片"));
    const QString saves = dir.filePath(QStringLiteral("saves"));
    QDir().mkpath(photos);
    QDir().mkpath(saves);
    {
        ProgramRun first(path);
        PictureMenu* menu = first.w.ui().picture.menu;
        // The chooser is replaced, so chooseFile takes a file in `photos` without a dialog; the
        // next run must start its file chooser in that folder.
        menu->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return photos + QStringLiteral("/a.png");
        });
        menu->chooseFile(nullptr);
        OnOutlineWidthPicked(first.w.ui().caption, 8);
        auto* rowMenu = first.list()->findChild<TemplateListMenu*>();
        // Row 5 is made a favourite. The next run expects it first, followed by rows 0 to 4 in
        // their old order.
        ASSERT_TRUE(rowMenu->openFor(5, QPoint(10, 10)));
        rowMenu->favouriteAction()->trigger();
        rowMenu->menu()->hide();
        first.w.showPicture(test::Gradient(20, 20));
        ExportControls& e = first.w.ui().exports;
        e.chooseSavePath = [&](QWidget*, const QString&, const QString&, const QString&, QString*) {
            return saves + QStringLiteral("/out.png");
        };
        // A picture is shown first so there is something to save; out.png must exist, and the next
        // run's dialog must start in `saves`.
        OnSaveAsRequested(e);
        ASSERT_TRUE(QFile::exists(saves + QStringLiteral("/out.png")));
    }
    ProgramRun second(path);
    EXPECT_EQ(second.w.ui().picture.menu->startFolder(), photos);
    QString startedAt;
    ExportControls& e = second.w.ui().exports;
    e.chooseSavePath = [&](QWidget*, const QString&, const QString& start, const QString&,
                           QString*) {
        startedAt = start;
        // An empty path means no file was chosen. Only the folder the dialog was started from is
        // checked.
        return QString();
    };
    second.w.showPicture(test::Gradient(20, 20));
    OnSaveAsRequested(e);
    EXPECT_TRUE(startedAt.startsWith(saves + QLatin1Char('/'))) << startedAt.toStdString();
    EXPECT_EQ(second.rows().front(), BuiltInName(5));
    EXPECT_EQ(second.rows().mid(1, 5), QStringList({BuiltInName(0), BuiltInName(1), BuiltInName(2),
                                                    BuiltInName(3), BuiltInName(4)}));

    // The caption starts as the window definition says; the outline width picked last comes
    // with the outline once it is turned on.
    CaptionControls& c = second.w.ui().caption;
    EXPECT_FALSE(c.label->style().outline);
    c.menu->outlineAction()->setChecked(true);
    OnOutlineToggled(c);
    EXPECT_TRUE(c.label->style().outline);
    EXPECT_EQ(c.label->style().outlineWidth, 8);
}

TEST(SettingsRoundTrip, ADamagedFileStartsTheWindowWithDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quipcanvas.conf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sixteen bytes the store cannot read as settings. The explicit length keeps the embedded
        // zero bytes, which would end a plain C string early.
        file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }
    ProgramRun run(path);
    // A non-empty set-aside path shows the unreadable file was moved aside rather than read.
    EXPECT_FALSE(run.settings->setAsidePath().isEmpty());
    EXPECT_EQ(run.rows().front(), BuiltInName(0));
    EXPECT_EQ(run.w.ui().caption.lastOutlineWidth, 0);
    // And it writes a sound file for the next run.
    auto* rowMenu = run.list()->findChild<TemplateListMenu*>();
    ASSERT_TRUE(rowMenu->openFor(3, QPoint(10, 10)));
    rowMenu->favouriteAction()->trigger();
    rowMenu->menu()->hide();
    // sync writes the favourite now, so a second Open of the same path reads it while this run is
    // still alive. The favourite is stored as the template's resource, not its list text.
    run.settings->sync();
    EXPECT_EQ(SettingsStore::Open(path)->favouriteTemplates(),
              QStringList{QString::fromUtf8(TemplateCatalog()[3].resource)});
}

}  // namespace
}  // namespace qc
