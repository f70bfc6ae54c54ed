#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QUndoStack>
#include <QWindow>

#include "base/qimage_view.h"
#include "caption/trans_label.h"
#include "paste_fixtures.h"
#include "picture/crop_overlay.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"
#include "shell/picture_area.h"

namespace qc {
namespace {

using test::TestWindow;

class PictureMenuTest : public testing::Test {
  protected:
    void SetUp() override { test::MakeActive(w); }
    PictureMenu* menu() { return w.ui().picture.menu; }

    // A right click as the window system delivers it, so the toolkit makes the menu request.
    void rightClick(QPoint inWindow) {
        QTest::mouseClick(w.window.windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
    }
    void closeMenu() {
        menu()->menu()->hide();
        EXPECT_FALSE(menu()->menu()->isVisible());
    }

    QTemporaryDir m_dir;
    TestWindow w;
};

TEST_F(PictureMenuTest, OpensOverThePictureAreaWithItsItems) {
    QStringList texts;
    for (QAction* action : menu()->menu()->actions())
        if (!action->isSeparator()) texts.append(action->text());
    EXPECT_EQ(texts,
              QStringList({"打开图片…", "粘贴图片", "适应窗口", "原始大小", "截图…", "旋转", "翻转",
                           "裁剪", "添加文字", "删除文字", "另存为…", "导出…", "保存为模板…",
                           "添加贴图…", "粘贴为贴图", "放入脸部…", "脸部黑白"}));
    EXPECT_EQ(menu()->openAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(menu()->pasteAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));

    // Over the picture box, the caption and the empty part of the area alike.
    const QPoint places[] = {{100, 100}, {200, 300}, {3, 200}};
    for (QPoint at : places) {
        SCOPED_TRACE(at.x());
        rightClick(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu()->menu()->isVisible(); }));
        EXPECT_TRUE(
            menu()->menu()->geometry().adjusted(-1, -1, 1, 1).contains(w.window.mapToGlobal(at)));
        closeMenu();
    }
    // Not over the list or the buttons on the right.
    rightClick(w.ui().picture.templateList->geometry().center());
    rightClick(QPoint(600, 440));
    QTest::qWait(50);
    EXPECT_FALSE(menu()->menu()->isVisible());
}

TEST_F(PictureMenuTest, ItemsAreGreyedWhenTheyCannotAct) {
    QGuiApplication::clipboard()->setText(QStringLiteral("只是文字"));
    rightClick({100, 100});
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu()->menu()->isVisible(); }));
    EXPECT_FALSE(menu()->pasteAction()->isEnabled());
    EXPECT_FALSE(menu()->fitAction()->isEnabled());  // no picture yet
    EXPECT_FALSE(menu()->rotateMenu()->menuAction()->isEnabled());
    QAction* saveAsTemplate = nullptr;
    for (QAction* item : menu()->menu()->actions())
        if (item->text() == QStringLiteral("保存为模板…")) saveAsTemplate = item;
    ASSERT_NE(saveAsTemplate, nullptr);
    EXPECT_FALSE(saveAsTemplate->isEnabled());
    EXPECT_TRUE(menu()->openAction()->isEnabled());
    closeMenu();

    auto* data = new QMimeData;
    data->setData("image/png", test::PngOf(30, 20));
    QGuiApplication::clipboard()->setMimeData(data);
    w.selectTemplate(27);
    rightClick({100, 100});
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu()->menu()->isVisible(); }));
    EXPECT_TRUE(menu()->pasteAction()->isEnabled());
    EXPECT_TRUE(menu()->fitAction()->isEnabled());
    EXPECT_TRUE(menu()->flipMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(menu()->cropAction()->isEnabled());
    EXPECT_TRUE(saveAsTemplate->isEnabled());
    menu()->pasteAction()->trigger();
    closeMenu();
    EXPECT_EQ(w.box()->size(), QSize(30, 20));
}

