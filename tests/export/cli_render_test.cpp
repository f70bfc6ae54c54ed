/*
 * Checks the CLI render command against the window. Given the same state, the CLI must write the
 * pixels the window copies to the clipboard and the exact bytes of the window's BMP snapshot. It
 * also checks zoomed JPEG output size, the exit codes of bad arguments and unreadable pictures
 * with no file left behind, two captions each keeping its colour and box, and --top/--bottom text
 * confined to the edge fifths of a zoomed template. RunCli and ReadFile come from the shared test
 * helpers.
 */
#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "caption/edit_box.h"
#include "export/export_handlers.h"
#include "export/render_cli.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "picture/formats/picture_decoder.h"
#include "picture/picture_handlers.h"

namespace qc {
namespace {

using test::TestWindow;

using test::ReadFile;
using test::RunCli;

// The PNG is compared pixel by pixel with the clipboard image, ignoring alpha. The BMP is compared
// byte for byte with MemeBmpBytes, so any difference in header or row layout fails.
TEST(CliRender, DrawsWhatTheWindowsCopyGivesForTheSameState) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const QString bmp = dir.filePath(QStringLiteral("out.bmp"));
    const QStringList state = {"--template", "27", "--caption", QStringLiteral("测试")};
    ASSERT_EQ(RunCli(state + QStringList{"-o", png}), 0);
    ASSERT_EQ(RunCli(state + QStringList{"-o", bmp}), 0);

    TestWindow w;
    w.selectTemplate(27);
    w.ui().caption.editor->writeText(QStringLiteral("测试"));
    const std::vector<std::uint8_t> snapshot = MemeBmpBytes(w.meme());
    OnCopyClicked(w.ui().exports);
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);

    auto drawn = DecodePicture(test::Bytes(ReadFile(png)));
    ASSERT_TRUE(drawn) << drawn.error();
    ASSERT_EQ(copied.size(), QSize(drawn->width(), drawn->height()));
    for (int y = 0; y < copied.height(); ++y)
        for (int x = 0; x < copied.width(); ++x)
            ASSERT_EQ(copied.pixel(x, y) & 0xFFFFFF, drawn->image.row(y)[x] & 0xFFFFFF)
                << x << "," << y;

    const QByteArray written = ReadFile(bmp);
    ASSERT_EQ(snapshot.size(), std::size_t(written.size()));
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        ASSERT_EQ(snapshot[i], std::uint8_t(written[int(i)])) << "byte " << i;
}

// Template 27 at zoom 2 must give a 484x484 picture. The JPEG kind is what the decoder reads from
// the file's contents.
TEST(CliRender, ZoomAndJpegOutputGiveTheZoomedBoxSize) {
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("zoomed.jpg"));
    ASSERT_EQ(RunCli({"--template", "27", "--zoom", "2", "--size", "40", "--color", "#FF0000",
                      "--box", "300x100", "--at", "20,100", "--no-bold", "-o", jpg}),
              0);
    auto drawn = DecodePicture(test::Bytes(ReadFile(jpg)));
    ASSERT_TRUE(drawn) << drawn.error();
    EXPECT_EQ(drawn->kind, PictureKind::Jpeg);
    EXPECT_EQ(drawn->width(), 484);
    EXPECT_EQ(drawn->height(), 484);
}

struct BadCase {
    const char* why;
    QStringList arguments;
    int exitCode;
};

// Exit code 2 marks arguments the CLI rejects; 1 marks input that parses but cannot be rendered: a
// text file, a missing file, or a crop wholly off the picture.
TEST(CliRender, WrongArgumentsOrUnreadablePictureWriteNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const BadCase cases[] = {
        {"no output", {"--template", "1"}, 2},
        {"template out of range", {"--template", "38", "-o", out}, 2},
        {"template not a number", {"--template", "x1", "-o", out}, 2},
        {"unknown option", {"--glow", "-o", out}, 2},
        {"missing value", {"-o", out, "--size"}, 2},
        {"size out of range", {"--size", "0", "-o", out}, 2},
        {"colour by name", {"--color", "red", "-o", out}, 2},
        {"outline colour by name", {"--outline", "black", "-o", out}, 2},
        {"outline too thin", {"--outline-width", "0", "-o", out}, 2},
        {"outline too wide", {"--outline-width", "13", "-o", out}, 2},
        {"box without height", {"--box", "100", "-o", out}, 2},
        {"place without y", {"--at", "5", "-o", out}, 2},
        {"template and picture", {"--template", "1", "--picture", text, "-o", out}, 2},
        {"unknown output kind", {"--template", "1", "-o", dir.filePath("out.tif")}, 2},
        {"picture is text", {"--picture", text, "-o", out}, 1},
        {"picture missing", {"--picture", dir.filePath("none.jpg"), "-o", out}, 1},
        {"turn not square", {"--template", "1", "--rotate", "45", "-o", out}, 2},
        {"flip across nothing", {"--template", "1", "--flip", "d", "-o", out}, 2},
        {"crop without height", {"--template", "1", "--crop", "1,2,3", "-o", out}, 2},
        {"crop with no width", {"--template", "1", "--crop", "0,0,0,5", "-o", out}, 2},
        {"crop beside the picture", {"--template", "1", "--crop", "5000,0,10,10", "-o", out}, 1},
    };
    for (const BadCase& c : cases) {
        EXPECT_EQ(RunCli(c.arguments), c.exitCode) << c.why;
        // Every case shares one output path, so a file left by any case would also fail every case
        // after it.
        EXPECT_FALSE(QFile::exists(out)) << c.why;
    }
}

