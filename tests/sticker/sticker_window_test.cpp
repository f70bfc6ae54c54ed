#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

#include "base/qimage_view.h"
#include "caption/edit_box.h"
#include "export/animated_sticker_fixture.h"
#include "export/export_handlers.h"
#include "export/render_cli.h"
#include "export/snapshot.h"
#include "picture/drop_target.h"
#include "picture/paste_fixtures.h"
#include "picture/picture_box.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"
#include "shell/meme_of_window.h"
#include "sticker/sticker_menu.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

using test::TestWindow;

// Half-transparent red with an opaque blue corner and a clear border: its edges and its alpha
// both show in the pixels.
QImage StickerImage(int width = 60, int height = 40) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(2, 2, width - 4, height - 4, QColor(255, 0, 0, 128));
    p.fillRect(2, 2, width / 4, height / 4, QColor(0, 0, 255));
    return image;
}

QAction* ItemOf(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* inner = ItemOf(action->menu(), text)) return inner;
    }
    return nullptr;
}

const StickerLayer* OnlySticker(const Meme& meme) {
    return test::OnlyLayer<StickerLayer>(meme);
}

class StickerWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        test::MakeActive(w);
        w.selectTemplate(27);  // 400 × 400
        w.ui().history->record();
    }
    StickerControls& s() { return w.ui().sticker; }
    QMenu* pictureMenu() { return w.ui().picture.menu->menu(); }

    StickerView* pasteSticker(const QImage& image) {
        QGuiApplication::clipboard()->setImage(image);
        ItemOf(pictureMenu(), QStringLiteral("粘贴为贴图"))->trigger();
        return s().current;
    }

    // A left-button drag on the sticker from `from` to `to` (window coordinates) in a few moves.
    void drag(StickerView* view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        const QPoint local = view->mapFrom(&w.window, from);
        QTest::mousePress(view, Qt::LeftButton, keys, local);
        for (int i = 1; i <= 4; ++i) {
            const QPointF at = view->mapFrom(&w.window, from + (to - from) * i / 4);
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, keys);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, keys, view->mapFrom(&w.window, to));
    }

    // One item of the sticker's own menu, as a right click opens it.
    void pick(StickerView* view, const char* text) {
        s().menu->popup(view, view->mapToGlobal(QPoint(1, 1)), true, true);
        QAction* item = ItemOf(s().menu->menu(), QString::fromUtf8(text));
        ASSERT_NE(item, nullptr) << text;
        item->trigger();
        s().menu->menu()->hide();
    }

    QTemporaryDir dir;
    TestWindow w;
};

