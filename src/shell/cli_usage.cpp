/*
 * Holds the whole usage of quipcanvas-cli as constant tables of commands, options and examples,
 * and writes it out three ways: the general usage, one command's usage and a roff manual page.
 * kCommands ties each command's name, synopsis arguments and summary to spans over its option and
 * example arrays, so every output walks the same records in the same order. Plain text goes
 * through Wrap, which breaks at 80 columns as counted by Columns and keeps bracketed synopsis
 * groups whole through NextWord. The man page instead passes every string through Roff. The tables
 * are constexpr at namespace scope, so the spans and pointers handed out stay valid for the whole
 * run.
 */
#include "shell/cli_usage.h"

#include <algorithm>
#include <array>

namespace qc {
namespace {

constexpr std::string_view kProgram = "quipcanvas-cli";
// The limit Wrap breaks at. A word that alone passes it is not split; it still goes on a line of
// its own.
constexpr std::size_t kLineWidth = 80;

// Used by both info and decode, whose only option is --help; several commands' option spans may
// view this one array.
constexpr std::array<CliOption, 1> kHelpOnly = {{
    {"--help, -h", "Prints this usage and exits."},
}};

// CliUsage prints only the first example of each command, so every example array must hold at
// least one; CommandUsage and the man page print them all.
constexpr std::array<std::string_view, 2> kInfoExamples = {
    "quipcanvas-cli info photo.jpg",
    "quipcanvas-cli info clip.mp4",
};

constexpr std::array<std::string_view, 2> kDecodeExamples = {
    "quipcanvas-cli decode funny.gif first-frame.png",
    "quipcanvas-cli decode icon.ico icon.pam",
};

// The order here is the order of the Options list in `render --help` and in the man page; each
// help text is wrapped there from column 22.
constexpr std::array<CliOption, 30> kRenderOptions = {{
    {"--template N", "Shows template N (0..37, in the order of the template list)."},
    {"--picture FILE",
     "Shows the picture in FILE at its own size, as dropping the file on the picture area "
     "does. Excludes --template."},
    {"--caption TEXT",
     "A caption's text (UTF-8); '' for none. May be given several times: the first caption on "
     "the command line is the window's own, each later one is added centred on the picture. "
     "The styling options (--color to --at) that follow a --caption style that caption alone; "
     "given before any --caption they style every caption, and a caption's own options win "
     "over them. --caption, --top and --bottom give 100 captions at most."},
    {"--top TEXT",
     "Adds a caption across the top fifth of the picture as finally shown (after --zoom), its "
     "text centred. May be given several times. Styling options after it are not its own but "
     "style every caption; --box and --at do not move it. With no --caption, the window's own "
     "caption and its start text give way to it. Without --size its text is as large as fits "
     "the fifth at any picture size, wrapped onto more lines before it is made smaller, and "
     "sits flush with the picture's edge; it never gets smaller than about 12 pixels, and text "
     "that does not fit at that size is cut short with a warning on standard error. Without "
     "--color, --outline and --outline-width it is white with a black outline, the classic "
     "look."},
    {"--bottom TEXT", "As --top, across the bottom fifth of the picture."},
    {"--color '#RRGGBB'", "The caption's colour."},
    {"--size POINTS", "The caption's size, 1..95 points."},
    {"--bold, --no-bold", "Draws the caption bold (as the window starts) or not."},
    {"--font FACE",
     "The caption's font face. A face that is not installed is reported on standard error and "
     "the caption is drawn with the fallback face."},
    {"--outline '#RRGGBB'", "Outlines the caption's letters in this colour."},
    {"--outline-width N",
     "The outline's width outside the letters, 1..12 pixels (3 unless given). Turns the outline "
     "on, black unless --outline gives its colour."},
    {"--shadow", "Gives the caption a soft drop shadow."},
    {"--box WxH", "The size of the caption's box, each side 1..500 pixels."},
    {"--at X,Y", "The caption box's top-left corner in the picture area, -32627..32627."},
    {"--sticker FILE[@X,Y[,W[,ANGLE]]]",
     "Lays the picture in FILE over the meme, its transparency kept. Without a place it is "
     "centred on the picture as shown and made small enough to fit half of it; X,Y puts its "
     "top-left corner in the picture box, W gives its width (the height keeps its proportions) "
     "and ANGLE turns it clockwise about its centre, in degrees. It lies above the captions "
     "given before it and under the later ones. An animated GIF or WebP sticker makes a .gif "
     "or .webp output animated: on its own delays over a still picture, on the picture's over "
     "an animated one; a still output takes its first frame. 16 stickers at most."},
    {"--face FILE",
     "Puts the picture in FILE into the template's face slot (the panda and mushroom heads and "
     "the other templates with a face have one): it covers the slot's oval, cut to it with a "
     "soft edge, in stark black and white on the pandas. Needs such a --template; not with "
     "--crop, --rotate or --flip."},
    {"--crop X,Y,W,H",
     "Cuts the picture to the W x H rectangle at X,Y, in the picture's own pixels (every frame "
     "of an animation); what reaches past its edges is left out. The box keeps its scale of "
     "the picture."},
    {"--rotate DEGREES", "Turns the picture 90, 180 or 270 degrees clockwise."},
    {"--flip h|v",
     "Mirrors the picture left to right (h) or top to bottom (v). --crop, --rotate and --flip "
     "may be repeated; they apply in the order given, before --zoom and every caption."},
    {"--zoom N",
     "Zooms the picture N steps of a tenth: in when positive, out when negative, "
     "-100..100."},
    {"--trim START,END",
     "Keeps the stretch of a moving picture or video clip from START to END seconds (decimals "
     "allowed: 1.0,2.5); a frame partly inside is kept for its part inside. Refused when it "
     "lies outside the picture."},
    {"--speed X",
     "Plays a moving picture or clip X times as fast, 0.25..4; the time of frames too short to "
     "show goes to the next one."},
    {"--reverse", "Plays a moving picture or clip backwards."},
    {"--pingpong",
     "Plays a moving picture or clip forward, then backwards, without showing either end twice. "
     "--trim, --speed, --reverse and --pingpong need an OUT that moves (.gif, .webp, .mp4, "
     ".webm)."},
    {"-o OUT",
     "The file to write: a PNG when OUT ends in .png, a JPEG as 保存到桌面 saves when it ends "
     "in .jpg, a BMP when it ends in .bmp, a GIF when it ends in .gif (animated when the "
     "picture is), a WebP when it ends in .webp (animated when the picture is), an H.264 MP4 "
     "or a VP9 WebM video when it ends in .mp4 or .webm (a still picture shows for one "
     "second). Required."},
    {"--quality N",
     "For a GIF: 1..100, how close its colours stay to the picture's (85 unless given; 100 "
     "keeps every colour the palette holds exactly, lower gives smaller files)."},
    {"--max-bytes N",
     "For a GIF: the largest file to write, in bytes (or with k or M: 900k, 2M). Quality, then "
     "the frame rate, then the size are lowered until it fits; prints what was chosen. Fails "
     "and writes nothing when even the smallest try is larger."},
    {"--max-side N", "For a GIF: scales it down so that its longer side is at most N pixels."},
    {"--fps N",
     "For a GIF: at most N frames a second; frames in between are left out and their time "
     "goes to the frame before, so the animation lasts as long."},
    {"--help, -h", "Prints this usage and exits."},
}};

// Adjacent literals join into one string, so a long command line stays one entry; the array size
// counts entries, not literals.
constexpr std::array<std::string_view, 12> kRenderExamples = {
    "quipcanvas-cli render --template 27 --caption 测试 -o out.png",
    "quipcanvas-cli render --picture photo.jpg --caption 你好 --color '#ff0000' -o meme.jpg",
    "quipcanvas-cli render --template 0 --zoom -3 --caption '' -o small.bmp",
    "quipcanvas-cli render --template 5 --caption 好 --color '#ffffff' --outline '#000000' "
    "--shadow -o outlined.png",
    "quipcanvas-cli render --template 3 --top 上面 --bottom 下面 -o classic.png",
    "quipcanvas-cli render --picture cat.gif --caption 测试 -o captioned.gif",
    "quipcanvas-cli render --template 0 --sticker dog.png@150,150,80,-15 -o dog.png",
    "quipcanvas-cli render --picture photo.jpg --crop 0,0,800,600 --rotate 90 --top 好 -o "
    "turned.png",
    "quipcanvas-cli render --picture cat.gif --caption 测试 --max-bytes 1000000 -o wechat.gif",
    "quipcanvas-cli render --picture clip.mp4 --trim 1.0,2.5 --speed 2 --top 快 -o fast.gif",
    "quipcanvas-cli render --picture cat.gif --pingpong -o back-and-forth.mp4",
    "quipcanvas-cli render --template 27 --size 30 --caption 左边 --color '#ff0000' --at 0,340 "
    "--box 200x60 --caption 右边 --color '#0000ff' --at 200,340 --box 200x60 -o two.png",
};

// Only descriptions: nothing in this file checks the defaults and ranges these texts state.
constexpr std::array<CliOption, 5> kServeOptions = {{
    {"--listen ADDRESS:PORT",
     "Where to take requests; 127.0.0.1:2233 unless given. Any other address than the loopback "
     "one is reachable from other machines: give a --token-file then."},
    {"--token-file FILE",
     "Every request must carry 'Authorization: Bearer TOKEN', TOKEN being the file's content "
     "without surrounding white space; others are answered 401."},
    {"--workers N",
     "Renders at once, 1..256 (the number of processors unless given). Up to 8 more wait for "
     "one; beyond that a request is answered 503 with Retry-After."},
    {"--templates DIR",
     "Offers the pictures of DIR as templates too, after the built-in ones, each read once at "
     "the start."},
    {"--help, -h", "Prints this usage and exits."},
}};

// The curl line is not a quipcanvas-cli command. Being third, it never appears in CliUsage, which
// takes only the first example, only in `serve --help` and the man page.
constexpr std::array<std::string_view, 3> kServeExamples = {
    "quipcanvas-cli serve",
    "quipcanvas-cli serve --listen 0.0.0.0:8080 --token-file /etc/quipcanvas/token --workers 4",
    "curl -o out.png http://127.0.0.1:2233/render/9/上面/下面.png",
};

// Entry order is the order of commands in every output. The option and example arrays turn into
// spans over themselves here.
constexpr std::array<CliCommand, 4> kCommands = {{
    {"info", "FILE",
     "Prints the picture's kind (jpeg png bmp gif icon cursor pcx webp avif heic), width and "
     "height: KIND WIDTH HEIGHT; an animated GIF or WebP adds two lines, frames N and "
     "duration MS ms (one pass, each frame as long as the window shows it). A video clip (MP4, "
     "MOV, WebM, Matroska) gives its coding as KIND (h264 hevc vp8 vp9 av1) and the same two "
     "lines, the duration as the clip states it (0 when it does not)",
     kHelpOnly, kInfoExamples},
    {"decode", "FILE OUT",
     "Writes the picture at its own size to OUT: PNG when OUT ends in .png, PAM (RGB_ALPHA, "
     "straight alpha) when it ends in .pam.",
     kHelpOnly, kDecodeExamples},
    {"render",
     "[--template N | --picture FILE] [--caption TEXT | --top TEXT | --bottom TEXT]... "
     "[--color '#RRGGBB'] [--size POINTS] [--bold|--no-bold] [--font FACE] "
     "[--outline '#RRGGBB'] [--outline-width N] [--shadow] [--box WxH] [--at X,Y] "
     "[--sticker FILE[@X,Y[,W[,ANGLE]]]]... [--face FILE] [--crop X,Y,W,H] [--rotate DEGREES] "
     "[--flip h|v]... [--zoom N] "
     "[--quality N] [--max-bytes N] [--max-side N] [--fps N] [--trim START,END] [--speed X] "
     "[--reverse|--pingpong] -o OUT",
     "Draws a template, picture file or video clip with its captions as the window shows them, "
     "to OUT (.jpg, .png, .bmp, .gif, .webp, .mp4 or .webm; an animated picture or a clip "
     "gives an animated GIF or WebP, or a video). "
     "Captions stack in "
     "the order given. The styling options after a --caption style that caption alone; the "
     "others style every caption.",
     kRenderOptions, kRenderExamples},
    {"serve", "[--listen ADDRESS:PORT] [--token-file FILE] [--workers N] [--templates DIR]",
     "Answers HTTP requests for memes, for chat bots: GET /health, GET /templates (every "
     "template with its id, name, pinyin, size and caption places), POST /render (a JSON "
     "body, or multipart with a 'meme' JSON part and an uploaded 'picture') and GET "
     "/render/TEMPLATE/TOP/BOTTOM.png (or .jpg, .gif, .webp; '~' breaks a line, '-' is no "
     "caption). A refused request is answered 4xx with {\"error\": English, \"错误\": "
     "Chinese}. Logs a line per request on standard error; SIGTERM or SIGINT answers the "
     "renders already taken, then exits 0.",
     kServeOptions, kServeExamples},
}};

// Shared by CliUsage, CommandUsage and the man page, so the three always agree.
constexpr std::string_view kExitStatus =
    "0 done, 1 the file is no picture or cannot be read or written, 2 wrong arguments.";

// Characters as a terminal counts them: UTF-8 continuation bytes take no column.
std::size_t Columns(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes. Every character has exactly one lead
    // byte, so 测试 (six bytes) counts as 2; each character counts one column whatever its width on
    // screen.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        // Masking with 0xC0 keeps the top two bits; continuation bytes are exactly those whose top
        // bits are 10.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The next word of `text`, taken off it; a bracketed group such as "[--color '#RRGGBB']" is one
// word, so a synopsis never breaks inside an option.
std::string_view NextWord(std::string_view& text) {
    std::size_t end = 0;
    // depth counts open brackets, so a space inside [ ... ] does not end the word; nested groups
    // stay whole too. In "[--sticker FILE[@X,Y[,W[,ANGLE]]]]... [--face FILE]" the first word runs
    // up to "...", and the space after it ends the word.
    int depth = 0;
    for (; end < text.size(); ++end) {
        if (text[end] == '[') ++depth;
        if (text[end] == ']') --depth;
        if (text[end] == ' ' && depth <= 0) break;
    }
    const std::string_view word = text.substr(0, end);
    // Drops the word and the one space after it. min keeps substr in range when the word ran to
    // the end, so text becomes empty and the caller's loop stops. Two spaces in a row give an
    // empty word.
    text = text.substr(std::min(end + 1, text.size()));
    return word;
}

// Word-wraps `text` to the line width; the first line starts at column `first` (the caller has
// written what comes before), later lines are indented by `indent` spaces.
std::string Wrap(std::string_view text, std::size_t first, std::size_t indent) {
    std::string out;
    std::size_t column = first;
    // Decides whether a break is allowed instead of comparing column with indent, since the first
    // line starts at `first`. A word that would open a line never breaks it, so the first word
    // always stays on the caller's line.
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::string_view word = NextWord(text);
        // Empty words from doubled or trailing spaces are skipped, so the output never holds two
        // spaces in a row.
        if (word.empty()) continue;
        // Breaks only when the word plus its separating space would pass 80. At column 75, a
        // 4-column word ends exactly at 80 and fits (75+1+4); a 5-column word moves to the next
        // line at `indent`.
        if (!lineEmpty && column + 1 + Columns(word) > kLineWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += Columns(word);
        lineEmpty = false;
    }
    return out;
}

// The command's synopsis line, written from column `start`; continued lines indent by four.
std::string Synopsis(const CliCommand& command, std::size_t start, std::size_t indent) {
    // head ends with a space, and its columns plus `start` give the column the arguments begin at.
    // In CliUsage that is 2 + 22 for "quipcanvas-cli render " = 24.
    const std::string head = std::string(kProgram) + " " + std::string(command.name) + " ";
    return head + Wrap(command.arguments, start + Columns(head), indent + 4);
}

// roff takes a leading dot or quote as a request and a backslash as an escape; "-" must be
// "\-" to stay a hyphen-minus that can be searched for and pasted.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // \e prints troff's escape character, so a literal backslash survives instead of starting
        // an escape.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // \& is a zero-width character, so the line no longer starts with a control character. Only
    // the string's first character is checked. A leading backslash or hyphen has already been
    // escaped to start with a backslash and needs no \&.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::span<const CliCommand> CliCommands() {
    // The span views the static table itself, so it never dangles.
    return kCommands;
}

const CliCommand* FindCliCommand(std::string_view name) {
    // Exact, case-sensitive comparison, returning the first match; an unknown or empty name falls
    // through to nullptr.
    for (const CliCommand& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

std::string CliUsage() {
    std::string out = "Usage:\n";
    for (const CliCommand& command : kCommands) {
        // The synopsis starts at column 2 after its indent. Continued lines go to 2+4 = 6, the
        // column of the summary under it.
        out += "  " + Synopsis(command, 2, 2) + "\n";
        out += "      " + Wrap(command.summary, 6, 6) + "\n";
    }
    out += "  " + std::string(kProgram) + " COMMAND --help\n";
    out += "      Prints the usage of one command, with its options.\n";
    out += "  " + std::string(kProgram) + " --help\n";
    out += "\nExamples:\n";
    for (const CliCommand& command : kCommands)
        out += "  " + std::string(command.examples.front()) + "\n";
    // Wrapping starts at 13 because "Exit status: " takes 13 columns; continued lines start at
    // column 0.
    out += "\nExit status: " + Wrap(kExitStatus, 13, 0) + "\n";
    return out;
}

std::string CommandUsage(const CliCommand& command) {
    // "Usage: " takes 7 columns, hence the start of 7. Continued synopsis lines indent by 0+4 = 4.
    std::string out = "Usage: " + Synopsis(command, 7, 0) + "\n";
    out += Wrap(command.summary, 0, 0) + "\n\nOptions:\n";
    // Help texts start at this column. "  --template N" (14 columns) is padded with 8 spaces. "
    // --outline '#RRGGBB'" (21, plus a 2-column gap = 23 > 22) puts its help on the next line.
    constexpr std::size_t kHelpColumn = 22;
    for (const CliOption& option : command.options) {
        std::string line = "  " + std::string(option.spelling);
        if (Columns(line) + 2 > kHelpColumn) {
            line += "\n";
            line.append(kHelpColumn, ' ');
        } else {
            line.append(kHelpColumn - Columns(line), ' ');
        }
        // Wrapping from and indenting to the help column keeps every line of one option's help
        // aligned under its first.
        out += line + Wrap(option.help, kHelpColumn, kHelpColumn) + "\n";
    }
    out += "\nExamples:\n";
    for (std::string_view example : command.examples) out += "  " + std::string(example) + "\n";
    out += "\nExit status: " + Wrap(kExitStatus, 13, 0) + "\n";
    return out;
}

std::string CliManPage(std::string_view version, std::string_view date) {
    std::string out;
    // version and date go as given into the quoted .TH fields.
    out += ".TH QUIPCANVAS-CLI 1 \"" + std::string(date) + "\" \"Quipcanvas " +
           std::string(version) + "\" \"User Commands\"\n";
    out +=
        ".SH NAME\nquipcanvas\\-cli \\- read pictures and draw memes as Quipcanvas does, "
        "without a window\n";
    out += ".SH SYNOPSIS\n";
    for (const CliCommand& command : kCommands)
        out += ".B quipcanvas\\-cli " + Roff(command.name) + "\n" + Roff(command.arguments) +
               "\n.br\n";
    out += ".B quipcanvas\\-cli\nCOMMAND \\-\\-help\n.br\n.B quipcanvas\\-cli \\-\\-help\n";
    out +=
        ".SH DESCRIPTION\n"
        "Reads picture files with the readers of quipcanvas(1) and draws a template or a "
        "picture with its caption exactly as the Quipcanvas window shows it, for scripts and "
        "tests.\n";
    out += ".SH COMMANDS\n";
    for (const CliCommand& command : kCommands) {
        // One .SS subsection per command. Each .TP gives an option a hanging tag, with its help
        // indented under it.
        out += ".SS " + Roff(command.name) + "\n.B quipcanvas\\-cli " + Roff(command.name) + "\n" +
               Roff(command.arguments) + "\n.PP\n" + Roff(command.summary) + "\n";
        for (const CliOption& option : command.options)
            out += ".TP\n.B " + Roff(option.spelling) + "\n" + Roff(option.help) + "\n";
    }
    out += ".SH EXIT STATUS\n" + Roff(kExitStatus) + "\n";
    out += ".SH EXAMPLES\n";
    for (const CliCommand& command : kCommands)
        for (std::string_view example : command.examples)
            out += ".PP\n.nf\n" + Roff(example) + "\n.fi\n";
    out += ".SH SEE ALSO\n.BR quipcanvas (1)\n";
    return out;
}

}  // namespace qc
