#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWindow>

#include "caption/caption_controls.h"
#include "caption/caption_set.h"
#include "caption/trans_label.h"
#include "meme/caption_style.h"
#include "picture/picture_box.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"

namespace qc {
namespace {

// Widgets need one QApplication; Google Benchmark owns main(), so it is made on first use.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_caption";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class PaintCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

Bitmap LargeGradient(int width, int height) {
    Bitmap bitmap = Bitmap::Create(width, height).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.row(y)[x] = Rgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF);
    return bitmap;
}

// The window shown with a 3000 × 3000 picture in a box of side × side pixels.
void ShowLargePicture(MainWindow& window, int side) {
    PictureBox& box = *window.parts().picture.box;
    box.setBoxWidth(side);
    box.setBoxHeight(side);
    DecodedPicture picture;
    picture.kind = PictureKind::Bmp;
    picture.image = LargeGradient(3000, 3000);
    box.assignDecoded(QByteArray(), std::move(picture));
    window.show();
    while (!window.windowHandle()->isExposed()) QApplication::processEvents();
}

// Steps of a caption drag, 3 px back and forth: left, then top, then the repaint of the window
// beneath the old and new boxes, the picture box and the caption, done at once rather than on
// the next loop.
void DragBackAndForth(benchmark::State& state, TransLabel& caption) {
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ & 1) ? 3 : -3;
        caption.setCaptionLeft(caption.x() + dx);
        caption.setCaptionTop(caption.y() - dx);
        caption.repaint();
    }
}

// A caption dragged over the picture stretched into a 400 px box.
void CaptionMoveOverPicture(benchmark::State& state, const CaptionStyle& style) {
    App();
    ProgramState program;
    MainWindow window(program);
    WindowParts& ui = window.parts();
    ShowLargePicture(window, 400);
    PaintCounter pictureRepaints;
    ui.picture.box->installEventFilter(&pictureRepaints);

    TransLabel& caption = *ui.caption.label;
    caption.setGeometry(32, 216, 336, 168);
    CaptionStyle decorated = caption.style();
    decorated.outline = style.outline;
    decorated.outlineWidth = style.outlineWidth;
    caption.setStyle(decorated);
    caption.repaint();
    DragBackAndForth(state, caption);
    // Shows that each step really repainted the picture beneath.
    state.counters["pictureRepaintsPerMove"] =
        benchmark::Counter(double(pictureRepaints.count), benchmark::Counter::kAvgIterations);
}
void BM_CaptionMoveOverPicture(benchmark::State& state) {
    CaptionMoveOverPicture(state, CaptionStyle{});
}
BENCHMARK(BM_CaptionMoveOverPicture)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same drag with an 8 px outline: the outlined caption is drawn once, not on every move.
void BM_OutlinedCaptionMoveOverPicture(benchmark::State& state) {
    CaptionStyle outlined;
    outlined.outline = true;
    outlined.outlineWidth = 8;
    CaptionMoveOverPicture(state, outlined);
}
BENCHMARK(BM_OutlinedCaptionMoveOverPicture)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One of ten captions dragged over a 3000 × 3000 picture shown at its own size, as a dropped photo
// is: the others lie about the picture in overlapping rows, half of them outlined. A move must
// repaint only what lies under the moved caption's old and new boxes.
void BM_OneOfTenCaptionsMoves(benchmark::State& state) {
    App();
    ProgramState program;
    MainWindow window(program);
    WindowParts& ui = window.parts();
    ShowLargePicture(window, 3000);

    CaptionControls& c = ui.caption;
    while (c.captions.size() < 10) AddCaption(c);
    PaintCounter otherRepaints;
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
        TransLabel& caption = *c.captions[i];
        caption.setGeometry(10 + int(i % 3) * 100, 20 + int(i / 3) * 50, 140, 60);
        caption.setCaptionText(QStringLiteral("文字 %1").arg(i));
        if (i % 2) {
            CaptionStyle outlined = caption.style();
            outlined.outline = true;
            caption.setStyle(outlined);
        }
        if (&caption != c.label) caption.installEventFilter(&otherRepaints);
    }
    PaintCounter pictureRepaints;
    ui.picture.box->installEventFilter(&pictureRepaints);
    window.repaint();
    otherRepaints.count = 0;
    pictureRepaints.count = 0;

    DragBackAndForth(state, *c.label);
    state.counters["pictureRepaintsPerMove"] =
        benchmark::Counter(double(pictureRepaints.count), benchmark::Counter::kAvgIterations);
    state.counters["otherCaptionRepaintsPerMove"] =
        benchmark::Counter(double(otherRepaints.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneOfTenCaptionsMoves)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The text changes too: a fresh layout on top of the move.
void BM_CaptionRelayout(benchmark::State& state) {
    App();
    QWidget window;
    window.resize(400, 400);
    TransLabel caption(&window);
    caption.setGeometry(32, 216, 336, 168);
    caption.setCaptionText(QString::fromUtf8("这里显示文字,可拖动"));
    QImage target(400, 400, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        caption.setCaptionText((step++ & 1) ? QString::fromUtf8("这里显示文字,可拖动")
                                            : QString::fromUtf8("这里显示文字,可拖动!"));
        QPainter painter(&target);
        caption.paintCaption(painter);
    }
}
BENCHMARK(BM_CaptionRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qc

BENCHMARK_MAIN();