TEST_F(StickerWindowTest, ComeFromTheClipboardAFileAndACtrlDrop) {
    // Near the end of the picture area's menu (only the face items come after), so every item
    // before keeps its place for the keyboard.
    const QList<QAction*> items = pictureMenu()->actions();
    QAction* paste = ItemOf(pictureMenu(), QStringLiteral("粘贴为贴图"));
    ASSERT_NE(paste, nullptr);
    const qsizetype at = items.indexOf(paste);
    EXPECT_EQ(items[at - 1]->text(), QStringLiteral("添加贴图…"));
    EXPECT_EQ(at, items.size() - 4) << "only a separator, 放入脸部… and 脸部黑白 come after";
    EXPECT_EQ(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    QGuiApplication::clipboard()->setText(QStringLiteral("text only"));
    emit w.ui().picture.menu->aboutToShow();
    EXPECT_FALSE(paste->isEnabled());
    QGuiApplication::clipboard()->setImage(StickerImage(300, 100));
    emit w.ui().picture.menu->aboutToShow();
    EXPECT_TRUE(paste->isEnabled());

    // Pasted: centred on the picture the user sees, fitting half of it.
    const int steps = w.ui().history->stack().index();
    paste->trigger();
    ASSERT_EQ(s().stickers.size(), 1u);
    EXPECT_EQ(w.ui().history->stack().index(), steps + 1);
    const Meme withOne = w.meme();
    const StickerLayer* pasted = OnlySticker(withOne);
    ASSERT_NE(pasted, nullptr);
    const QRect shown =
        w.box()->geometry().intersected(w.ui().picture.pictureArea()).translated(-w.box()->pos());
    EXPECT_LE(pasted->rect.width(), shown.width() / 2);
    EXPECT_LE(std::abs(pasted->rect.center().x() - shown.center().x()), 1);
    EXPECT_LE(std::abs(pasted->rect.center().y() - shown.center().y()), 1);
    EXPECT_EQ(double(pasted->rect.width()) / pasted->rect.height(), 3.0);

    // A file through 添加贴图… and a picture dropped with Ctrl: two more, the picture untouched.
    const QString file = test::WriteFile(dir, QStringLiteral("dog.png"), test::PngOf(50, 50));
    w.ui().picture.menu->setFileChooser(
        [file](QWidget*, const QString&, const QString&, const QString&) { return file; });
    ItemOf(pictureMenu(), QStringLiteral("添加贴图…"))->trigger();
    QMimeData dropped;
    dropped.setImageData(StickerImage(20, 20));
    emit w.ui().picture.dropTarget->stickerDropped(&dropped);
    EXPECT_EQ(s().stickers.size(), 3u);
    EXPECT_EQ(w.ui().history->stack().index(), steps + 3);
    EXPECT_EQ(w.box()->size(), QSize(400, 400));
    // The last one is current and on top of every layer.
    const Meme meme = w.meme();
    ASSERT_TRUE(std::holds_alternative<StickerLayer>(meme.layers.back()));
    EXPECT_EQ(std::get<StickerLayer>(meme.layers.back()).rect.size(), QSize(20, 20));
    EXPECT_EQ(s().current, s().stickers.back());
}

TEST_F(StickerWindowTest, HandlesMoveResizeAndTurnItAndNeverShowInTheExport) {
    StickerView* view = pasteSticker(StickerImage(80, 40));
    ASSERT_NE(view, nullptr);
    const QUndoStack& stack = w.ui().history->stack();
    const StickerLayer start = view->layer();
    // The handles are drawn on the window only.
    auto pixels = CaptureMemePixels(w.meme());
    MakeStickerCurrent(s(), nullptr);
    auto plain = CaptureMemePixels(w.meme());
    ASSERT_TRUE(pixels && plain);
    EXPECT_EQ(ImageView(*pixels), ImageView(*plain));
    MakeStickerCurrent(s(), view);

    int steps = stack.index();
    drag(view, start.rect.center(), start.rect.center() + QPoint(30, 20));
    EXPECT_EQ(view->layer().rect, start.rect.translated(30, 20));
    EXPECT_EQ(stack.index(), ++steps);

    // The bottom-right handle pulled out keeps the proportions; with Shift it is free.
    const QRect moved = view->layer().rect;
    drag(view, moved.bottomRight() + QPoint(1, 1), moved.bottomRight() + QPoint(41, 1));
    EXPECT_EQ(view->layer().rect.topLeft(), moved.topLeft());
    EXPECT_EQ(view->layer().rect.size(), QSize(120, 60));
    EXPECT_EQ(stack.index(), ++steps);
    const QRect grown = view->layer().rect;
    drag(view, grown.bottomRight() + QPoint(1, 1), grown.bottomRight() + QPoint(1, 31),
         Qt::ShiftModifier);
    EXPECT_EQ(view->layer().rect.size(), QSize(120, 90));
    EXPECT_EQ(stack.index(), ++steps);

    // The turn handle, dragged to the right of the centre with Shift: a quarter turn.
    const QPoint handle = TurnHandlePoint(view->layer(), 22).toPoint();
    const QPoint centre = view->layer().rect.center();
    drag(view, handle, centre + QPoint(100, 3), Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(view->layer().angle, 90);
    EXPECT_EQ(stack.index(), ++steps);

    // Undone step by step back to where it was pasted.
    for (int i = 0; i < 4; ++i) w.ui().history->undo();
    ASSERT_EQ(s().stickers.size(), 1u);
    EXPECT_EQ(s().stickers[0]->layer(), start);
}

TEST_F(StickerWindowTest, MenuFlipsFadesRestacksAndRemoves) {
    StickerView* view = pasteSticker(StickerImage());
    ASSERT_NE(view, nullptr);
    const QUndoStack& stack = w.ui().history->stack();
    int steps = stack.index();
    pick(view, "水平翻转");
    pick(view, "垂直翻转");
    pick(view, "50%");
    EXPECT_TRUE(view->layer().mirrored);
    EXPECT_TRUE(view->layer().flipped);
    EXPECT_EQ(view->layer().opacity, 50);
    EXPECT_EQ(stack.index(), steps += 3);

    // Under the caption and back on top: the export's layers follow.
    const auto stickerIndex = [&] {
        const Meme meme = w.meme();
        for (std::size_t i = 0; i < meme.layers.size(); ++i)
            if (std::holds_alternative<StickerLayer>(meme.layers[i])) return int(i);
        return -1;
    };
    EXPECT_EQ(stickerIndex(), 1);
    pick(view, "置于底层");
    EXPECT_EQ(stickerIndex(), 0);
    pick(view, "上移一层");
    EXPECT_EQ(stickerIndex(), 1);
    pick(view, "下移一层");
    EXPECT_EQ(stickerIndex(), 0);
    EXPECT_EQ(stack.index(), steps += 3);
    w.ui().history->undo();
    EXPECT_EQ(stickerIndex(), 1);
    w.ui().history->redo();
    EXPECT_EQ(stickerIndex(), 0);

    // Delete, with the picture area holding the keyboard, removes the current sticker.
    MakeStickerCurrent(s(), s().stickers[0]);
    w.window.setFocus();
    QTest::keyClick(&w.window, Qt::Key_Delete);
    EXPECT_TRUE(s().stickers.empty());
    EXPECT_EQ(OnlySticker(w.meme()), nullptr);
    EXPECT_EQ(stack.index(), steps + 1);
    w.ui().history->undo();
    ASSERT_EQ(s().stickers.size(), 1u);
    EXPECT_EQ(s().stickers[0]->layer().opacity, 50);
    EXPECT_EQ(stickerIndex(), 0);
}

// One renderer: the window's copy with a sticker, turned and placed, is `render --sticker`'s.
TEST_F(StickerWindowTest, WindowCopyIsTheCommandLinesRender) {
    const QString file = dir.filePath(QStringLiteral("s.png"));
    ASSERT_TRUE(StickerImage(60, 40).save(file));
    w.ui().caption.editor->writeText(QStringLiteral("贴图"));
    w.ui().picture.menu->setFileChooser(
        [file](QWidget*, const QString&, const QString&, const QString&) { return file; });
    ItemOf(pictureMenu(), QStringLiteral("添加贴图…"))->trigger();
    ASSERT_EQ(s().stickers.size(), 1u);
    StickerLayer layer = s().stickers[0]->layer();
    layer.rect = QRect(QPoint(70, 90) + w.box()->pos(), QSize(90, 60));
    layer.angle = 30;
    s().stickers[0]->setLayer(layer);

    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    ASSERT_EQ(test::RunCli({"--template", "27", "--caption", QStringLiteral("贴图"), "--sticker",
                            file + "@70,90,90,30", "-o", out}),
              0);
    const std::vector<std::uint8_t> copy = MemeBmpBytes(w.meme());
    const QByteArray rendered = test::ReadFile(out);
    ASSERT_EQ(copy.size(), std::size_t(rendered.size()));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(),
                           reinterpret_cast<const std::uint8_t*>(rendered.constData())));
}

