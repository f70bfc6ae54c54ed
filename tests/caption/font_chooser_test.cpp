/*
 * Tests FontChooser through a scripted dialog hook. Each open() consumes the next scripted answer
 * and records the pick the dialog was opened on. This lets the tests check the start values, what
 * a cancel keeps, and how bold, size and name are read back from a confirmed pick.
 */
#include "caption/font_chooser.h"

#include <gtest/gtest.h>

#include <vector>

namespace qc {
namespace {

// Answers the chooser's dialog from a script and records what it was opened on.
struct ScriptedDialog {
    std::vector<std::optional<FontPick>> answers;
    std::vector<FontPick> openedOn;

    FontDialogHook hook() {
        // The hook captures `this`, so the ScriptedDialog must outlive every open() that uses it.
        // Each open needs one scripted answer left, because front() on an empty vector is
        // undefined.
        return [this](const FontPick& initial, QWidget*) {
            openedOn.push_back(initial);
            std::optional<FontPick> answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
    }
};

FontPick Pick(QString face, int points, std::int32_t weight) {
    FontPick pick;
    pick.description.faceName = std::move(face);
    pick.description.height = PointsToHeight(points, ScreenDotsPerInch());
    pick.description.weight = weight;
    // A fixed colour lets the tests see that the colour travels through a confirm and back into
    // the next opening.
    pick.colour = QColor(0x56, 0x34, 0x12);
    return pick;
}

TEST(FontChooser, CancelBeforeAnyChoiceKeepsTheStartValues) {
    FontChooser chooser;
    // A single empty answer is a cancel, so open() returns false and every read-back stays at its
    // start value.
    ScriptedDialog dialog{{std::nullopt}, {}};
    chooser.setDialogHook(dialog.hook());
    EXPECT_FALSE(chooser.open(nullptr));
    EXPECT_EQ(dialog.openedOn.at(0).description, FontDescription{});
    EXPECT_EQ(chooser.colour(), QColor(0, 0, 0));
    EXPECT_FALSE(chooser.bold() || chooser.italic() || chooser.strikeout() || chooser.underline());
    EXPECT_EQ(chooser.fontName(), "");
    EXPECT_EQ(chooser.fontSize(), 0);
}

TEST(FontChooser, ReopensOnTheLastConfirmedChoice) {
    FontChooser chooser;
    FontPick chosen = Pick("Noto Sans CJK SC", 12, 700);
    chosen.description.underline = 1;
    chosen.description.strikeout = 1;
    // Three answers serve three opens: one confirm followed by two cancels.
    ScriptedDialog dialog{{chosen, std::nullopt, std::nullopt}, {}};
    chooser.setDialogHook(dialog.hook());

    EXPECT_TRUE(chooser.open(nullptr));
    EXPECT_TRUE(chooser.bold());
    EXPECT_TRUE(chooser.underline());
    EXPECT_TRUE(chooser.strikeout());
    EXPECT_FALSE(chooser.italic());
    EXPECT_EQ(chooser.fontName(), "Noto Sans CJK SC");
    EXPECT_EQ(chooser.fontSize(), 12);
    EXPECT_EQ(chooser.colour(), QColor(0x56, 0x34, 0x12));

    EXPECT_FALSE(chooser.open(nullptr));  // a cancel changes nothing
    EXPECT_FALSE(chooser.open(nullptr));
    // The third opening still shows the first confirmed pick, so the cancel in between changed
    // nothing.
    const FontDescription& reopened = dialog.openedOn.at(2).description;
    EXPECT_EQ(reopened.faceName, "Noto Sans CJK SC");
    EXPECT_EQ(reopened.weight, 700);
    EXPECT_EQ(reopened.height, PointsToHeight(12, ScreenDotsPerInch()));
    EXPECT_EQ(reopened.underline, 1);
    EXPECT_EQ(reopened.strikeout, 1);
    EXPECT_EQ(dialog.openedOn.at(2).colour, QColor(0x56, 0x34, 0x12));
}

TEST(FontChooser, ReadsBackBoldSizeAndName) {
    struct Case {
        std::int32_t weight;
        std::int32_t height;
        QString face;
        bool bold;
        int size;
        QString name;
    };
    const int dpi = ScreenDotsPerInch();
    // Weight 600 is not bold and 700 is. A positive height, which counts the whole cell, still
    // reads back as 20 points. A height of 0 reads back as size 0, and a 40-character name is kept
    // whole.
    const Case cases[] = {
        {600, PointsToHeight(12, dpi), "A", false, 12, "A"},
        {700, PointsToHeight(9, dpi), "A", true, 9, "A"},
        {800, -PointsToHeight(20, dpi), "A", true, 20, "A"},  // a cell height counts by size too
        {400, 0, QString(40, u'x'), false, 0, QString(40, u'x')},  // kept whole
    };
    for (const Case& c : cases) {
        FontChooser chooser;
        FontPick pick;
        pick.description.weight = c.weight;
        pick.description.height = c.height;
        pick.description.faceName = c.face;
        ScriptedDialog dialog{{pick}, {}};
        chooser.setDialogHook(dialog.hook());
        ASSERT_TRUE(chooser.open(nullptr));
        EXPECT_EQ(chooser.bold(), c.bold) << c.weight;
        EXPECT_EQ(chooser.fontSize(), c.size) << c.height;
        EXPECT_EQ(chooser.fontName(), c.name);
    }
}

}  // namespace
}  // namespace qc
