/*
 * Tests ParseRenderOptions on the render command's arguments: which caption each styling option
 * belongs to, that --top and --bottom need text, and the limit on the number of captions. Each
 * case gives the arguments, the expected captions in order with the look that CombinedLook makes
 * from the shared options and the caption's own, and the expected shared colour. "-o x.png" is
 * appended to every case, so each parse has an output.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/cli_render.h"

namespace qc {
namespace {

// One caption as render will draw it: where, what, and the look its options combine to.
struct Want {
    // Given is a --caption; Top and Bottom come from --top and --bottom.
    CaptionPlace place;
    std::string text;
    // std::nullopt means no option set this part of the look.
    std::optional<QRgb> colour;
    std::optional<int> points = {};
    // The width part of --box; "100x50" is expected as 100.
    std::optional<int> boxWidth = {};
    // The X of --at; "1,2" is expected as 1.
    std::optional<int> left = {};
};

// `why` labels the case in SCOPED_TRACE. `sharedColour` is the colour left in the shared options
// alone, before any caption's own.
struct ParseCase {
    const char* why;
    std::vector<std::string> args;
    std::vector<Want> captions;
    std::optional<QRgb> sharedColour = {};
};

// A styling option after a --caption is that caption's own; before any caption, and after --top
// or --bottom, it is shared by every caption, and a caption's own wins over it.
TEST(RenderOptions, StylingBelongsToTheCaptionRightBeforeIt) {
    // Opaque ARGB values, which is what rgba() gives for a "#rrggbb" colour.
    constexpr QRgb red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00, white = 0xFFFFFFFF;
    constexpr auto Given = CaptionPlace::Given, Top = CaptionPlace::Top,
                   Bottom = CaptionPlace::Bottom;
    const ParseCase cases[] = {
        {"no caption: the window's keeps its text", {"--color", "#ff0000"}, {}, red},
        {"colour before the caption",
         {"--color", "#ff0000", "--caption", "a"},
         {{Given, "a", red}},
         red},
        {"colour after the caption means the same",
         {"--caption", "a", "--color", "#ff0000"},
         {{Given, "a", red}}},
        {"last of one caption's options wins",
         {"--caption", "a", "--color", "#ff0000", "--color", "#0000ff"},
         {{Given, "a", blue}}},
        {"shared then own: own wins",
         {"--color", "#ff0000", "--caption", "a", "--color", "#0000ff"},
         {{Given, "a", blue}},
         red},
        {"each caption its own colour",
         {"--caption", "a", "--color", "#ff0000", "--caption", "b", "--color", "#0000ff"},
         {{Given, "a", red}, {Given, "b", blue}}},
        {"own options stay with their caption, shared ones reach every caption",
         {"--size", "20", "--color", "#00ff00", "--box", "100x50", "--caption", "a", "--color",
          "#ff0000", "--at", "1,2", "--caption", "b"},
         {{Given, "a", red, 20, 100, 1}, {Given, "b", green, 20, 100, std::nullopt}},
         green},
        {"options after --top and --bottom are shared",
         {"--top", "上面", "--bottom", "下面", "--outline", "#000000", "--color", "#FFFFFF"},
         {{Top, "上面", white}, {Bottom, "下面", white}},
         white},
        {"--top ends the ownership of the --caption before it",
         {"--caption", "a", "--size", "30", "--top", "t", "--color", "#ff0000"},
         {{Given, "a", red, 30}, {Top, "t", red}},
         red},
        {"a --caption after --top owns what follows",
         {"--top", "t", "--caption", "a", "--color", "#ff0000", "--bottom", "b", "--bottom", "c"},
         {{Top, "t", std::nullopt},
          {Given, "a", red},
          {Bottom, "b", std::nullopt},
          {Bottom, "c", std::nullopt}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "x.png"});
        const auto parsed = ParseRenderOptions(args);
        ASSERT_TRUE(parsed) << parsed.error();
        // Both sides are compared as optionals, so "no shared colour" and "some colour" stay
        // distinct.
        EXPECT_EQ(
            parsed->shared.colour ? std::optional(parsed->shared.colour->rgba()) : std::nullopt,
            c.sharedColour);
        ASSERT_EQ(parsed->captions.size(), c.captions.size());
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            SCOPED_TRACE(i);
            const CaptionRequest& got = parsed->captions[i];
            const Want& want = c.captions[i];
            EXPECT_EQ(got.place, want.place);
            EXPECT_EQ(got.text, want.text);
            // Options after --top or --bottom go to the shared set, so an edge caption never has
            // its own colour or size.
            if (want.place != CaptionPlace::Given) {
                EXPECT_FALSE(got.own.colour || got.own.points);
            }
            // Own values win over shared ones. In the "shared then own" case, red shared and blue
            // own combine to blue.
            const CaptionLook look = CombinedLook(parsed->shared, got.own);
            EXPECT_EQ(look.colour ? std::optional(look.colour->rgba()) : std::nullopt, want.colour);
            EXPECT_EQ(look.points, want.points);
            EXPECT_EQ(look.boxWidth, want.boxWidth);
            EXPECT_EQ(look.left, want.left);
        }
    }
}

// An edge option as the last argument, with no text after it, must fail and name itself in the
// error.
TEST(RenderOptions, EdgeCaptionsNeedText) {
    for (const char* option : {"--top", "--bottom"}) {
        const auto parsed = ParseRenderOptions({"-o", "x.png", option});
        ASSERT_FALSE(parsed) << option;
        EXPECT_EQ(parsed.error(), std::string(option) + ": needs a value");
    }
}

// i = 0 gives --top, i = 1 gives --caption, and so on: 50 of each makes 100 captions. The 101st, a
// --bottom, is refused and named in the error.
TEST(RenderOptions, AHundredCaptionsAtMost) {
    std::vector<std::string> args = {"-o", "x.png"};
    for (int i = 0; i < 100; ++i) args.insert(args.end(), {i % 2 ? "--caption" : "--top", "x"});
    ASSERT_TRUE(ParseRenderOptions(args));
    args.insert(args.end(), {"--bottom", "x"});
    const auto parsed = ParseRenderOptions(args);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "--bottom: at most 100 captions");
}

}  // namespace
}  // namespace qc
