#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "caption/edit_box.h"
#include "export/export_handlers.h"
#include "export/test_window.h"
#include "formats/gif_builder.h"
#include "picture/file_drop.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray errors;
};

CliRun RunRender(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(QC_CLI), QStringList{QStringLiteral("render")} + arguments);
    if (!cli.waitForFinished(120000)) return {};
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            cli.readAllStandardError()};
}

QImage ReadImage(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QString SolidPicture(const QTemporaryDir& dir, QSize size, QColor colour) {
    const QString path = dir.filePath(QStringLiteral("solid.png"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// What a caption drew over a one-colour picture: where and in which colours.
struct Ink {
    QRect top, bottom, elsewhere;  // the top and bottom fifths, and the rest
    int whites = 0, blacks = 0, reds = 0;
};

Ink InkOver(const QImage& drawn, QRgb background) {
    Ink ink;
    const int fifth = drawn.height() / 5;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        QRect& band = y < fifth                     ? ink.top
                      : y >= drawn.height() - fifth ? ink.bottom
                                                    : ink.elsewhere;
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb p = row[x] & 0xFFFFFF;
            if (p == (background & 0xFFFFFF)) continue;
            band |= QRect(x, y, 1, 1);
            ink.whites += p == 0xFFFFFF;
            ink.blacks += p == 0;
            ink.reds += p == 0xFF0000;
        }
    }
    return ink;
}

// On photos of any size the top and bottom captions fill their fifths, beyond the size slider's
// 95 points, and touch the picture's edges; white ringed in black shows on a dark photo.
TEST(CliRenderEdge, TopAndBottomFillTheirFifthsOnLargePhotos) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const QColor dark(30, 40, 50);
    // A phone photo: the size slider's 95 points would give text a fifth of the fifth's height.
    for (const QSize size : {QSize(4032, 3024)}) {
        SCOPED_TRACE(size.width());
        const QString picture = SolidPicture(dir, size, dark);
        const CliRun run = RunRender({"--picture", picture, "--top", QStringLiteral("上面的字"),
                                      "--bottom", QStringLiteral("下面"), "-o", out});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QImage drawn = ReadImage(out);
        ASSERT_EQ(drawn.size(), size);
        const Ink ink = InkOver(drawn, dark.rgb());
        const int fifth = size.height() / 5;
        EXPECT_TRUE(ink.elsewhere.isEmpty());
        EXPECT_GT(ink.whites, 1000);
        EXPECT_GT(ink.blacks, 1000);
        for (const QRect& text : {ink.top, ink.bottom}) {
            // A line is half again as tall as its glyphs.
            EXPECT_GT(text.height(), fifth / 2);
            EXPECT_NEAR(text.center().x(), size.width() / 2, size.width() / 100);
        }
        // Flush: only the line's own room above and below the glyphs is left.
        EXPECT_LT(ink.top.top(), fifth / 6);
        EXPECT_LT(size.height() - 1 - ink.bottom.bottom(), fifth / 6);
    }
}

struct LookCase {
    const char* why;
    QStringList options;
    bool white, black, red;
};

// The classic look is the default of edge captions only; any colour or outline option replaces
// it, and --caption keeps the window's look.
TEST(CliRenderEdge, ClassicLookUnlessAColourOrOutlineIsGiven) {
    QTemporaryDir dir;
    const QColor grey(128, 128, 128);
    const QString picture = SolidPicture(dir, QSize(600, 400), grey);
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const LookCase cases[] = {
        {"default", {"--top", "TOP"}, true, true, false},
        {"colour given", {"--top", "TOP", "--color", "#FF0000"}, false, false, true},
        {"outline given", {"--top", "TOP", "--outline", "#FF0000"}, false, true, true},
        {"outline width given", {"--outline-width", "5", "--bottom", "TOP"}, false, true, false},
        {"middle caption", {"--caption", "TOP", "--size", "40"}, false, true, false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run =
            RunRender(QStringList{"--picture", picture} + c.options + QStringList{"-o", out});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const Ink ink = InkOver(ReadImage(out), grey.rgb());
        EXPECT_EQ(ink.whites > 20, c.white);
        EXPECT_EQ(ink.blacks > 20, c.black);
        EXPECT_EQ(ink.reds > 20, c.red);
    }
}

// The tallest run of rows with ink in `rows` of `drawn`: a line of text, its glyphs' height.
int TallestLine(const QImage& drawn, QRgb background, int from, int to) {
    int tallest = 0, run = 0;
    for (int y = from; y < to; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        bool inked = false;
        for (int x = 0; x < drawn.width() && !inked; ++x)
            inked = (row[x] & 0xFFFFFF) != (background & 0xFFFFFF);
        run = inked ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

// A text far too long for its fifth wraps, stops shrinking at a legible size, draws the lines
// that fit and says so; a short one is not warned about.
TEST(CliRenderEdge, LongTextStaysLegibleAndWarns) {
    QTemporaryDir dir;
    const QColor grey(128, 128, 128);
    const QString picture = SolidPicture(dir, QSize(400, 300), grey);
    const QString out = dir.filePath(QStringLiteral("out.png"));
    // Latin letters: 100,000 Chinese ones would pass the kernel's limit of one argument's length.
    const QString novel = QStringLiteral("Quip canvas ").repeated(10000).left(100000);
    QString emoji;
    for (int i = 0; i < 200; ++i) emoji += QStringLiteral("😂");
    struct Case {
        const char* why;
        QString text;
        bool warned;
    };
    const Case cases[] = {
        {"100,000 characters", novel, true},
        {"200 emoji", emoji, true},
        {"a line", QStringLiteral("一行字"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run =
            RunRender({"--picture", picture, "--top", c.text, "--color", "#000000", "-o", out});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.errors.contains("--top"), c.warned) << run.errors.toStdString();
        const QImage drawn = ReadImage(out);
        const Ink ink = InkOver(drawn, grey.rgb());
        EXPECT_TRUE(ink.elsewhere.isEmpty());
        EXPECT_TRUE(ink.bottom.isEmpty());
        // A 12-pixel line's glyphs are 9 pixels or more; a shrunk-away caption's a pixel or two.
        EXPECT_GE(TallestLine(drawn, grey.rgb(), 0, 60), 9);
        if (c.warned) {
            EXPECT_GT(ink.top.height(), 60 * 7 / 10) << "the fifth is filled";
        }
    }
}

// A GIF drawn to a GIF gets its caption where a PNG of it gets it, on every frame: the window's
// start caption lies off a small picture and comes onto it, whichever file is written.
TEST(CliRenderEdge, SmallAnimatedGifHasTheCaptionOnEveryFrame) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("anim.gif"));
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    test::GifRecipe recipe{240,   180, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, false,
                           false, true};
    for (std::uint8_t i = 0; i < 3; ++i) {
        test::GifFrameRecipe frame;
        frame.width = 240;
        frame.height = 180;
        frame.indices.assign(240 * 180, i);
        frame.delay = 10;
        recipe.frames.push_back(frame);
    }
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const auto bytes = test::BuildGif(recipe);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    const QString gif = dir.filePath(QStringLiteral("out.gif"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    for (const QString& out : {gif, png}) {
        const CliRun run =
            RunRender({"--picture", in, "--caption", QStringLiteral("测试"), "-o", out});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }
    const QRect still = InkOver(ReadImage(png), 0xFF0000).elsewhere;
    ASSERT_FALSE(still.isEmpty()) << "the PNG has the caption";

    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    auto made = DecodePicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    ASSERT_TRUE(made && made->animation);
    auto canvas = AnimationCanvas::Create(made->animation, 0);
    ASSERT_TRUE(canvas);
    ASSERT_EQ(made->animation->frames().size(), 3u);
    for (std::uint32_t colour : colours) {
        SCOPED_TRACE(colour);
        canvas->advance();
        const Bitmap& pixels = canvas->canvas();
        QRect ink;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if ((pixels.row(y)[x] & 0xFFFFFF) != colour) ink |= QRect(x, y, 1, 1);
        // The same place as in the PNG, give or take the GIF's palette at the glyphs' edges.
        EXPECT_NEAR(ink.center().x(), still.center().x(), 2);
        EXPECT_NEAR(ink.center().y(), still.center().y(), 2);
        EXPECT_GT(ink.width(), still.width() / 2);
    }
}

// A picture with transparent parts shows the window's own background in the CLI's file as in
// the window's copy.
TEST(CliRenderEdge, TransparentPictureGetsTheWindowsBackground) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("clear.png"));
    QImage clear(120, 90, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 30; y < 60; ++y)
        for (int x = 40; x < 80; ++x) clear.setPixel(x, y, qRgb(200, 0, 0));
    ASSERT_TRUE(clear.save(picture));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const CliRun run = RunRender({"--picture", picture, "--caption", "", "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    test::TestWindow w;
    OnFileReceived(w.ui().picture, {picture});
    w.ui().caption.editor->writeText(QString());
    OnCopyClicked(w.ui().exports);
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = ReadImage(out);
    ASSERT_EQ(drawn.size(), copied.size());
    EXPECT_EQ(drawn.pixel(0, 0) & 0xFFFFFF, 0xF0F0F0u) << "the window's button face";
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(drawn.pixel(x, y), copied.pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace qc
