/*
 * Two checks of how the shown window looks and reads. One sets a dark palette on the application,
 * as a dark desktop theme would hand it over, then applies the program's fixed look and checks
 * that the main window's controls report and draw the light fixed colours instead. The other loads
 * Qt's Chinese translation file and checks that Qt's own colour and font dialogs then show Chinese
 * in their titles and in their Ok and Cancel buttons; it skips when that file is not installed.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPushButton>

#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "picture/list_box.h"
#include "shell/fixed_look.h"
#include "shell/group_box.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/qt_translations.h"
#include "test_app.h"

namespace qc {
namespace {

// The light grey that the checks expect for the window face and the buttons.
const QColor kFace(240, 240, 240);

// What a dark desktop theme hands the program: light texts on dark grey and black boxes.
QPalette DarkThemePalette() {
    // A QPalette built from one colour derives every role from it; the overrides then set the
    // boxes to near black and the texts to white.
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

TEST(FixedLook, DarkDesktopThemeDoesNotReachTheWindow) {
    QApplication& app = TestApp();
    app.setPalette(DarkThemePalette());
    // The dark palette is set before ApplyFixedLook, so the window built afterwards passes only if
    // the fixed look overrides what the theme handed out.
    ApplyFixedLook(app);
    ProgramState state;
    MainWindow window(state);
    window.show();
    WindowParts& ui = window.parts();

    struct Case {
        const char* what;
        QWidget* widget;
        QPalette::ColorRole role;
        QColor colour;
    };
    const Case cases[] = {
        {"window background", &window, QPalette::Window, kFace},
        {"group title", window.findChild<GroupBox*>(QStringLiteral("分组框1")),
         QPalette::WindowText, Qt::black},
        {"read-out", ui.picture.widthReadout, QPalette::WindowText, Qt::black},
        {"check box text", ui.caption.boldCheck, QPalette::WindowText, Qt::black},
        {"width editor", ui.caption.widthEdit, QPalette::Base, Qt::white},
        {"width editor text", ui.caption.widthEdit, QPalette::Text, Qt::black},
        {"list", ui.picture.templateList, QPalette::Base, Qt::white},
        {"list text", ui.picture.templateList, QPalette::Text, Qt::black},
        {"button", ui.exports.copyButton, QPalette::Button, kFace},
        {"button text", ui.exports.copyButton, QPalette::ButtonText, Qt::black},
    };
    for (const Case& c : cases) EXPECT_EQ(c.widget->palette().color(c.role), c.colour) << c.what;

    // And what is drawn: the window's grey and a white list row.
    const QImage shot = window.grab().toImage();
    // Two pixels in from the bottom-right corner the window must draw its face grey, and three
    // pixels into the list at its middle height it must draw white.
    EXPECT_EQ(shot.pixelColor(window.width() - 2, window.height() - 2), kFace);
    const QRect list = ui.picture.templateList->geometry();
    EXPECT_EQ(shot.pixelColor(list.left() + 3, list.center().y()), QColor(Qt::white));
}

// Looks for any code unit in the CJK Unified Ideographs block, U+4E00 to U+9FFF; an empty text
// gives false.
bool HasChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

TEST(QtTranslations, ColourAndFontDialogsSpeakChinese) {
    QApplication& app = TestApp();
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFile::exists(file))
        GTEST_SKIP() << "qtbase_zh_CN.qm is not installed (Debian package qt6-translations-l10n, "
                        "see scripts/install-deps.sh)";
    ASSERT_TRUE(LoadQtChineseTranslations(app));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QFontDialog fonts;
    fonts.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's own non-native dialogs are needed so that their button boxes exist as child widgets
    // that findChild can reach; SCOPED_TRACE names the dialog class in each failure.
    for (QDialog* dialog : {static_cast<QDialog*>(&colours), static_cast<QDialog*>(&fonts)}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_TRUE(HasChinese(dialog->windowTitle())) << dialog->windowTitle().toStdString();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        for (QDialogButtonBox::StandardButton which :
             {QDialogButtonBox::Ok, QDialogButtonBox::Cancel})
            EXPECT_TRUE(HasChinese(buttons->button(which)->text()))
                << buttons->button(which)->text().toStdString();
    }
}

}  // namespace
}  // namespace qc
