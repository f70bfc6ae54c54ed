#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>
#include <cmath>

#include "base/qimage_view.h"
#include "caption/edit_box.h"
#include "export/render_cli.h"
#include "export/snapshot.h"
#include "face/face_menu.h"
#include "face/face_set.h"
#include "face/face_view.h"
#include "picture/drop_target.h"
#include "picture/paste_fixtures.h"
#include "picture/picture_box.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"
#include "shell/meme_of_window.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

using test::TestWindow;

// Colours that tell where they are, all dark: in the panda head's black and white they come out
// black on the pale oval, so every pixel of the face shows.
QImage FaceImage(int width = 120, int height = 90) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 100 / width, y * 100 / height, 60));
    return image;
}

QAction* ItemOf(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

const FaceLayer* OnlyFace(const Meme& meme) {
    return test::OnlyLayer<FaceLayer>(meme);
}

// Where a pixel's centre lies against the ellipse: below 1 inside, above 1 outside.
double EllipseDistance(const FaceLayer& face, int x, int y) {
    const double dx = (x + 0.5 - face.centre.x()) / face.radiusX;
    const double dy = (y + 0.5 - face.centre.y()) / face.radiusY;
    return dx * dx + dy * dy;
}

class FaceWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        test::MakeActive(w);
        w.selectTemplate(27);  // 熊猫头1, 400 × 400, one slot
        w.ui().history->record();
        file = dir.filePath(QStringLiteral("face.png"));
        ASSERT_TRUE(FaceImage().save(file));
        w.ui().picture.menu->setFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return file; });
    }
    FaceControls& f() { return w.ui().face; }
    QMenu* pictureMenu() { return w.ui().picture.menu->menu(); }
    const QUndoStack& stack() { return w.ui().history->stack(); }
    QImage pixels() {
        auto bitmap = CaptureMemePixels(w.meme());
        return bitmap ? ImageView(*bitmap).copy() : QImage();
    }

    FaceView* putFace() {
        emit w.ui().picture.menu->aboutToShow();
        ItemOf(pictureMenu(), QStringLiteral("放入脸部…"))->trigger();
        return f().faces.empty() ? nullptr : f().faces.back();
    }

    // `notches` turns of the wheel over the slot's centre, with `keys` held: zooming about the
    // centre keeps the face centred.
    void wheel(FaceView* view, int notches, Qt::KeyboardModifiers keys = {}) {
        const QPointF at = view->mapFrom(&w.window, w.box()->pos() + QPoint(200, 197));
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent turn(at, view->mapToGlobal(at), QPoint(),
                             QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, keys,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &turn);
        }
    }

    QTemporaryDir dir;
    QString file;
    TestWindow w;
};

TEST_F(FaceWindowTest, MenuPutsTheFaceIntoTheSlotOnly) {
    // Last in the picture area's menu, after the sticker items, so the keyboard's way to every
    // item before stays the same.
    const QList<QAction*> items = pictureMenu()->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[items.size() - 4]->text(), QStringLiteral("粘贴为贴图"));
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("放入脸部…"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("脸部黑白"));
    emit w.ui().picture.menu->aboutToShow();
    EXPECT_TRUE(items[items.size() - 2]->isEnabled());
    EXPECT_FALSE(items.back()->isEnabled()) << "no face yet";

    const QImage before = pixels();
    const int steps = stack().index();
    ASSERT_NE(putFace(), nullptr);
    EXPECT_EQ(stack().index(), steps + 1);
    const Meme meme = w.meme();
    const FaceLayer* face = OnlyFace(meme);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->centre, QPointF(200, 197));
    EXPECT_TRUE(face->blackAndWhite) << "a panda head's face starts black and white";
    // Faces lie on the picture, under the caption.
    EXPECT_TRUE(std::holds_alternative<FaceLayer>(meme.layers.front()));

    const QImage after = pixels();
    ASSERT_EQ(after.size(), before.size());
    int inside = 0, changedInside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const double d = EllipseDistance(*face, x, y);
            const bool same = after.pixel(x, y) == before.pixel(x, y);
            // Beyond the soft edge (and its antialiased pixel) nothing may change.
            if (d > 1.03) {
                ASSERT_TRUE(same) << x << "," << y;
            }
            if (d < 0.6) {
                ++inside;
                changedInside += !same;
            }
        }
    EXPECT_GT(changedInside, inside * 9 / 10);

    emit w.ui().picture.menu->aboutToShow();
    EXPECT_TRUE(items.back()->isEnabled());
    EXPECT_TRUE(items.back()->isChecked());
    // Turned off from the picture area's menu: one step, and the face in colour.
    items.back()->trigger();
    EXPECT_FALSE(OnlyFace(w.meme())->blackAndWhite);
    EXPECT_EQ(stack().index(), steps + 2);
}

