/*
 * Drives everyday window habits through the window's own handlers. Closing with unsaved text asks
 * a three-button question, and copy and save are refused without a picture. The Ctrl+C, Ctrl+S and
 * Ctrl+Shift+S shortcuts work from an edit box, a file that is no picture is reported, and Save As
 * picks a path and type without replacing files it was not given. Each Row runs in a fresh Scene,
 * which points HOME and the XDG folders at a temporary directory before building the window, so
 * desktop saves land there. The last test checks SaveTargetFor over a table and then through
 * OnSaveAsRequested.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "export/export_controls.h"
#include "export/save_as.h"
#include "picture/drop_target.h"
#include "picture/formats/picture_decoder.h"
#include "picture/paste_fixtures.h"
#include "picture/picture_menu.h"

namespace qc {
namespace {

using test::TestWindow;

// A window with a home folder of its own, whose Desktop folder is where saves go.
struct Scene {
    // The environment is set before the TestWindow exists, so the window sees the temporary home;
    // the Desktop folder is made beforehand so saves have somewhere to go.
    Scene() {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
        QDir(home.path()).mkpath(QStringLiteral("Desktop"));
        w = std::make_unique<TestWindow>();
        test::MakeActive(*w);
    }
    WindowParts& ui() { return w->ui(); }
    QString desktop() const { return home.path() + QStringLiteral("/Desktop"); }
    // Hidden files are listed too, and names are sorted, so any file a save leaves is counted.
    QStringList desktopFiles() const {
        return QDir(desktop()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Focuses the editor first so the key clicks reach it.
    void type(const QString& text) {
        ui().caption.editor->setFocus();
        QTest::keyClicks(ui().caption.editor, text);
    }
    void key(int key, Qt::KeyboardModifiers held = {}) {
        // Sends the key to the focused widget, or to the window when nothing has focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w->window, Qt::Key(key), held);
    }
    // The visible message box of the window, if any.
    QMessageBox* message() {
        // Only a visible box counts, so a box that was answered and hidden is not returned.
        for (QMessageBox* box : w->window.findChildren<QMessageBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    }
    void answer(const char* button) {
        QMessageBox* box = message();
        ASSERT_TRUE(box);
        // Clicks the button whose text matches. ASSERT_TRUE and FAIL end only this helper, so the
        // calling row goes on after a missing box or button.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8(button)) return b->click();
        FAIL() << "no button " << button;
    }

    QTemporaryDir home;
    std::unique_ptr<TestWindow> w;
};

// Sorting makes the comparison independent of the order the box lays out its buttons.
QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts.append(b->text());
    texts.sort();
    return texts;
}

// Decodes a file's bytes to learn what kind of picture it holds; a file that cannot be opened or
// decoded gives PictureKind::None.
PictureKind KindOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return PictureKind::None;
    const QByteArray bytes = file.readAll();
    auto picture = DecodePicture(test::Bytes(bytes));
    return picture ? picture->kind : PictureKind::None;
}

// A named scenario; the loop below runs each one in its own Scene under a trace of its name.
struct Row {
    const char* what;
    std::function<void(Scene&)> run;
};

TEST(WindowHabits, EachHabitThroughTheWindowsOwnHandlers) {
    const Row rows[] = {
        {"Esc after typing asks; 取消 keeps the window and the caption",
         [](Scene& s) {
             s.type(QStringLiteral("cat"));
             s.key(Qt::Key_Escape);
             QMessageBox* question = s.message();
             ASSERT_TRUE(question);
             EXPECT_EQ(ButtonTexts(question),
                       (QStringList{QStringLiteral("不保存"), QStringLiteral("保存到桌面"),
                                    QStringLiteral("取消")}));
             EXPECT_TRUE(s.w->window.isVisible());
             // 取消 must leave the window open and the typed text in the caption.
             s.answer("取消");
             EXPECT_FALSE(s.message());
             EXPECT_TRUE(s.w->window.isVisible());
             EXPECT_TRUE(s.ui().caption.label->captionText().contains(QStringLiteral("cat")));
             // The close button asks the same, once however often it is pressed.
             s.w->window.close();
             QMessageBox* again = s.message();
             // A second close while the question is open must not open another box: message()
             // still returns the same one.
             s.w->window.close();
             EXPECT_TRUE(again);
             EXPECT_EQ(s.message(), again);
             s.answer("不保存");
             EXPECT_FALSE(s.w->window.isVisible());
             // 不保存 closes the window without writing anything to the desktop.
             EXPECT_TRUE(s.desktopFiles().isEmpty());
         }},
        {"保存到桌面 in the question saves as the button does, then closes",
         [](Scene& s) {
             // Template 27 gives the window a picture, 400 by 400 as later rows check.
             s.w->selectTemplate(27);
             s.type(QStringLiteral("dog"));
             s.w->window.close();
             s.answer("保存到桌面");
             EXPECT_EQ(s.ui().exports.saveButton->text(), QStringLiteral("保存成功!!"));
             ASSERT_EQ(s.desktopFiles().size(), 1);
             // A desktop save writes a JPEG.
             EXPECT_EQ(KindOfFile(s.desktop() + "/" + s.desktopFiles().front()), PictureKind::Jpeg);
             EXPECT_FALSE(s.w->window.isVisible());
         }},
        {"保存到桌面 in the question with no picture fails, says why and keeps the window",
         [](Scene& s) {
             // No template is chosen here, so there is no picture and the save fails while the
             // window stays open.
             s.type(QStringLiteral("dog"));
             s.key(Qt::Key_Escape);
             s.answer("保存到桌面");
             EXPECT_EQ(s.ui().exports.saveButton->text(), QStringLiteral("保存失败!!"));
             EXPECT_TRUE(s.w->window.isVisible());
         }},
        {"copy and save with no picture are refused: 没有图片",
         [](Scene& s) {
             // The clipboard text is set first, so a refused copy can be shown to leave it as it
             // was.
             QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
             s.ui().exports.copyButton->click();
             s.ui().exports.saveButton->click();
             EXPECT_EQ(s.ui().exports.copyButton->text(), QStringLiteral("复制失败!!"));
             EXPECT_EQ(s.ui().exports.copyButton->toolTip(), QStringLiteral("没有图片"));
             EXPECT_EQ(s.ui().exports.saveButton->text(), QStringLiteral("保存失败!!"));
             EXPECT_EQ(s.ui().exports.saveButton->toolTip(), QStringLiteral("没有图片"));
             EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
             EXPECT_TRUE(s.desktopFiles().isEmpty());
         }},
        {"编辑框1 drops its selection when another control takes the focus",
         [](Scene& s) {
             CaptionEditor* editor = s.ui().caption.editor;
             s.type(QStringLiteral("cat"));
             editor->selectAll();
             ASSERT_TRUE(editor->textCursor().hasSelection());
             // Moving the focus to another control clears the editor's selection but keeps its
             // text.
             s.ui().caption.widthEdit->setFocus(Qt::TabFocusReason);
             EXPECT_FALSE(editor->textCursor().hasSelection());
             EXPECT_TRUE(editor->captionText().contains(QStringLiteral("cat")));
         }},
        {"打开图片 of a file that is no picture says why and keeps the picture",
         [](Scene& s) {
             s.w->selectTemplate(27);
             // The shown picture's bytes before the failed open, so the test can show they are
             // kept.
             const QByteArray before = s.w->box()->pictureBytes();
             const QString notes =
                 test::WriteFile(s.home, QStringLiteral("notes.txt"), "no picture here");
             // The chooser returns the text file. `notes` is captured by reference and lives to
             // the end of the row, past the trigger that calls the chooser.
             s.ui().picture.menu->setFileChooser(
                 [&](QWidget*, const QString&, const QString&, const QString&) { return notes; });
             s.ui().picture.menu->openAction()->trigger();
             QMessageBox* told = s.message();
             ASSERT_TRUE(told);
             // The main text names the file; the informative text gives the reason.
             EXPECT_TRUE(told->text().contains(QStringLiteral("notes.txt")));
             EXPECT_TRUE(told->informativeText().contains(QStringLiteral("不是能打开的图片")));
             EXPECT_EQ(s.w->box()->pictureBytes(), before);
             EXPECT_EQ(s.w->box()->size(), QSize(400, 400));
         }},
        {"Ctrl+C copies an edit box's selected text, otherwise the meme; then Esc closes at once",
         [](Scene& s) {
             s.w->selectTemplate(27);
             s.type(QStringLiteral("cat"));
             CaptionEditor* editor = s.ui().caption.editor;
             editor->selectAll();
             // With text selected in the editor, Ctrl+C copies that text and leaves the copy
             // button's label alone. Once the cursor moves to the end there is no selection, so
             // the second Ctrl+C copies the meme as a 400 by 400 image.
             s.key(Qt::Key_C, Qt::ControlModifier);
             EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("cat")));
             EXPECT_EQ(s.ui().exports.copyButton->text(), QStringLiteral("复制图片"));
             editor->moveCursor(QTextCursor::End);
             s.key(Qt::Key_C, Qt::ControlModifier);
             EXPECT_EQ(s.ui().exports.copyButton->text(), QStringLiteral("复制成功!!"));
             EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 400));
             // What was copied is kept: nothing to ask about.
             s.key(Qt::Key_Escape);
             EXPECT_FALSE(s.message());
             EXPECT_FALSE(s.w->window.isVisible());
         }},
        {"Ctrl+S saves to the desktop as 保存到桌面 does, from an edit box too",
         [](Scene& s) {
             s.w->selectTemplate(27);
             s.type(QStringLiteral("cat"));
             // Ctrl+S works while the editor has the focus, and the saved file's name ends in
             // .jpg.
             s.key(Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(s.ui().exports.saveButton->text(), QStringLiteral("保存成功!!"));
             ASSERT_EQ(s.desktopFiles().size(), 1);
             EXPECT_TRUE(s.desktopFiles().front().endsWith(QStringLiteral(".jpg")));
             // After the save nothing is left unsaved, so closing asks nothing.
             s.w->window.close();
             EXPECT_FALSE(s.message());
         }},
        {"Ctrl+Shift+S asks where, from the desktop, then from where it last wrote, and "
         "writes the type chosen",
         [](Scene& s) {
             s.w->selectTemplate(27);
             QStringList starts;
             QString filters, pick, name;
             // The replaced dialog records each start folder and the offered filters, then answers
             // with the current `pick` and `name`; an empty name stands for a cancelled dialog.
             s.ui().exports.chooseSavePath = [&](QWidget*, const QString& title,
                                                 const QString& from, const QString& f,
                                                 QString* filter) {
                 EXPECT_EQ(title, QStringLiteral("另存为"));
                 starts.append(from);
                 filters = f;
                 *filter = pick;
                 return name;
             };
             struct Type {
                 const char* filter;
                 const char* name;
                 PictureKind kind;
             };
             const Type types[] = {
                 {"PNG 图片 (*.png)", "a", PictureKind::Png},
                 {"JPEG 图片 (*.jpg *.jpeg)", "b", PictureKind::Jpeg},
                 {"WebP 图片 (*.webp)", "c", PictureKind::Webp},
                 // The name's own extension wins over the filter.
                 {"PNG 图片 (*.png)", "d.webp", PictureKind::Webp},
             };
             // Expected files: a bare name takes the picked filter's extension, while d.webp keeps
             // its own and is written as WebP.
             const QStringList extensions{"a.png", "b.jpg", "c.webp", "d.webp"};
             for (std::size_t i = 0; i < std::size(types); ++i) {
                 pick = QString::fromUtf8(types[i].filter);
                 name = s.home.filePath(QString::fromUtf8(types[i].name));
                 // Each shortcut asks once, so four saves give four start folders: the first in
                 // the desktop, the last in the home folder where the previous file went.
                 s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
                 EXPECT_EQ(s.ui().exports.saveButton->text(), QStringLiteral("保存成功!!"));
                 EXPECT_EQ(KindOfFile(s.home.filePath(extensions[int(i)])), types[i].kind)
                     << types[i].name;
             }
             ASSERT_EQ(starts.size(), 4);
             EXPECT_TRUE(starts.front().startsWith(s.desktop() + "/"));
             EXPECT_TRUE(starts.back().startsWith(s.home.path() + "/"));
             EXPECT_FALSE(starts.back().startsWith(s.desktop()));
             // A still picture is offered no GIF.
             EXPECT_FALSE(filters.contains(QStringLiteral("GIF")));
             EXPECT_TRUE(filters.contains(QStringLiteral("WebP")));
             // Cancelled: nothing written, nothing said.
             name.clear();
             s.ui().exports.saveButton->setText(QStringLiteral("保存到桌面"));
             s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
             EXPECT_EQ(s.ui().exports.saveButton->text(), QStringLiteral("保存到桌面"));
         }},
        {"另存为… in the picture menu writes an animation as an animated GIF, even if the "
         "window closes meanwhile",
         [](Scene& s) {
             const QString gif =
                 test::WriteFile(s.home, QStringLiteral("in.gif"), test::AnimatedGifOf(40, 30));
             // The dropped file makes an animated picture current, so Save As offers GIF first and
             // PNG as well.
             emit s.ui().picture.dropTarget->fileReceived({gif});
             QString filters;
             const QString out = s.home.filePath(QStringLiteral("out.gif"));
             s.ui().exports.chooseSavePath = [&](QWidget*, const QString&, const QString&,
                                                 const QString& f, QString* filter) {
                 filters = f;
                 EXPECT_TRUE(filter->startsWith(QStringLiteral("GIF")));
                 return out;
             };
             QAction* saveAs = nullptr;
             for (QAction* a : s.ui().picture.menu->menu()->actions())
                 if (a->text() == QStringLiteral("另存为…")) saveAs = a;
             ASSERT_TRUE(saveAs);
             saveAs->trigger();
             // The animation being saved finishes whatever happens: closing meanwhile asks
             // nothing.
             s.w->window.close();
             EXPECT_FALSE(s.message());
             EXPECT_FALSE(s.w->window.isVisible());
             // QTRY_COMPARE processes events and polls until the save reports success or the wait
             // times out, since the animation is still being written after the window closes.
             QTRY_COMPARE(s.ui().exports.saveButton->text(), QStringLiteral("保存成功!!"));
             QFile file(out);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             auto picture = DecodePicture(test::Bytes(file.readAll()));
             ASSERT_TRUE(picture);
             EXPECT_EQ(picture->kind, PictureKind::Gif);
             EXPECT_TRUE(picture->animation);
             EXPECT_TRUE(filters.contains(QStringLiteral("PNG")));
         }},
    };
    // Each row gets its own Scene, so no home folder or window carries over; the Scene ends with
    // the loop step.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Scene scene;
        row.run(scene);
    }
}

TEST(WindowHabits, SaveAsNeverReplacesAFileTheDialogDidNotName) {
    struct Case {
        const char* chosen;
        const char* filter;
        bool animated;
        const char* path;
        SaveType type;
        bool confirmed;
    };
    // Each row gives the dialog's name, its filter and whether the picture is animated, then the
    // expected path, type and `confirmed`. `confirmed` is true exactly in the rows where the path
    // is the chosen name unchanged, as with /d/x becoming /d/x.webp and being unconfirmed.
    const Case cases[] = {
        {"/d/x.png", "JPEG 图片 (*.jpg *.jpeg)", false, "/d/x.png", SaveType::Png, true},
        {"/d/x.JPEG", "PNG 图片 (*.png)", false, "/d/x.JPEG", SaveType::Jpeg, true},
        {"/d/x", "WebP 图片 (*.webp)", false, "/d/x.webp", SaveType::WebP, false},
        {"/d/x.gif", "GIF 动画 (*.gif)", true, "/d/x.gif", SaveType::Gif, true},
        // No GIF for a still picture: the chosen filter's type, added to the name.
        {"/d/x.gif", "PNG 图片 (*.png)", false, "/d/x.gif.png", SaveType::Png, false},
        {"/d/x.txt", "JPEG 图片 (*.jpg *.jpeg)", false, "/d/x.txt.jpg", SaveType::Jpeg, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const SaveTarget t =
            SaveTargetFor(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter), c.animated);
        EXPECT_EQ(t.path, QString::fromUtf8(c.path));
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.confirmed, c.confirmed);
    }

    // Through the handler: a name completed with an extension keeps the file already there.
    Scene s;
    s.w->selectTemplate(27);
    // m.png already holds "mine". The dialog answers "m" with the PNG filter, so m.png is a name
    // the dialog never gave, and the save goes to "m (2).png" instead.
    const QString taken = test::WriteFile(s.home, QStringLiteral("m.png"), "mine");
    s.ui().exports.chooseSavePath = [&](QWidget*, const QString&, const QString&, const QString&,
                                        QString* filter) {
        *filter = QStringLiteral("PNG 图片 (*.png)");
        return s.home.filePath(QStringLiteral("m"));
    };
    OnSaveAsRequested(s.ui().exports);
    QFile kept(taken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    EXPECT_EQ(KindOfFile(s.home.filePath(QStringLiteral("m (2).png"))), PictureKind::Png);
}

}  // namespace
}  // namespace qc
