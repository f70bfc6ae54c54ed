#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

#include "formats/gif_builder.h"

namespace qc::test {

// The colours the sticker's three frames show in their middles, and their delays (hundredths).
inline constexpr std::uint32_t kStickerColours[] = {0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr int kStickerDelays[] = {10, 20, 30};

// A 20 × 20 animated sticker: three frames of one colour each, a transparent 3-pixel border
// (so what lies beneath shows around it) and delays of 10, 20 and 30 hundredths.
inline QByteArray StickerGif() {
    GifRecipe recipe{20, 20, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}, {}};
    for (int i = 0; i < 3; ++i) {
        GifFrameRecipe frame;
        frame.width = 20;
        frame.height = 20;
        frame.indices.assign(400, 3);
        for (int y = 3; y < 17; ++y)
            for (int x = 3; x < 17; ++x) frame.indices[std::size_t(y) * 20 + x] = std::uint8_t(i);
        frame.transparentIndex = 3;
        frame.disposal = 2;
        frame.delay = kStickerDelays[i];
        recipe.frames.push_back(std::move(frame));
    }
    const auto bytes = BuildGif(recipe);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A 120 × 80 animated picture: four grey frames, 5 hundredths each, played twice.
inline QByteArray PictureGif() {
    GifRecipe recipe{120, 80, {0x404040, 0x606060, 0x808080, 0xA0A0A0}, {}};
    for (int i = 0; i < 4; ++i) {
        GifFrameRecipe frame;
        frame.width = 120;
        frame.height = 80;
        frame.indices.assign(std::size_t(120) * 80, std::uint8_t(i));
        frame.delay = 5;
        recipe.frames.push_back(std::move(frame));
    }
    const auto bytes = BuildGif(recipe);
    QByteArray gif(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // A NETSCAPE2.0 block asking for two repeats, after the global table.
    gif.insert(13 + 3 * 4, QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x02\x00\x00", 19));
    return gif;
}

}  // namespace qc::test
