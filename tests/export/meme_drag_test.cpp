/*
 * Tests MakeMemeDragData, which turns the window's meme into drag data: the picture as an image, a
 * file in the given folder named from the base name, and the GIF bytes as well for animations.
 * Each call writes a new file and takes the next free name rather than replacing an earlier drag's
 * file. A still meme is checked pixel by pixel against CaptureMemePixels, and an animation frame
 * by frame after decoding. An empty picture must fail without writing anything.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "export/meme_drag.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "formats/gif_builder.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

using test::TestWindow;

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MemeDrag : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    Result<MemeMimeData> make() {
        // Every call uses the same folder and the base name "meme", so repeated calls show how
        // taken names are skipped.
        return MakeMemeDragData(w.meme(), m_dir.path().toStdString(), "meme");
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
    TestWindow w;
};

TEST_F(MemeDrag, StillMemeCarriesTheCopysPictureAndAPngOfItNeverReplacingAnEarlierOne) {
    w.selectTemplate(27);
    auto first = make();
    auto second = make();
    // Whichever result failed, its error is printed.
    ASSERT_TRUE(first && second) << (first ? second.error() : first.error());

    const QMimeData& data = *first->data;
    EXPECT_TRUE(data.hasImage());
    EXPECT_FALSE(data.hasFormat(QStringLiteral("image/gif")));
    ASSERT_EQ(data.urls(), QList<QUrl>{QUrl::fromLocalFile(path("meme.png"))});
    // The first drag's file already holds meme.png, so the second one gets "meme (2).png".
    EXPECT_EQ(second->data->urls(), QList<QUrl>{QUrl::fromLocalFile(path("meme (2).png"))});

    auto expected = CaptureMemePixels(w.meme());
    auto file = DecodePicture(test::Bytes(Read(path("meme.png"))));
    ASSERT_TRUE(expected && file);
    const QImage carried = qvariant_cast<QImage>(data.imageData());
    ASSERT_EQ(carried.size(), QSize(expected->width(), expected->height()));
    ASSERT_EQ(file->width(), expected->width());
    ASSERT_EQ(file->height(), expected->height());
    for (int y = 0; y < expected->height(); ++y)
        for (int x = 0; x < expected->width(); ++x) {
            // Alpha is masked off, so only the colour must agree between the carried image, the
            // written PNG and the captured pixels.
            const std::uint32_t want = expected->row(y)[x] & 0xFFFFFF;
            ASSERT_EQ(carried.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
            ASSERT_EQ(file->image.row(y)[x] & 0xFFFFFF, want) << x << "," << y;
        }
}

TEST_F(MemeDrag, AnimationCarriesEveryFrameAsGifBytesAndAsAFile) {
    test::GifRecipe recipe{40, 30, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}};
    for (int i = 0; i < 3; ++i) {
        test::GifFrameRecipe frame;
        frame.width = 40;
        frame.height = 30;
        frame.indices = test::PatternIndices(40, 30, 4, unsigned(i));
        // The delays 5, 6 and 7 differ from frame to frame, so a lost or reordered frame shows up
        // in the check below.
        frame.delay = 5 + i;
        recipe.frames.push_back(std::move(frame));
    }
    const auto gif = test::BuildGif(recipe);
    w.box()->assignPicture(
        QByteArray(reinterpret_cast<const char*>(gif.data()), qsizetype(gif.size())));
    ASSERT_TRUE(w.box()->decodedPicture().animation);

    auto made = make();
    ASSERT_TRUE(made) << made.error();
    const QByteArray carried = made->data->data(QStringLiteral("image/gif"));
    EXPECT_TRUE(made->data->hasImage());
    ASSERT_EQ(made->data->urls(), QList<QUrl>{QUrl::fromLocalFile(path("meme.gif"))});
    // The file on disk and the GIF carried in the drag are the same bytes.
    EXPECT_EQ(Read(path("meme.gif")), carried);
    auto decoded = DecodePicture(test::Bytes(carried));
    ASSERT_TRUE(decoded && decoded->animation);
    ASSERT_EQ(decoded->animation->frames().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decoded->animation->frames()[std::size_t(i)].delay, 5 + i);
}

TEST_F(MemeDrag, EmptyBoxGivesNothingToDragAndWritesNoFile) {
    w.box()->assignPicture(QByteArray());
    EXPECT_FALSE(make());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

}  // namespace
}  // namespace qc
