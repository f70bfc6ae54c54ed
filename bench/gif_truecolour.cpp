// The true-colour frames `quipcanvas-cli render -o out.gif` feeds its encoder, as raw RGB, for
// bench/gif_vs_imagemagick.sh to measure the palette's error against: each frame of the GIF
// on the box with the caption over it, styled as the benchmark styles it.
//   gif_truecolour IN.gif OUT.rgb CAPTION FACE POINTS RRGGBB BOXW BOXH X Y
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/qimage_view.h"
#include "caption/caption_handlers.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/caption_frame.h"
#include "meme/font_description.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/picture_box.h"
#include "shell/font_substitution.h"
#include "shell/main_window.h"
#include "shell/meme_of_window.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"

using namespace qc;

int main(int argc, char** argv) {
    if (argc != 11) {
        std::fprintf(stderr,
                     "usage: gif_truecolour IN.gif OUT.rgb CAPTION FACE POINTS RRGGBB "
                     "BOXW BOXH X Y\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QApplication app(appArgc, argv);
    SubstituteFonts();
    ProgramState state;
    MainWindow window(state);
    window.show();
    WindowParts& ui = window.parts();

    auto stream =
        GifFrameStream::FromFile(argv[1], ui.picture.box->backgroundColour().rgb() & 0xFFFFFF);
    if (!stream) {
        std::fprintf(stderr, "gif_truecolour: %s\n", stream.error().c_str());
        return 1;
    }
    ui.picture.box->setBoxWidth(stream->width());
    ui.picture.box->setBoxHeight(stream->height());

    // The same handlers, in the same order, as the command line's options.
    ui.caption.editor->writeText(QString::fromUtf8(argv[3]));
    CaptionFont& font = *ui.caption.font;
    font.name = QString::fromUtf8(argv[4]);
    font.bold = true;
    font.size = std::atoi(argv[5]);
    ui.caption.label->setFontDescription(DescriptionFromCaptionFont(font, ScreenDotsPerInch()));
    SetCaptionPoints(ui.caption, std::atoi(argv[5]));
    const std::uint32_t rgb = std::uint32_t(std::strtoul(argv[6], nullptr, 16));
    ui.caption.colorPicker->setColour(QColor(QRgb(rgb)));
    OnCaptionColourChanged(ui.caption);
    ui.caption.widthSlider->setPosition(std::atoi(argv[7]));
    OnCaptionWidthSliderMoved(ui.caption);
    ui.caption.heightSlider->setPosition(std::atoi(argv[8]));
    OnCaptionHeightSliderMoved(ui.caption);
    ui.caption.label->setCaptionLeft(std::atoi(argv[9]));
    ui.caption.label->setCaptionTop(std::atoi(argv[10]));

    auto frame = CaptionFrame::For(MemeOfWindow(ui));
    if (!frame) return 1;
    std::ofstream out(argv[2], std::ios::binary);
    std::vector<char> row(std::size_t(frame->width()) * 3);
    while (stream->next()) {
        frame->compose(ImageView(stream->canvas()));
        for (int y = 0; y < frame->height(); ++y) {
            const std::uint32_t* p = frame->pixels().row(y);
            for (int x = 0; x < frame->width(); ++x) {
                row[3 * x] = char(p[x] >> 16);
                row[3 * x + 1] = char(p[x] >> 8);
                row[3 * x + 2] = char(p[x]);
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
    }
    return out ? 0 : 1;
}