TEST_F(StickerWindowTest, AnAnimatedStickerPlaysWhileDraggedAndCopiesAsTheCommandLineRendersIt) {
    const QString file = dir.filePath(QStringLiteral("s.gif"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(test::StickerGif());
    }
    w.ui().picture.menu->setFileChooser(
        [file](QWidget*, const QString&, const QString&, const QString&) { return file; });
    ItemOf(pictureMenu(), QStringLiteral("添加贴图…"))->trigger();
    ASSERT_EQ(s().stickers.size(), 1u);
    StickerView* view = s().stickers[0];
    EXPECT_EQ(view->frameIndex(), 0);
    const QImage first = view->grab().toImage();

    // It plays on its own delays (100 ms, then 200 ms), and a drag meanwhile still moves it.
    QTRY_COMPARE_WITH_TIMEOUT(view->frameIndex(), 1, 5000);
    EXPECT_NE(view->grab().toImage(), first);
    const QPoint centre = view->layer().rect.center();
    drag(view, centre, centre + QPoint(15, 10));
    EXPECT_EQ(view->layer().rect.center(), centre + QPoint(15, 10));
    QTRY_COMPARE_WITH_TIMEOUT(view->frameIndex(), 2, 5000);
    // What the window keeps as its meme is the sticker itself, not the frame on show.
    EXPECT_EQ(OnlySticker(w.meme())->image.cacheKey(), view->layer().image.cacheKey());

    StickerLayer layer = view->layer();
    layer.rect = QRect(QPoint(70, 90) + w.box()->pos(), QSize(40, 40));
    view->setLayer(layer);
    // The copy of an animated meme is a GIF, the one the command line renders.
    OnCopyClicked(w.ui().exports);
    QTRY_COMPARE_WITH_TIMEOUT(w.ui().exports.copyButton->text(), QStringLiteral("复制成功!!"),
                              30000);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    const QByteArray copied = data->data(QStringLiteral("image/gif"));
    const QString out = dir.filePath(QStringLiteral("out.gif"));
    ASSERT_EQ(test::RunCli({"--template", "27", "--sticker", file + "@70,90,40", "-o", out}), 0);
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_EQ(copied, test::ReadFile(out));
}

}  // namespace
}  // namespace qc
