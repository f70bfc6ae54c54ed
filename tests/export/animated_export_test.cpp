/*
 * Drives the window's save and copy handlers on a captioned, zoomed animated GIF and checks what
 * they produce. The result must hold the same frames, delays and repeat count as the source, at
 * the box's 90×50 size. Each frame must match the box frame with the caption composed onto it.
 * SourceGif builds the input, showCaptionedGif loads it and places the caption, and
 * expectTheBoxFrames decodes both and compares frame by frame. The fixture points HOME and the XDG
 * folders at a temporary directory, so saved and cached files land where the tests can list them.
 */
#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <memory>

#include "base/qimage_view.h"
#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "export/caption_frame.h"
#include "export/export_handlers.h"
#include "export/test_window.h"
#include "formats/gif_builder.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"
#include "shell/meme_of_window.h"

namespace qc {
namespace {

using test::GifFrameRecipe;
using test::TestWindow;

// Upper bound for the QTRY waits on background encoding; the macros return as soon as the
// condition holds.
constexpr int kWaitMs = 30000;

// Several frames with a global and a local table, a transparent colour, disposals 1, 2 and 3,
// different delays and two repeats: what a GIF from another tool holds.
QByteArray SourceGif(int frames = 6) {
    // A 60×40 picture with a six-colour global table.
    test::GifRecipe recipe{
        60, 40, {0xFF0000, 0x00FF00, 0x0000FF, 0x202020, 0xFFFF00, 0x00FFFF}, {}};
    for (int i = 0; i < frames; ++i) {
        GifFrameRecipe f;
        const bool full = i == 0;
        // Frames after the first are 30×20 patches at shifting offsets, so disposal affects pixels
        // that later frames leave alone.
        f.left = full ? 0 : 4 * (i % 5);
        f.top = full ? 0 : 3 * (i % 4);
        f.width = full ? 60 : 30;
        f.height = full ? 40 : 20;
        // Every third frame uses a four-colour local table, so its pattern uses only 4 indices.
        f.indices = test::PatternIndices(f.width, f.height, i % 3 == 2 ? 4 : 6, unsigned(i));
        if (i % 3 == 2) f.localPalette = {0x808080, 0xFF00FF, 0x004000, 0xFFFFFF};
        // Odd frames mark index 1 transparent; -1 means no transparent colour.
        f.transparentIndex = i % 2 ? 1 : -1;
        // Disposal cycles through 1, 2 and 3, and delay grows by 2 per frame. For example, frame 4
        // gets disposal 2 and delay 11.
        f.disposal = 1 + i % 3;
        f.delay = 3 + 2 * i;
        recipe.frames.push_back(std::move(f));
    }
    const auto bytes = test::BuildGif(recipe);
    QByteArray gif(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // A NETSCAPE2.0 block asking for two repeats, after the global table.
    const QByteArray loop("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x02\x00\x00", 19);
    // The GIF header and screen descriptor take 13 bytes. A six-colour table is stored as 8
    // three-byte entries, since GIF tables are powers of two. So the extension lands right after
    // the global table.
    gif.insert(13 + 3 * 8, loop);
    return gif;
}

// The home folder stands in for the desktop and holds the cache.
class AnimatedExport : public testing::Test {
  protected:
    // The environment is set before TestWindow is built so its config and cache paths resolve into
    // m_home. Saving reads HOME again later, which the failure test depends on.
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toUtf8());
        m_window = std::make_unique<TestWindow>();
    }
    WindowParts& ui() { return m_window->ui(); }

