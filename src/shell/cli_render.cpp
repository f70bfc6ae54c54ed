#include "shell/cli_render.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/control_geometry.h"
#include "base/file_reading.h"
#include "base/save_file.h"
#include "caption/caption_handlers.h"
#include "caption/caption_set.h"
#include "caption/caption_style.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_description.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "convert/gbk.h"
#include "export/output_formats.h"
#include "export/snapshot.h"
#include "picture/file_drop.h"
#include "picture/formats/picture_decoder.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "picture/template_catalog.h"
#include "shell/cli_edge_caption.h"
#include "shell/cli_render_gif.h"
#include "shell/cli_usage.h"
#include "shell/fixed_look.h"
#include "shell/font_substitution.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"

namespace qc {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The ranges a user can reach with the controls; zoom is bounded so the box stays capturable.
constexpr int kMinPoints = 1, kMaxPoints = 95;
constexpr int kMinBoxSide = 1, kMaxBoxSide = 500;
constexpr int kMaxZoomSteps = 100;
// Each caption is a widget laid out and placed among the others: a bound keeps a runaway script
// from making the render crawl.
constexpr std::size_t kMaxCaptions = 100;

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// "AxB" into two whole numbers.
std::optional<std::pair<int, int>> NumberPair(std::string_view text, char separator) {
    const auto split = text.find(separator);
    if (split == std::string_view::npos) return std::nullopt;
    const auto a = WholeNumber(text.substr(0, split));
    const auto b = WholeNumber(text.substr(split + 1));
    if (!a || !b) return std::nullopt;
    return std::pair(*a, *b);
}

// "#RRGGBB", exactly six hexadecimal digits.
std::optional<QColor> Colour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + 1, end, rgb, 16);
    if (error != std::errc() || at != end) return std::nullopt;
    return QColor(QRgb(rgb));
}

Error Bad(const std::string& option, const std::string& what) {
    return Fail(option + ": " + what);
}

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli render: %s\n", reason.c_str());
    return kExitUsage;
}

int Failure(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli render: %s\n", reason.c_str());
    return kExitFailed;
}

// --font changes the face only: the whole font the font button applies, keeping the caption's
// present size and weight.
void ApplyFace(CaptionControls& ui, const std::string& face) {
    CaptionFont& font = *ui.font;
    font.name = CutGbk(GbkFromUtf8(face), kFaceNameMaxBytes);
    // The caption still draws, as the window would, but a script should hear why it looks plain.
    if (!FaceIsAvailable(*font.name))
        std::fprintf(stderr,
                     "quipcanvas-cli render: font '%s' is not installed; the caption is drawn "
                     "with the fallback face\n",
                     face.c_str());
    if (const auto points = CaptionPoints(*ui.label)) font.size = *points;
    const auto& current = ui.label->fontDescription();
    font.bold = current && current->weight >= 700;
    ui.label->setFontDescription(DescriptionFromCaptionFont(font, ScreenDotsPerInch()));
}

// The look goes on the current caption through the handlers the controls run, in one fixed order,
// so a command line with one caption draws exactly as it always has. A caption on an edge of the
// picture keeps its place: `--box` and `--at` leave it alone.
void ApplyLook(CaptionControls& caption, const CaptionLook& o, bool onEdge) {
    if (o.face) ApplyFace(caption, *o.face);
    if (o.bold) {
        caption.boldCheck->setChecked(*o.bold);
        OnBoldClicked(caption);
    }
    if (o.points) SetCaptionPoints(caption, *o.points);
    if (o.colour) {
        caption.colorPicker->setColour(*o.colour);
        OnCaptionColourChanged(caption);
    }
    if (o.outline || o.outlineWidth || o.shadow) {
        CaptionStyle style = caption.label->style();
        style.outline = o.outline || o.outlineWidth;
        if (o.outline) style.outlineColour = *o.outline;
        if (o.outlineWidth) style.outlineWidth = *o.outlineWidth;
        style.shadow = o.shadow;
        caption.label->setStyle(style);
    }
    if (onEdge) return;
    if (o.boxWidth) {
        caption.widthSlider->setPosition(*o.boxWidth);
        OnCaptionWidthSliderMoved(caption);
        caption.heightSlider->setPosition(*o.boxHeight);
        OnCaptionHeightSliderMoved(caption);
    }
    if (o.left) {
        caption.label->setCaptionLeft(*o.left);
        caption.label->setCaptionTop(*o.top);
    }
}

