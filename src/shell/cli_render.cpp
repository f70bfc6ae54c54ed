/*
 * Implements the render command. ParseRenderOptions turns the arguments into RenderOptions,
 * checking each value and then how the options combine. RunRender reads the main picture, the
 * stickers and the faces, builds the meme and writes it. The main picture is a GIF streamed frame
 * by frame when StreamsGifPicture says so. Otherwise it is a decoded picture, or a video clip cut
 * to the timeline, and the trim is then rebased to the frames actually read. Animated output goes
 * to RenderGif; still output goes through CaptureMemePixels and Encode.
 */
#include "shell/cli_render.h"

#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/control_geometry.h"
#include "base/file_reading.h"
#include "base/save_file.h"
#include "export/output_formats.h"
#include "export/snapshot.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_decoder.h"
#include "picture/formats/picture_kind.h"
#include "picture/template_catalog.h"
#include "picture/template_face_slots.h"
#include "render/request_meme.h"
#include "shell/cli_application.h"
#include "shell/cli_clip_picture.h"
#include "shell/cli_numbers.h"
#include "shell/cli_render_gif.h"
#include "shell/cli_usage.h"
#include "video/video_errors.h"

namespace qc {
namespace {

// Same exit codes as the top-level command, so scripts see one convention.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The ranges a user can reach with the controls; zoom is bounded so the box stays capturable.
constexpr int kMinPoints = 1, kMaxPoints = 95;
// --box takes each side from 1 to 500.
constexpr int kMinBoxSide = 1, kMaxBoxSide = 500;
// --zoom takes -100 to 100 steps.
constexpr int kMaxZoomSteps = 100;
// Each sticker is a whole decoded picture held while the meme is drawn.
constexpr std::size_t kMaxStickers = 16;

// "AxB" into two whole numbers.
std::optional<std::pair<int, int>> NumberPair(std::string_view text, char separator) {
    // Splits at the first separator only: in "10x20x30" B becomes "20x30", which WholeNumber
    // rejects.
    const auto split = text.find(separator);
    if (split == std::string_view::npos) return std::nullopt;
    // Each side must be a whole number with no spaces: "-5x7" gives (-5, 7), while " 5x7" fails.
    const auto a = WholeNumber(text.substr(0, split));
    const auto b = WholeNumber(text.substr(split + 1));
    if (!a || !b) return std::nullopt;
    return std::pair(*a, *b);
}

// "A,B,C,D": exactly `count` whole numbers between commas.
std::optional<std::vector<int>> NumberList(std::string_view text, std::size_t count) {
    std::vector<int> numbers;
    // Takes numbers up to the next comma or the text's end. "1,2,3" with count 4 runs out of text
    // after three numbers and fails the size check, and an empty piece such as "1,,3" fails in
    // WholeNumber.
    while (numbers.size() < count) {
        const auto split = std::min(text.find(','), text.size());
        const auto n = WholeNumber(text.substr(0, split));
        if (!n) return std::nullopt;
        numbers.push_back(*n);
        if (split == text.size()) break;
        text.remove_prefix(split + 1);
    }
    if (numbers.size() != count || text.find(',') != std::string_view::npos) return std::nullopt;
    return numbers;
}

// FILE[@X,Y[,W[,ANGLE]]]; a FILE whose own name has an @ followed by anything else stays whole.
Result<StickerRequest> ParseSticker(std::string_view value) {
    StickerRequest sticker;
    sticker.path = std::string(value);
    const auto at = value.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view place = value.substr(at + 1);
        const std::size_t commas = std::size_t(std::count(place.begin(), place.end(), ','));
        std::optional<std::vector<int>> numbers;
        std::optional<double> angle;
        // Three commas mean X,Y,W,ANGLE. The first three go through NumberList, and the angle,
        // which may have decimals, is read on its own. A bad angle drops the numbers too, so the
        // whole value stays the file name.
        if (commas == 3) {
            const auto last = place.rfind(',');
            numbers = NumberList(place.substr(0, last), 3);
            double degrees = 0;
            const char* end = place.data() + place.size();
            const auto [stop, error] = std::from_chars(place.data() + last + 1, end, degrees);
            if (error == std::errc() && stop == end && std::isfinite(degrees)) angle = degrees;
            if (!angle) numbers.reset();
        } else if (commas == 1 || commas == 2) {
            numbers = NumberList(place, commas + 1);
        }
        // Only when the part after @ parses does the path lose it: "cat.png@10,20,50" gives left
        // 10, top 20 and width 50.
        if (numbers) {
            sticker.path = std::string(value.substr(0, at));
            const std::vector<int>& n = *numbers;
            if (std::abs(n[0]) > kMaxControlExtent || std::abs(n[1]) > kMaxControlExtent)
                return Fail("X,Y must lie within -32627..32627");
            sticker.left = n[0];
            sticker.top = n[1];
            if (n.size() > 2) {
                if (n[2] < 1 || n[2] > kMaxControlExtent) return Fail("W must be 1..32627");
                sticker.width = n[2];
            }
            // fmod keeps the sign: 370 becomes 10 and -450 becomes -90.
            if (angle) sticker.angle = std::fmod(*angle, 360.0);
        }
    }
    // An empty path, from "" or from "@1,2", is rejected.
    if (sticker.path.empty()) return Fail("needs a file");
    return sticker;
}

// "#RRGGBB", exactly six hexadecimal digits.
std::optional<QColor> Colour(std::string_view text) {
    // "#ff8000" becomes QRgb 0xff8000. That value has no alpha byte, and QColor's QRgb constructor
    // makes the colour opaque anyway.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign or 0x prefix for an unsigned value, so only six hex digits reach
    // the end.
    const auto [at, error] = std::from_chars(text.data() + 1, end, rgb, 16);
    if (error != std::errc() || at != end) return std::nullopt;
    return QColor(QRgb(rgb));
}

// "START,END" in seconds, decimals allowed, into ms: 0 <= START < END.
Result<std::pair<std::int64_t, std::int64_t>> ParseTrim(std::string_view text) {
    // Without a comma, or with a bad START, END is never read.
    const auto comma = text.find(',');
    const auto start =
        comma == std::string_view::npos ? std::nullopt : DecimalNumber(text.substr(0, comma));
    const auto end = start ? DecimalNumber(text.substr(comma + 1)) : std::nullopt;
    if (!start || !end) return Fail("must be START,END in seconds, such as 1.0,2.5");
    // Rounded to the nearest millisecond: "1.0,2.5" gives 1000 and 2500, and "0,0.0006" gives 0
    // and 1, which still passes.
    const auto startMs = std::llround(*start * 1000);
    const auto endMs = std::llround(*end * 1000);
    if (startMs < 0) return Fail("START must be 0 or more");
    if (endMs <= startMs) return Fail("END must come after START");
    return std::pair<std::int64_t, std::int64_t>(startMs, endMs);
}

Error Bad(const std::string& option, const std::string& what) {
    return Fail(option + ": " + what);
}

// Both use the same prefix; only the exit code differs, 2 for a mistake in the arguments and 1 for
// a failure reading, drawing or writing.
int UsageError(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli render: %s\n", reason.c_str());
    return kExitUsage;
}

int Failure(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli render: %s\n", reason.c_str());
    return kExitFailed;
}

// Stills are encoded without alpha, at the format's default quality, in the format named by the
// output's extension.
Result<std::vector<std::uint8_t>> Encode(const Bitmap& pixels, const std::string& output) {
    const OutputFormatRow* format = OutputFormatForName(output, kRenderOutput);
    if (!format) return Fail("no format is named by " + output);
    return format->writeStill(ViewOf(pixels), false, format->defaultQuality);
}

// The picture file, read and decoded once before anything is drawn, so its failure is told
// plainly.
Result<RenderPicture> ReadPicture(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(path + ": " + bytes.error());
    auto decoded = DecodePicture(*bytes);
    if (!decoded) return Fail(path + ": " + decoded.error());
    RenderPicture picture;
    // The raw file bytes travel with the decoded picture in the RenderPicture.
    picture.bytes =
        QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    picture.decoded = std::move(decoded.value());
    return picture;
}

// The picture to draw on, as ReadPicture reads it, or a video clip read as an animation of its
// frames within the timeline's cut, so a long clip's frames outside it are never held.
struct MainPicture {
    RenderPicture picture;
    std::int64_t offsetMs = 0;   // where in the file the picture's time starts
    std::int64_t lengthMs = -1;  // the whole file's length when it moves and that is known
};

// Reads the --picture file once, deciding by its content rather than its name whether it is a
// picture or a clip.
Result<MainPicture> ReadMainPicture(const std::string& path, const TimelineEdit& timeline) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(path + ": " + bytes.error());
    MainPicture main;
    main.picture.bytes =
        QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    // Bytes of no known picture kind are read as a clip, keeping only the frames between the
    // timeline's start and end; a negative end reads to the clip's end.
    if (DetectPictureKind(*bytes) == PictureKind::None) {
        auto clip = ReadClipPicture(std::move(bytes.value()), timeline.startMs, timeline.endMs);
        if (!clip) {
            // A file that is neither a picture nor a clip gets one plain message rather than the
            // clip reader's own.
            if (clip.errorKind() == VideoError::NotAClip)
                return Fail(path + ": not a picture or video clip this program reads");
            return Fail(path + ": " + clip.error());
        }
        main.picture.decoded = std::move(clip->decoded);
        main.offsetMs = clip->offsetMs;
        main.lengthMs = clip->clipMs;
        return main;
    }
    auto decoded = DecodePicture(*bytes);
    if (!decoded) return Fail(path + ": " + decoded.error());
    main.picture.decoded = std::move(decoded.value());
    if (const auto& animation = main.picture.decoded.animation;
        animation && main.picture.decoded.framesInFile == 0) {
        main.lengthMs = 0;
        for (const AnimationFrame& frame : animation->frames()) main.lengthMs += frame.delayMs();
    }
    return main;
}

