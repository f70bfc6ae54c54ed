/*
 * Entry point of the command-line tool. It dispatches on the first argument to help, info, decode,
 * render or serve, and returns 0 when done, 1 when a file fails and 2 for a mistake in the
 * arguments. info prints a picture's kind and size, and treats anything not recognised as a
 * picture kind as a video clip. decode turns a picture into a still in the format named by OUT's
 * extension. render and serve parse their own arguments.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_reading.h"
#include "base/save_file.h"
#include "export/output_formats.h"
#include "picture/formats/animation_length.h"
#include "picture/formats/picture_decoder.h"
#include "picture/formats/picture_kind.h"
#include "shell/cli_render.h"
#include "shell/cli_serve.h"
#include "shell/cli_usage.h"
#include "video/clip_opening.h"
#include "video/video_errors.h"

namespace qc {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A command's mistakes show that command's usage; anything else the whole usage.
int UsageError(const std::string& reason, const CliCommand* command = nullptr) {
    // An empty reason, as when no command is given, prints the usage alone.
    if (!reason.empty()) std::fprintf(stderr, "quipcanvas-cli: %s\n", reason.c_str());
    std::fputs((command ? CommandUsage(*command) : CliUsage()).c_str(), stderr);
    return kExitUsage;
}

// Looks only from argv[2] on, past the program and the command name.
bool AsksForHelp(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

// Messages name the file that failed, so a script can tell the input from the output.
int Failure(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), reason.c_str());
    return kExitFailed;
}

// A clip's lines are a picture's: its coding for the kind, its size, then its frames and one
// pass's length as for an animation. The first frame is decoded, as a picture's pixels are.
int RunClipInfo(const std::string& file, std::vector<std::uint8_t> bytes) {
    ClipOpenOptions options;
    options.takeFirstMinute = true;
    auto reader =
        OpenClip(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), options);
    // A file that is neither a known picture kind nor a clip gets the same message as an unknown
    // picture.
    if (!reader) {
        if (reader.errorKind() == VideoError::NotAClip)
            return Failure(file, "not a picture of a known kind");
        return Failure(file, reader.error());
    }
    Clip& clip = *reader.value();
    // The first frame is decoded before anything is printed, so a clip whose frames cannot be read
    // fails here rather than after half its lines.
    auto first = clip.next();
    if (!first) return Failure(file, first.error());
    const ClipInfo& info = clip.info();
    std::int64_t frames = info.framesInContainer;
    // When the container gives no frame count (zero or less), the frames are counted by reading
    // them.
    if (frames <= 0) {
        auto counted = clip.countFrames();
        if (!counted) return Failure(file, counted.error());
        frames = *counted;
    }
    // Three lines, such as "<coding> 640 480", then "frames 240", then "duration 10000 ms".
    std::printf("%s %d %d\nframes %lld\nduration %lld ms\n", info.codingName.c_str(), info.width,
                info.height, static_cast<long long>(frames),
                static_cast<long long>(info.durationMs));
    return kExitOk;
}

int RunInfo(const std::string& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return Failure(file, bytes.error());
    const PictureKind kind = DetectPictureKind(bytes.value());
    // Anything of no known picture kind is tried as a clip; the bytes are moved because nothing
    // here needs them afterwards.
    if (kind == PictureKind::None) return RunClipInfo(file, std::move(bytes.value()));
    auto bitmap = RenderForMeasuring(bytes.value());
    if (!bitmap) return Failure(file, bitmap.error());
    std::printf("%s %d %d\n", PictureKindName(kind), bitmap->width(), bitmap->height());
    // Animations say how long they are on lines of their own, so the first line stays the
    // same for every picture.
    if (const auto length = MeasureAnimation(bytes.value()))
        std::printf("frames %d\nduration %lld ms\n", length->frames,
                    static_cast<long long>(length->durationMs));
    return kExitOk;
}

int RunDecode(const std::string& file, const std::string& out) {
    // The format is looked up from OUT's name before FILE is read, so a bad extension exits with 2
    // without reading FILE.
    const OutputFormatRow* format = OutputFormatForName(out, kDecodeOutput);
    if (!format)
        return UsageError("decode: OUT must end in " + OutputExtensionsText(kDecodeOutput),
                          FindCliCommand("decode"));
    auto bytes = ReadWholeFile(file);
    if (!bytes) return Failure(file, bytes.error());
    auto picture = DecodePicture(bytes.value());
    if (!picture) return Failure(file, picture.error());
    const Bitmap& image = picture->image;
    // Encoded at the format's default quality, with alpha kept only when the decoded image has it.
    auto encoded = format->writeStill(ViewOf(image), image.hasAlpha(), format->defaultQuality);
    if (!encoded) return Failure(out, encoded.error());
    // Writing errors are reported against OUT rather than FILE.
    auto written = ReplaceFileAtomically(out, *encoded);
    if (!written) return Failure(out, written.error());
    return kExitOk;
}

int RunCommandLine(int argc, char** argv) {
    // No arguments at all prints the whole usage on stderr and exits with 2.
    if (argc < 2) return UsageError("");
    const std::string_view command = argv[1];
    // Help asked for in place of a command goes to stdout with exit 0, unlike usage errors, which
    // go to stderr.
    if (command == "--help" || command == "-h") {
        std::fputs(CliUsage().c_str(), stdout);
        return kExitOk;
    }
    // render and serve read their own options: a value such as `--caption --help` is no
    // request for help.
    if (const CliCommand* known = FindCliCommand(command);
        known && command != "render" && command != "serve") {
        // For info and decode, a --help or -h anywhere after the command prints that command's
        // usage, even alongside wrong arguments.
        if (AsksForHelp(argc, argv)) {
            std::fputs(CommandUsage(*known).c_str(), stdout);
            return kExitOk;
        }
    }
    if (command == "info") {
        // argc counts the program, the command and FILE, so exactly three.
        if (argc != 3) return UsageError("info takes one FILE", FindCliCommand("info"));
        return RunInfo(argv[2]);
    }
    if (command == "decode") {
        if (argc != 4) return UsageError("decode takes FILE and OUT", FindCliCommand("decode"));
        return RunDecode(argv[2], argv[3]);
    }
    // render and serve get argv shifted by one, so their argv[0] is the command name and their
    // options start at index 1.
    if (command == "render") return RunRender(argc - 1, argv + 1);
    if (command == "serve") return RunServe(argc - 1, argv + 1);
    // An unknown command gets the whole usage, since no single command's usage applies.
    return UsageError("unknown command '" + std::string(command) + "'");
}

}  // namespace
}  // namespace qc

int main(int argc, char** argv) {
    return qc::RunCommandLine(argc, argv);
}