// One renderer: the window's copy with the face is `render --face`'s, byte for byte.
TEST_F(FaceWindowTest, WindowCopyIsTheCommandLinesRender) {
    w.ui().caption.editor->writeText(QStringLiteral("脸"));
    ASSERT_NE(putFace(), nullptr);
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    ASSERT_EQ(test::RunCli({"--template", "27", "--caption", QStringLiteral("脸"), "--face", file,
                            "-o", out}),
              0);
    const std::vector<std::uint8_t> copy = MemeBmpBytes(w.meme());
    const QByteArray rendered = test::ReadFile(out);
    ASSERT_EQ(copy.size(), std::size_t(rendered.size()));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(),
                           reinterpret_cast<const std::uint8_t*>(rendered.constData())));
}

TEST_F(FaceWindowTest, OnlyATemplateWithASlotTakesAFaceAndAnotherPictureTakesItAway) {
    QAction* put = ItemOf(pictureMenu(), QStringLiteral("放入脸部…"));
    ASSERT_NE(putFace(), nullptr);
    const int steps = stack().index();
    // 马杀鸡 has no face to replace: the face goes with the panda head, in the same step.
    w.selectTemplate(13);
    w.ui().history->record();
    EXPECT_TRUE(f().faces.empty());
    EXPECT_EQ(OnlyFace(w.meme()), nullptr);
    EXPECT_EQ(stack().index(), steps + 1);
    emit w.ui().picture.menu->aboutToShow();
    EXPECT_FALSE(put->isEnabled());
    EXPECT_FALSE(ItemOf(pictureMenu(), QStringLiteral("脸部黑白"))->isEnabled());
    put->trigger();
    EXPECT_TRUE(f().faces.empty());

    w.ui().history->undo();
    ASSERT_EQ(f().faces.size(), 1u);
    EXPECT_EQ(OnlyFace(w.meme())->centre, QPointF(200, 197));

    // Fitted to the window the face stays, scaled with the box; a mushroom head takes a face in
    // colour.
    w.ui().picture.menu->fitAction()->trigger();
    ASSERT_EQ(f().faces.size(), 1u);
    const double scale = w.box()->width() / 400.0;
    EXPECT_NEAR(OnlyFace(w.meme())->centre.x(), 200 * scale, 0.01);
    w.selectTemplate(17);
    w.ui().history->record();
    emit w.ui().picture.menu->aboutToShow();
    EXPECT_TRUE(put->isEnabled());
    ASSERT_NE(putFace(), nullptr);
    EXPECT_FALSE(OnlyFace(w.meme())->blackAndWhite);
}

TEST_F(FaceWindowTest, CtrlDropOnTheSlotIsAFaceAndElsewhereASticker) {
    QMimeData data;
    data.setImageData(FaceImage(64, 64));
    const int steps = stack().index();
    emit w.ui().picture.dropTarget->stickerDropped(&data, w.box()->pos() + QPoint(210, 190));
    ASSERT_EQ(f().faces.size(), 1u);
    EXPECT_TRUE(w.ui().sticker.stickers.empty());
    EXPECT_EQ(stack().index(), steps + 1);
    emit w.ui().picture.dropTarget->stickerDropped(&data, w.box()->pos() + QPoint(15, 15));
    EXPECT_EQ(f().faces.size(), 1u);
    EXPECT_EQ(w.ui().sticker.stickers.size(), 1u);
    EXPECT_EQ(stack().index(), steps + 2);
    // Dropped on a filled slot, the new picture takes the old one's place.
    QMimeData other;
    other.setImageData(FaceImage(30, 60));
    emit w.ui().picture.dropTarget->stickerDropped(&other, w.box()->pos() + QPoint(200, 197));
    ASSERT_EQ(f().faces.size(), 1u);
    EXPECT_EQ(f().faces[0]->layer().image.size(), QSize(30, 60));
    EXPECT_EQ(stack().index(), steps + 3);
}