// The picture box in the caption's coordinates (they share a parent in the window).
QRect PictureUnder(const PictureBox& box, const TransLabel& caption) {
    const QWidget* parent = caption.parentWidget();
    if (!parent || box.parentWidget() == parent) return box.geometry();
    return QRect(parent->mapFromGlobal(box.mapToGlobal(QPoint(0, 0))), box.size());
}

// Top and bottom captions given no colour or outline of their own: white letters ringed in
// black, which read on dark and light photos alike.
CaptionLook ClassicLook(CaptionLook look) {
    if (look.colour || look.outline || look.outlineWidth) return look;
    look.colour = QColor(Qt::white);
    look.outline = QColor(Qt::black);
    return look;
}

const char* EdgeOption(CaptionPlace place) {
    return place == CaptionPlace::Top ? "--top" : "--bottom";
}

// Every option goes through the handler the matching user action runs, caption by caption.
Result<void> Apply(WindowParts& ui, const RenderOptions& o) {
    PictureControls& picture = ui.picture;
    CaptionControls& caption = ui.caption;
    if (o.templateIndex) {
        {
            const QSignalBlocker quiet(picture.templateList);
            picture.templateList->setCurrentRow(*o.templateIndex);
        }
        OnTemplateSelected(picture);
    }
    if (o.picturePath) OnFileReceived(picture, {QString::fromStdString(*o.picturePath)});
    // Zoomed before any caption is placed, so captions fit the picture as it is finally shown;
    // zooming moves no caption.
    for (int i = 0; i < o.zoomSteps; ++i) OnZoomIn(picture);
    for (int i = 0; i > o.zoomSteps; --i) OnZoomOut(picture);
    if (o.captions.empty()) {
        ApplyLook(caption, o.shared, false);
        return {};
    }
    // All are made before any is styled: a new caption copies the look of the current one, which
    // is then still the window's own as it starts.
    std::vector<TransLabel*> labels = {caption.label};
    while (labels.size() < o.captions.size()) {
        TransLabel* added = AddCaption(caption);
        if (!added)
            return Fail("caption " + std::to_string(labels.size() + 1) + " could not be added");
        labels.push_back(added);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const CaptionRequest& request = o.captions[i];
        MakeCaptionCurrent(caption, labels[i]);
        const bool onEdge = request.place != CaptionPlace::Given;
        if (onEdge) PlaceOnEdge(*labels[i], PictureUnder(*picture.box, *labels[i]), request.place);
        caption.editor->writeText(QString::fromStdString(request.text));
        CaptionLook look = CombinedLook(o.shared, request.own);
        if (onEdge) look = ClassicLook(look);
        ApplyLook(caption, look, onEdge);
        if (!onEdge) continue;
        const QRect under = PictureUnder(*picture.box, *labels[i]);
        if (look.points)
            FlushEdgeCaption(*labels[i], under, request.place);
        else if (!FitEdgeCaption(*labels[i], under, request.place))
            std::fprintf(stderr,
                         "quipcanvas-cli render: %s: the text does not fit the picture's fifth at "
                         "%d pixels, the smallest legible size; only its first lines are drawn\n",
                         EdgeOption(request.place), kLegiblePixels);
    }
    return {};
}

Result<std::vector<std::uint8_t>> Encode(const Bitmap& pixels, const std::string& output) {
    const OutputFormatRow* format = OutputFormatForName(output, kRenderOutput);
    if (!format) return Fail("no format is named by " + output);
    return format->writeStill(ViewOf(pixels), false, format->defaultQuality);
}

// The picture file is checked before any window exists, so its failure is told plainly.
Result<void> CheckPicture(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(path + ": " + bytes.error());
    auto picture = DecodePicture(*bytes);
    if (!picture) return Fail(path + ": " + picture.error());
    return {};
}

// Qt's own diagnostics (a missing XDG_RUNTIME_DIR under cron or a service, font-database
// notes) are no business of a script reading our stderr; only a fatal one is still told.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

