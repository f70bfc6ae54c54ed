#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTest>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "base/bitmap.h"
#include "meme/meme.h"
#include "picture/formats/decoded_picture.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "shell/main_window.h"
#include "shell/meme_of_window.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"
#include "test_app.h"

namespace qc::test {

// The main window as the program shows it.
struct TestWindow {
    TestWindow() : window(WithApp(state)) {
        window.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
    }
    WindowParts& ui() { return window.parts(); }
    PictureBox* box() { return window.parts().picture.box; }
    // The meme the window shows, as every export takes it.
    Meme meme() { return MemeOfWindow(window.parts()); }

    static ProgramState& WithApp(ProgramState& s) {
        TestApp();
        return s;
    }

    // As if the user picked list row `row`.
    void selectTemplate(int row) {
        {
            const QSignalBlocker quiet(ui().picture.templateList);
            ui().picture.templateList->setCurrentRow(row);
        }
        OnTemplateSelected(ui().picture);
    }

    // Shows `picture` in the box at the picture's own size.
    void showPicture(const Bitmap& picture) {
        DecodedPicture decoded;
        decoded.kind = PictureKind::Bmp;
        decoded.image = picture;
        box()->assignDecoded(QByteArray("test"), std::move(decoded));
        box()->setBoxWidth(picture.width());
        box()->setBoxHeight(picture.height());
    }

    ProgramState state;
    MainWindow window;
};

// Opaque pixels whose colour tells where they are: red from x, green from y, blue fixed.
inline Bitmap Gradient(int width, int height, std::uint32_t blue = 0x40) {
    Bitmap b = Bitmap::Create(width, height).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.row(y)[x] =
                Rgb(std::uint32_t(x * 255 / width), std::uint32_t(y * 255 / height), blue);
    return b;
}

inline Bitmap Solid(int width, int height, std::uint32_t argb) {
    return Bitmap::Filled(width, height, argb).value();
}

inline std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// The meme's one layer of kind `Layer` (a sticker, a face), null when it has none; more than
// one fails the test.
template <typename Layer>
const Layer* OnlyLayer(const Meme& meme) {
    const Layer* found = nullptr;
    for (const MemeLayer& layer : meme.layers)
        if (const auto* one = std::get_if<Layer>(&layer)) {
            EXPECT_EQ(found, nullptr) << "more than one layer of a kind expected once";
            found = one;
        }
    return found;
}

}  // namespace qc::test
