/*
 * Checks stickers and face slots on the command line. A placed sticker is compared with
 * ImageMagick's composite, a sticker with no place with the centred half-size default, and
 * captions and stickers with their stacking order. Bad arguments must give the expected exit code
 * and write nothing, and a face must change only its template's slot. SetUp writes a 90×70
 * gradient base and a 24×18 sticker into the temporary directory.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "base/qimage_view.h"
#include "export/render_cli.h"
#include "export/test_window.h"
#include "external_tools.h"

namespace qc {
namespace {

using test::RunCli;

// True only when the tool finishes within 60 seconds, exits normally and returns 0.
bool RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Converting to RGB32 drops alpha, so only colour is compared.
QImage Read(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The largest and the mean difference of any channel between two pictures of one size.
std::pair<int, double> Difference(const QImage& a, const QImage& b) {
    // Both images must be the same size, because b is read at a's coordinates. The mean divides by
    // three channels times the pixel count: one pixel off by 30 in one channel of a 2×1 image
    // gives most 30 and mean 5.
    int most = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(int((a.pixel(x, y) >> shift) & 0xFF) -
                                       int((b.pixel(x, y) >> shift) & 0xFF));
                most = std::max(most, d);
                sum += d;
            }
    return {most, sum / (3.0 * a.width() * a.height())};
}

class CliStickers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(ImageView(test::Gradient(90, 70)).save(base));
        // Half-transparent red with an opaque blue corner and a clear border.
        QImage sticker(24, 18, QImage::Format_ARGB32);
        sticker.fill(Qt::transparent);
        QPainter p(&sticker);
        p.fillRect(2, 2, 20, 14, QColor(255, 0, 0, 128));
        // The opaque blue is drawn after the red, so it replaces the half-transparent red in that
        // corner.
        p.fillRect(2, 2, 6, 5, QColor(0, 0, 255));
        p.end();
        ASSERT_TRUE(sticker.save(this->sticker));
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Declared before base and sticker, so it exists when their initialisers call filePath.
    QTemporaryDir dir;
    QString base = dir.filePath(QStringLiteral("base.png"));
    QString sticker = dir.filePath(QStringLiteral("sticker.png"));
};

// At its own size a sticker is laid on as ImageMagick composites it; turned, it is what
// ImageMagick's turn gives within the smoothing of the edges.
TEST_F(CliStickers, LaysOnAsImageMagickCompositesIt) {
    QC_REQUIRE_TOOLS("convert");
    struct Case {
        const char* place;
        QStringList magick;
        int most;
        double mean;
    };
    // In the second case the 24-wide box at 33,26 has its centre at 33+12, 26+9 = (45, 35), the
    // centre of the 90×70 base. That is where ImageMagick's -gravity center puts the sticker, and
    // its last value matches the 30-degree turn. Any one edge pixel may differ fully, but the mean
    // must stay within 2.
    const Case cases[] = {
        {"@5,7", {sticker, "-geometry", "+5+7", "-composite"}, 1, 0.1},
        {"@33,26,24,30",
         {"(", sticker, "-background", "none", "-rotate", "30", ")", "-gravity", "center",
          "-geometry", "+0+0", "-compose", "over", "-composite"},
         255,
         2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const QString ours = path("ours.bmp"), want = path("want.png");
        ASSERT_EQ(RunCli({"--picture", base, "--caption", "", "--sticker", sticker + c.place, "-o",
                          ours}),
                  0);
        ASSERT_TRUE(RunTool("convert", QStringList{base} + c.magick + QStringList{want}));
        const auto [most, mean] = Difference(Read(ours), Read(want));
        EXPECT_LE(most, c.most);
        EXPECT_LE(mean, c.mean);
    }
}

// Without a place a sticker is centred on the picture, made to fit half of it.
TEST_F(CliStickers, StartsCentredWithinHalfThePicture) {
    QImage big(300, 150, QImage::Format_RGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(path("big@2x.png")));  // an @ that places nothing stays in the name
    ASSERT_EQ(RunCli({"--picture", base, "--caption", "", "--sticker", path("big@2x.png"), "-o",
                      path("out.bmp")}),
              0);
    const QImage out = Read(path("out.bmp"));
    QRect green;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixel(x, y) == QColor(Qt::green).rgb()) green |= QRect(x, y, 1, 1);
    // Fitting the 300×150 sticker to half of 90×70 gives 45×22.5, centred at (45, 35).
    EXPECT_NEAR(green.width(), 45, 1);
    EXPECT_NEAR(green.height(), 22, 1);
    EXPECT_NEAR(green.center().x(), 45, 1);
    EXPECT_NEAR(green.center().y(), 35, 1);
}

// Captions and stickers stack in command-line order.
TEST_F(CliStickers, StackWithCaptionsInCommandLineOrder) {
    QImage cover(90, 70, QImage::Format_RGB32);
    cover.fill(Qt::blue);
    ASSERT_TRUE(cover.save(path("cover.png")));
    const QStringList caption = {
        "--caption", QStringLiteral("字字字"), "--color", "#FF0000", "--at", "0,0", "--box",
        "90x70"};
    // True when any pixel is strongly red with little blue, meaning the red caption shows over the
    // blue cover.
    const auto redShows = [&](const QStringList& order) {
        EXPECT_EQ(RunCli(QStringList{"--picture", base} + order + QStringList{"-o", path("o.bmp")}),
                  0);
        const QImage out = Read(path("o.bmp"));
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (qRed(out.pixel(x, y)) > 200 && qBlue(out.pixel(x, y)) < 50) return true;
        return false;
    };
    // Sticker then caption puts the caption on top, so red shows. The reverse order in the next
    // line hides it.
    EXPECT_TRUE(redShows(QStringList{"--sticker", path("cover.png") + "@0,0"} + caption));
    EXPECT_FALSE(redShows(caption + QStringList{"--sticker", path("cover.png") + "@0,0"}));
}

TEST_F(CliStickers, BadStickersWriteNothing) {
    const QString out = path("out.png");
    QStringList many;
    // Seventeen stickers is past the number the command line accepts, which the case expects to
    // end with exit code 2.
    for (int i = 0; i < 17; ++i) many << "--sticker" << sticker;
    const struct {
        const char* why;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"no width", {"--sticker", sticker + "@1,2,0"}, 2},
        {"far off", {"--sticker", sticker + "@40000,2"}, 2},
        {"no file", {"--sticker", "@1,2"}, 2},
        {"too many", many, 2},
        {"missing file", {"--sticker", path("none.png")}, 1},
        {"not a picture", {"--sticker", base + ".txt"}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunCli(QStringList{"--picture", base} + c.arguments + QStringList{"-o", out}),
                  c.exitCode)
            << c.why;
        // Whatever the failure, no output file may be left behind.
        EXPECT_FALSE(QFile::exists(out)) << c.why;
    }
}

// A face goes into the panda head's slot, stark black and white, and changes nothing outside
// the slot.
TEST_F(CliStickers, FaceFillsTheSlotOnly) {
    QImage face(40, 40, QImage::Format_RGB32);
    face.fill(Qt::black);
    // The left half stays black and the right half turns yellow, to test the black-and-white
    // conversion.
    QPainter(&face).fillRect(20, 0, 20, 40, QColor(250, 200, 40));
    ASSERT_TRUE(face.save(path("face.png")));
    ASSERT_EQ(RunCli({"--template", "27", "--caption", "", "-o", path("plain.bmp")}), 0);
    ASSERT_EQ(RunCli({"--template", "27", "--caption", "", "--face", path("face.png"), "-o",
                      path("face.bmp")}),
              0);
    const QImage plain = Read(path("plain.bmp")), with = Read(path("face.bmp"));
    ASSERT_EQ(plain.size(), with.size());
    // The slot of 熊猫头1: an ellipse about (200, 197) with radii 89 and 97.
    const auto inside = [](int x, int y, double grow) {
        const double dx = (x - 200.0) / (89 + grow), dy = (y - 197.0) / (97 + grow);
        return dx * dx + dy * dy <= 1;
    };
    int changedOutside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (!inside(x, y, 2) && plain.pixel(x, y) != with.pixel(x, y)) ++changedOutside;
    EXPECT_EQ(changedOutside, 0);
    // (170, 197) falls in the face's black half and (230, 197) in its yellow half.
    EXPECT_EQ(with.pixel(170, 197), qRgb(0, 0, 0));
    EXPECT_EQ(with.pixel(230, 197), qRgb(255, 255, 255)) << "the yellow half turns white";

    const QString out = path("out.png");
    const struct {
        const char* why;
        QStringList arguments;
    } refused[] = {
        {"no slot", {"--template", "13", "--face", path("face.png")}},
        {"a picture", {"--picture", base, "--face", path("face.png")}},
        {"two faces, one slot",
         {"--template", "27", "--face", path("face.png"), "--face", path("face.png")}},
        {"a turned template", {"--template", "27", "--rotate", "90", "--face", path("face.png")}},
    };
    // Each refused face is an argument error: exit code 2 and no file written.
    for (const auto& c : refused) {
        EXPECT_EQ(RunCli(c.arguments + QStringList{"-o", out}), 2) << c.why;
        EXPECT_FALSE(QFile::exists(out)) << c.why;
    }
}

}  // namespace
}  // namespace qc
