/*
 * Checks that the render command's usage text, its parser and the man page agree with one another.
 * Names turns a documented spelling into option names, and the first test feeds each name to
 * ParseRenderOptions with a sample value. Where an option needs them, it adds a template, a moving
 * picture and an output path. The other tests check three things: --help is a flag except where it
 * is taken as a caption's value; the output endings named in -o's help are exactly those the
 * parser accepts; and every command's name, summary, option spellings and examples appear in the
 * man page in roff form.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cli_render.h"
#include "shell/cli_usage.h"

namespace qc {
namespace {

// The option names of a spelling such as "--bold, --no-bold" or "--template N".
std::vector<std::string> Names(std::string_view spelling) {
    // Splits on whitespace, drops one trailing comma and keeps only words that start with "-". So
    // "--template N" gives {"--template"} and "--bold, --no-bold" gives both names; the
    // placeholder N is skipped.
    std::vector<std::string> names;
    std::istringstream words{std::string(spelling)};
    for (std::string word; words >> word;) {
        if (word.back() == ',') word.pop_back();
        if (word.starts_with("-")) names.push_back(word);
    }
    return names;
}

// What the usage tells a user must be what the parser takes: every documented render option,
// given a value of the documented form, is accepted.
TEST(CliUsage, EveryDocumentedRenderOptionIsAccepted) {
    // Every name taken from a render spelling needs an entry here, or the ASSERT below fails. An
    // empty value marks a flag that takes no argument. Values such as "-100" or "-5,0,10,1" start
    // with '-', so the parser must take them as values and not as options.
    const std::map<std::string, std::string> samples = {{"--template", "37"},
                                                        {"--picture", "a.png"},
                                                        {"--caption", "字"},
                                                        {"--color", "#ff0000"},
                                                        {"--size", "95"},
                                                        {"--font", "宋体"},
                                                        {"--box", "500x1"},
                                                        {"--at", "-32627,32627"},
                                                        {"--zoom", "-100"},
                                                        {"-o", "out.png"},
                                                        {"--bold", ""},
                                                        {"--no-bold", ""},
                                                        {"--help", ""},
                                                        {"-h", ""},
                                                        {"--shadow", ""},
                                                        {"--outline-width", "12"},
                                                        {"--outline", "#000000"},
                                                        {"--top", "上"},
                                                        {"--bottom", "下"},
                                                        {"--quality", "1"},
                                                        {"--max-bytes", "2M"},
                                                        {"--max-side", "512"},
                                                        {"--fps", "12.5"},
                                                        {"--crop", "-5,0,10,1"},
                                                        {"--rotate", "270"},
                                                        {"--flip", "v"},
                                                        {"--sticker", "a.png@1,2,30,-12.5"},
                                                        {"--face", "a.png"},
                                                        {"--trim", "0.5,1.25"},
                                                        {"--speed", "0.25"},
                                                        {"--reverse", ""},
                                                        {"--pingpong", ""}};
    const CliCommand* render = FindCliCommand("render");
    ASSERT_NE(render, nullptr);
    // Each name is parsed on its own, so a failure reports the single option that was rejected.
    for (const CliOption& option : render->options) {
        for (const std::string& name : Names(option.spelling)) {
            const auto sample = samples.find(name);
            ASSERT_NE(sample, samples.end()) << "no sample for the documented option " << name;
            std::vector<std::string> args = {name};
            // Flags get only their name; all other options get their sample value right after
            // them.
            if (!sample->second.empty()) args.push_back(sample->second);
            // A face needs a template with a slot for it.
            if (name == "--face") args.insert(args.end(), {"--template", "27"});
            // The GIF options need a GIF to write; a clip's edits a moving picture and output.
            const bool timeline = name == "--trim" || name == "--speed" || name == "--reverse" ||
                                  name == "--pingpong";
            // The timeline options are paired with a moving picture, a.mp4, so they have a clip to
            // edit.
            if (timeline) args.insert(args.end(), {"--picture", "a.mp4"});
            // -o brings its own output, so only the other options get one added. The ending is
            // .gif for GIF and timeline options, giving for example "--fps 12.5 -o x.gif", and
            // .png for the rest.
            if (name != "-o")
                args.insert(args.end(), {"-o", IsGifOption(name) || timeline ? "x.gif" : "x.png"});
            // The parse result converts to true on success; on failure, error() gives the message
            // printed with the option name.
            const auto parsed = ParseRenderOptions(args);
            EXPECT_TRUE(parsed) << name << ": " << parsed.error();
        }
    }
}

// --help sets help even when it comes after other options, and on its own it is enough.
TEST(CliUsage, HelpIsAnOptionNotAValue) {
    const auto asked = ParseRenderOptions({"--template", "2", "--help"});
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->help);
    // Help needs none of the other options, not even -o.
    EXPECT_TRUE(ParseRenderOptions({"-h"})->help);
    // --caption takes the next word as its value even when that word looks like an option. So
    // "--help" becomes the caption's text and help stays false.
    const auto caption = ParseRenderOptions({"--caption", "--help", "-o", "x.png"});
    ASSERT_TRUE(caption) << caption.error();
    EXPECT_FALSE(caption->help);
    ASSERT_EQ(caption->captions.size(), 1u);
    EXPECT_EQ(caption->captions[0].text, "--help");
}

// The endings -o lists are the ones render writes, and no other.
TEST(CliUsage, OutputEndingsListedAreTheOnesWritten) {
    const CliCommand* render = FindCliCommand("render");
    ASSERT_NE(render, nullptr);
    // The help text is found by the exact spelling "-o OUT". If that spelling changes, described
    // stays empty and the ASSERT stops the test.
    std::string_view described;
    for (const CliOption& option : render->options)
        if (option.spelling == "-o OUT") described = option.help;
    ASSERT_FALSE(described.empty());
    for (const std::string ending : {".jpg", ".png", ".bmp", ".gif", ".webp", ".pam", ".tif"}) {
        // An ending counts as listed only when a space, comma or period follows it, so ".tif" is
        // not matched inside ".tiff". The test then requires listed to equal acceptance: an ending
        // that is listed but rejected fails, and so does one accepted but unlisted.
        const bool listed = described.find(ending + " ") != std::string_view::npos ||
                            described.find(ending + ",") != std::string_view::npos ||
                            described.find(ending + ".") != std::string_view::npos;
        EXPECT_EQ(listed, bool(ParseRenderOptions({"-o", "out" + ending}))) << ending;
    }
}

// Every command and option a user can read in --help is in the man page too.
TEST(CliUsage, ManPageHoldsEveryCommandAndOption) {
    // The version and date passed in must appear in the .TH header. Comparing rfind(..., 0) with 0
    // checks that the page starts with that header.
    const std::string page = CliManPage("1.2.3", "2026-01-02");
    EXPECT_EQ(page.rfind(".TH QUIPCANVAS-CLI 1 \"2026-01-02\" \"Quipcanvas 1.2.3\"", 0), 0u);
    // roff writes a hyphen-minus as "\-".
    const auto roff = [](std::string_view text) {
        std::string out;
        // Each '-' is replaced by "\-", so "--help" is looked for as "\-\-help".
        for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    for (const CliCommand& command : CliCommands()) {
        // Each command must have a .SS heading, and each option spelling must appear as a .B line.
        EXPECT_NE(page.find(".SS " + std::string(command.name)), std::string::npos);
        EXPECT_NE(page.find(roff(command.summary)), std::string::npos) << command.name;
        for (const CliOption& option : command.options)
            EXPECT_NE(page.find(".B " + roff(option.spelling)), std::string::npos)
                << option.spelling;
        for (std::string_view example : command.examples)
            EXPECT_NE(page.find(roff(example)), std::string::npos) << example;
    }
}

}  // namespace
}  // namespace qc