    // The GIF dropped on the box, zoomed to another size, with a caption over it.
    void showCaptionedGif(const QByteArray& gif) {
        // The raw bytes go in as if dropped on the box; the rest of the test means something only
        // if they decode as an animation.
        ui().picture.box->assignPicture(gif);
        ASSERT_TRUE(ui().picture.box->decodedPicture().animation);
        // Zooming to 90×50 forces every exported frame to be resampled from 60×40.
        ui().picture.box->setBoxWidth(90);
        ui().picture.box->setBoxHeight(50);
        ui().caption.editor->writeText(QStringLiteral("测试"));
        // The caption's text is centred across its box, at the top.
        ui().caption.label->setCaptionLeft(ui().picture.box->x() + 45 -
                                           ui().caption.label->width() / 2);
        ui().caption.label->setCaptionTop(ui().picture.box->y() + 10);
    }
    QStringList files(const QString& folder = {}) const {
        // Hidden files are listed too, so a leftover temporary file would show up in the counts.
        return QDir(m_home.path() + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every frame of `made` is what the box shows for that frame with the caption, within the
    // quantiser's error (the stretched frames mix more colours than a table holds); the frames
    // keep their delays and repeats.
    void expectTheBoxFrames(const QByteArray& made) {
        // The box's own bytes are decoded again as the reference, so both sides go through the
        // same decoder.
        auto source = DecodePicture(test::Bytes(ui().picture.box->pictureBytes()));
        auto out = DecodePicture(test::Bytes(made));
        ASSERT_TRUE(source && out);
        ASSERT_TRUE(out->animation);
        const auto& want = source->animation->frames();
        const auto& got = out->animation->frames();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].delay, want[i].delay) << i;
        EXPECT_EQ(out->animation->loopCount(), 2);
        EXPECT_EQ(out->width(), 90);
        EXPECT_EQ(out->height(), 50);

        // Only RGB is compared, so alpha is masked off the background and off each pixel.
        const std::uint32_t background = ui().picture.box->backgroundColour().rgb() & 0xFFFFFF;
        auto shown = AnimationCanvas::Create(source->animation, background);
        auto saved = AnimationCanvas::Create(out->animation, background);
        // Built from the live window, so it composes the same caption the window shows. added()
        // marks the pixels the caption changed.
        auto frame = CaptionFrame::For(MemeOfWindow(ui()));
        ASSERT_TRUE(shown && saved && frame);
        for (std::size_t f = 0; f < want.size(); ++f) {
            SCOPED_TRACE(f);
            // Both canvases advance together, each applying its frame disposal, so frame f is
            // compared with frame f.
            shown->advance();
            saved->advance();
            frame->compose(ImageView(shown->canvas()));
            int captioned = 0;
            double squared = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 90; ++x) {
                    const std::uint32_t a = saved->canvas().row(y)[x] & 0xFFFFFF;
                    const std::uint32_t b = frame->pixels().row(y)[x] & 0xFFFFFF;
                    for (int s = 0; s < 24; s += 8) {
                        const double d = double((a >> s) & 0xFF) - double((b >> s) & 0xFF);
                        squared += d * d;
                    }
                    captioned += frame->added()[std::size_t(y) * 90 + x] != 0;
                }
            EXPECT_GT(captioned, 20) << "the caption must lie over the picture";
            // This is PSNR over three channels of 90×50 pixels. Above 30 dB means a mean squared
            // error per channel below 255²/1000 ≈ 65. The max with 1 avoids dividing by zero when
            // the frames match exactly.
            EXPECT_GT(10 * std::log10(255.0 * 255 * 90 * 50 * 3 / std::max(squared, 1.0)), 30.0);
        }
    }

    QTemporaryDir m_home;
    std::unique_ptr<TestWindow> m_window;
};

TEST_F(AnimatedExport, SaveWritesTheCaptionedAnimationShowingProgressAndIgnoresASecondClick) {
    showCaptionedGif(SourceGif());
    OnSaveClicked(ui().exports);
    EXPECT_TRUE(ui().exports.saveButton->text().startsWith(QStringLiteral("保存中 ")))
        << ui().exports.saveButton->text().toStdString();
    // A click during the running save must not start another; the single file counted below shows
    // that it did not.
    OnSaveClicked(ui().exports);  // while the first is still running
    // The button shows progress first, then the success text once the background save finishes.
    QTRY_COMPARE_WITH_TIMEOUT(ui().exports.saveButton->text(), QStringLiteral("保存成功!!"),
                              kWaitMs);

    const QStringList saved = files();
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString();
    EXPECT_TRUE(saved.front().endsWith(".gif"));
    // Named by the click's date; the time part drops its trailing zero fields (no 秒 at :00).
    EXPECT_TRUE(saved.front().contains(QStringLiteral("日"))) << saved.front().toStdString();
    EXPECT_EQ(ui().exports.saveButton->toolTip(),
              QStringLiteral("已保存到 ") + m_home.path() + "/" + saved.front());
    expectTheBoxFrames(Read(m_home.path() + "/" + saved.front()));

    // A second save of the same second takes the next name instead of replacing the first.
    OnSaveClicked(ui().exports);
    QTRY_COMPARE_WITH_TIMEOUT(ui().exports.saveButton->text(), QStringLiteral("保存成功!!"),
                              kWaitMs);
    // The button already reads success from the first save, so the second save is confirmed by
    // waiting for the file count instead.
    QTRY_COMPARE_WITH_TIMEOUT(files().size(), 2, kWaitMs);
}