// Converting to RGB32 gives every pixel full alpha, so pixel tests compare colour only; an
// unreadable file gives a null image.
QImage ReadImage(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Two captions, each with its own colour: both colours show, each only inside its own box.
TEST(CliRender, EachCaptionKeepsItsOwnColourAndPlace) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("two.png"));
    // Each --color, --box and --at follows the --caption it applies to.
    ASSERT_EQ(RunCli({"--template", "27",
                      "--size",     "30",
                      "--caption",  QStringLiteral("左边"),
                      "--color",    "#ff0000",
                      "--box",      "200x60",
                      "--at",       "0,340",
                      "--caption",  QStringLiteral("右边"),
                      "--color",    "#0000ff",
                      "--box",      "200x60",
                      "--at",       "200,340",
                      "-o",         png}),
              0);
    TestWindow w;
    w.selectTemplate(27);
    // --at is measured from the same origin as the box's position, so subtracting that position
    // gives picture coordinates.
    const QPoint box = w.box()->pos();
    const QImage drawn = ReadImage(png);
    ASSERT_FALSE(drawn.isNull());
    QRect reds, blues;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb p = drawn.pixel(x, y);
            // Only strongly red or blue pixels count, so blended glyph edges do not widen the
            // rectangles.
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) reds |= QRect(x, y, 1, 1);
            if (qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80) blues |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(reds.isEmpty());
    ASSERT_FALSE(blues.isEmpty());
    EXPECT_TRUE(QRect(0, 340, 200, 60).translated(-box).contains(reds))
        << reds.x() << "," << reds.y();
    EXPECT_TRUE(QRect(200, 340, 200, 60).translated(-box).contains(blues))
        << blues.x() << "," << blues.y();
}

// The template as the window shows it zoomed, with its caption emptied: the picture alone.
QImage BareTemplate(int row, int zoomSteps) {
    TestWindow w;
    w.selectTemplate(row);
    for (int i = 0; i < zoomSteps; ++i) OnZoomIn(w.ui().picture);
    w.ui().caption.editor->writeText(QString());
    auto pixels = CaptureMemePixels(w.meme());
    if (!pixels) return {};
    QImage image(pixels->width(), pixels->height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, pixels->row(y)[x] | 0xFF000000);
    return image;
}

// --top and --bottom on the picture as zoomed: white text ringed in black, centred, as large as
// fits, only in the top and bottom fifths; every other row is the bare picture, so nothing of the
// window's start caption shows either.
TEST(CliRender, TopAndBottomCaptionsStayInTheEdgeFifths) {
    QTemporaryDir dir;
    const QString classic = dir.filePath(QStringLiteral("classic.png"));
    // Zoomed past 500 pixels, wider than the width slider reaches.
    for (const int zoom : {0, 15}) {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(RunCli({"--template", "3", "--zoom", QString::number(zoom), "--top",
                          QStringLiteral("上面"), "--bottom", QStringLiteral("下面"), "--outline",
                          "#000000", "--color", "#FFFFFF", "-o", classic}),
                  0);
        const QImage drawn = ReadImage(classic), plain = BareTemplate(3, zoom);
        ASSERT_FALSE(drawn.isNull());
        ASSERT_EQ(drawn.size(), plain.size());
        // For example, a height of 500 gives a fifth of 100, so only rows 0–99 and 400–499 may
        // differ from the bare picture.
        const int fifth = drawn.height() / 5;
        QRect changed[2];  // top, bottom
        int whites[2] = {}, blacks[2] = {};
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb p = drawn.pixel(x, y) & 0xFFFFFF;
                if (p == (plain.pixel(x, y) & 0xFFFFFF)) continue;
                const bool top = y < fifth;
                // Any changed pixel outside both fifths fails at once and reports where it is.
                ASSERT_TRUE(top || y >= drawn.height() - fifth) << "changed at " << x << "," << y;
                changed[top ? 0 : 1] |= QRect(x, y, 1, 1);
                whites[top ? 0 : 1] += p == 0xFFFFFF;
                blacks[top ? 0 : 1] += p == 0;
            }
        for (int edge : {0, 1}) {
            SCOPED_TRACE(edge == 0 ? "top" : "bottom");
            EXPECT_GT(whites[edge], 0);
            EXPECT_GT(blacks[edge], 0);
            // The text must be centred within 4 pixels of the picture's middle.
            EXPECT_NEAR(changed[edge].center().x(), drawn.width() / 2, 4);
            // Given no size, the text grows to fill its fifth.
            EXPECT_GT(changed[edge].height(), fifth / 2);
        }
    }
}

}  // namespace
}  // namespace qc
