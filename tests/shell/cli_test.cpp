/*
 * End-to-end tests of the QC_CLI program. Each run is a shell command through std::system under
 * timeout, with stdout and stderr sent to files in the test's own temporary folder; these are read
 * and then deleted, so files() sees only what the command left. Inputs come from the project's own
 * encoders and GIF builders, or from outside tools when they are installed, in which case a test
 * skips itself when they are not. The tests pin exit codes (0 for success, 1 for a failed command,
 * 2 for wrong arguments), the exact output text, and the folder listing before and after, so that
 * a failure leaves no file behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/bmp_snapshot.h"
#include "export/png_writer.h"
#include "formats/gif_builder.h"
#include "picture/formats/gif_parser.h"
#include "picture/formats/png_reader.h"
#include "shell/cli_usage.h"

namespace qc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// exitCode stays -1 when the shell did not exit normally, for example after a signal.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// std::ofstream truncates by default, so this replaces any earlier content.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class CliTest : public testing::Test {
  protected:
    // mkdtemp creates the folder and writes its real name into `pattern` in place.
    void SetUp() override {
        char pattern[] = "/tmp/quipcanvas-cli-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // remove_all also removes the FIFOs, links and folders that tests create.
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the CLI (or a copy of it at `program`) with arguments that need no quoting (paths in
    // our own folder), after `prefix` (such as an environment change). A run that hangs is ended
    // after 300 s (exit 124).
    Outcome run(const std::vector<std::string>& args, const std::string& prefix = "",
                const std::string& program = QC_CLI) {
        // timeout's own exit status of 124 on a hang fails every exit-code check. Each argument is
        // single-quoted, so spaces and non-ASCII characters reach the program unchanged.
        std::string command = prefix + " timeout 300 " + program;
        for (const std::string& arg : args) command += " '" + arg + "'";
        command +=
            " >'" + (m_dir / "stdout").string() + "' 2>'" + (m_dir / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        Outcome outcome;
        // WEXITSTATUS has meaning only when WIFEXITED holds.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadText(m_dir / "stdout");
        outcome.err = ReadText(m_dir / "stderr");
        // Removing the capture files keeps them out of the folder listing that tests compare.
        fs::remove(m_dir / "stdout");
        fs::remove(m_dir / "stderr");
        return outcome;
    }

    // A 3 × 2 picture with straight alpha, one pixel fully transparent.
    Bitmap alphaPicture() {
        auto bitmap = Bitmap::Create(3, 2);
        // Argb takes alpha first. The fully transparent pixel keeps the colour 1, 2, 3, so a round
        // trip that premultiplied alpha would turn it into 0, 0, 0 and show the difference.
        const std::uint32_t pixels[6] = {Argb(255, 255, 0, 0),   Argb(128, 0, 255, 0),
                                         Argb(0, 1, 2, 3),       Argb(255, 10, 20, 30),
                                         Argb(64, 200, 100, 50), Argb(255, 255, 255, 255)};
        std::copy(pixels, pixels + 6, bitmap->pixels());
        // Without this flag the encoder has no alpha to keep.
        bitmap->setHasAlpha(true);
        return bitmap.value();
    }

    fs::path writePng(const Bitmap& bitmap) {
        auto png = EncodePng(ViewOf(bitmap), true);
        EXPECT_TRUE(png);
        // Always "in.png", so each call overwrites the previous one.
        const fs::path path = m_dir / "in.png";
        WriteBytes(path, png.value());
        return path;
    }

    std::vector<fs::path> files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) found.push_back(entry.path());
        return found;
    }

    fs::path m_dir;
};

TEST_F(CliTest, InfoPrintsKindAndSize) {
    const fs::path png = writePng(alphaPicture());
    auto bitmap = Bitmap::Filled(5, 4, Rgb(1, 2, 3));
    const fs::path bmp = m_dir / "in.bmp";
    WriteBytes(bmp, EncodePictureSnapshot(bitmap.value()));

    // info prints kind, width and height on one line. For a still picture nothing else follows.
    EXPECT_EQ(run({"info", png.string()}).out, "png 3 2\n");
    const Outcome outcome = run({"info", bmp.string()});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "bmp 5 4\n");
    EXPECT_EQ(outcome.err, "");
}

// WebP, AVIF, HEIC and a phone photo turned by its Exif orientation, made by other tools: info
// names the kind and the upright size, decode and render --picture take them too.
TEST_F(CliTest, NewFormatsThroughEveryCommand) {
    // Skips unless every outside tool is on PATH.
    if (std::system("(command -v convert && command -v cwebp && command -v heif-enc && "
                    "command -v exiftool) >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick, cwebp, heif-enc or exiftool not installed";
    const std::string dir = m_dir.string();
    // Makes a 30 × 20 gradient, encodes it as lossless WebP, AVIF, HEIC and JPEG, and marks a copy
    // of the JPEG with Exif orientation 6, which means the stored image is turned a quarter turn.
    ASSERT_EQ(std::system(("(cd '" + dir +
                           "' && convert -size 30x20 gradient:red-blue PNG24:src.png && "
                           "cwebp -quiet -lossless src.png -o pic.webp && "
                           "heif-enc -A src.png -o pic.avif && heif-enc src.png -o pic.heic && "
                           "convert src.png -quality 90 src.jpg && "
                           "exiftool -q -n -Orientation=6 -o phone.jpg src.jpg) >/dev/null 2>&1")
                              .c_str()),
              0);
    struct Case {
        const char* file;
        const char* kind;
        int width;
        int height;
    };
    const Case cases[] = {{"pic.webp", "webp", 30, 20},
                          {"pic.avif", "avif", 30, 20},
                          {"pic.heic", "heic", 30, 20},
                          {"phone.jpg", "jpeg", 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (m_dir / c.file).string();
        const Outcome info = run({"info", file});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_EQ(info.out, std::string(c.kind) + " " + std::to_string(c.width) + " " +
                                std::to_string(c.height) + "\n");
        const fs::path decoded = m_dir / "decoded.png";
        ASSERT_EQ(run({"decode", file, decoded.string()}).exitCode, 0);
        const std::string png = ReadText(decoded);
        auto back = ReadPng(Bytes(png.begin(), png.end()));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->width(), c.width);
        EXPECT_EQ(back->height(), c.height);
        const fs::path rendered = m_dir / "rendered.png";
        // render --picture must accept every one of these kinds too.
        EXPECT_EQ(run({"render", "--picture", file, "-o", rendered.string()}).exitCode, 0);
        EXPECT_TRUE(fs::exists(rendered));
        fs::remove(rendered);
    }
}

TEST_F(CliTest, DecodeWritesPamWithStraightAlpha) {
    const Bitmap source = alphaPicture();
    const fs::path out = m_dir / "out.pam";
    const Outcome outcome = run({"decode", writePng(source).string(), out.string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string pam = ReadText(out);
    // A PAM header for 3 × 2 pixels with four bytes each. The pixel rows follow directly after
    // ENDHDR.
    const std::string header =
        "P7\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    ASSERT_EQ(pam.substr(0, header.size()), header);
    // The exact size rules out padding or trailing bytes.
    ASSERT_EQ(pam.size(), header.size() + 3 * 2 * 4);
    // Packed pixels are ARGB, and the file holds R, G, B, A. For example, Argb(128, 0, 255, 0)
    // must appear as the bytes 0, 255, 0, 128.
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t p = source.pixels()[i];
        const auto* rgba =
            reinterpret_cast<const unsigned char*>(pam.data() + header.size() + 4 * i);
        EXPECT_EQ(rgba[0], (p >> 16) & 0xFF) << i;
        EXPECT_EQ(rgba[1], (p >> 8) & 0xFF) << i;
        EXPECT_EQ(rgba[2], p & 0xFF) << i;
        EXPECT_EQ(rgba[3], p >> 24) << i;
    }
}

TEST_F(CliTest, DecodeWritesPngThatReadsBackTheSame) {
    const Bitmap source = alphaPicture();
    // An upper-case extension must still select PNG output.
    const fs::path out = m_dir / "OUT.PNG";
    ASSERT_EQ(run({"decode", writePng(source).string(), out.string()}).exitCode, 0);
    const std::string text = ReadText(out);
    auto back = ReadPng(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(back) << back.error();
    EXPECT_TRUE(back->image.hasAlpha());
    // Exact equality, including the transparent pixel's colour, shows that alpha stays straight
    // through decode.
    EXPECT_TRUE(std::equal(source.pixels(), source.pixels() + 6, back->image.pixels()));
}

TEST_F(CliTest, FailuresGiveOneLineAndLeaveNoFile) {
    const fs::path text = m_dir / "notes.txt";
    WriteBytes(text, Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
    Bytes truncated;
    {
        auto png = EncodePng(ViewOf(alphaPicture()), true);
        // The first half of a valid PNG, rounded down, gives a file that starts well but stops
        // early.
        truncated.assign(png->begin(), png->begin() + std::ptrdiff_t(png->size() / 2));
    }
    const fs::path cut = m_dir / "cut.png";
    WriteBytes(cut, truncated);
    const std::string missing = (m_dir / "missing.png").string();

    // The cases are a text file, a cut PNG, a missing file and a folder as input, plus a decode
    // into a folder that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"info", text.string()},
        {"info", cut.string()},
        {"info", missing},
        {"info", m_dir.string()},
        {"decode", text.string(), (m_dir / "a.png").string()},
        {"decode", cut.string(), (m_dir / "b.pam").string()},
        {"decode", missing, (m_dir / "c.png").string()},
        {"decode", writePng(alphaPicture()).string(), (m_dir / "no/such/dir.png").string()},
    };
    for (const auto& args : cases) {
        const auto before = files();
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 1) << args[0] << " " << args[1];
        EXPECT_EQ(outcome.out, "");
        ASSERT_FALSE(outcome.err.empty());
        // The first newline is also the last character, so the error is exactly one line.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
        EXPECT_EQ(files(), before) << "left a file behind: " << args[0] << " " << args[1];
    }
}

// Each case must exit 2 and print usage on stderr. A .gif output for decode is refused as usage,
// and no file is created.
TEST_F(CliTest, WrongArgumentsShowUsage) {
    const std::string png = writePng(alphaPicture()).string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"paint"},
        {"info"},
        {"info", png, "extra"},
        {"decode", png},
        {"decode", png, (m_dir / "out.gif").string()},
    };
    for (const auto& args : cases) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(outcome.err.find("Usage"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists(m_dir / "out.gif"));
}

// Both help flags print to stdout and exit 0. The check looks for each command and render's main
// options in the text.
TEST_F(CliTest, HelpDocumentsEveryCommand) {
    for (const char* flag : {"--help", "-h"}) {
        const Outcome outcome = run({flag});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        for (const char* word : {"info FILE", "decode FILE OUT", "render", "--template N",
                                 "--picture FILE", "--box WxH", "--at X,Y", "-o OUT"})
            EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
    }
}

// For every command in CliCommands: --help, -h, and --help after other arguments must all print
// exactly CommandUsage for that command.
TEST_F(CliTest, CommandHelpPrintsThatCommandsUsage) {
    const std::string png = writePng(alphaPicture()).string();
    for (const CliCommand& command : CliCommands()) {
        const std::string name(command.name);
        // After other arguments the request still wins (render's and serve's options take a
        // value).
        const std::vector<std::string> later =
            name == "render"  ? std::vector<std::string>{name, "--picture", png, "--help"}
            : name == "serve" ? std::vector<std::string>{name, "--templates", png, "--help"}
                              : std::vector<std::string>{name, png, "--help"};
        const std::vector<std::vector<std::string>> cases = {{name, "--help"}, {name, "-h"}, later};
        for (const auto& args : cases) {
            const Outcome outcome = run(args);
            EXPECT_EQ(outcome.exitCode, 0) << name << " " << args.back() << ": " << outcome.err;
            EXPECT_EQ(outcome.out, CommandUsage(command)) << name;
            EXPECT_EQ(outcome.err, "") << name;
        }
    }
    // Only the input PNG is left, so no help request wrote a file.
    EXPECT_EQ(files(), std::vector<fs::path>{png}) << "help wrote a file";
}

// A missing font face is a warning, not a failure: the render exits 0 and the output is still a
// readable PNG. Faces that are available give no warning.
TEST_F(CliTest, RenderWithAMissingFaceSaysSoAndStillDraws) {
    struct Case {
        const char* face;
        bool warned;
    };
    const Case cases[] = {
        {"No Such Face Anywhere", true},
        {"Noto Sans CJK SC", false},
        {"宋体", false},  // the substitution the program installs
    };
    for (const Case& c : cases) {
        const fs::path out = m_dir / "face.png";
        const Outcome outcome = run(
            {"render", "--template", "3", "--caption", "字", "--font", c.face, "-o", out.string()});
        EXPECT_EQ(outcome.exitCode, 0) << c.face << ": " << outcome.err;
        // The warning is found by its wording, with the face's name in quotes.
        const bool warned = outcome.err.find(std::string("font '") + c.face +
                                             "' is not installed") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << c.face << ": " << outcome.err;
        const std::string text = ReadText(out);
        EXPECT_TRUE(ReadPng(Bytes(text.begin(), text.end()))) << c.face;
        fs::remove(out);
    }
}

// A FIFO as the picture is refused before it is opened for reading, whatever the output, so
// no command waits for a writer that never comes.
TEST_F(CliTest, FifoInputIsRefusedAtOnceByEveryCommand) {
    const std::string fifo = (m_dir / "pipe.gif").string();
    // Reading a FIFO with no writer blocks, so opening it would hang until the 300 s timeout.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::vector<std::vector<std::string>> cases = {
        {"info", fifo},
        {"decode", fifo, (m_dir / "out.png").string()},
        {"decode", fifo, (m_dir / "out.pam").string()},
        {"render", "--picture", fifo, "--caption", "x", "-o", (m_dir / "out.png").string()},
        {"render", "--picture", fifo, "--caption", "x", "-o", (m_dir / "out.jpg").string()},
        {"render", "--picture", fifo, "--caption", "x", "-o", (m_dir / "out.bmp").string()},
        {"render", "--picture", fifo, "--caption", "x", "-o", (m_dir / "out.gif").string()},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("not a regular file"), std::string::npos) << outcome.err;
        // Only the FIFO itself remains in the folder.
        EXPECT_EQ(files().size(), 1u) << "left a file behind";
    }
}

// -o through a symbolic link writes the file it names and keeps the link, for every command that
// writes a file.
TEST_F(CliTest, OutputThroughALinkWritesItsTarget) {
    fs::create_directory(m_dir / "real");
    const std::string png = writePng(alphaPicture()).string();
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a.png", {"decode", png}},
        {"b.png", {"render", "--template", "3", "--caption", "x", "-o"}},
        {"c.gif", {"render", "--template", "3", "--caption", "x", "-o"}},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        const fs::path target = m_dir / "real" / name;
        // The target already holds three bytes, so the size check below proves it was overwritten.
        WriteBytes(target, Bytes{'o', 'l', 'd'});
        const fs::path link = m_dir / ("link-" + name);
        // A relative link, resolved against the link's own folder.
        fs::create_symlink(fs::path("real") / name, link);
        auto args = command;
        args.push_back(link.string());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        // The link must still be a link, not replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(link));
        const std::string written = ReadText(target);
        EXPECT_GT(written.size(), 8u);
        // rfind(x, 0) == 0 tests whether the text starts with x: here the PNG or GIF signature.
        EXPECT_TRUE(written.rfind("\x89PNG", 0) == 0 || written.rfind("GIF89a", 0) == 0);
    }
}

// What is no regular file is never replaced by -o, and the reason says what it is.
TEST_F(CliTest, OutputThatIsNoFileIsRefusedWithItsReason) {
    fs::create_directory(m_dir / "folder.png");
    ASSERT_EQ(mkfifo((m_dir / "fifo.png").c_str(), 0644), 0);
    const bool haveDevice =
        mknod((m_dir / "device.png").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string png = writePng(alphaPicture()).string();
    const std::pair<const char*, const char*> targets[] = {
        {"folder.png", "is a folder"},
        {"fifo.png", "is a FIFO"},
        {"device.png", "is a device"},
    };
    for (const auto& [name, reason] : targets) {
        if (!haveDevice && std::string(name) == "device.png") continue;
        const std::string out = (m_dir / name).string();
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"decode", png, out},
                 {"render", "--template", "3", "--caption", "x", "-o", out}}) {
            SCOPED_TRACE(args[0] + " " + name);
            const auto before = files();
            const Outcome outcome = run(args);
            EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
            // The error names the output and says what kind of thing it is.
            EXPECT_NE(outcome.err.find(std::string(name) + ": " + reason), std::string::npos)
                << outcome.err;
            EXPECT_EQ(files(), before) << "left a file behind";
        }
    }
    // After every attempt, each target still has its original type.
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.png"));
    EXPECT_TRUE(fs::is_fifo(m_dir / "fifo.png"));
    if (haveDevice) {
        EXPECT_TRUE(fs::is_character_file(m_dir / "device.png"));
    }
}

// Under cron or a service XDG_RUNTIME_DIR is unset; a render still prints nothing of Qt's.
TEST_F(CliTest, RenderPrintsOnlyItsOwnMessages) {
    // `env -u` removes XDG_RUNTIME_DIR for this run only. Both streams must stay empty.
    const Outcome outcome =
        run({"render", "--template", "3", "--caption", "x", "-o", (m_dir / "quiet.png").string()},
            "env -u XDG_RUNTIME_DIR");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "");
}

// A GIF longer than the window can hold whole (300 frames of a megapixel) is rendered whole.
TEST_F(CliTest, RenderWritesEveryFrameOfALongAnimation) {
    const fs::path in = m_dir / "long.gif";
    // 1000 × 1000 pixels over 300 frames.
    WriteBytes(in, test::LongSolidGif(1000, 1000, 300));
    const fs::path out = m_dir / "long-out.gif";
    const Outcome outcome =
        run({"render", "--picture", in.string(), "--caption", "x", "-o", out.string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string text = ReadText(out);
    // Every input frame appears as one image in the output GIF.
    EXPECT_EQ(CountGifImages(Bytes(text.begin(), text.end())), 300u);
}

// A limit that cuts the animation fails the render and keeps no shortened file.
TEST_F(CliTest, RenderFailsWhenALimitCutsTheAnimation) {
    const fs::path in = m_dir / "many.gif";
    // 10003 one-line frames, more than the 10000 named in the expected error.
    WriteBytes(in, test::LongSolidGif(2, 1, 10003));
    const fs::path out = m_dir / "many-out.gif";
    const Outcome outcome =
        run({"render", "--picture", in.string(), "--caption", "x", "-o", out.string()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("after 10000 frames"), std::string::npos) << outcome.err;
    // A render cut short must not leave a shortened file at the output path.
    EXPECT_FALSE(fs::exists(out));
}

// Animations tell their length on two more lines (a delay of 0 counts as the 50 ms the box
// shows it); `render -o .webp` keeps an animation animated, with its timing, and a still
// picture still.
TEST_F(CliTest, InfoTellsAnimationLengthAndWebpKeepsIt) {
    test::GifRecipe recipe;
    recipe.width = 40, recipe.height = 30;
    recipe.globalPalette = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
    // Delays in hundredths of a second: 10 is 100 ms, 0 counts as 50 ms and 25 is 250 ms, which
    // sums to the 400 ms expected below.
    const int delays[] = {10, 0, 25};
    for (int i = 0; i < 3; ++i) {
        test::GifFrameRecipe f;
        f.width = 40, f.height = 30;
        // Every pixel of frame i uses palette index i, so each frame has a different solid colour.
        f.indices.assign(40 * 30, std::uint8_t(i));
        f.delay = delays[i];
        recipe.frames.push_back(std::move(f));
    }
    const fs::path gif = m_dir / "three.gif";
    WriteBytes(gif, test::BuildGif(recipe));
    // For an animation, info adds a frame count line and a total duration line.
    EXPECT_EQ(run({"info", gif.string()}).out, "gif 40 30\nframes 3\nduration 400 ms\n");

    const fs::path webp = m_dir / "three.webp";
    const Outcome rendered =
        run({"render", "--picture", gif.string(), "--caption", "x", "-o", webp.string()});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    // The WebP made from the GIF reports the same frame count and total duration.
    EXPECT_EQ(run({"info", webp.string()}).out, "webp 40 30\nframes 3\nduration 400 ms\n");

    const fs::path still = m_dir / "still.webp";
    ASSERT_EQ(run({"render", "--template", "3", "-o", still.string()}).exitCode, 0);
    const Outcome stillInfo = run({"info", still.string()});
    // A still render has no frames line, and its first line still begins with the kind.
    EXPECT_EQ(stillInfo.out.find("frames"), std::string::npos) << stillInfo.out;
    EXPECT_EQ(stillInfo.out.rfind("webp ", 0), 0u) << stillInfo.out;
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

// Video clips, which the picture readers do not know: info names the coding and says how many
// frames and how long, from the container (MP4) or by counting (WebM, which does not say).
TEST_F(CliTest, InfoTellsClipLength) {
    // Skips when ffmpeg is not on PATH.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed (see scripts/install-deps.sh)";
    const std::string dir = m_dir.string();
    // A 1.5 s test pattern at 10 frames per second gives 15 frames and 1500 ms, first coded as
    // H.264 in MP4 and then recoded as VP9 in WebM.
    ASSERT_EQ(std::system(("(cd '" + dir +
                           "' && ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=64x48:rate=10 "
                           "-t 1.5 -c:v libx264 -pix_fmt yuv420p clip.mp4 && "
                           "ffmpeg -nostdin -v error -i clip.mp4 -c:v libvpx-vp9 -deadline "
                           "realtime clip.webm) >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(run({"info", (m_dir / "clip.mp4").string()}).out,
              "h264 64 48\nframes 15\nduration 1500 ms\n");
    EXPECT_EQ(run({"info", (m_dir / "clip.webm").string()}).out,
              "vp9 64 48\nframes 15\nduration 1500 ms\n");

    // FFmpeg comes in a plugin among the program's own files; a program without it still answers
    // for pictures and says why for a clip.
    const fs::path alone = m_dir / "alone";
    // Only the executable is copied into a folder of its own, so nothing that the program loads
    // from beside itself is there.
    fs::create_directory(alone);
    fs::copy_file(QC_CLI, alone / "quipcanvas-cli");
    const std::string lone = (alone / "quipcanvas-cli").string();
    // The lone copy still renders a template, into the test folder rather than its own.
    ASSERT_EQ(run({"render", "--template", "3", "-o", dir + "/t.png"}, "", lone).exitCode, 0);
    const Outcome clip = run({"info", dir + "/clip.mp4"}, "", lone);
    EXPECT_EQ(clip.exitCode, 1);
    // A clip then fails with exit 1 and an error that mentions the video plugin.
    EXPECT_NE(clip.err.find("video plugin"), std::string::npos) << clip.err;
}

}  // namespace
}  // namespace qc
