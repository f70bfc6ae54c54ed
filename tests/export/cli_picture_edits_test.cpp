/*
 * Checks the command line's rotate, flip and crop against ImageMagick's matching operations on the
 * same source, comparing pixels through the program's own decoder. The animated test also compares
 * frame delays read with identify, and each frame after ImageMagick's -coalesce has flattened it
 * onto the full canvas.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "base/qimage_view.h"
#include "export/render_cli.h"
#include "export/test_window.h"
#include "external_tools.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

using test::ReadFile;
using test::RunCli;

// False on timeout, abnormal exit or a non-zero code. Output is copied only when the tool succeeds
// and a buffer is given.
bool RunTool(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out) *out = p.readAllStandardOutput();
    return true;
}

// Sizes must match first; then every pixel's RGB must be equal, with alpha ignored.
void ExpectSamePixels(const QString& got, const QString& want) {
    auto a = DecodePicture(test::Bytes(ReadFile(got)));
    auto b = DecodePicture(test::Bytes(ReadFile(want)));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x)
            ASSERT_EQ(a->image.row(y)[x] & 0xFFFFFF, b->image.row(y)[x] & 0xFFFFFF)
                << x << "," << y;
}

struct EditCase {
    QStringList ours;
    QStringList magick;
};

// --crop takes x,y,width,height, while ImageMagick writes widthxheight+x+y. +repage drops the
// leftover page offset so the result starts at 0,0.
const EditCase kEdits[] = {
    {{"--rotate", "90"}, {"-rotate", "90"}},
    {{"--rotate", "180"}, {"-rotate", "180"}},
    {{"--rotate", "270"}, {"-rotate", "270"}},
    {{"--flip", "h"}, {"-flop"}},
    {{"--flip", "v"}, {"-flip"}},
    {{"--crop", "3,4,10,8"}, {"-crop", "10x8+3+4", "+repage"}},
    // In command-line order; a crop reaching past the edges keeps what lies inside.
    {{"--crop", "3,4,100,8", "--rotate", "90", "--flip", "h"},
     {"-crop", "27x8+3+4", "+repage", "-rotate", "90", "-flop"}},
};

// Each edit of a still picture gives what ImageMagick's matching operation gives, exactly.
TEST(CliPictureEdits, StillPictureMatchesImageMagick) {
    QC_REQUIRE_TOOLS("convert");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(ImageView(test::Gradient(30, 20)).save(source));
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.ours.join(' ').toStdString());
        const QString ours = dir.filePath(QStringLiteral("ours.bmp"));
        const QString want = dir.filePath(QStringLiteral("want.png"));
        // An empty caption leaves the edit as the only change to the picture.
        ASSERT_EQ(RunCli(QStringList{"--picture", source, "--caption", ""} + c.ours +
                         QStringList{"-o", ours}),
                  0);
        ASSERT_TRUE(
            RunTool(QStringLiteral("convert"), QStringList{source} + c.magick + QStringList{want}));
        ExpectSamePixels(ours, want);
    }
}

// An animation is turned frame by frame as it shows, keeping its frame count and delays.
TEST(CliPictureEdits, AnimatedGifTurnsEveryFrame) {
    QC_REQUIRE_TOOLS("convert", "identify");
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("anim.gif"));
    // Three frames with delays 10, 30 and 20. The last is an 8×5 green patch placed at +4+3 on the
    // 20×12 canvas, so one frame does not cover the whole picture.
    ASSERT_TRUE(RunTool(QStringLiteral("convert"),
                        {"-size",  "20x12", "-delay",    "10",       "gradient:red-blue",
                         "-delay", "30",    "xc:yellow", "-delay",   "20",
                         "(",      "-size", "8x5",       "xc:green", "-set",
                         "page",   "+4+3",  ")",         "-loop",    "0",
                         gif}));
    const QString out = dir.filePath(QStringLiteral("out.gif"));
    ASSERT_EQ(RunCli({"--picture", gif, "--caption", "", "--rotate", "90", "--flip", "v",
                      "--quality", "100", "-o", out}),
              0);
    QByteArray delaysIn, delaysOut;
    ASSERT_TRUE(RunTool(QStringLiteral("identify"), {"-format", "%T ", gif}, &delaysIn));
    ASSERT_TRUE(RunTool(QStringLiteral("identify"), {"-format", "%T ", out}, &delaysOut));
    EXPECT_EQ(delaysOut, delaysIn);
    // --flip v corresponds to ImageMagick's -flip. Coalescing first turns every frame as it shows
    // on the full canvas.
    ASSERT_TRUE(RunTool(QStringLiteral("convert"),
                        {gif, "-coalesce", "-rotate", "90", "-flip", dir.filePath("want_%d.png")}));
    ASSERT_TRUE(RunTool(QStringLiteral("convert"), {out, "-coalesce", dir.filePath("got_%d.png")}));
    // The source has three frames.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSamePixels(dir.filePath(QStringLiteral("got_%1.png").arg(i)),
                         dir.filePath(QStringLiteral("want_%1.png").arg(i)));
    }
}

}  // namespace
}  // namespace qc
