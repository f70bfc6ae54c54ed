#include "shell/program.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "export/desktop_folder.h"
#include "export/stale_files.h"
#include "settings/settings_store.h"
#include "shell/command_line_file.h"
#include "shell/fatal_error.h"
#include "shell/fixed_look.h"
#include "shell/font_substitution.h"
#include "shell/main_window.h"
#include "shell/meme_history.h"
#include "shell/program_state.h"
#include "shell/qt_translations.h"
#include "shell/settings_wiring.h"

namespace qc {
namespace {

bool HasDisplay() {
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

// The window until it closes; gives the event loop's exit code.
int RunWindow(ProgramState& state, SettingsStore& settings, const QStringList& files,
              const std::function<void(QWidget&)>& beforeShow) {
    MainWindow window(state);
    AttachSettings(window.parts(), settings);
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/icon/quipcanvas-%1.png").arg(size), QSize(size, size));
    window.setWindowIcon(icon);
    OpenCommandLineFiles(window.parts().picture, files);
    // The file the program was started with is where the user starts: closing before any edit
    // asks nothing.
    MemeHistory& history = *window.parts().history;
    history.keep(history.current());
    window.centreOnScreen();
    if (beforeShow) beforeShow(window);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow) {
    if (!HasDisplay()) {
        std::fprintf(
            stderr,
            "quipcanvas: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
        return 1;
    }
    QApplication app(argc, argv);
    // A file named on the command line is relative to where the user was, not to our folder.
    const QStringList files = CommandLineFiles(app.arguments(), QDir::currentPath());
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    SubstituteFonts();
    ApplyFixedLook(app);
    LoadQtChineseTranslations(app);
    // GIFs an earlier run copied are no longer on any clipboard.
    RemoveStaleCopies(CopiedFilesFolder(), std::chrono::hours(1));

    // On the heap: GCC 12 mistakes the record's string for uninitialised across the catch below.
    const auto state = std::make_unique<ProgramState>();
    // A damaged settings file is set aside, never a reason not to start.
    const auto settings = SettingsStore::Open(SettingsStore::DefaultPath());
    int code = 0;
    try {
        code = RunWindow(*state, *settings, files, beforeShow);
    } catch (const std::bad_alloc&) {
        ShowFatalError(AllocationFailureMessage(LastFailedAllocationSize()));
        code = -1;
    }
    // The exit hook: release the caption font record.
    state->captionFont.name.reset();
    return code;
}

}  // namespace qc
