// The true-colour frames `quipcanvas-cli render -o out.gif` feeds its encoder, as raw RGB, for
// bench/gif_vs_imagemagick.sh to measure the palette's error against: each frame of the GIF
// on the box with the caption over it, styled as the benchmark styles it.
//   gif_truecolour IN.gif OUT.rgb CAPTION FACE POINTS RRGGBB BOXW BOXH X Y
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "caption/caption_handlers.h"
#include "caption/color_picker.h"
#include "caption/font_description.h"
#include "caption/trans_label.h"
#include "convert/gbk.h"
#include "export/caption_frame.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/picture_box.h"
#include "picture/qimage_view.h"
#include "shell/controls.h"
#include "shell/edit_box.h"
#include "shell/font_substitution.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/slider_bar.h"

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
    Controls& ui = window.controls();

    auto stream =
        GifFrameStream::FromFile(argv[1], ui.pictureBox->backgroundColour().rgb() & 0xFFFFFF);
    if (!stream) {
        std::fprintf(stderr, "gif_truecolour: %s\n", stream.error().c_str());
        return 1;
    }
    ui.pictureBox->setBoxWidth(stream->width());
    ui.pictureBox->setBoxHeight(stream->height());

    // The same handlers, in the same order, as the command line's options.
    ui.captionEdit->writeText(QString::fromUtf8(argv[3]));
    CaptionFont& font = ui.state->captionFont;
    font.name = CutGbk(GbkFromUtf8(argv[4]), kFaceNameMaxBytes);
    font.bold = 1;
    font.size = std::atoi(argv[5]);
    ui.caption->setFontDescription(DescriptionFromCaptionFont(font, ScreenDotsPerInch()));
    ui.fontSizeSlider->setPosition(100 - std::atoi(argv[5]));
    OnFontSizeSliderMoved(ui);
    const std::uint32_t rgb = std::uint32_t(std::strtoul(argv[6], nullptr, 16));
    ui.colorPicker->setColour(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    OnCaptionColourChanged(ui);
    ui.captionWidthSlider->setPosition(std::atoi(argv[7]));
    OnCaptionWidthSliderMoved(ui);
    ui.captionHeightSlider->setPosition(std::atoi(argv[8]));
    OnCaptionHeightSliderMoved(ui);
    ui.caption->setCaptionLeft(std::atoi(argv[9]));
    ui.caption->setCaptionTop(std::atoi(argv[10]));

    auto frame = CaptionFrame::For(ui.pictureBox);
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
