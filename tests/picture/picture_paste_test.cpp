/*
 * Checks how the window takes a picture from the clipboard or a drag. A table of offers states
 * which form wins: gif over png over jpeg, encoded bytes over a local file list, and a file list
 * over a bare bitmap. It also states which offers change nothing. Each case runs once as a Ctrl+V
 * paste and once as a drop. Refusals are judged against the 400×400 JPEG that template 27 shows.
 * Separate tests cover drag-enter acceptance, edit boxes keeping Ctrl+V for text, and the alpha
 * handling of BitmapFromImage.
 */
#include <gtest/gtest.h>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <functional>

#include "caption/edit_box.h"
#include "paste_fixtures.h"
#include "picture/picture_box.h"
#include "picture/picture_offer.h"

namespace qc {
namespace {

using test::TestWindow;

// What the clipboard or the drag offers, and what the picture should then be: the box's size
// and the reader that took it, or an invalid size when nothing may change.
struct OfferCase {
    // Also names the generated test, with every non-alphanumeric character turned into an
    // underscore.
    const char* name;
    // Gets the temporary directory, so a case can write the files its URLs point at; the returned
    // object is new and passes to the caller.
    std::function<QMimeData*(const QTemporaryDir&)> offer;
    // A default, invalid size marks a refusal, and then kind is not looked at.
    QSize expected;
    PictureKind kind = PictureKind::None;
};

// Sets the forms in the order given, so a case can list the poorer form first and show that the
// order of the offer does not decide the winner.
QMimeData* Offer(std::initializer_list<std::pair<const char*, QByteArray>> forms) {
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : forms) data->setData(QString::fromLatin1(format), bytes);
    return data;
}

// Returns the same pointer, so the helpers nest inside one expression.
QMimeData* WithUrls(QMimeData* data, const QList<QUrl>& urls) {
    data->setUrls(urls);
    return data;
}

// A half-transparent fill makes the bare bitmap carry alpha; the cases below expect it to end up
// as a Png picture.
QMimeData* WithImage(QMimeData* data, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    data->setImageData(image);
    return data;
}

const OfferCase kCases[] = {
    {"gif before png",
     [](auto&) {
         // The gif is set after the png and still wins.
         return Offer(
             {{"image/png", test::PngOf(30, 20)}, {"image/gif", test::AnimatedGifOf(40, 30)}});
     },
     {40, 30},
     PictureKind::Gif},
    {"png before jpeg",
     [](auto&) {
         return Offer({{"image/jpeg", test::JpegOf(50, 40)}, {"image/png", test::PngOf(30, 20)}});
     },
     {30, 20},
     PictureKind::Png},
    {"damaged png falls back to jpeg",
     [](auto&) {
         // The png is cut to its first 60 bytes, so it fails to read and the next form, the jpeg,
         // is taken instead of refusing.
         return Offer(
             {{"image/png", test::PngOf(30, 20).left(60)}, {"image/jpeg", test::JpegOf(50, 40)}});
     },
     {50, 40},
     PictureKind::Jpeg},
    {"bytes before a file list",
     [](const QTemporaryDir& d) {
         // The listed file is a valid 50×40 jpeg, yet the 30×20 png bytes are taken.
         return WithUrls(Offer({{"image/png", test::PngOf(30, 20)}}),
                         {QUrl::fromLocalFile(test::WriteFile(d, "a.jpg", test::JpegOf(50, 40)))});
     },
     {30, 20},
     PictureKind::Png},
    {"file list before a bare bitmap",
     [](const QTemporaryDir& d) {
         return WithImage(
             WithUrls(new QMimeData,
                      {QUrl::fromLocalFile(test::WriteFile(d, "a.jpg", test::JpegOf(50, 40)))}),
             {70, 60});
     },
     {50, 40},
     PictureKind::Jpeg},
    {"first picture of a file list",
     [](const QTemporaryDir& d) {
         // The text file is passed over and the first file that reads as a picture is taken.
         return WithUrls(new QMimeData,
                         {QUrl::fromLocalFile(test::WriteFile(d, "n.txt", "notes")),
                          QUrl::fromLocalFile(test::WriteFile(d, "b.png", test::PngOf(12, 34)))});
     },
     {12, 34},
     PictureKind::Png},
    {"bare bitmap last",
     [](auto&) {
         return WithImage(new QMimeData, {70, 60});
     },
     {70, 60},
     PictureKind::Png},
    {"remote list refused, bitmap beside it taken",
     [](auto&) {
         // The remote list is refused, but that does not stop the bitmap offered beside it.
         return WithImage(WithUrls(new QMimeData, {QUrl("https://example.org/a.png")}), {70, 60});
     },
     {70, 60},
     PictureKind::Png},
    // Refusals: the picture stays as it was.
    {"remote url only",
     [](auto&) { return WithUrls(new QMimeData, {QUrl("https://example.org/a.png")}); },
     {}},
    {"local and remote mixed",
     [](const QTemporaryDir& d) {
         // One remote URL refuses the whole list, even though its local png is valid.
         return WithUrls(new QMimeData,
                         {QUrl::fromLocalFile(test::WriteFile(d, "b.png", test::PngOf(12, 34))),
                          QUrl("http://example.org/a.png")});
     },
     {}},
    {"text only",
     [](auto&) {
         // Text that looks like a path is not read as a file.
         auto* data = new QMimeData;
         data->setText("/tmp/a.png");
         return data;
     },
     {}},
    {"garbage under a picture type",
     [](auto&) {
         // Both picture forms are unreadable, the first garbage and the second empty, and there is
         // no other form to fall back on.
         return Offer({{"image/png", "not a png at all"}, {"image/gif", {}}});
     },
     {}},
    {"file list of no picture",
     [](const QTemporaryDir& d) {
         // One file is not a picture and the other does not exist.
         return WithUrls(new QMimeData, {QUrl::fromLocalFile(test::WriteFile(d, "n.txt", "x")),
                                         QUrl::fromLocalFile(d.filePath("gone.png"))});
     },
     {}},
    {"a type we do not read",
     [](auto&) {
         // The bytes are a valid png, but the type is not one the window reads.
         return Offer({{"image/tiff", test::PngOf(9, 9)}});
     },
     {}},
    {"nothing", [](auto&) { return new QMimeData; }, {}},
};

enum class Route { Paste, Drop };

// Each parameter pairs one case with one route, so every case runs through both paste and drop.
class PictureOffer : public testing::TestWithParam<std::tuple<OfferCase, Route>> {
  protected:
    // Focus goes to the copy button because an edit box holding focus keeps Ctrl+V for text.
    void SetUp() override {
        test::MakeActive(w);
        w.selectTemplate(27);
        w.ui().exports.copyButton->setFocus();
    }

