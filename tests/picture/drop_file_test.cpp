/*
 * Tests that picture files dropped on the box, or passed to OnFileReceived, replace its picture,
 * and that the box takes the picture's own size. Lists with no readable picture must leave the box
 * as it was. Helpers build an ICO of PNG images and a two-frame GIF in memory, and the fixture
 * writes them to a temporary directory. Every check also confirms that the box's position and the
 * export buttons' captions are unchanged.
 */
#include <gtest/gtest.h>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "export/jpeg_writer.h"
#include "export/png_writer.h"
#include "export/test_window.h"
#include "formats/gif_builder.h"
#include "picture/file_drop.h"

namespace qc {
namespace {

using test::TestWindow;
using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first: 0x1234 is written as 34 12.
void Put16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// An icon of PNG images; the reader picks the last one when none is 32 pixels wide.
Bytes IconOf(const std::vector<QSize>& sizes) {
    // ICO layout: a 6-byte header (0, type 1, count), then a 16-byte entry for each image, then
    // the PNG data. The first offset is 6 + 16 * count, which is 38 for two images.
    std::vector<Bytes> images;
    for (QSize s : sizes)
        images.push_back(EncodePng(ViewOf(test::Gradient(s.width(), s.height())), true).value());
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, unsigned(sizes.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // A byte each, so sizes of 256 and over are truncated.
        b.push_back(std::uint8_t(sizes[i].width()));
        b.push_back(std::uint8_t(sizes[i].height()));
        b.insert(b.end(), {0, 0});
        Put16(b, 1);
        Put16(b, 32);
        Put32(b, std::uint32_t(images[i].size()));
        Put32(b, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
    return b;
}

Bytes AnimatedGif(int width, int height) {
    test::GifRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.globalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Two frames with different pattern seeds and delay 5, so playback has something to change.
    for (int i = 0; i < 2; ++i) {
        test::GifFrameRecipe frame;
        frame.width = width;
        frame.height = height;
        frame.indices = test::PatternIndices(width, height, 4, unsigned(i + 1));
        frame.delay = 5;
        recipe.frames.push_back(frame);
    }
    return test::BuildGif(recipe);
}

class FileDrop : public testing::Test {
  protected:
    // Template 27 gives the 400x400 box that expectBox expects after a refused drop. The success
    // captions let a reset of the captions show.
    void SetUp() override {
        w.selectTemplate(27);
        w.ui().exports.copyButton->setText(QStringLiteral("复制成功!!"));
        w.ui().exports.saveButton->setText(QStringLiteral("保存成功!!"));
    }
    // Returns the path even if opening fails; the EXPECT records the failure.
    QString write(const QString& name, const Bytes& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    void expectBox(int width, int height) {
        EXPECT_EQ(w.box()->size(), QSize(width, height));
        EXPECT_EQ(w.ui().picture.widthReadout->text(), QStringLiteral("图片宽度：%1").arg(width));
        EXPECT_EQ(w.ui().picture.heightReadout->text(), QStringLiteral("图片高度：%1").arg(height));
        // A drop never touches the position or the export buttons' captions.
        EXPECT_EQ(w.box()->pos(), QPoint(5, 16));
        EXPECT_EQ(w.ui().exports.copyButton->text(), QStringLiteral("复制成功!!"));
        EXPECT_EQ(w.ui().exports.saveButton->text(), QStringLiteral("保存成功!!"));
    }
    QTemporaryDir m_dir;
    TestWindow w;
};

// The name holds a space and non-ASCII characters. The enter must be accepted before the drop is
// sent, as a drag would do.
TEST_F(FileDrop, JpegDroppedOnTheBoxIsShownAtItsOwnSize) {
    const QString path =
        write(QStringLiteral("照片 1.jpg"), EncodeJpeg(ViewOf(test::Gradient(640, 480))).value());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(10, 10), allowed, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.box(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), allowed, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.box(), &drop);

    expectBox(640, 480);
    EXPECT_TRUE(w.box()->hasPicture());
    EXPECT_EQ(w.box()->decodedPicture().kind, PictureKind::Jpeg);
    // The size is read back from the file itself.
    EXPECT_EQ(PictureWidthInFile(path), 640);
    EXPECT_EQ(PictureHeightInFile(path), 480);
}

// QTRY_VERIFY keeps processing events until playing starts or the wait times out.
TEST_F(FileDrop, AnimatedGifPlaysAtItsScreenSize) {
    OnFileReceived(w.ui().picture, {write(QStringLiteral("moving.gif"), AnimatedGif(30, 20))});
    expectBox(30, 20);
    QTRY_VERIFY(w.box()->isAnimating());
}

// Neither image is 32 wide, so the last one, 40x24, is used.
TEST_F(FileDrop, IconTakesTheSizeOfTheImageChosenFromIt) {
    OnFileReceived(w.ui().picture,
                   {write(QStringLiteral("app.ico"), IconOf({{16, 16}, {40, 24}}))});
    expectBox(40, 24);
    EXPECT_EQ(w.box()->decodedPicture().kind, PictureKind::Icon);
}

// The text file comes first and is passed over.
TEST_F(FileDrop, FirstPictureAmongSeveralFilesIsTaken) {
    const QString text = write(QStringLiteral("note.txt"), {'h', 'i', '\n'});
    const QString picture =
        write(QStringLiteral("b.jpg"), EncodeJpeg(ViewOf(test::Gradient(64, 48))).value());
    OnFileReceived(w.ui().picture, {text, picture});
    expectBox(64, 48);
}

TEST_F(FileDrop, NoPictureAmongTheFilesLeavesTheBoxAsItWas) {
    const QByteArray before = w.box()->pictureBytes();
    const QString text = write(QStringLiteral("note.txt"), {'h', 'i', '\n'});
    const QString empty = write(QStringLiteral("empty.jpg"), {});
    const QString missing = m_dir.filePath(QStringLiteral("gone.png"));
    // A text file, an empty file, a missing path, an empty list, a list with two non-pictures, and
    // a directory.
    const QStringList cases[] = {{text}, {empty}, {missing}, {}, {text, empty}, {m_dir.path()}};
    for (const QStringList& dropped : cases) {
        OnFileReceived(w.ui().picture, dropped);
        expectBox(400, 400);
        EXPECT_TRUE(w.box()->hasPicture()) << dropped.join('|').toStdString();
        EXPECT_EQ(w.box()->pictureBytes(), before) << dropped.join('|').toStdString();
    }
    // Non-pictures and missing files both report a size of 0.
    EXPECT_EQ(PictureWidthInFile(text), 0);
    EXPECT_EQ(PictureHeightInFile(missing), 0);
}

}  // namespace
}  // namespace qc