TEST_F(FaceWindowTest, WheelZoomsShiftWheelMovesTheThresholdCtrlWheelZoomsThePicture) {
    FaceView* view = putFace();
    ASSERT_NE(view, nullptr);
    const QImage start = pixels();
    int steps = stack().index();

    // A burst of notches is one step; the face never zooms out below covering the ellipse.
    wheel(view, 3);
    EXPECT_NEAR(view->layer().zoom, 1.1 * 1.1 * 1.1, 1e-9);
    EXPECT_EQ(stack().index(), ++steps);
    const QImage zoomed = pixels();
    EXPECT_NE(zoomed, start);
    wheel(view, -10);
    EXPECT_EQ(view->layer().zoom, 1);
    EXPECT_EQ(pixels(), start);
    EXPECT_EQ(stack().index(), --steps) << "one burst, back where it began: no step at all";
    // Once the wheel rests, the next burst is a step of its own.
    emit view->wheelRested(view);
    wheel(view, 2);
    EXPECT_EQ(stack().index(), ++steps);
    emit view->wheelRested(view);

    const int threshold = view->layer().threshold;
    const QImage beforeThreshold = pixels();
    wheel(view, -12, Qt::ShiftModifier);
    EXPECT_EQ(view->layer().threshold, threshold - 96);
    EXPECT_EQ(stack().index(), ++steps);
    EXPECT_NE(pixels(), beforeThreshold);
    emit view->wheelRested(view);
    // In colour there is no threshold to move.
    FaceLayer colour = view->layer();
    colour.blackAndWhite = false;
    view->setLayer(colour);
    w.ui().history->record();
    steps = stack().index();
    wheel(view, 3, Qt::ShiftModifier);
    EXPECT_EQ(view->layer().threshold, threshold - 96);
    EXPECT_EQ(stack().index(), steps);

    // Ctrl+wheel is the picture's zoom, and the face grows with the box.
    const int width = w.box()->width();
    wheel(view, 1, Qt::ControlModifier);
    ASSERT_GT(w.box()->width(), width);
    const double scale = w.box()->width() / 400.0;
    const Meme grown = w.meme();  // kept while its face is read
    const FaceLayer* face = OnlyFace(grown);
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->centre.x(), 200 * scale, 0.01);
    EXPECT_NEAR(face->radiusY, 96.7 * scale, 0.01);
}

TEST_F(FaceWindowTest, DragMovesTheFaceWithinTheSlotAndItsMenuAndDeleteRemoveIt) {
    FaceView* view = putFace();
    ASSERT_NE(view, nullptr);
    const int steps = stack().index();
    // The 120 × 90 face covers the 178 × 193 ellipse 40 pixels wider on each side and no
    // taller: it moves that far sideways and not at all up or down.
    const QPoint centre = view->mapFrom(&w.window, w.box()->pos() + QPoint(200, 197));
    QTest::mousePress(view, Qt::LeftButton, {}, centre);
    for (int i = 1; i <= 4; ++i) {
        const QPointF at = centre + QPointF(25 * i, 25 * i);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(100, 100));
    const QPointF offset = view->layer().offset;
    EXPECT_NEAR(offset.x(), (120 * 96.7 * 2 / 90 - 88.9 * 2) / 2, 0.01);
    EXPECT_EQ(offset.y(), 0);
    EXPECT_EQ(stack().index(), steps + 1);
    w.ui().history->undo();
    ASSERT_EQ(f().faces.size(), 1u);
    EXPECT_EQ(f().faces[0]->layer().offset, QPointF());
    w.ui().history->redo();
    view = f().faces[0];
    EXPECT_EQ(view->layer().offset, offset);

    // Its own menu: 脸部黑白 off, then 移除脸部.
    const auto pick = [&](const char* text) {
        f().menu->popup(view, view->mapToGlobal(QPoint(1, 1)));
        QAction* item = ItemOf(f().menu->menu(), QString::fromUtf8(text));
        ASSERT_NE(item, nullptr) << text;
        EXPECT_EQ(item->isChecked(), view->layer().blackAndWhite && item->isCheckable());
        item->trigger();
        f().menu->menu()->hide();
    };
    pick("脸部黑白");
    EXPECT_FALSE(view->layer().blackAndWhite);
    pick("移除脸部");
    EXPECT_TRUE(f().faces.empty());
    EXPECT_EQ(stack().index(), steps + 3);
    w.ui().history->undo();
    ASSERT_EQ(f().faces.size(), 1u);

    // Delete, with the picture area holding the keyboard, removes the current face.
    MakeFaceCurrent(f(), f().faces[0]);
    w.window.setFocus();
    QTest::keyClick(&w.window, Qt::Key_Delete);
    EXPECT_TRUE(f().faces.empty());
    EXPECT_EQ(OnlyFace(w.meme()), nullptr);
}

}  // namespace
}  // namespace qc