    // On paste the clipboard is given the data. On drop, enter and drop are sent straight to the
    // window, and the data is deleted only after both events have used it.
    void deliver(QMimeData* data, Route route) {
        if (route == Route::Paste) {
            QGuiApplication::clipboard()->setMimeData(data);
            QTest::keyClick(w.ui().exports.copyButton, Qt::Key_V, Qt::ControlModifier);
            return;
        }
        const QPointF at(100, 100);
        const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at.toPoint(), allowed, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w.window, &enter);
        // Recorded so that taken drops can also prove the drag was accepted when it entered.
        m_dragAccepted = enter.isAccepted();
        QDropEvent drop(at, allowed, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w.window, &drop);
        delete data;
    }

    QTemporaryDir m_dir;
    TestWindow w;
    bool m_dragAccepted = false;
};

TEST_P(PictureOffer, RichestFormTakenAndRefusalsChangeNothing) {
    const auto& [c, route] = GetParam();
    // Kept so a refusal can be shown to leave even the stored bytes untouched.
    const QByteArray before = w.box()->pictureBytes();
    deliver(c.offer(m_dir), route);
    if (!c.expected.isValid()) {
        EXPECT_EQ(w.box()->size(), QSize(400, 400));
        EXPECT_EQ(w.box()->pictureBytes(), before);
        EXPECT_EQ(w.box()->decodedPicture().kind, PictureKind::Jpeg);
        EXPECT_EQ(w.ui().picture.widthReadout->text(), QStringLiteral("图片宽度：400"));
        return;
    }
    // Only asserted for taken cases, since a refused offer may already be turned away at the drag
    // enter.
    if (route == Route::Drop) {
        EXPECT_TRUE(m_dragAccepted);
    }
    EXPECT_EQ(w.box()->size(), c.expected);
    EXPECT_EQ(w.box()->decodedPicture().kind, c.kind);
    EXPECT_EQ(w.ui().picture.widthReadout->text(),
              QStringLiteral("图片宽度：%1").arg(c.expected.width()));
    EXPECT_EQ(w.ui().picture.heightReadout->text(),
              QStringLiteral("图片高度：%1").arg(c.expected.height()));
    // Waits, because the animation may start only after the picture is shown.
    if (c.kind == PictureKind::Gif) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.box()->isAnimating(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureOffer,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Route::Paste, Route::Drop)),
                         [](const auto& info) {
                             // For example "gif before png" with paste becomes
                             // gif_before_png_paste; the cast keeps isalnum defined for bytes
                             // above 127.
                             std::string name = std::get<0>(info.param).name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name +
                                    (std::get<1>(info.param) == Route::Paste ? "_paste" : "_drop");
                         });

