/*
 * Tests for the copy and save buttons and for the snapshot both of them export. A TestWindow
 * supplies the UI, the meme and the picture box. Copy tests check the clipboard's image pixel by
 * pixel against RenderForMeasuring of the meme's BMP bytes. Save tests run in a fixture that
 * points HOME and XDG_CONFIG_HOME at a temporary folder, so the desktop a save resolves to is that
 * folder. A final test checks that CaptureMemePixels renders the whole box, including the parts
 * scrolled outside the window.
 */
#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

#include "caption/trans_label.h"
#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/desktop_folder.h"
#include "export/desktop_save.h"
#include "export/export_handlers.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "picture/formats/picture_decoder.h"
#include "picture/picture_handlers.h"

namespace qc {
namespace {

using test::TestWindow;

// Text is put on the clipboard first so the test can show that copying replaces it: afterwards the
// clipboard must hold only an image, with no text left.
TEST(Copy, ClipboardHoldsTheSnapshotPixelsInsteadOfWhatItHeld) {
    TestWindow w;
    w.selectTemplate(27);
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));

    OnCopyClicked(w.ui().exports);

    EXPECT_EQ(w.ui().exports.copyButton->text(), QStringLiteral("复制成功!!"));
    EXPECT_TRUE(w.ui().exports.copyButton->toolTip().isEmpty());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
    // Converting to RGB32 and masking with 0xFFFFFF compares only the colour channels, so a
    // difference in alpha or pixel format between the clipboard and the reference render cannot
    // fail the test.
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    auto expected = RenderForMeasuring(MemeBmpBytes(w.meme()));
    ASSERT_TRUE(expected);
    ASSERT_EQ(copied.size(), QSize(400, 400));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(copied.pixel(x, y) & 0xFFFFFF, expected->row(y)[x] & 0xFFFFFF)
                << x << "," << y;
}

TEST(Copy, BoxWithoutAreaFailsSayingWhyAndKeepsTheClipboard) {
    TestWindow w;
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // A box with zero height has no area to capture, so the copy must fail before it touches the
    // clipboard.
    w.box()->setBoxHeight(0);

    OnCopyClicked(w.ui().exports);

    EXPECT_EQ(w.ui().exports.copyButton->text(), QStringLiteral("复制失败!!"));
    EXPECT_EQ(w.ui().exports.copyButton->toolTip(), QStringLiteral("图片框的宽度或高度为 0"));
    // The clipboard still holds the text set above, so a failed copy leaves it unchanged.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Each save test gets its own home folder, which stands in for the desktop.
class Save : public testing::Test {
  protected:
    // Setting XDG_CONFIG_HOME as well keeps any real user-dirs.dirs file out of the desktop
    // lookup, so with no config present the save falls back to the temporary home.
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
    }
    // Only files are listed, hidden ones included, sorted by name; the config subfolder is a
    // directory and never appears here.
    QStringList savedFiles() const {
        return QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir m_home;
    TestWindow w;
};

TEST_F(Save, WritesARealJpegOfTheSnapshotNamedByTheTime) {
    w.selectTemplate(27);
    // The time text is read just before and just after the click, so the test passes even if the
    // clock moves to the next second during the save.
    const std::string before = Utf8FromGbk(DateTimeToText(CurrentDateTime()));
    OnSaveClicked(w.ui().exports);
    const std::string after = Utf8FromGbk(DateTimeToText(CurrentDateTime()));

    EXPECT_EQ(w.ui().exports.saveButton->text(), QStringLiteral("保存成功!!"));
    const QStringList files = savedFiles();
    ASSERT_EQ(files.size(), 1);
    const QString name = files.front();
    EXPECT_EQ(w.ui().exports.saveButton->toolTip(),
              QStringLiteral("已保存到 ") + m_home.path() + "/" + name);
    EXPECT_TRUE(name == QString::fromStdString(before + ".jpg") ||
                name == QString::fromStdString(after + ".jpg"))
        << name.toStdString();

    QFile file(m_home.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    auto saved = DecodePicture(test::Bytes(bytes));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->kind, PictureKind::Jpeg);
    auto shown = CaptureMemePixels(w.meme());
    ASSERT_TRUE(shown);
    ASSERT_EQ(saved->width(), 400);
    ASSERT_EQ(saved->height(), 400);
    // Within what quality-95 JPEG loses: small on average, no pixel far off.
    long long total = 0;
    int worst = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            const std::uint32_t a = saved->image.row(y)[x], b = shown->row(y)[x];
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                total += d;
                worst = std::max(worst, d);
            }
        }
    }
    EXPECT_LT(double(total) / (400.0 * 400 * 3), 2.0);
    EXPECT_LT(worst, 96);
}

// Both saves are given the same time text, so the second must add a suffix instead of overwriting
// the first.
TEST_F(Save, NeverReplacesAFileOfTheSameName) {
    w.selectTemplate(3);
    auto first = SaveMemeAs(w.meme(), m_home.path().toStdString(), "2021年3月5日14时7分9秒");
    auto second = SaveMemeAs(w.meme(), m_home.path().toStdString(), "2021年3月5日14时7分9秒");
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(second) << second.error();
    // In name order, the " (2)" name sorts first because a space (0x20) comes before '.' (0x2E).
    EXPECT_EQ(savedFiles(), QStringList({QStringLiteral("2021年3月5日14时7分9秒 (2).jpg"),
                                         QStringLiteral("2021年3月5日14时7分9秒.jpg")}));

    // Two clicks of the button, however close together, give two files.
    OnSaveClicked(w.ui().exports);
    OnSaveClicked(w.ui().exports);
    // Two files from SaveMemeAs plus one from each click makes four, even if both clicks fall in
    // the same second.
    EXPECT_EQ(savedFiles().size(), 4);
}