CaptionLook CombinedLook(const CaptionLook& shared, const CaptionLook& own) {
    CaptionLook look = own;
    if (!look.colour) look.colour = shared.colour;
    if (!look.points) look.points = shared.points;
    if (!look.bold) look.bold = shared.bold;
    if (!look.face) look.face = shared.face;
    if (!look.outline) look.outline = shared.outline;
    if (!look.outlineWidth) look.outlineWidth = shared.outlineWidth;
    look.shadow = own.shadow || shared.shadow;
    if (!look.boxWidth) {
        look.boxWidth = shared.boxWidth;
        look.boxHeight = shared.boxHeight;
    }
    if (!look.left) {
        look.left = shared.left;
        look.top = shared.top;
    }
    return look;
}

Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions o;
    // Styling options belong to the --caption right before them. Before any, or after --top or
    // --bottom, they are shared, so `--color X --caption T` and `--caption T --color X` still
    // mean the same.
    constexpr std::size_t kShared = SIZE_MAX;
    std::size_t owner = kShared;
    const auto look = [&]() -> CaptionLook& {
        return owner == kShared ? o.shared : o.captions[owner].own;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            o.help = true;
            return o;
        }
        if (option == "--bold" || option == "--no-bold") {
            look().bold = option == "--bold";
            continue;
        }
        if (option == "--shadow") {
            look().shadow = true;
            continue;
        }
        static constexpr std::string_view kTaking[] = {
            "--template", "--picture", "--caption",       "--top", "--bottom",
            "--color",    "--size",    "--font",          "--box", "--at",
            "--zoom",     "--outline", "--outline-width", "-o"};
        if (std::find(std::begin(kTaking), std::end(kTaking), option) == std::end(kTaking) &&
            !IsGifOption(option))
            return Fail("unknown option '" + option + "'");
        if (i + 1 >= args.size()) return Bad(option, "needs a value");
        const std::string& value = args[++i];
        if (IsGifOption(option)) {
            QC_TRY(ParseGifOption(option, value, o.gif));
        } else if (option == "--template") {
            const auto n = WholeNumber(value);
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
            owner = o.captions.size() - 1;
        } else if (option == "--top" || option == "--bottom") {
            o.captions.push_back(
                {option == "--top" ? CaptionPlace::Top : CaptionPlace::Bottom, value, {}});
            owner = kShared;
        } else if (option == "--color") {
            look().colour = Colour(value);
            if (!look().colour) return Bad(option, "must look like '#RRGGBB'");
        } else if (option == "--size") {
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
        } else if (option == "--zoom") {
            const auto n = WholeNumber(value);
            if (!n || std::abs(*n) > kMaxZoomSteps) return Bad(option, "must be -100..100 steps");
            o.zoomSteps = *n;
        } else {
            if (!OutputFormatForName(value, kRenderOutput))
                return Bad(option, "must end in " + OutputExtensionsText(kRenderOutput));
            o.output = value;
        }
    }
    if (o.templateIndex && o.picturePath)
        return Fail("--template and --picture exclude each other");
    if (o.output.empty()) return Fail("-o OUT is required");
    const OutputFormatRow* out = OutputFormatForName(o.output, kRenderOutput);
    if (o.gif.any() && (!out || out->format != OutputFormat::Gif))
        return Fail("--quality, --max-bytes, --max-side and --fps need an OUT ending in .gif");
    return o;
}

int RunRender(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    auto options = ParseRenderOptions(args);
    if (!options) return UsageError(options.error());
    if (options->help) {
        std::fputs(CommandUsage(*FindCliCommand("render")).c_str(), stdout);
        return kExitOk;
    }
    if (options->picturePath) {
        const std::string& path = *options->picturePath;
        if (auto checked = StreamsGifPicture(*options) ? CheckGifPicture(path) : CheckPicture(path);
            !checked)
            return Failure(checked.error());
    }

    // The very window the program shows, built where no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtQuiet);
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    QApplication app(appArgc, appArgv);
    SubstituteFonts();
    // The window's own colours, so a transparent picture gets the background it has on screen.
    ApplyFixedLook(app);

    ProgramState state;
    MainWindow window(state);
    window.show();
    WindowParts& ui = window.parts();
    if (RendersAnimation(*options)) return RenderGif(ui, *options, Apply);
    if (auto applied = Apply(ui, *options); !applied) return Failure(applied.error());

    auto pixels = CaptureBoxPixels(ui.picture.box);
    if (!pixels) return Failure(pixels.error());
    auto encoded = Encode(*pixels, options->output);
    if (!encoded) return Failure(encoded.error());
    if (auto written = ReplaceFileAtomically(options->output, *encoded); !written)
        return Failure(options->output + ": " + written.error());
    return kExitOk;
}

}  // namespace qc
