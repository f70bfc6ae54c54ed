/*
 * Tests a window holding several captions. Each caption keeps its own text, colour and outline in
 * still and animated exports. New captions land on the picture apart from one another, and a click
 * or press picks which caption the editors change. Removal always leaves one caption, and undo
 * takes back each step. The SeveralCaptions fixture shows a grey picture, activates the window and
 * sets up the first caption. Its helpers act on whichever caption is current (c.label), so call
 * order matters. Exports are judged by counting pixels of a colour class inside each caption's
 * box.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <functional>

#include "base/qimage_view.h"
#include "caption/caption_controls.h"
#include "caption/caption_menu.h"
#include "caption/caption_placement.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "export/caption_frame.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"

namespace qc {
namespace {

using test::TestWindow;

// Opaque mid-grey background; every colour class below rejects it, so counted pixels come from
// captions or frames.
constexpr QRgb kGrey = 0xFF808080;

// Renders the meme as an export does and converts it to RGB32 so pixels compare directly. It gives
// an empty image when CaptureMemePixels yields nothing.
QImage Export(TestWindow& w) {
    auto pixels = CaptureMemePixels(w.meme());
    return pixels ? ImageView(*pixels).convertToFormat(QImage::Format_RGB32) : QImage();
}

// Counts the pixels that `wanted` accepts inside `area` clipped to the image. The clipping keeps a
// box that runs past the picture's edge from reading outside it.
int Count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted) {
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) n += wanted(image.pixelColor(x, y));
    return n;
}

// The largest difference of a colour channel between two pictures of one size.
int MaxDifference(const QImage& a, const QImage& b) {
    // 256 exceeds any channel difference, so pictures of different sizes never meet a tolerance
    // such as 8.
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// Loose thresholds accept smoothed glyph edges as well as pure colour, while grey (128 in every
// channel) fails every class.
bool Reddish(QColor c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool Blueish(QColor c) {
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}
// The outline a dark text gets at first is white.
bool Light(QColor c) {
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// A grey picture with the window's caption reading "AAAA" in red near the top of it, made
// active so the window shows the current caption's frame.
class SeveralCaptions : public ::testing::Test {
  protected:
    void SetUp() override {
        w.showPicture(test::Solid(360, 360, kGrey));
        w.window.activateWindow();
        // The wait's result is dropped, so a window that does not become active does not stop the
        // setup.
        static_cast<void>(QTest::qWaitForWindowActive(&w.window));
        // Placing, typing and colouring all act on c.label, which at this point is the first
        // caption.
        place(*c.label, 10);
        type(QStringLiteral("AAAA"));
        colour(Qt::red);
    }

    // The box's rectangle of `caption` in the exported picture's coordinates.
    QRect inExport(const TransLabel& caption) {
        // Subtracting the box's position turns window coordinates into picture coordinates, where
        // exports start at the box's top-left corner.
        return caption.geometry().translated(-w.box()->pos());
    }
    void place(TransLabel& caption, int top) {
        // Every caption is 200 by 80 at x 10. Tops of 10 and 200 keep the first (rows 10 to 89)
        // and the second (200 to 279) apart.
        caption.setGeometry(QRect(w.box()->pos() + QPoint(10, top), QSize(200, 80)));
    }
    void type(const QString& text) { c.editor->writeText(text); }
    void colour(QColor colour) {
        c.colorPicker->setColour(colour);
        // colourChanged is emitted after setColour so whatever is connected to it runs once per
        // call.
        emit c.colorPicker->colourChanged();
    }
    // A left press on the caption's text and its release, as the window delivers them.
    void click(TransLabel& caption) {
        // The press goes to the caption at its text's centre. The release goes to the window in
        // window coordinates, as the window delivers it.
        const QPoint grip = caption.textRect().center();
        QTest::mousePress(&caption, Qt::LeftButton, {}, grip);
        const QPointF at = caption.mapTo(&w.window, grip);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w.window.mapToGlobal(at),
                            Qt::LeftButton, {}, {});
        QApplication::sendEvent(&w.window, &release);
    }
    TransLabel& addBlueOutlinedSecond() {
        // Adding makes the new caption current, as the first test checks, so the place, type,
        // colour and outline calls that follow style it and not the first.
        c.menu->addAction()->trigger();
        TransLabel& second = *c.label;
        place(second, 200);
        type(QStringLiteral("BBBB"));
        colour(Qt::blue);
        c.menu->outlineAction()->trigger();
        return second;
    }

    TestWindow w;
    CaptionControls& c = w.ui().caption;
};

TEST_F(SeveralCaptions, EachCaptionKeepsItsOwnStyleInEveryExport) {
    TransLabel& first = *c.label;
    TransLabel& second = addBlueOutlinedSecond();
    ASSERT_EQ(c.captions, (std::vector<TransLabel*>{&first, &second}));
    EXPECT_EQ(c.label, &second);

    const QImage out = Export(w);
    // More than 20 pixels, rather than an exact count, keeps the checks free of font rendering
    // details. The exact zeros show that no style leaked from one caption to the other.
    EXPECT_GT(Count(out, inExport(first), Reddish), 20);
    EXPECT_EQ(Count(out, inExport(first), Blueish), 0);
    EXPECT_EQ(Count(out, inExport(first), Light), 0) << "the first caption has no outline";
    EXPECT_GT(Count(out, inExport(second), Blueish), 20);
    EXPECT_GT(Count(out, inExport(second), Light), 20) << "the second caption is outlined";
    EXPECT_EQ(Count(out, inExport(second), Reddish), 0);

    // The animated export's frames hold both captions too, each in its own colour.
    auto frame = CaptionFrame::For(w.meme());
    auto alone = PaintPictureAlone(w.meme());
    ASSERT_TRUE(frame && alone);
    // The animated path paints the picture alone and lays the caption frame over it, so both
    // captions must come from the frame.
    frame->compose(*alone);
    const QImage animated = ImageView(frame->pixels()).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(Count(animated, inExport(first), Reddish), 20);
    EXPECT_GT(Count(animated, inExport(second), Blueish), 20);

    // The screen frames the current caption; no export does.
    const QRect box = inExport(second);
    // Counts non-grey pixels along the second box's bottom row. On screen the frame must cover
    // more than a third of it (over 66 of 200 pixels); the export must show none.
    const auto frameLine = [&](const QImage& image) {
        return Count(image, QRect(box.left(), box.bottom(), box.width(), 1),
                     [](QColor p) { return p.rgb() != kGrey; });
    };
    const QImage screen =
        w.window.grab(w.box()->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(frameLine(screen), box.width() / 3);
    EXPECT_EQ(frameLine(out), 0);
}

TEST(NewCaptions, LandOnThePictureAndCoverNoOtherCaptionsText) {
    TestWindow w;
    CaptionControls& c = w.ui().caption;
    // Three additions give four captions. Each caption's text must lie inside the picture box, and
    // no two texts may meet.
    for (int i = 0; i < 3; ++i) c.menu->addAction()->trigger();
    const QRect picture = w.box()->geometry();
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
        EXPECT_TRUE(picture.contains(CaptionTextPlace(*c.captions[i]))) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(
                CaptionTextPlace(*c.captions[i]).intersects(CaptionTextPlace(*c.captions[j])))
                << i << " covers " << j;
    }
}

TEST_F(SeveralCaptions, ClickingACaptionMakesItTheOneTheEditorsChange) {
    TransLabel& first = *c.label;
    TransLabel& second = addBlueOutlinedSecond();
    // The undo index before the click, so the test can show that choosing a caption adds no step.
    const int steps = w.ui().history->stack().index();

    click(first);
    EXPECT_EQ(c.label, &first);
    EXPECT_TRUE(first.isMarked());
    EXPECT_FALSE(second.isMarked());
    EXPECT_EQ(c.editor->captionText(), QStringLiteral("AAAA"));
    EXPECT_EQ(c.colorPicker->colour(), QColor(Qt::red));
    EXPECT_EQ(w.ui().history->stack().index(), steps) << "choosing a caption is no undo step";

    // After the click the editors act on the first caption, while the second keeps its blue BBBB.
    colour(Qt::green);
    type(QStringLiteral("CCCC"));
    EXPECT_EQ(first.textColour(), QColor(Qt::green));
    EXPECT_EQ(first.captionText(), QStringLiteral("CCCC"));
    EXPECT_EQ(second.textColour(), QColor(Qt::blue));
    EXPECT_EQ(second.captionText(), QStringLiteral("BBBB"));
}

TEST_F(SeveralCaptions, APressOnOverlappingBoxesPicksTheTextUnderThePointerAndDragsOnlyIt) {
    TransLabel& first = *c.label;
    TransLabel& second = addBlueOutlinedSecond();
    // The second box, on top, covers the first caption's text with its empty part.
    second.setGeometry(first.geometry().adjusted(0, 0, 0, 150));
    // c.label is the second caption here; its alignment and the wrap setting keep its text clear
    // of the first's text, as the assertion requires.
    c.label->setVerticalAlignment(2);
    second.setWordWrap(false);
    ASSERT_FALSE(CaptionTextPlace(second).intersects(CaptionTextPlace(first)));
    const QPoint secondAt = second.pos();

    const QPoint grip = CaptionTextPlace(first).center();
    // The press is sent to the upper, second box in its own coordinates, yet the caption whose
    // text lies under the pointer becomes current.
    QTest::mousePress(&second, Qt::LeftButton, {}, grip - second.pos());
    EXPECT_EQ(c.label, &first);
    const QPointF to = grip + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, to, w.window.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&w.window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w.window.mapToGlobal(to), Qt::LeftButton,
                        {}, {});
    QApplication::sendEvent(&w.window, &release);
    // The first caption's text moves by exactly the pointer's (30, 20), and the box that received
    // the press stays where it was.
    EXPECT_EQ(CaptionTextPlace(first).center(), grip + QPoint(30, 20));
    EXPECT_EQ(second.pos(), secondAt);
}

TEST_F(SeveralCaptions, RemovingTheCurrentCaptionLeavesTheOthersAndTheLastOneStays) {
    TransLabel& first = *c.label;
    TransLabel& second = addBlueOutlinedSecond();
    click(first);
    // Removes the first caption, which the click made current. The one left becomes current and,
    // being alone, shows no frame.
    c.menu->removeAction()->trigger();
    ASSERT_EQ(c.captions, std::vector<TransLabel*>{&second});
    EXPECT_EQ(c.label, &second);
    EXPECT_FALSE(second.isMarked()) << "one caption shows no frame";
    EXPECT_EQ(c.editor->captionText(), QStringLiteral("BBBB"));
    const QImage out = Export(w);
    EXPECT_EQ(Count(out, out.rect(), Reddish), 0);
    EXPECT_GT(Count(out, out.rect(), Blueish), 20);

    // Both menus grey 删除文字 with one caption left, and it does nothing then.
    emit c.menu->menu()->aboutToShow();
    EXPECT_FALSE(c.menu->removeAction()->isEnabled());
    QMenu* pictureMenu = w.ui().picture.menu->menu();
    emit pictureMenu->aboutToShow();
    for (QAction* item : pictureMenu->actions())
        if (item->text() == QStringLiteral("删除文字")) {
            EXPECT_FALSE(item->isEnabled());
        }
    // Triggering the remove action while it is disabled still leaves one caption.
    c.menu->removeAction()->trigger();
    EXPECT_EQ(c.captions.size(), 1u);
}

// What every export draws from: the captions as the user made them, each over the box where it
// lies, with its own look; the current one marked.
TEST_F(SeveralCaptions, TheWindowsMemeHoldsEachCaptionInOrderOverTheBox) {
    TransLabel& first = *c.label;
    TransLabel& second = addBlueOutlinedSecond();
    // The meme is read from the window once; `current` indexes the current caption, here 1 for the
    // second.
    const Meme meme = w.meme();
    ASSERT_EQ(meme.layers.size(), 2u);
    EXPECT_EQ(meme.current, 1u);
    EXPECT_EQ(meme.box, w.box()->size());
    const TransLabel* labels[] = {&first, &second};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& layer = std::get<CaptionLayer>(meme.layers[i]);
        EXPECT_EQ(layer.text, labels[i]->captionText()) << i;
        // Layer rectangles use picture coordinates, the same ones inExport gives.
        EXPECT_EQ(layer.rect, inExport(*labels[i])) << i;
        EXPECT_EQ(layer.style, labels[i]->style()) << i;
    }
    EXPECT_TRUE(std::get<CaptionLayer>(meme.layers[1]).style.outline);
    EXPECT_TRUE(meme.picture.sameAs(w.box()->shownPicture())) << "no copy of the picture";
}

TEST_F(SeveralCaptions, AddedAndRemovedAgainTheMemeIsAsBeforeOnScreenAndInExports) {
    const QImage exported = Export(w);
    // The box's part of the screen only: the editor's blinking cursor is no part of the meme.
    const QRect boxOnScreen = w.box()->geometry();
    const QImage screen = w.window.grab(boxOnScreen).toImage();
    // Ctrl+Enter adds a caption without typing a line break, so the editor shows the new caption's
    // start text.
    QTest::keyClick(c.editor, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(c.captions.size(), 2u) << "Ctrl+Enter in the editor adds a caption";
    EXPECT_EQ(c.editor->captionText(), c.startText) << "no line break typed";
    EXPECT_NE(Export(w), exported);
    c.menu->removeAction()->trigger();
    // Pending repaints run before the screen is grabbed again.
    QApplication::processEvents();
    // Removing the added caption must give back the same export pixel for pixel and the same
    // screen inside the box.
    EXPECT_EQ(Export(w), exported);
    EXPECT_EQ(w.window.grab(boxOnScreen).toImage(), screen);
    EXPECT_EQ(c.editor->captionText(), QStringLiteral("AAAA"));
}

TEST_F(SeveralCaptions, UndoTakesBackAddingStylingAndRemovingEachCaption) {
    MemeHistory& history = *w.ui().history;
    // History starts after the fixture's setup, so the undo steps that follow are only this test's
    // own.
    history.start();
    const QImage one = Export(w);
    addBlueOutlinedSecond();
    const QImage two = Export(w);
    c.menu->removeAction()->trigger();  // the second, current
    ASSERT_EQ(Export(w), one);

    history.undo();
    // The removed caption comes back as a new label, drawn afresh: its glyph edges may differ by a
    // few levels from the drawing the first label had kept.
    EXPECT_LE(MaxDifference(Export(w), two), 8);
    EXPECT_EQ(c.captions.size(), 2u);
    EXPECT_EQ(c.editor->captionText(), QStringLiteral("BBBB"));
    history.undo();  // the outline
    history.undo();  // the colour
    history.undo();  // the text
    EXPECT_EQ(c.captions.size(), 2u);
    // The five undos take back the removal, outline, colour, text and addition in reverse order;
    // only the last one changes the caption count.
    history.undo();  // the addition
    EXPECT_EQ(c.captions.size(), 1u);
    EXPECT_EQ(Export(w), one);
    while (history.stack().canRedo()) history.redo();
    EXPECT_EQ(Export(w), one);
    EXPECT_EQ(c.captions.size(), 1u);
}

}  // namespace
}  // namespace qc
