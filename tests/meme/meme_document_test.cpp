/*
 * Checks the undo history a MemeDocument keeps over Meme edits. start sets the base meme and view
 * without making a step, while each change that alters the meme makes one step that undo and redo
 * restore along with its view value. A run of changes passed the same key merges into one step,
 * which settle or an unkeyed change ends. The tests also check the cap on kept steps and that
 * hasUnkeptChanges compares the meme with what keep or keepWhileSaving last recorded.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "meme/meme_document.h"

namespace qc {
namespace {

// Builds a 300 × 200 meme with a single caption, so the tests below tell memes apart by that
// caption's text and rect alone.
Meme WithCaption(const QString& text, QRect rect = {10, 10, 100, 40}) {
    Meme meme;
    meme.box = {300, 200};
    meme.layers.push_back(CaptionLayer{text, rect, {}});
    return meme;
}

// std::get throws if the layer is not a caption, and at() throws if the index is past the end.
QString TextOf(const Meme& meme, std::size_t layer = 0) {
    return std::get<CaptionLayer>(meme.layers.at(layer)).text;
}

TEST(MemeDocument, EachChangeIsOneStepThatUndoesAndRedoesMemeAndView) {
    MemeDocument doc;
    QSignalSpy restored(&doc, &MemeDocument::restored);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::red);
    Meme start = WithCaption(QStringLiteral("甲"));
    start.picture.source = photo;
    // The second argument is the view value stored beside the meme: 1 here, 2 with the move, and
    // undo or redo hands back the matching one.
    doc.start(start, 1);

    Meme moved = start;
    std::get<CaptionLayer>(moved.layers[0]).rect.translate(5, 5);
    EXPECT_TRUE(doc.change(moved, 2));
    // The frame on show and an unchanged meme are no step.
    Meme playing = moved;
    playing.frame = photo;
    EXPECT_FALSE(doc.change(playing, 2));
    EXPECT_EQ(doc.undoStack().count(), 1);

    // Undo emits restored once, carrying the restored meme as a QVariant in its first argument.
    doc.undo();
    EXPECT_TRUE(SameEdit(doc.meme(), start));
    EXPECT_EQ(doc.view(), QVariant(1));
    // The picture comes back as the same pixels, not a copy.
    EXPECT_EQ(doc.meme().picture.source.constBits(), photo.constBits());
    ASSERT_EQ(restored.count(), 1);
    EXPECT_TRUE(SameEdit(restored.last().at(0).value<Meme>(), start));

    doc.redo();
    EXPECT_TRUE(SameEdit(doc.meme(), moved));
    EXPECT_EQ(doc.view(), QVariant(2));
    EXPECT_EQ(restored.count(), 2);
}

TEST(MemeDocument, ARunOfOneKeyMergesAndEndsAtAnotherStepOrASettle) {
    MemeDocument doc;
    doc.start(WithCaption(QString()));
    // Changes passed the same key one after another merge, so the three keystrokes below leave a
    // single step.
    constexpr int kTyping = 1;
    for (const char* text : {"a", "ab", "abc"})
        doc.change(WithCaption(QString::fromUtf8(text)), {}, kTyping);
    EXPECT_EQ(doc.undoStack().count(), 1);

    // Another caption made current: typing after it is a step of its own.
    doc.settle(WithCaption(QStringLiteral("abc")));
    // After the settle, the next keyed change starts a new step instead of joining the earlier
    // run.
    doc.change(WithCaption(QStringLiteral("abcd")), {}, kTyping);
    EXPECT_EQ(doc.undoStack().count(), 2);
    // A change with no key is a step of its own and ends the run, so the typing after it is a
    // fourth step.
    doc.change(WithCaption(QStringLiteral("abcd"), {0, 0, 5, 5}));
    doc.change(WithCaption(QStringLiteral("abcde"), {0, 0, 5, 5}), {}, kTyping);
    EXPECT_EQ(doc.undoStack().count(), 4);

    // Three undos go back over "abcde", the rect change and "abcd", landing on "abc"; the fourth
    // undoes the whole merged "a"/"ab"/"abc" run.
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(TextOf(doc.meme()), QStringLiteral("abc"));
    doc.undo();
    EXPECT_EQ(TextOf(doc.meme()), QString());

    // Typing that ends where it began leaves no step.
    MemeDocument back;
    back.start(WithCaption(QStringLiteral("x")));
    back.change(WithCaption(QStringLiteral("xy")), {}, kTyping);
    back.change(WithCaption(QStringLiteral("x")), {}, kTyping);
    EXPECT_EQ(back.undoStack().count(), 0);
}

TEST(MemeDocument, KeepsAtMostTheStepLimit) {
    MemeDocument doc;
    doc.start(WithCaption(QStringLiteral("0")));
    // kStepLimit + 5 changes: the five oldest steps are dropped, so undoing all of them stops at
    // "5", not "0".
    for (int i = 1; i <= MemeDocument::kStepLimit + 5; ++i)
        doc.change(WithCaption(QString::number(i)));
    EXPECT_EQ(doc.undoStack().count(), MemeDocument::kStepLimit);
    while (doc.undoStack().canUndo()) doc.undo();
    EXPECT_EQ(TextOf(doc.meme()), QStringLiteral("5"));
}

TEST(MemeDocument, UnkeptChangesAreWhatAnExportWouldShowDifferently) {
    MemeDocument doc;
    Meme two = WithCaption(QStringLiteral("上"));
    two.layers.push_back(CaptionLayer{QStringLiteral("下"), {0, 150, 300, 40}, {}});
    doc.start(two);
    EXPECT_FALSE(doc.hasUnkeptChanges());

    // Only the current caption index differs, and settle records it without making it an unkept
    // edit.
    Meme otherCurrent = two;
    otherCurrent.current = 1;
    doc.settle(otherCurrent);
    EXPECT_FALSE(doc.hasUnkeptChanges()) << "which caption is current goes nowhere";

    Meme edited = otherCurrent;
    std::get<CaptionLayer>(edited.layers[1]).style.shadow = true;
    doc.change(edited);
    EXPECT_TRUE(doc.hasUnkeptChanges());
    // keepWhileSaving counts the meme as kept while the save runs; savingEnded without keep brings
    // back the state from before, as after a failed save.
    doc.keepWhileSaving(edited);
    EXPECT_FALSE(doc.hasUnkeptChanges()) << "a save under way finishes its file";
    doc.savingEnded();
    EXPECT_TRUE(doc.hasUnkeptChanges()) << "the save failed";
    doc.keep(edited);
    EXPECT_FALSE(doc.hasUnkeptChanges());
    // Undo moves the meme away from the kept one, so it is unkept again.
    doc.undo();
    EXPECT_TRUE(doc.hasUnkeptChanges());
}

}  // namespace
}  // namespace qc
