/*
 * Routes copy, save, save-as, export and copy-with-choices from the buttons, window-wide shortcuts
 * and the picture area's menu into the export handlers. Each route wraps its completion callback
 * in KeepWhenDone, which takes the meme from the undo history as the export begins and hands it
 * back to the history once the export reports success. A save also tells the history when it is
 * left running, so the meme it writes is held until the save ends. WireExports reads
 * ui.picture.menu, so the picture menu must exist before it runs.
 */
#include "shell/export_wiring.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include "export/export_dialog.h"
#include "export/export_job.h"
#include "export/meme_drag.h"
#include "export/save_as.h"
#include "picture/picture_box.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"
#include "shell/window_parts.h"

namespace qc {
namespace {

// Declared once, so the window's shortcut and the menu entry that displays it show the same keys.
const QKeySequence kSaveAsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
const QKeySequence kExportKey(Qt::CTRL | Qt::Key_E);
const QKeySequence kCopyWithChoicesKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);

// The meme as the export starts is the one kept once it worked: typing during a long GIF
// encode is not in the file.
ExportDone KeepWhenDone(WindowParts& ui, ExportDone done) {
    // The QPointer turns null if the history is destroyed while an export still runs, so a late
    // completion skips the history; `done` is still called.
    QPointer<MemeHistory> history(ui.history);
    return [history, exported = ui.history->current(), done = std::move(done)](bool worked) {
        if (history) {
            // savingEnded runs whether or not the export worked; only success makes the snapshot
            // the kept meme.
            history->savingEnded();
            if (worked) history->keep(exported);
        }
        if (done) done(worked);
    };
}

// A save this click started and that still runs finishes its file even if the window closes,
// so closing meanwhile loses nothing of the meme it holds.
void NoteRunningSave(WindowParts& ui, Meme saving) {
    // Checked after the handler returns: only a job still running then needs the meme held, and a
    // save that already ended needs nothing.
    if (RunningJob(ui.exports.saveButton)) ui.history->keepWhileSaving(std::move(saving));
}

bool HasSelectedText(const QObject* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->hasSelectedText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->textCursor().hasSelection();
    return false;
}

bool IsTextBox(const QObject* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// Edit boxes claim Ctrl+C even with nothing selected, where it would copy nothing; then it
// copies the meme, as a click on 复制图片 would.
class CopyKeyYield : public QObject {
  public:
    explicit CopyKeyYield(QWidget& window) : QObject(&window), m_window(&window) {
        qApp->installEventFilter(this);
    }
    ~CopyKeyYield() override { qApp->removeEventFilter(this); }

  protected:
    // Returning true after ignore() keeps the edit box from claiming the ShortcutOverride, so Qt
    // hands Ctrl+C to the window's shortcut instead. Other events, widgets, windows and keys, and
    // a box with a selection, pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !IsTextBox(watched) ||
            static_cast<QWidget*>(watched)->window() != m_window)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Copy) || HasSelectedText(watched)) return false;
        key->ignore();
        return true;
    }

  private:
    QWidget* m_window;
};

}  // namespace

void CopyMeme(WindowParts& ui, ExportDone done) {
    OnCopyClicked(ui.exports, KeepWhenDone(ui, std::move(done)));
}

void SaveMeme(WindowParts& ui, ExportDone done) {
    // Sampled before the click: if a save was already running, the job RunningJob finds afterwards
    // is not this click's, so it must not be noted.
    const bool busy = RunningJob(ui.exports.saveButton);
    Meme saving = ui.history->current();
    OnSaveClicked(ui.exports, KeepWhenDone(ui, std::move(done)));
    if (!busy) NoteRunningSave(ui, std::move(saving));
}

void SaveMemeAs(WindowParts& ui, ExportDone done) {
    const bool busy = RunningJob(ui.exports.saveButton);
    Meme saving = ui.history->current();
    OnSaveAsRequested(ui.exports, KeepWhenDone(ui, std::move(done)));
    if (!busy) NoteRunningSave(ui, std::move(saving));
}

void ExportMeme(WindowParts& ui) {
    OpenExportDialog(ui.exports, KeepWhenDone(ui, {}));
}

void CopyMemeWithChoices(WindowParts& ui) {
    CopyWithExportChoices(ui.exports, KeepWhenDone(ui, {}));
}

void WireExports(WindowParts& ui, QWidget& window) {
    ui.exports.window = &window;
    QObject::connect(ui.exports.copyButton, &QPushButton::clicked, ui.exports.copyButton,
                     [&ui] { CopyMeme(ui); });
    QObject::connect(ui.exports.saveButton, &QPushButton::clicked, ui.exports.saveButton,
                     [&ui] { SaveMeme(ui); });
    const auto key = [&window](QKeySequence keys, auto handler) {
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, &window,
                         std::move(handler));
    };
    // While an edit box has focus, this fires only when CopyKeyYield let the key through, that is,
    // when nothing is selected.
    key(QKeySequence(Qt::CTRL | Qt::Key_C), [&ui] { CopyMeme(ui); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [&ui] { SaveMeme(ui); });
    key(kSaveAsKey, [&ui] { SaveMemeAs(ui); });
    new CopyKeyYield(window);
    new MemeDragOut(ui.exports, ui.picture.box, &window);

    QMenu* menu = ui.picture.menu->menu();
    menu->addSeparator();
    QAction* saveAs = menu->addAction(QStringLiteral("另存为…"));
    // Shown in the menu only: the window's shortcut above does the work.
    saveAs->setShortcut(kSaveAsKey);
    saveAs->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(saveAs, &QAction::triggered, &window, [&ui] { SaveMemeAs(ui); });

    key(kExportKey, [&ui] { ExportMeme(ui); });
    key(kCopyWithChoicesKey, [&ui] { CopyMemeWithChoices(ui); });
    QAction* exportAction = menu->addAction(QStringLiteral("导出…"));
    exportAction->setShortcut(kExportKey);
    exportAction->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(exportAction, &QAction::triggered, &window, [&ui] { ExportMeme(ui); });
}

}  // namespace qc