TEST_F(PictureMenuTest, OpenShowsTheChosenFileAndRemembersItsFolder) {
    QStringList folders;
    QString chosen, filter;
    menu()->setFileChooser(
        [&](QWidget*, const QString& title, const QString& folder, const QString& f) {
            EXPECT_EQ(title, QStringLiteral("打开图片"));
            folders.append(folder);
            filter = f;
            return chosen;
        });
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString first = QDir(pictures).exists() ? pictures : QDir::homePath();

    chosen = test::WriteFile(m_dir, QStringLiteral("照片.jpg"), test::JpegOf(64, 48));
    QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.box()->size(), QSize(64, 48));
    EXPECT_EQ(w.ui().picture.widthReadout->text(), QStringLiteral("图片宽度：64"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("图片 (*.gif *.GIF ")));

    // Cancelled, or a file that is no picture: the picture stays; the folder is remembered.
    chosen = QString();
    menu()->openAction()->trigger();
    chosen = test::WriteFile(m_dir, QStringLiteral("notes.txt"), "text");
    menu()->openAction()->trigger();
    EXPECT_EQ(w.box()->size(), QSize(64, 48));
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[0], first);
    EXPECT_EQ(folders[1], m_dir.path());
    EXPECT_EQ(folders[2], m_dir.path());
}

TEST_F(PictureMenuTest, FitKeepsTheProportionsInsideTheAreaAndOriginalSizeRestores) {
    const QSize sizes[] = {{6000, 4000}, {90, 300}, {100, 50}};
    for (QSize size : sizes) {
        SCOPED_TRACE(size.width());
        w.showPicture(test::Solid(size.width(), size.height(), 0xFF336699));
        menu()->fitAction()->trigger();
        const QRect box = w.box()->geometry();
        EXPECT_TRUE(PictureArea(w.ui()).contains(box));
        // One side fills the room from the box's corner to the area's edge.
        const QRect area = PictureArea(w.ui());
        EXPECT_TRUE(box.right() == area.right() || box.bottom() == area.bottom());
        EXPECT_NEAR(double(box.width()) / box.height(), double(size.width()) / size.height(),
                    2.0 / std::min(box.width(), box.height()));
        EXPECT_EQ(w.ui().picture.widthReadout->text(),
                  QStringLiteral("图片宽度：%1").arg(box.width()));
        menu()->originalSizeAction()->trigger();
        EXPECT_EQ(w.box()->size(), size);
        EXPECT_EQ(w.ui().picture.heightReadout->text(),
                  QStringLiteral("图片高度：%1").arg(size.height()));
    }
}

// 旋转 and 翻转 turn the picture itself, so the copy holds it turned, and the box with it at
// the same zoom and in the same place; the caption stays where it was on the screen.
TEST_F(PictureMenuTest, TurnsAndMirrorsThePictureInPlace) {
    const Bitmap source = test::Gradient(300, 200);
    const QImage original = ImageView(source).convertToFormat(QImage::Format_RGB32);
    w.showPicture(source);
    w.ui().picture.zoomInButton->click();
    const QRect zoomed = w.box()->geometry();
    const QRect caption = w.ui().caption.label->geometry();
    ASSERT_NE(zoomed.size(), QSize(300, 200));
    w.ui().picture.zoomOutButton->click();
    const QSize zoomedOut = w.box()->size();
    w.ui().history->undo();
    const struct {
        PictureTurn turn;
        QImage expected;
    } cases[] = {
        {PictureTurn::Left90, original.transformed(QTransform().rotate(-90))},
        {PictureTurn::Right90, original.transformed(QTransform().rotate(90))},
        {PictureTurn::FlipHorizontal, original.mirrored(true, false)},
        {PictureTurn::FlipVertical, original.mirrored(false, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.turn));
        menu()->turnAction(c.turn)->trigger();
        const QImage shown =
            ImageView(w.box()->decodedPicture().image).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, c.expected);
        const bool swaps = c.expected.width() != original.width();
        EXPECT_EQ(w.box()->geometry(),
                  QRect(zoomed.topLeft(), swaps ? zoomed.size().transposed() : zoomed.size()));
        EXPECT_EQ(w.ui().caption.label->geometry(), caption);
        EXPECT_TRUE(w.box()->pictureBytes().isEmpty()) << "the file no longer describes it";
        // Zooming goes on in the turned picture's proportions.
        w.ui().picture.zoomOutButton->click();
        EXPECT_EQ(w.box()->size(), swaps ? zoomedOut.transposed() : zoomedOut);
        w.ui().history->undo();
        w.ui().history->undo();
        EXPECT_EQ(w.box()->geometry(), zoomed);
        EXPECT_EQ(ImageView(w.box()->decodedPicture().image).convertToFormat(QImage::Format_RGB32),
                  original);
    }
}