// Drag enter judges by type alone: a list of only remote URLs is refused, while four bytes under
// image/webp are accepted though they cannot be read.
TEST(PictureOffer, DragOfNothingReadableIsRefusedAtTheDoor) {
    TestWindow w;
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/a.png")});
    QMimeData bytes;
    bytes.setData("image/webp", "RIFF");  // only the type counts at the door; reading comes later
    for (auto [data, accepted] : {std::pair{&remote, false}, std::pair{&bytes, true}}) {
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&w.window, &enter);
        EXPECT_EQ(enter.isAccepted(), accepted);
    }
}

// The clipboard holds both text and a png; while an edit box has focus, only the text is used.
TEST(PictureOffer, EditBoxesKeepCtrlVForText) {
    TestWindow w;
    test::MakeActive(w);
    w.selectTemplate(27);
    auto* data = new QMimeData;
    data->setText(QStringLiteral("粘贴的字"));
    data->setData("image/png", test::PngOf(30, 20));
    QGuiApplication::clipboard()->setMimeData(data);

    w.ui().caption.editor->setPlainText(QString());
    w.ui().caption.editor->setFocus();
    QTest::keyClick(w.ui().caption.editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.ui().caption.editor->toPlainText(), QStringLiteral("粘贴的字"));
    w.ui().caption.widthEdit->setFocus();
    w.ui().caption.widthEdit->selectAll();
    QTest::keyClick(w.ui().caption.widthEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.ui().caption.widthEdit->text(), QStringLiteral("粘贴的字"));
    EXPECT_EQ(w.box()->size(), QSize(400, 400));

    // A press on the picture area takes the focus off the edit box, so Ctrl+V pastes the picture.
    w.ui().caption.editor->setFocus();
    // Pressing on the picture box moves focus away from the editor, which lets the window's Ctrl+V
    // paste the picture.
    QTest::mouseClick(w.box(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(w.ui().caption.editor->hasFocus());
    QTest::keyClick(&w.window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.box()->size(), QSize(30, 20));
}

TEST(BitmapFromImage, KeepsStraightAlphaAndOpaquePixels) {
    TestApp();
    // Premultiplied input tests that the result stores straight colour: red 200 at alpha 128 comes
    // back as 200, within 1 for rounding.
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 100, 50, 128));
    auto bitmap = BitmapFromImage(image);
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->hasAlpha());
    // Pixels are 32-bit with alpha in the top byte and red in bits 16 to 23.
    const std::uint32_t p = bitmap->row(1)[2];
    EXPECT_EQ(p >> 24, 128u);
    EXPECT_NEAR(int((p >> 16) & 255), 200, 1);
    // An opaque source format gives a bitmap without alpha.
    QImage opaque(4, 4, QImage::Format_RGB888);
    opaque.fill(QColor(1, 2, 3));
    auto plain = BitmapFromImage(opaque);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasAlpha());
    EXPECT_EQ(plain->row(3)[3], Rgb(1, 2, 3));
    // A null image gives an empty result.
    EXPECT_FALSE(BitmapFromImage(QImage()));
}

}  // namespace
}  // namespace qc
