/*
 * Tests the CLI's render command when it writes GIFs. Each test runs the built CLI as a child
 * process and builds its input animations through the shell with ImageMagick or img2webp. It then
 * decodes input and output with the program's own decoder and compares frame counts, delays, loop
 * counts, sizes and pixels. The quality test also rebuilds the same caption state in a test window
 * and draws it over each frame from the player's canvas, so the file is checked against what the
 * box shows. The tests expect exit code 0 for a written file, 1 for a render that fails and writes
 * nothing, and 2 for rejected arguments.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/qimage_view.h"
#include "caption/caption_handlers.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/caption_frame.h"
#include "export/gif_quality.h"
#include "export/test_window.h"
#include "external_tools.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

// Returns the CLI's exit code, or -1 when it does not finish within 60 seconds or does not exit
// normally, so a hang or crash never matches an expected 0, 1 or 2; "render" is always the first
// argument.
int RunCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(QC_CLI), QStringList{QStringLiteral("render")} + arguments);
    if (!cli.waitForFinished(60000)) return -1;
    return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

// Only standard output is read, so the compared text is what the tool prints as its result; a run
// that does not finish gives an empty array.
QByteArray Output(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput();
}

// An unopenable file gives an empty array rather than an error.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A GIF made by ImageMagick with a global table, local tables, a transparent colour, disposal
// 1, 2 and 3, different delays and a repeat count; ours must keep all of that, and each frame
// (decoded by ImageMagick) must be what the box shows for it with the caption: where the
// caption did not paint and the table had room, exact at the top quality and within the
// quality's error at the default one; close everywhere.
class CliRenderGifQuality : public ::testing::TestWithParam<int> {};

TEST_P(CliRenderGifQuality, AnimatedGifKeepsFramesDelaysRepeatsAndColours) {
    QC_REQUIRE_TOOLS("convert");
    const int quality = GetParam();
    // The largest per-pixel RGB distance an untouched pixel may have and still count as exact; it
    // is compared squared against the summed squared channel differences below.
    const double budget = GifErrorBudget(quality);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.gif"), out = dir.filePath("out.gif");
    // Five frames on a 100x70 canvas: a red-blue gradient, a green patch disposed to background, a
    // plasma disposed to previous, a mostly transparent frame with a yellow circle, and a
    // 200-colour gradient. Their delays are 7, 12, 3, 0 and 20 hundredths, and the animation
    // repeats twice.
    const QString make =
        "convert -delay 7 -size 100x70 gradient:red-blue "
        "\\( -delay 12 -dispose Background -size 40x20 xc:green -repage +5+6 \\) "
        "\\( -delay 3 -dispose Previous -seed 4 -size 30x30 plasma:fractal -repage +60+30 \\) "
        "\\( -delay 0 -dispose None -size 30x14 xc:none -fill yellow "
        "-draw 'circle 15,7 15,2' -repage +50+5 \\) "
        "\\( -delay 20 -size 100x70 gradient:white-black -colors 200 \\) -loop 2 " +
        in;
    ASSERT_EQ(std::system(make.toUtf8().constData()), 0);
    // These options match the window state set up below: size 16, yellow, a 90x40 box at 5,20.
    QStringList options = {"--picture", in,      "--caption", QStringLiteral("测试"),
                           "--size",    "16",    "--color",   "#FFFF00",
                           "--box",     "90x40", "--at",      "5,20",
                           "-o",        out};
    // The default quality is left out rather than passed, so the CLI's own default is what gets
    // exercised.
    if (quality != kDefaultGifQuality) options << "--quality" << QString::number(quality);
    ASSERT_EQ(RunCli(options), 0);

    // Frames, delays and repeats as another tool reads them.
    const QStringList delays = {"-format", "%T,"};
    // "%T," prints each frame's delay followed by a comma, so one comparison covers both the frame
    // count and every delay.
    EXPECT_EQ(Output("identify", delays + QStringList{out}),
              Output("identify", delays + QStringList{in}));
    auto source = DecodePicture(test::Bytes(ReadFile(in)));
    auto made = DecodePicture(test::Bytes(ReadFile(out)));
    ASSERT_TRUE(source && made);
    ASSERT_TRUE(source->animation && made->animation);
    const std::size_t frames = source->animation->frames().size();
    EXPECT_EQ(made->animation->frames().size(), frames);
    EXPECT_EQ(made->animation->loopCount(), source->animation->loopCount());

    // What the box shows for each frame: the player's canvas with the caption over it, on the
    // window in the state the options above give it.
    test::TestWindow w;
    WindowParts& ui = w.ui();
    w.box()->setBoxWidth(100);
    w.box()->setBoxHeight(70);
    ui.caption.editor->writeText(QStringLiteral("测试"));
    // A position of 100 - 16 matches the CLI's --size 16. Each change here is followed by the
    // handler the window runs for it, so the meme takes the value up.
    ui.caption.sizeSlider->setPosition(100 - 16);
    OnFontSizeSliderMoved(ui.caption);
    ui.caption.colorPicker->setColour(QColor(255, 255, 0));
    OnCaptionColourChanged(ui.caption);
    ui.caption.widthSlider->setPosition(90);
    OnCaptionWidthSliderMoved(ui.caption);
    ui.caption.heightSlider->setPosition(40);
    OnCaptionHeightSliderMoved(ui.caption);
    ui.caption.label->setCaptionLeft(5);
    ui.caption.label->setCaptionTop(20);
    // Alpha is dropped from the box's background, so transparent parts of frames come out over the
    // same colour the window shows.
    auto canvas =
        AnimationCanvas::Create(source->animation, w.box()->backgroundColour().rgb() & 0xFFFFFF);
    // compose draws the caption over a frame; added() marks, per pixel and row-major, where the
    // caption painted.
    auto frame = CaptionFrame::For(w.meme());
    ASSERT_TRUE(canvas && frame);

    // -coalesce makes every frame full size with its disposal applied. rgb:- writes raw 8-bit RGB
    // back to back, e.g. five frames give 5 * 100 * 70 * 3 = 105,000 bytes.
    const QByteArray rgb = Output("convert", {out, "-coalesce", "-depth", "8", "rgb:-"});
    const int width = 100, height = 70;
    ASSERT_EQ(std::size_t(rgb.size()), frames * width * height * 3);
    for (std::size_t f = 0; f < frames; ++f) {
        SCOPED_TRACE(f);
        // The canvas advances once per loop, so it shows frame f just as the f-th coalesced frame
        // does.
        canvas->advance();
        frame->compose(ImageView(canvas->canvas()));
        int untouched = 0, exact = 0, captioned = 0;
        double squared = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // For example, frame 1, row 0, column 0 starts at byte ((1 * 70 + 0) * 100 + 0) *
                // 3 = 21,000.
                const auto* p = reinterpret_cast<const std::uint8_t*>(rgb.constData()) +
                                3 * ((f * height + y) * width + x);
                const std::uint32_t got = Rgb(p[0], p[1], p[2]);
                const std::uint32_t want = frame->pixels().row(y)[x] | 0xFF000000u;
                // Shifts 0, 8 and 16 take the three colour channels and leave the top byte out.
                // Every pixel, captioned or not, feeds the PSNR sum.
                for (int s = 0; s < 24; s += 8) {
                    const double d = double((got >> s) & 0xFF) - double((want >> s) & 0xFF);
                    squared += d * d;
                }
                // Captioned pixels count only toward the PSNR; the exact-match rule applies to the
                // rest.
                if (frame->added()[std::size_t(y) * width + x]) {
                    ++captioned;
                } else {
                    ++untouched;
                    int d2 = 0;
                    for (int s = 0; s < 24; s += 8) {
                        const int d = int((got >> s) & 0xFF) - int((want >> s) & 0xFF);
                        d2 += d * d;
                    }
                    // For example, channel errors of 1, 1 and 1 give d2 = 3, which is exact when
                    // the budget is at least √3.
                    exact += d2 <= budget * budget;
                }
            }
        EXPECT_GT(captioned, 100) << "the caption must lie over the picture";
        // Frame 2 brings 256 colours of its own: a few of them make room for the caption.
        EXPECT_GE(exact, untouched * 98 / 100);
        // Here N = 100 * 70 * 3 = 21,000 channel values. max(squared, 1) avoids a division by zero
        // on a perfect frame and caps it near 91 dB. Above 30 dB means a mean squared error under
        // about 65 per channel.
        const double psnr =
            10 * std::log10(255.0 * 255.0 * width * height * 3 / std::max(squared, 1.0));
        EXPECT_GT(psnr, 30.0);
    }
}

// Runs the test once at the top quality and once at the default quality.
INSTANTIATE_TEST_SUITE_P(TopAndDefault, CliRenderGifQuality,
                         ::testing::Values(kMaxGifQuality, kDefaultGifQuality));

// Template 27 is a still picture, so the GIF has no animation and keeps its 400-pixel width.
TEST(CliRenderGif, StillPicturesGiveOneFrameAndFailuresWriteNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("still.gif");
    ASSERT_EQ(RunCli({"--template", "27", "--caption", QStringLiteral("测试"), "-o", out}), 0);
    auto still = DecodePicture(test::Bytes(ReadFile(out)));
    ASSERT_TRUE(still) << still.error();
    EXPECT_FALSE(still->animation);
    EXPECT_EQ(still->width(), 400);

    const QString text = dir.filePath("note.gif");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file has a GIF header and nothing decodable after it, so the render must fail with
        // exit code 1.
        file.write("GIF89a but nothing after it");
    }
    const QString failed = dir.filePath("failed.gif");
    EXPECT_EQ(RunCli({"--picture", text, "-o", failed}), 1);
    EXPECT_EQ(RunCli({"--template", "1", "-o", dir.filePath("missing/x.gif")}), 1);
    // Hidden files are listed too, so any leftover file from the two failed runs would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"note.gif", "still.gif"}));
}

// Sums every frame's delay in hundredths of a second.
int TotalDelay(const DecodedPicture& picture) {
    int total = 0;
    for (const AnimationFrame& f : picture.animation->frames()) total += f.delay;
    return total;
}

// A byte limit gives a file within it that still plays as long; a frame-rate cap leaves frames
// out and gives their time to the ones kept; a limit no setting reaches writes nothing.
TEST(CliRenderGif, FitsAByteLimitAndCapsTheFrameRateKeepingTheDuration) {
    QC_REQUIRE_TOOLS("convert");
    QTemporaryDir dir;
    const QString in = dir.filePath("in.gif");
    // Eighteen 120x90 plasma frames, 4 hundredths each, 72 in all, looping forever.
    QString make = "convert -delay 4";
    for (int i = 0; i < 18; ++i)
        make += QStringLiteral(" \\( -seed %1 -size 120x90 plasma:fractal \\)").arg(i + 1);
    make += " -loop 0 " + in;
    ASSERT_EQ(std::system(make.toUtf8().constData()), 0);
    auto source = DecodePicture(test::Bytes(ReadFile(in)));
    ASSERT_TRUE(source && source->animation);
    const QStringList caption = {"--picture", in, "--caption", QStringLiteral("测试")};

    const QString plain = dir.filePath("plain.gif");
    ASSERT_EQ(RunCli(caption + QStringList{"-o", plain}), 0);
    const qint64 full = QFileInfo(plain).size();
    const QString fitted = dir.filePath("fitted.gif");
    ASSERT_EQ(RunCli(caption + QStringList{"--max-bytes", QString::number(full / 3), "-o", fitted}),
              0);
    // A third of the uncaptioned-by-limit size. The total time may drift by at most one source
    // frame's delay.
    EXPECT_LE(QFileInfo(fitted).size(), full / 3);
    auto small = DecodePicture(test::Bytes(ReadFile(fitted)));
    ASSERT_TRUE(small && small->animation) << (small ? "" : small.error());
    EXPECT_NEAR(TotalDelay(*small), TotalDelay(*source), 4);

    const QString capped = dir.filePath("capped.gif");
    ASSERT_EQ(RunCli(caption + QStringList{"--fps", "10", "--max-side", "60", "-o", capped}), 0);
    auto fewer = DecodePicture(test::Bytes(ReadFile(capped)));
    ASSERT_TRUE(fewer && fewer->animation);
    // At 4 hundredths per frame, a 10 fps cap is expected to keep every third frame: 6 of 18, each
    // carrying 12 hundredths, so the total stays 72.
    EXPECT_EQ(fewer->animation->frames().size(), 6u);
    EXPECT_EQ(TotalDelay(*fewer), TotalDelay(*source));
    // --max-side 60 scales the 120x90 source down to 60x45, keeping its aspect ratio.
    EXPECT_EQ(fewer->width(), 60);
    EXPECT_EQ(fewer->height(), 45);

    const QString none = dir.filePath("none.gif");
    // No setting brings the file under 100 bytes, so it fails with exit code 1 and writes nothing.
    // The next three runs are rejected arguments: quality 0, a quality given for PNG output, and
    // an unparsable byte count.
    EXPECT_EQ(RunCli(caption + QStringList{"--max-bytes", "100", "-o", none}), 1);
    EXPECT_FALSE(QFileInfo::exists(none));
    EXPECT_EQ(RunCli(caption + QStringList{"--quality", "0", "-o", none}), 2);
    EXPECT_EQ(RunCli(caption + QStringList{"--quality", "50", "-o", dir.filePath("x.png")}), 2);
    EXPECT_EQ(RunCli(caption + QStringList{"--max-bytes", "2X", "-o", none}), 2);
}

// An animated WebP plays from the frames the box holds: the GIF keeps its frames, durations (in
// hundredths) and loop count.
TEST(CliRenderGif, AnimatedWebpGivesAnAnimatedGif) {
    QC_REQUIRE_TOOLS("convert", "img2webp");
    QTemporaryDir dir;
    const QString in = dir.filePath("in.webp"), out = dir.filePath("out.gif");
    // The command runs in the temporary directory so the relative names land there. -d sets the
    // duration in milliseconds for the frames after it, so 120 and 70 become 12 and 7 hundredths.
    const QString make = QStringLiteral(
                             "cd '%1' && convert -size 60x40 xc:red a.png && convert -size 60x40 "
                             "xc:blue b.png && convert -size 60x40 xc:green c.png && img2webp "
                             "-loop 3 -d 120 a.png -d 70 b.png c.png -o in.webp >/dev/null 2>&1")
                             .arg(dir.path());
    ASSERT_EQ(std::system(make.toUtf8().constData()), 0);
    ASSERT_EQ(RunCli({"--picture", in, "--caption", QStringLiteral("测试"), "-o", out}), 0);
    auto made = DecodePicture(test::Bytes(ReadFile(out)));
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(made->animation);
    ASSERT_EQ(made->animation->frames().size(), 3u);
    EXPECT_EQ(made->animation->loopCount(), 3);
    EXPECT_EQ(made->animation->frames()[0].delay, 12);
    EXPECT_EQ(made->animation->frames()[1].delay, 7);
    EXPECT_EQ(made->width(), 60);
}

}  // namespace
}  // namespace qc
