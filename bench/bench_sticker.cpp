#include <benchmark/benchmark.h>

#include <QPainter>
#include <QWindow>

#include "bench_app.h"
#include "caption/caption_set.h"
#include "caption/trans_label.h"
#include "export/snapshot.h"
#include "meme/sticker_geometry.h"
#include "picture/picture_box.h"
#include "shell/main_window.h"
#include "shell/meme_of_window.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

// The window shown with a 3000 × 3000 picture at its own size, as a dropped photo is shown.
struct LargePictureWindow {
    // The picture in a box `side` pixels square: 3000 shows it at its own size.
    explicit LargePictureWindow(int side = 3000);
    WindowParts& ui() { return window.parts(); }

    QApplication& app = App();  // before any widget
    ProgramState program;
    MainWindow window{program};
};

LargePictureWindow::LargePictureWindow(int side) {
    PictureBox& box = *ui().picture.box;
    Bitmap bitmap = Bitmap::Create(3000, 3000).value();
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 3000; ++x)
            bitmap.row(y)[x] = Rgb(x * 255 / 3000, y * 255 / 3000, (x ^ y) & 0xFF);
    DecodedPicture picture;
    picture.kind = PictureKind::Bmp;
    picture.image = std::move(bitmap);
    box.assignDecoded(QByteArray(), std::move(picture));
    box.setBoxWidth(side);
    box.setBoxHeight(side);
    window.show();
    while (!window.windowHandle()->isExposed()) QApplication::processEvents();
}

// A 240 × 160 sticker with alpha: a translucent disc with an opaque corner.
StickerLayer Sticker() {
    QImage image(240, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setBrush(QColor(255, 80, 0, 180));
    p.drawEllipse(image.rect().adjusted(4, 4, -4, -4));
    p.fillRect(0, 0, 40, 30, Qt::blue);
    p.end();
    DecodedPicture picture;
    picture.kind = PictureKind::Png;
    picture.image = Bitmap::Create(1, 1).value();
    StickerLayer layer = StickerOf(QByteArray(), std::move(picture));
    layer.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return layer;
}

// A turned sticker dragged 3 px back and forth over the picture, each step repainted at once:
// the window beneath its old and new places, the picture box and the sticker with its handles.
// The second argument is the box's side: 3000 shows the picture at its own size, 400 fitted as
// the caption benchmark shows it.
void BM_StickerMoveOverLargePicture(benchmark::State& state) {
    LargePictureWindow shown(int(state.range(1)));
    MainWindow& window = shown.window;
    StickerView* view = AddSticker(shown.ui().sticker, Sticker());
    StickerLayer turned = view->layer();
    turned.angle = 20;
    view->setLayer(turned);
    window.repaint();
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ & 1) ? 3 : -3;
        const QRect before = view->geometry();
        view->moveBy(QPoint(d, -d));
        if (state.range(0) == 0)
            window.repaint(QRegion(before) | view->geometry());
        else if (state.range(0) == 1)
            view->repaint();
    }
}
// 0: the window beneath the old and new places repainted at once; 1: the sticker alone, as the
// caption benchmark repaints its caption (the rest on the next loop, not measured); 2: the move
// alone (its place and the shape that takes the mouse), no painting.
BENCHMARK(BM_StickerMoveOverLargePicture)
    ->Args({0, 3000})
    ->Args({1, 3000})
    ->Args({2, 3000})
    ->Args({0, 400})
    ->Args({1, 400})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The pixels a copy or save takes of a 3000 × 3000 picture, bare (0) or with 10 stickers and 5
// captions over it (1).
void BM_CaptureLargePicture(benchmark::State& state) {
    LargePictureWindow shown;
    WindowParts& ui = shown.ui();
    if (state.range(0) == 1) {
        CaptionControls& c = ui.caption;
        while (c.captions.size() < 5) AddCaption(c);
        for (std::size_t i = 0; i < c.captions.size(); ++i)
            c.captions[i]->setCaptionText(QStringLiteral("文字 %1").arg(i));
        for (int i = 0; i < 10; ++i) {
            StickerView* view = AddSticker(ui.sticker, Sticker());
            StickerLayer layer = view->layer();
            layer.rect.translate(i * 25 - 100, i * 15 - 60);
            layer.angle = i * 9;
            view->setLayer(layer);
        }
    } else {
        ui.caption.label->setCaptionText(QString());
    }
    for (auto _ : state) {
        auto pixels = CaptureMemePixels(MemeOfWindow(ui));
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_CaptureLargePicture)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qc

BENCHMARK_MAIN();
