/*
 * Shared inline helpers for the paste tests. They encode gradient pictures as PNG or JPEG byte
 * arrays, build a two-frame animated GIF, make a TestWindow active so its shortcuts answer, and
 * write bytes to a named file in a temporary directory.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "export/jpeg_writer.h"
#include "export/png_writer.h"
#include "export/test_window.h"
#include "formats/gif_builder.h"

namespace qc::test {

// Copies the encoder's byte vector into a QByteArray of the same length.
inline QByteArray AsBytes(const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

inline QByteArray PngOf(int width, int height) {
    return AsBytes(EncodePng(ViewOf(Gradient(width, height)), false).value());
}

inline QByteArray JpegOf(int width, int height) {
    return AsBytes(EncodeJpeg(ViewOf(Gradient(width, height))).value());
}

inline QByteArray AnimatedGifOf(int width, int height) {
    GifRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.globalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // The frames differ only by pattern seed 1 and 2; each has delay 5.
    for (unsigned i = 0; i < 2; ++i) {
        GifFrameRecipe frame;
        frame.width = width;
        frame.height = height;
        frame.indices = PatternIndices(width, height, 4, i + 1);
        frame.delay = 5;
        recipe.frames.push_back(frame);
    }
    return AsBytes(BuildGif(recipe));
}

// Window shortcuts answer only in the active window.
inline void MakeActive(TestWindow& w) {
    w.window.activateWindow();
    // The wait's result is discarded, so a window that never becomes active is not reported here.
    static_cast<void>(QTest::qWaitForWindowActive(&w.window));
}

// Returns the path whether or not the open succeeded, so a failed write shows up only when the
// file is read.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

}  // namespace qc::test
