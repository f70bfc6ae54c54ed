/*
 * Undo and redo of the meme, checked through the controls and handlers that the user drives. Look
 * takes a Seen of the window: the exported pixels plus the text of every control that shows the
 * meme's state. Two equal Seens mean the user sees the same meme. The main test runs a table of
 * actions in order on one window and requires each action to add exactly one step, whose undo
 * restores the Seen from before it and whose redo restores the Seen from after it. The other tests
 * check that an undone drop reuses the decoded picture, that drags, typing runs and slider drags
 * each make one step, and how Ctrl+Z and Ctrl+Y divide between the caption editor and the meme
 * history.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "base/qimage_view.h"
#include "caption/caption_controls.h"
#include "caption/caption_menu.h"
#include "caption/color_palette_popup.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "face/face_menu.h"
#include "face/face_view.h"
#include "picture/crop_overlay.h"
#include "picture/drop_target.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"
#include "sticker/sticker_menu.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

using test::TestWindow;

// What the user sees of the meme: the exported pixels and every control that shows its state.
struct Seen {
    // Look converts the pixels to RGB32, so two Seens are equal only with the same size and the
    // same pixels.
    QImage pixels;
    QStringList readouts;
    bool operator==(const Seen&) const = default;
};

// Prints the size, a hash of the raw pixel bytes and the joined read-outs, so a failed comparison
// stays one readable line.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.pixels.size().width() << "x" << seen.pixels.size().height() << " pixels #"
         << qHash(QByteArray(reinterpret_cast<const char*>(seen.pixels.constBits()),
                             seen.pixels.sizeInBytes()))
         << " " << seen.readouts.join(QStringLiteral(" | ")).toStdString();
}

// A failed capture leaves a null image, which prints as 0x0. The last read-out is the caption
// label's geometry, for example "12,40 300x80" for a 300 × 80 label at 12, 40.
Seen Look(TestWindow& w) {
    WindowParts& ui = w.ui();
    const CaptionControls& c = ui.caption;
    auto pixels = CaptureMemePixels(w.meme());
    const QRect g = c.label->geometry();
    return {pixels ? ImageView(*pixels).convertToFormat(QImage::Format_RGB32) : QImage(),
            {ui.picture.widthReadout->text(), ui.picture.heightReadout->text(),
             QString::number(ui.picture.templateList->selectedRow()), c.editor->captionText(),
             QString::number(c.boldCheck->isChecked()), c.colorPicker->colour().name(),
             QString::number(c.sizeSlider->position()), QString::number(c.widthSlider->position()),
             QString::number(c.heightSlider->position()), c.widthEdit->text(), c.heightEdit->text(),
             QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())}};
}

// A 300 × 200 picture of one colour; QImage picks the file format from the suffix of the name.
QString PictureFile(const QTemporaryDir& dir, const char* name, QColor colour) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// A left-button drag of the caption in `moves` steps of one pixel right and down, as the window
// receives it while it holds the mouse.
void DragCaption(TestWindow& w, int moves) {
    TransLabel* label = w.ui().caption.label;
    // The press goes to the label at the centre of its text. Each move then adds one pixel on each
    // axis, so 50 moves end 50, 50 away from the start.
    const QPoint grip = label->textRect().center();
    QTest::mousePress(label, Qt::LeftButton, {}, grip);
    const QPoint start = label->mapTo(&w.window, grip);
    for (int i = 1; i <= moves; ++i) {
        const QPointF at = start + QPoint(i, i);
        QMouseEvent move(QEvent::MouseMove, at, w.window.mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&w.window, &move);
    }
    const QPointF end = start + QPoint(moves, moves);
    QMouseEvent release(QEvent::MouseButtonRelease, end, w.window.mapToGlobal(end), Qt::LeftButton,
                        {}, {});
    QApplication::sendEvent(&w.window, &release);
}

// Opens the palette, walks rightSteps cells with the arrow key and takes that cell with Return, as
// a keyboard user would.
void PickPaletteCell(ColorPicker& picker, int rightSteps) {
    picker.openPalette();
    ColorPalettePopup* popup = picker.palettePopup();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < rightSteps; ++i) QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Return);
}

// The sticker as a press on it makes it current (an undo leaves none current).
StickerView* PickedSticker(TestWindow& w) {
    StickerControls& s = w.ui().sticker;
    // Takes the last sticker in the list; the result is null when there is none.
    if (!s.stickers.empty()) MakeStickerCurrent(s, s.stickers.back());
    return s.current;
}

// A left-button drag on the sticker from `from` by `by` (window coordinates).
void DragSticker(TestWindow& w, QPoint from, QPoint by) {
    StickerView* view = PickedSticker(w);
    ASSERT_NE(view, nullptr);
    // One press, a single move straight to from + by, and a release there; window points are first
    // mapped into the view.
    QTest::mousePress(view, Qt::LeftButton, {}, view->mapFrom(&w.window, from));
    const QPointF at = view->mapFrom(&w.window, from + by);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at.toPoint());
}

// An item of the current sticker's menu.
void PickStickerItem(TestWindow& w, const QString& text) {
    StickerControls& s = w.ui().sticker;
    ASSERT_NE(PickedSticker(w), nullptr);
    s.menu->popup(s.current, QPoint(), true, true);
    // Searches the top-level items and one level of submenus, and triggers each item that has the
    // given text.
    QList<QAction*> items = s.menu->menu()->actions();
    for (QAction* item : s.menu->menu()->actions())
        if (item->menu()) items += item->menu()->actions();
    for (QAction* item : items)
        if (item->text() == text) item->trigger();
    s.menu->menu()->hide();
}

// An item of the picture area's menu, as it shows when opened.
void PickPictureItem(TestWindow& w, const QString& text) {
    // aboutToShow is emitted first, so whatever the menu sets up on opening is in place before its
    // top-level items are searched.
    emit w.ui().picture.menu->aboutToShow();
    for (QAction* item : w.ui().picture.menu->menu()->actions())
        if (item->text() == text) item->trigger();
}

FaceView* OnlyFaceView(TestWindow& w) {
    const FaceControls& f = w.ui().face;
    // Null unless exactly one face is on the meme, so the face actions stop at their assertion.
    return f.faces.size() == 1 ? f.faces.front() : nullptr;
}

struct Action {
    const char* name;
    std::function<void(TestWindow&, const QTemporaryDir&)> run;
};

// Each action goes through the handlers the controls run; undone, the meme is exactly as before
// it, and redone exactly as after it. The table runs in order on one window, each action on top
// of the ones above.
TEST(MemeHistory, EachActionUndoesToTheStateBeforeAndRedoesToTheStateAfter) {
    TestWindow w;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WindowParts& ui = w.ui();
    CaptionControls& c = ui.caption;
    // The hook answers the font dialog with the current pick changed to height -40 and weight 400,
    // so the font action makes one definite change.
    c.fontChooser->setDialogHook([](const FontPick& initial, QWidget*) {
        FontPick pick = initial;
        pick.description.height = -40;
        pick.description.weight = 400;
        return std::optional<FontPick>(pick);
    });
    const Action actions[] = {
        {"template",
         [](TestWindow& w, const QTemporaryDir&) {
             ListBox* list = w.ui().picture.templateList;
             {
                 // While the list is blocked, setCurrentRow emits nothing. The single
                 // itemSelectedEvent after it is then the only thing that loads the template, as
                 // one step.
                 const QSignalBlocker quiet(list);
                 list->setCurrentRow(2);
             }
             emit list->itemSelectedEvent();
         }},
        {"turn right",
         [](TestWindow& w, const QTemporaryDir&) {
             w.ui().picture.menu->turnAction(PictureTurn::Right90)->trigger();
         }},
        {"mirror",
         [](TestWindow& w, const QTemporaryDir&) {
             w.ui().picture.menu->turnAction(PictureTurn::FlipHorizontal)->trigger();
         }},
        {"drop",
         [](TestWindow& w, const QTemporaryDir& d) {
             // Skips the drag events and emits the drop target's signal directly with one file, a
             // cyan picture.
             emit w.ui().picture.dropTarget->fileReceived({PictureFile(d, "a.png", Qt::cyan)});
         }},
        {"zoom in",
         [](TestWindow& w, const QTemporaryDir&) { w.ui().picture.zoomInButton->click(); }},
        {"drag", [](TestWindow& w, const QTemporaryDir&) { DragCaption(w, 50); }},
        {"typing",
         [](TestWindow& w, const QTemporaryDir&) {
             w.ui().caption.editor->setFocus();
             // Three keys are sent, yet the table demands a single step for them.
             QTest::keyClicks(w.ui().caption.editor, QStringLiteral("lol"));
         }},
        {"bold", [](TestWindow& w, const QTemporaryDir&) { w.ui().caption.boldCheck->click(); }},
        {"size",
         [](TestWindow& w, const QTemporaryDir&) {
             QTest::keyClick(w.ui().caption.sizeSlider, Qt::Key_PageUp);
         }},
        {"colour", [](TestWindow& w,
                      const QTemporaryDir&) { PickPaletteCell(*w.ui().caption.colorPicker, 12); }},
        {"font", [](TestWindow& w, const QTemporaryDir&) { w.ui().caption.fontButton->click(); }},
        {"box width slider",
         [](TestWindow& w, const QTemporaryDir&) {
             QTest::keyClick(w.ui().caption.widthSlider, Qt::Key_PageDown);
         }},
        {"box height typed",
         [](TestWindow& w, const QTemporaryDir&) {
             EditBox* edit = w.ui().caption.heightEdit;
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("90"));
             QTest::keyClick(edit, Qt::Key_Return);
         }},
        {"outline on",
         [](TestWindow& w, const QTemporaryDir&) {
             w.ui().caption.menu->outlineAction()->trigger();
         }},
        {"outline width",
         [](TestWindow& w, const QTemporaryDir&) {
             w.ui().caption.menu->widthAction(8)->trigger();
         }},
        {"shadow on", [](TestWindow& w,
                         const QTemporaryDir&) { w.ui().caption.menu->shadowAction()->trigger(); }},
        {"home",
         [](TestWindow& w, const QTemporaryDir&) { w.ui().caption.menu->homeAction()->trigger(); }},
        {"add sticker",
         [](TestWindow& w, const QTemporaryDir& d) {
             emit w.ui().picture.menu->aboutToShow();
             // The sticker is half see-through red with one blue corner pixel. A horizontal flip
             // therefore moves that pixel and changes the exported picture, and the table requires
             // a change from every action.
             QImage sticker(40, 30, QImage::Format_ARGB32);
             sticker.fill(QColor(255, 0, 0, 160));
             sticker.setPixelColor(0, 0, Qt::blue);
             const QString file = d.filePath(QStringLiteral("sticker.png"));
             sticker.save(file);
             // The file chooser is replaced by one that returns the saved file, so no dialog
             // opens.
             w.ui().picture.menu->setFileChooser(
                 [file](QWidget*, const QString&, const QString&, const QString&) { return file; });
             for (QAction* item : w.ui().picture.menu->menu()->actions())
                 if (item->text() == QStringLiteral("添加贴图…")) item->trigger();
         }},
        {"move sticker",
         [](TestWindow& w, const QTemporaryDir&) {
             DragSticker(w, PickedSticker(w)->layer().rect.center(), {25, -15});
         }},
        {"resize sticker",
         [](TestWindow& w, const QTemporaryDir&) {
             // The press lands one pixel beyond the sticker's bottom-right corner, and the drag
             // then goes 30 px to the right.
             DragSticker(w, PickedSticker(w)->layer().rect.bottomRight() + QPoint(1, 1), {30, 0});
         }},
        {"turn sticker",
         [](TestWindow& w, const QTemporaryDir&) {
             const StickerLayer& layer = PickedSticker(w)->layer();
             DragSticker(w, TurnHandlePoint(layer, 22).toPoint(), {40, 10});
         }},
        {"flip sticker",
         [](TestWindow& w, const QTemporaryDir&) {
             PickStickerItem(w, QStringLiteral("水平翻转"));
         }},
        {"sticker opacity",
         [](TestWindow& w, const QTemporaryDir&) { PickStickerItem(w, QStringLiteral("25%")); }},
        {"sticker to the bottom",
         [](TestWindow& w, const QTemporaryDir&) {
             PickStickerItem(w, QStringLiteral("置于底层"));
         }},
        {"delete sticker",
         [](TestWindow& w, const QTemporaryDir&) {
             PickStickerItem(w, QStringLiteral("删除贴图"));
         }},
        {"crop",
         [](TestWindow& w, const QTemporaryDir&) {
             // Runs the deleteLater deletions still pending from the earlier actions before the
             // crop overlay is created and looked up.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             w.ui().picture.menu->cropAction()->trigger();
             auto* overlay = w.window.findChild<CropOverlay*>();
             ASSERT_NE(overlay, nullptr);
             // As Enter or a double-click on a drawn rectangle applies it.
             emit overlay->applied(QRect(10, 8, 120, 90));
         }},
        {"panda head",
         [](TestWindow& w, const QTemporaryDir&) {
             ListBox* list = w.ui().picture.templateList;
             {
                 const QSignalBlocker quiet(list);
                 // Row 27 is the 400 × 400 template that the first-use tests also load.
                 list->setCurrentRow(27);
             }
             emit list->itemSelectedEvent();
         }},
        {"put face",
         [](TestWindow& w, const QTemporaryDir& d) {
             const QString file = PictureFile(d, "face.png", Qt::darkMagenta);
             QImage face(file);
             // A yellow line at y = x / 2 runs across the 300 px wide face from 0, 0 to 299, 149,
             // so moving, zooming or greying the face all change pixels.
             for (int x = 0; x < face.width(); ++x) face.setPixelColor(x, x / 2, Qt::yellow);
             face.save(file);
             w.ui().picture.menu->setFileChooser(
                 [file](QWidget*, const QString&, const QString&, const QString&) { return file; });
             PickPictureItem(w, QStringLiteral("放入脸部…"));
         }},
        {"move face",
         [](TestWindow& w, const QTemporaryDir&) {
             FaceView* view = OnlyFaceView(w);
             ASSERT_NE(view, nullptr);
             const QPoint from = view->rect().center();
             QTest::mousePress(view, Qt::LeftButton, {}, from);
             // One press at the view's centre, one move 30 px to the right, and a release there.
             const QPointF at = from + QPoint(30, 0);
             QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton,
                              Qt::LeftButton, {});
             QApplication::sendEvent(view, &move);
             QTest::mouseRelease(view, Qt::LeftButton, {}, at.toPoint());
         }},
        {"zoom face",
         [](TestWindow& w, const QTemporaryDir&) {
             FaceView* view = OnlyFaceView(w);
             ASSERT_NE(view, nullptr);
             const QPointF at = view->rect().center();
             // Three wheel turns of 120 each, one standard notch per turn. wheelRested then closes
             // them, and the table requires the three turns to make one step.
             for (int i = 0; i < 3; ++i) {
                 QWheelEvent turn(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  {}, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(view, &turn);
             }
             emit view->wheelRested(view);
         }},
        {"face black and white",
         [](TestWindow& w, const QTemporaryDir&) {
             PickPictureItem(w, QStringLiteral("脸部黑白"));
         }},
        {"remove face",
         [](TestWindow& w, const QTemporaryDir&) {
             FaceView* view = OnlyFaceView(w);
             ASSERT_NE(view, nullptr);
             FaceMenu* menu = w.ui().face.menu;
             // The face menu is opened on the view so that its items act on that face; the item
             // with the matching text is triggered, then the menu is hidden.
             menu->popup(view, QPoint());
             for (QAction* item : menu->menu()->actions())
                 if (item->text() == QStringLiteral("移除脸部")) item->trigger();
             menu->menu()->hide();
         }},
    };
    QUndoStack& stack = ui.history->stack();
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const Seen before = Look(w);
        const int steps = stack.index();
        action.run(w, dir);
        const Seen after = Look(w);
        // An action that changes nothing would let undo and redo pass trivially, hence the check
        // that something changed.
        ASSERT_NE(after, before) << "the action changed nothing";
        ASSERT_EQ(stack.index(), steps + 1) << "not exactly one step";
        // After the redo the window is back in the after state, which the next action builds on.
        // ASSERTs end the whole test, since every later row depends on the earlier ones.
        ui.history->undo();
        EXPECT_EQ(Look(w), before);
        ui.history->redo();
        EXPECT_EQ(Look(w), after);
        // Redo must not add a step: the count stays one above where it was before the action.
        EXPECT_EQ(stack.count(), steps + 1);
    }
    // Undone all the way, the window is as it opened, and redone all the way as it ended.
    const Seen last = Look(w);
    while (stack.canUndo()) ui.history->undo();
    EXPECT_EQ(ui.caption.editor->captionText(), QStringLiteral("这里修改文字,可拖动"));
    while (stack.canRedo()) ui.history->redo();
    EXPECT_EQ(Look(w), last);
}

// Drops a red picture, then a blue one, and deletes the red file. Undo must hand back the very
// same pixel and byte buffers, compared by address, and the export must show red.
TEST(MemeHistory, UndoneDropBringsBackTheSameDecodedPicture) {
    TestWindow w;
    QTemporaryDir dir;
    DropTarget* drop = w.ui().picture.dropTarget;
    emit drop->fileReceived({PictureFile(dir, "first.png", Qt::red)});
    const std::uint32_t* firstPixels = w.box()->decodedPicture().image.pixels();
    const char* firstBytes = w.box()->pictureBytes().constData();
    ASSERT_NE(firstPixels, nullptr);
    // Gone from the disk: an undo that read the file again would find nothing.
    emit drop->fileReceived({PictureFile(dir, "second.png", Qt::blue)});
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("first.png"))));
    w.ui().history->undo();
    EXPECT_EQ(w.box()->decodedPicture().image.pixels(), firstPixels);
    EXPECT_EQ(w.box()->pictureBytes().constData(), firstBytes);
    const auto pixels = CaptureMemePixels(w.meme());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->row(1)[1] & 0xFFFFFF, 0xFF0000u);
}

// Two caption drags of 50 and 10 moves give two steps, and six typed letters add one. A slider
// held down through ten positions, 100 to 136 in steps of 4, adds one more on release and leaves
// the label 136 wide.
TEST(MemeHistory, GesturesAreOneStepEach) {
    TestWindow w;
    QUndoStack& stack = w.ui().history->stack();
    DragCaption(w, 50);
    DragCaption(w, 10);
    EXPECT_EQ(stack.count(), 2) << "each drag of many moves is one step";

    CaptionEditor* editor = w.ui().caption.editor;
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("abcdef"));
    EXPECT_EQ(stack.count(), 3) << "a run of typing is one step";

    // A slider dragged by its thumb: steps while held, one undo step on release.
    SliderBar* slider = w.ui().caption.widthSlider;
    slider->setSliderDown(true);
    for (int p = 100; p < 140; p += 4) slider->setSliderPosition(p);
    slider->setSliderDown(false);
    EXPECT_EQ(stack.count(), 4);
    EXPECT_EQ(w.ui().caption.label->width(), slider->sliderPosition());
}

TEST(MemeHistory, KeysUndoTheMemeButLeaveTheEditorItsOwnUndo) {
    TestWindow w;
    // The window must be active for the shortcut keys to reach it.
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    CaptionControls& c = w.ui().caption;
    // The bold box opens checked, so this click turns it off.
    c.boldCheck->click();
    c.editor->setFocus();
    QTest::keyClicks(c.editor, QStringLiteral("xy"));
    const QString typed = c.editor->captionText();
    // In the editor Ctrl+Z is the editor's: the bold step stays done.
    QTest::keyClick(c.editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(c.editor->captionText(), typed);
    EXPECT_FALSE(c.boldCheck->isChecked());
    // Ctrl+Y there redoes nothing of the meme either.
    const int index = w.ui().history->stack().index();
    QTest::keyClick(c.editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.ui().history->stack().index(), index);

    c.editor->clearFocus();
    c.boldCheck->setFocus();
    // Two presses are sent because the typed text was also recorded above the bold step; after
    // both, bold is back on.
    QTest::keyClick(c.boldCheck, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(c.boldCheck, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(c.boldCheck->isChecked()) << "Ctrl+Z undid the bold click";
    QTest::keyClick(c.boldCheck, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(c.boldCheck->isChecked()) << "Ctrl+Shift+Z redid it";
    // Ctrl+Z once more turns bold back on, and Ctrl+Y must then turn it off again.
    QTest::keyClick(c.boldCheck, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(c.boldCheck, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(c.boldCheck->isChecked()) << "Ctrl+Y redid it";
}

}  // namespace
}  // namespace qc
