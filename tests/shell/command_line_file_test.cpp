/*
 * Tests that file names given on the command line become absolute paths and are opened into the
 * main window the way a drop opens them. The first test checks CommandLineFiles against a table,
 * using a fixed working folder. The StartWithFile fixture writes files into a temporary folder and
 * builds a MainWindow over its ProgramState. It opens the named files into the picture part before
 * the window is shown. The tests then check the picture box and its read-outs for a still PNG, for
 * an animated GIF, and for arguments that are not pictures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "export/png_writer.h"
#include "formats/gif_builder.h"
#include "picture/picture_box.h"
#include "shell/command_line_file.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "test_app.h"

namespace qc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first argument is the program name and is skipped, and an empty argument gives no path.
// Relative names are resolved against the given folder with "." and ".." folded, so "../pics/./a
// b.png" from /home/user becomes /home/pics/a b.png, with the space kept.
TEST(CommandLineFiles, NamedFilesBecomeOneDropOfAbsolutePaths) {
    struct Case {
        QStringList arguments;
        QStringList paths;
    };
    const Case cases[] = {
        {{"quipcanvas"}, {}},
        {{"quipcanvas", ""}, {}},
        {{"quipcanvas", "photo.jpg"}, {"/home/user/photo.jpg"}},
        {{"quipcanvas", "../pics/./a b.png"}, {"/home/pics/a b.png"}},
        {{"quipcanvas", "/tmp/x.gif"}, {"/tmp/x.gif"}},
        // Several files drop as several do, in the order they were named.
        {{"quipcanvas", "a.txt", "/tmp/b.png"}, {"/home/user/a.txt", "/tmp/b.png"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineFiles(c.arguments, QStringLiteral("/home/user")), c.paths)
            << c.arguments.join(' ').toStdString();
}

// The window as main() builds it: the command line's files are opened before the first show.
class StartWithFile : public testing::Test {
  protected:
    // Writes into m_dir but returns the bare name, so start() must resolve it against m_dir as a
    // relative argument.
    QString write(const QString& name, const Bytes& bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return name;
    }

    // Starts the program's window as `quipcanvas ARGUMENT` from the temporary folder would.
    std::unique_ptr<MainWindow> start(const QString& argument) {
        TestApp();
        auto window = std::make_unique<MainWindow>(m_state);
        // The files are opened before show(), the same order main() uses. Waiting for exposure
        // lets the checks read the window as it is first shown.
        OpenCommandLineFiles(window->parts().picture,
                             CommandLineFiles({"quipcanvas", argument}, m_dir.path()));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    QTemporaryDir m_dir;
    ProgramState m_state;
};

// Only the size matters to the tests; a single colour fills every pixel.
Bytes Png(int width, int height) {
    auto bitmap = Bitmap::Filled(width, height, Rgb(10, 200, 30));
    return EncodePng(ViewOf(bitmap.value()), false).value();
}

// Builds two full-size frames over the two-entry global palette, each with a delay of 5 and a
// pattern chosen by i + 1.
Bytes AnimatedGif(int width, int height) {
    test::GifRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.globalPalette = {0xFF0000, 0x00FF00};
    for (unsigned i = 0; i < 2; ++i) {
        test::GifFrameRecipe frame;
        frame.width = width;
        frame.height = height;
        frame.indices = test::PatternIndices(width, height, 2, i + 1);
        frame.delay = 5;
        recipe.frames.push_back(frame);
    }
    return test::BuildGif(recipe);
}

TEST_F(StartWithFile, APictureIsShownAsADropShowsIt) {
    const auto window = start(write("photo.png", Png(123, 45)));
    const WindowParts& ui = window->parts();
    EXPECT_TRUE(ui.picture.box->hasPicture());
    EXPECT_EQ(ui.picture.box->size(), QSize(123, 45));
    EXPECT_EQ(ui.picture.widthReadout->text(), QStringLiteral("图片宽度：123"));
    EXPECT_EQ(ui.picture.heightReadout->text(), QStringLiteral("图片高度：45"));
}

TEST_F(StartWithFile, AnAnimatedGifPlays) {
    const auto window = start(write("moving.gif", AnimatedGif(30, 20)));
    EXPECT_EQ(window->parts().picture.box->size(), QSize(30, 20));
    // QTRY_VERIFY polls while running the event loop, so animation that starts only after events
    // are processed still passes.
    QTRY_VERIFY(window->parts().picture.box->isAnimating());
}

TEST_F(StartWithFile, NoPictureOrNoFileStartsAsUsual) {
    TestApp();
    // A window built with no files at all is the baseline. A text file, a missing file, a folder
    // and a device must each leave the picture box and both read-outs the same as in this
    // baseline.
    ProgramState plainState;
    MainWindow plain(plainState);
    const WindowParts& usual = plain.parts();
    for (const QString& argument :
         {write("notes.txt", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}), QStringLiteral("missing.png"),
          QStringLiteral("."), QStringLiteral("/dev/zero")}) {
        const auto window = start(argument);
        const WindowParts& ui = window->parts();
        EXPECT_EQ(ui.picture.box->hasPicture(), usual.picture.box->hasPicture())
            << argument.toStdString();
        EXPECT_EQ(ui.picture.box->size(), usual.picture.box->size()) << argument.toStdString();
        EXPECT_EQ(ui.picture.widthReadout->text(), usual.picture.widthReadout->text());
        EXPECT_EQ(ui.picture.heightReadout->text(), usual.picture.heightReadout->text());
    }
}

}  // namespace
}  // namespace qc