// "2.50 s"
std::string Seconds(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", double(ms) / 1000);
    return text;
}

}  // namespace

Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions o;
    // Styling options belong to the --caption right before them. Before any, or after --top or
    // --bottom, they are shared, so `--color X --caption T` and `--caption T --color X` still
    // mean the same.
    constexpr std::size_t kShared = SIZE_MAX;
    // While a --caption's styling options are read, owner indexes o.captions; kShared routes them
    // to o.shared.
    std::size_t owner = kShared;
    const auto look = [&]() -> CaptionLook& {
        return owner == kShared ? o.shared : o.captions[owner].own;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Help stops parsing at once, so options after it are not checked and an unknown one is
        // not reported.
        if (option == "--help" || option == "-h") {
            o.help = true;
            return o;
        }
        // Flags take no value, and a later one overrides an earlier one for the same owner:
        // "--bold --no-bold" ends unbolded.
        if (option == "--bold" || option == "--no-bold") {
            look().bold = option == "--bold";
            continue;
        }
        if (option == "--shadow") {
            look().shadow = true;
            continue;
        }
        if (option == "--reverse" || option == "--pingpong") {
            const auto order = option == "--reverse" ? TimelineEdit::Order::Reverse
                                                     : TimelineEdit::Order::PingPong;
            // Repeating the same order is accepted; only mixing the two fails.
            if (o.timeline.order != TimelineEdit::Order::Forward && o.timeline.order != order)
                return Fail("--reverse and --pingpong exclude each other");
            o.timeline.order = order;
            continue;
        }
        static constexpr std::string_view kTaking[] = {
            "--template",      "--picture", "--caption", "--top",  "--bottom",  "--color",
            "--size",          "--font",    "--box",     "--at",   "--zoom",    "--outline",
            "--outline-width", "--crop",    "--rotate",  "--flip", "--sticker", "--face",
            "--trim",          "--speed",   "-o"};
        // Every listed option and every GIF option consumes the next argument, even one starting
        // with "--", so "--caption --help" captions the text "--help".
        if (std::find(std::begin(kTaking), std::end(kTaking), option) == std::end(kTaking) &&
            !IsGifOption(option))
            return Fail("unknown option '" + option + "'");
        if (i + 1 >= args.size()) return Bad(option, "needs a value");
        const std::string& value = args[++i];
        if (IsGifOption(option)) {
            QC_TRY(ParseGifOption(option, value, o.gif));
        } else if (option == "--template") {
            const auto n = WholeNumber(value);
            // Template numbers run from 0 to the catalogue's size minus one.
            const int count = int(TemplateCatalog().size());
            if (!n || *n < 0 || *n >= count)
                return Bad(option, "must be a template number 0.." + std::to_string(count - 1));
            o.templateIndex = *n;
        } else if (option == "--picture") {
            if (value.empty()) return Bad(option, "needs a file");
            o.picturePath = value;
        } else if ((option == "--caption" || option == "--top" || option == "--bottom") &&
                   o.captions.size() >= kMaxCaptions) {
            return Bad(option, "at most " + std::to_string(kMaxCaptions) + " captions");
        } else if (option == "--caption") {
            o.captions.push_back({CaptionPlace::Given, value, {}});
            // A --caption takes the styling options that follow it until the next placing option.
            owner = o.captions.size() - 1;
        } else if (option == "--top" || option == "--bottom") {
            o.captions.push_back(
                {option == "--top" ? CaptionPlace::Top : CaptionPlace::Bottom, value, {}});
            owner = kShared;
        } else if (option == "--color") {
            look().colour = Colour(value);
            if (!look().colour) return Bad(option, "must look like '#RRGGBB'");
        } else if (option == "--size") {
            // Stored before it is checked; a bad value fails the whole parse, so the stored one is
            // never used.
            look().points = WholeNumber(value);
            if (!look().points || *look().points < kMinPoints || *look().points > kMaxPoints)
                return Bad(option, "must be 1..95 points");
        } else if (option == "--font") {
            if (value.empty()) return Bad(option, "needs a face name");
            look().face = value;
        } else if (option == "--outline") {
            look().outline = Colour(value);
            if (!look().outline) return Bad(option, "must look like '#RRGGBB'");
        } else if (option == "--outline-width") {
            const auto width = WholeNumber(value);
            if (!width || *width < kMinOutlineWidth || *width > kMaxOutlineWidth)
                return Bad(option, "must be 1..12 pixels");
            look().outlineWidth = width;
        } else if (option == "--box") {
            const auto size = NumberPair(value, 'x');
            if (!size || size->first < kMinBoxSide || size->first > kMaxBoxSide ||
                size->second < kMinBoxSide || size->second > kMaxBoxSide)
                return Bad(option, "must be WxH with each side 1..500");
            look().boxWidth = size->first;
            look().boxHeight = size->second;
        } else if (option == "--at") {
            const auto place = NumberPair(value, ',');
            if (!place || std::abs(place->first) > kMaxControlExtent ||
                std::abs(place->second) > kMaxControlExtent)
                return Bad(option, "must be X,Y within -32627..32627");
            look().left = place->first;
            look().top = place->second;
        } else if (option == "--sticker") {
            if (o.stickers.size() >= kMaxStickers)
                return Bad(option, "at most " + std::to_string(kMaxStickers) + " stickers");
            auto sticker = ParseSticker(value);
            if (!sticker) return Bad(option, sticker.error());
            // Records how many captions came before this sticker in the arguments.
            sticker->captionsBefore = o.captions.size();
            o.stickers.push_back(std::move(sticker.value()));
        } else if (option == "--face") {
            if (value.empty()) return Bad(option, "needs a file");
            // Faces are counted against the template's slots after the loop, since --template may
            // come after them.
            o.faces.push_back(value);
        } else if (option == "--rotate") {
            const auto degrees = WholeNumber(value);
            if (!degrees || (*degrees != 90 && *degrees != 180 && *degrees != 270))
                return Bad(option, "must be 90, 180 or 270 (degrees clockwise)");
            // 90 maps to Right90, 180 to Half and 270 to Left90; turns, flips and crops are kept
            // in argument order.
            o.pictureEdits.push_back({*degrees == 90    ? PictureTurn::Right90
                                      : *degrees == 180 ? PictureTurn::Half
                                                        : PictureTurn::Left90});
        } else if (option == "--flip") {
            if (value != "h" && value != "v") return Bad(option, "must be h or v");
            o.pictureEdits.push_back(
                {value == "h" ? PictureTurn::FlipHorizontal : PictureTurn::FlipVertical});
        } else if (option == "--crop") {
            const auto numbers = NumberList(value, 4);
            // X and Y may be any whole numbers here; only W and H are checked.
            if (!numbers || (*numbers)[2] < 1 || (*numbers)[3] < 1)
                return Bad(option, "must be X,Y,W,H in the picture's pixels, W and H at least 1");
            PictureEditRequest crop;
            crop.x = (*numbers)[0];
            crop.y = (*numbers)[1];
            crop.width = (*numbers)[2];
            crop.height = (*numbers)[3];
            o.pictureEdits.push_back(crop);
        } else if (option == "--trim") {
            auto trim = ParseTrim(value);
            if (!trim) return Bad(option, trim.error());
            o.timeline.startMs = trim->first;
            o.timeline.endMs = trim->second;
        } else if (option == "--speed") {
            // A decimal such as 1.5 is accepted, within TimelineEdit's speed bounds.
            const auto speed = DecimalNumber(value);
            if (!speed || *speed < TimelineEdit::kMinSpeed || *speed > TimelineEdit::kMaxSpeed)
                return Bad(option, "must be 0.25..4 (times the picture's own speed)");
            o.timeline.speed = *speed;
        } else if (option == "--zoom") {
            const auto n = WholeNumber(value);
            if (!n || std::abs(*n) > kMaxZoomSteps) return Bad(option, "must be -100..100 steps");
            o.zoomSteps = *n;
        } else {
            // The only listed option left is -o; its value must end in a render output extension.
            if (!OutputFormatForName(value, kRenderOutput))
                return Bad(option, "must end in " + OutputExtensionsText(kRenderOutput));
            o.output = value;
        }
    }
    // Combinations are checked after the loop, so the options can come in any order.
    if (o.templateIndex && o.picturePath)
        return Fail("--template and --picture exclude each other");
    if (!o.faces.empty()) {
        // Without a template there are no face slots, so any --face fails.
        const std::size_t faceSlots = o.templateIndex ? FaceSlotsOf(*o.templateIndex).size() : 0;
        if (faceSlots == 0)
            return Bad("--face", "needs a --template with a face slot (a panda head)");
        if (o.faces.size() > faceSlots)
            return Bad("--face", "the template has " + std::to_string(faceSlots) + " face slot(s)");
        if (!o.pictureEdits.empty())
            return Bad("--face", "cannot be combined with --crop, --rotate or --flip yet");
    }
    if (o.output.empty()) return Fail("-o OUT is required");
    const OutputFormatRow* out = OutputFormatForName(o.output, kRenderOutput);
    // GIF-only options need an OUT whose format is GIF; an OUT naming no format fails here too.
    if (o.gif.any() && (!out || out->format != OutputFormat::Gif))
        return Fail("--quality, --max-bytes, --max-side and --fps need an OUT ending in .gif");
    // Any timeline change needs an animating output and a --picture. Whether that picture really
    // moves is checked in RunRender after it is read.
    if (!o.timeline.changesNothing()) {
        if (!out || !out->animates)
            return Fail(
                "--trim, --speed, --reverse and --pingpong need an OUT ending in .gif, .webp, "
                ".mp4 or .webm");
        if (!o.picturePath)
            return Fail("--trim, --speed, --reverse and --pingpong need a --picture that moves");
    }
    return o;
}