// The crop overlay the menu lays over the box, with the mouse as the window system sends it.
class Cropping {
  public:
    explicit Cropping(TestWindow& w) : m_w(w) {
        // The overlay of a crop before goes at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_w.ui().picture.menu->cropAction()->trigger();
        m_overlay = m_w.window.findChild<CropOverlay*>();
    }
    CropOverlay* overlay() const { return m_overlay; }
    // A left-button drag between two points of the box.
    void drag(QPoint from, QPoint to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void doubleClick(QPoint at) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

  private:
    void send(QEvent::Type type, QPoint inBox, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at = inBox + m_w.box()->pos() - m_overlay->pos();
        QMouseEvent event(type, at, m_overlay->mapToGlobal(at), button, held, {});
        QApplication::sendEvent(m_overlay, &event);
    }
    TestWindow& m_w;
    CropOverlay* m_overlay = nullptr;
};

// 裁剪: a rectangle drawn over the picture and applied cuts the picture to it, as one step; the
// box takes the rectangle's size and the caption stays over the same part of the picture. Esc
// cancels, and the window stays.
TEST_F(PictureMenuTest, CropCutsThePictureToTheDrawnRectangle) {
    const Bitmap source = test::Gradient(400, 300);
    const QImage original = ImageView(source).convertToFormat(QImage::Format_RGB32);
    w.showPicture(source);
    w.ui().history->record();
    const QPoint home = w.box()->pos();
    TransLabel* caption = w.ui().caption.label;
    caption->move(home + QPoint(60, 50));
    const QUndoStack& stack = w.ui().history->stack();
    const int steps = stack.count();
    const auto shown = [&] {
        return ImageView(w.box()->decodedPicture().image).convertToFormat(QImage::Format_RGB32);
    };

    {
        Cropping crop(w);
        ASSERT_NE(crop.overlay(), nullptr);
        crop.drag({40, 30}, {340, 250});
        EXPECT_EQ(crop.overlay()->selection(), QRect(40, 30, 300, 220));
        QTest::keyClick(&w.window, Qt::Key_Escape);
    }
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_EQ(shown(), original);
    EXPECT_EQ(stack.count(), steps);

    {
        // Drawn from the far corner, then moved by a drag inside it, then applied with Enter.
        Cropping crop(w);
        crop.drag({350, 260}, {50, 40});
        crop.drag({100, 80}, {90, 70});
        EXPECT_EQ(crop.overlay()->selection(), QRect(40, 30, 300, 220));
        QTest::keyClick(&w.window, Qt::Key_Return);
    }
    EXPECT_EQ(shown(), original.copy(40, 30, 300, 220));
    EXPECT_EQ(w.box()->geometry(), QRect(home, QSize(300, 220)));
    EXPECT_EQ(caption->pos(), home + QPoint(20, 20));
    EXPECT_EQ(stack.count(), steps + 1);

    {
        // A corner handle resizes; a double-click inside applies.
        Cropping crop(w);
        crop.drag({10, 10}, {60, 50});
        crop.drag({60, 50}, {80, 70});
        EXPECT_EQ(crop.overlay()->selection(), QRect(10, 10, 70, 60));
        crop.doubleClick({30, 30});
    }
    EXPECT_EQ(shown(), original.copy(50, 40, 70, 60));
    w.ui().history->undo();
    w.ui().history->undo();
    EXPECT_EQ(shown(), original);
    EXPECT_EQ(w.box()->size(), QSize(400, 300));
}

}  // namespace
}  // namespace qc