TEST_F(Save, FolderThatCannotHoldFilesFailsLeavingNothingBehind) {
    // A desktop that is a regular file: nothing can be created in it, even by root.
    const QString blocker = m_home.path() + "/desk";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // HOME now names a regular file, so the desktop folder cannot be used as a directory. The
    // earlier HOME from SetUp is replaced only for this test.
    qputenv("HOME", blocker.toUtf8());
    w.selectTemplate(27);

    OnSaveClicked(w.ui().exports);

    EXPECT_EQ(w.ui().exports.saveButton->text(), QStringLiteral("保存失败!!"));
    EXPECT_EQ(w.ui().exports.saveButton->toolTip(), QStringLiteral("文件夹不存在"));
    // Only the blocker file remains in the real temporary home, so the failed save left no partial
    // output.
    EXPECT_EQ(savedFiles(), QStringList({QStringLiteral("desk")}));
}

// The desktop is where the desktop's own tools put it; home stands in only when it is missing.
TEST_F(Save, DesktopFolderFollowsTheXdgRules) {
    struct Case {
        const char* what;
        const char* folder;    // made in the home folder, if any
        const char* userDirs;  // the user-dirs.dirs text, if any
        const char* expected;  // relative to home
    };
    // An empty expected suffix means the desktop resolves to home itself. The last case shows that
    // a configured folder which does not exist also falls back to home.
    const Case cases[] = {
        {"nothing configured, no Desktop", nullptr, nullptr, ""},
        {"nothing configured, Desktop exists", "Desktop", nullptr, "/Desktop"},
        {"no desktop entry, Desktop exists", "Desktop", "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
         "/Desktop"},
        {"configured", "桌面", "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "/桌面"},
        {"configured but missing", nullptr, "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh home1, home2, … folder, so folders and config files from earlier
        // cases cannot affect later ones.
        const QString home = m_home.path() + "/home" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(home + "/.config"));
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
        if (c.folder) {
            ASSERT_TRUE(QDir(home).mkdir(QString::fromUtf8(c.folder)));
        }
        if (c.userDirs) {
            QFile dirs(home + "/.config/user-dirs.dirs");
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(c.userDirs);
        }
        EXPECT_EQ(QString::fromStdString(DesktopFolder()), home + QString::fromUtf8(c.expected));
    }
}

TEST_F(Save, BoxWithoutAreaFailsWithoutWritingAFile) {
    w.box()->setBoxWidth(0);
    OnSaveClicked(w.ui().exports);
    EXPECT_EQ(w.ui().exports.saveButton->text(), QStringLiteral("保存失败!!"));
    EXPECT_TRUE(savedFiles().isEmpty());
}

// The window's meme is the whole box, wherever the window shows only part of it.
TEST(Snapshot, ZoomedBoxIsCapturedWholeWithThePictureBeyondTheWindow) {
    TestWindow w;
    w.showPicture(test::Solid(379, 384, Rgb(0x33, 0x66, 0x99)));
    w.ui().caption.label->setCaptionText(QStringLiteral("字"));
    w.ui().caption.label->setTextColour(QColor(255, 0, 0));
    // Six zoom steps make the box larger than the window on both axes, which the two assertions
    // below confirm before any pixels are checked.
    for (int i = 0; i < 6; ++i) OnZoomIn(w.ui().picture);
    // The caption's first line starts just above the bottom of the window's client area.
    w.ui().caption.label->setCaptionTop(w.window.height() - 6);
    const QRect box = w.box()->geometry();
    ASSERT_GT(box.bottom(), w.window.height());
    ASSERT_GT(box.right(), w.window.width());

    auto pixels = CaptureMemePixels(w.meme());
    ASSERT_TRUE(pixels) << pixels.error();
    ASSERT_EQ(pixels->width(), box.width());
    ASSERT_EQ(pixels->height(), box.height());
    // Both rectangles are moved into box coordinates, so they can be tested against the captured
    // image's x and y.
    const QRect captionRect = w.ui().caption.label->geometry().translated(-box.topLeft());
    const QRect shown = QRect(QPoint(), w.window.size()).translated(-box.topLeft());
    int outsideRed = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            // Pixels the window shows are skipped; only the parts outside it test whether the
            // capture went beyond what is on screen.
            if (shown.contains(x, y)) continue;
            const std::uint32_t got = pixels->row(y)[x] & 0xFFFFFF;
            if (captionRect.contains(x, y)) {
                outsideRed += got == 0xFF0000;
            } else {
                // Off-screen pixels outside the caption must be exactly the solid picture colour
                // Rgb(0x33, 0x66, 0x99).
                ASSERT_EQ(got, 0x336699u) << x << "," << y;
            }
        }
    }
    // More than five pure-red pixels off screen show that the caption was drawn into the hidden
    // part of the box as well.
    EXPECT_GT(outsideRed, 5);
}

}  // namespace
}  // namespace qc