int RunRender(int argc, char** argv) {
    std::vector<std::string> args;
    // Drops argv[0], the command name, so the options start at index 0.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    auto options = ParseRenderOptions(args);
    if (!options) return UsageError(options.error());
    if (options->help) {
        std::fputs(CommandUsage(*FindCliCommand("render")).c_str(), stdout);
        return kExitOk;
    }
    std::optional<GifFrameStream> stream;
    std::optional<RenderPicture> picture;
    if (options->picturePath) {
        const std::string& path = *options->picturePath;
        // A streamed GIF is opened only to learn its size and that it has a frame.
        if (StreamsGifPicture(*options)) {
            // Read frame by frame rather than whole, which would hold every frame.
            auto opened = OpenGifPicture(path);
            if (!opened) return Failure(opened.error());
            // A GIF with no frame leaves picture unset and goes through ReadMainPicture below.
            if (opened->hasNext()) {
                picture.emplace();
                // Only the size is set now; the frames come from the stream while drawing.
                picture->sizeOnly = QSize(opened->width(), opened->height());
                stream.emplace(std::move(opened.value()));
            }
        }
        if (!picture) {
            auto read = ReadMainPicture(path, options->timeline);
            if (!read) return Failure(read.error());
            TimelineEdit& timeline = options->timeline;
            const std::int64_t length = read->lengthMs;
            // For a file lasting 3000 ms, "--trim 1,4" fails because END 4000 exceeds it, and
            // "--trim 3,4" fails because START equals the length.
            if (length >= 0 && (timeline.startMs >= length || timeline.endMs > length))
                return UsageError("--trim: " + Seconds(timeline.startMs) + " to " +
                                  Seconds(timeline.endMs) + " lies outside " + path + ", which " +
                                  "lasts " + Seconds(length));
            // A still picture cannot take a trim, speed or order change.
            if (!timeline.changesNothing() && !read->picture.decoded.animation)
                return UsageError(path + ": the picture does not move, so it has nothing to " +
                                  "trim, speed up or play backwards");
            // The clip's frames start at the cut, so the cut counts from there.
            timeline.startMs = std::max<std::int64_t>(timeline.startMs - read->offsetMs, 0);
            // A negative endMs is left as it is.
            if (timeline.endMs >= 0) timeline.endMs -= read->offsetMs;
            picture = std::move(read->picture);
        }
    }

    // Fonts are measured and drawn as on the screen, where no display is needed; no window.
    CliApplication application(argv[0]);

    std::vector<RenderPicture> stickers;
    for (const StickerRequest& sticker : options->stickers) {
        // Each sticker file is read and decoded in full; a failure is reported under the option's
        // name.
        auto read = ReadPicture(sticker.path);
        if (!read) return Failure("--sticker: " + read.error());
        stickers.push_back(std::move(read.value()));
    }

    std::vector<RenderPicture> faces;
    for (const std::string& face : options->faces) {
        auto read = ReadPicture(face);
        if (!read) return Failure("--face: " + read.error());
        faces.push_back(std::move(read.value()));
    }

    // Without --picture the meme gets a null picture; stickers and faces go in argument order.
    auto meme = RenderMemeOf(*options, picture ? &*picture : nullptr, nullptr, stickers, faces);
    if (!meme) return Failure(meme.error());
    // The rebased timeline goes with the meme, so animated output uses times relative to the
    // frames held.
    meme->picture.timeline = options->timeline;
    // Animated output is handed to RenderGif with the stream when the GIF was streamed, and
    // RenderGif's result becomes the exit code.
    if (RendersAnimation(*options, *meme))
        return RenderGif(*meme, *options, stream ? &*stream : nullptr);

    // Still output: the meme is captured, encoded by OUT's extension and then written.
    auto pixels = CaptureMemePixels(*meme);
    if (!pixels) return Failure(pixels.error());
    auto encoded = Encode(*pixels, options->output);
    if (!encoded) return Failure(encoded.error());
    if (auto written = ReplaceFileAtomically(options->output, *encoded); !written)
        return Failure(options->output + ": " + written.error());
    return kExitOk;
}

}  // namespace qc