TEST_F(AnimatedExport, SaveThatCannotWriteSaysWhyAndLeavesNothing) {
    showCaptionedGif(SourceGif());
    // A desktop that is a regular file: nothing can be created in it, even by root.
    const QString blocker = m_home.path() + "/desk";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // HOME changes after the window exists, so the save resolves the desktop at click time and
    // finds a file there.
    qputenv("HOME", blocker.toUtf8());
    OnSaveClicked(ui().exports);
    QTRY_COMPARE_WITH_TIMEOUT(ui().exports.saveButton->text(), QStringLiteral("保存失败!!"),
                              kWaitMs);
    // The tooltip carries the reason, and the listing shows that no partial file was left beside
    // the blocker.
    EXPECT_EQ(ui().exports.saveButton->toolTip(), QStringLiteral("文件夹不存在"));
    EXPECT_EQ(files(), QStringList({QStringLiteral("desk")}));
}

TEST_F(AnimatedExport, ClosingDuringASaveFinishesTheFile) {
    // With 40 frames the encode is still running when the window is destroyed. The file must be
    // complete as soon as the reset returns.
    showCaptionedGif(SourceGif(40));
    OnSaveClicked(ui().exports);
    m_window.reset();
    const QStringList saved = files();
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString();
    auto out = DecodePicture(test::Bytes(Read(m_home.path() + "/" + saved.front())));
    ASSERT_TRUE(out && out->animation);
    EXPECT_EQ(out->animation->frames().size(), 40u);
}

TEST_F(AnimatedExport, CopyOffersTheStillPictureTheGifAndAFileHoldingIt) {
    showCaptionedGif(SourceGif());
    // Earlier text lets the test tell that the copy really replaced the clipboard contents.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    OnCopyClicked(ui().exports);
    EXPECT_TRUE(ui().exports.copyButton->text().startsWith(QStringLiteral("复制中 ")));
    QTRY_COMPARE_WITH_TIMEOUT(ui().exports.copyButton->text(), QStringLiteral("复制成功!!"),
                              kWaitMs);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_NE(data->text(), QStringLiteral("earlier"));
    // Besides image/gif, the clipboard carries a still image at the box size.
    const QImage still = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(still.size(), QSize(90, 50));
    const QByteArray gif = data->data(QStringLiteral("image/gif"));
    expectTheBoxFrames(gif);

    ASSERT_EQ(data->urls().size(), 1);
    // The single URL points into quipcanvas under the XDG cache folder, and the file's bytes equal
    // the offered GIF.
    const QString file = data->urls().front().toLocalFile();
    EXPECT_EQ(QFileInfo(file).absolutePath(), m_home.path() + "/cache/quipcanvas");
    EXPECT_EQ(Read(file), gif);
    // The gnome-copied-files entry is "copy" followed by the encoded URL, the form file managers
    // read when pasting files.
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + data->urls().front().toEncoded());
}

TEST_F(AnimatedExport, ClosingDuringACopyLeavesNoFile) {
    showCaptionedGif(SourceGif(40));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    OnCopyClicked(ui().exports);
    // Closing mid-copy abandons it: no cache file remains and the clipboard keeps its earlier
    // text.
    m_window.reset();
    EXPECT_TRUE(files("/cache/quipcanvas").isEmpty())
        << files("/cache/quipcanvas").join(' ').toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace qc
