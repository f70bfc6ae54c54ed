#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "export/gif_quality.h"

namespace qc {

// What 导出… writes: the dialog's format list.
enum class ExportKind { Gif, AnimatedWebp, Png, Jpeg, Webp };

// Chat programs' limits the dialog offers, and the user's own.
enum class SizePreset { None, WeChat, QQ, Telegram, WhatsApp, Custom };

struct SizePresetRow {
    SizePreset preset;
    const char* name;               // the word a service request names it by: "wechat"
    const char* label;              // UTF-8, as the dialog lists it
    std::int64_t maxAnimatedBytes;  // 0: no limit
    std::int64_t maxStillBytes;
    int side;       // > 0: the longer side is made this many pixels
    bool square;    // the picture is centred on a transparent side × side square
    bool webpOnly;  // the program takes WebP stickers only
};

std::span<const SizePresetRow> SizePresets();
const SizePresetRow& SizePresetRowOf(SizePreset preset);
// The row of that name; nullptr for none.
const SizePresetRow* SizePresetNamed(std::string_view name);

// The dialog's choices. They stay for the session; LoadExportChoices and SaveExportChoices are
// the one place that keeps them, so settings storage can take them over there.
struct ExportChoices {
    ExportKind kind = ExportKind::Gif;
    SizePreset preset = SizePreset::None;
    int customKb = 1024;               // the limit of SizePreset::Custom
    int quality = kDefaultGifQuality;  // 1–100
    int scalePercent = 100;            // 10–100
    int fpsCap = 0;                    // 0: the picture's own frame rate

    bool operator==(const ExportChoices&) const = default;
};

ExportChoices LoadExportChoices();
void SaveExportChoices(const ExportChoices& choices);
// Hands every saved choice to `keep` (the settings kept between runs); an empty one stops that.
void KeepExportChoices(std::function<void(const ExportChoices&)> keep);

// The kind actually written: a still picture has no animated kinds (GIF and 动态 WebP become
// PNG and WebP), and a WebP-only preset turns other kinds into WebP.
ExportKind EffectiveKind(const ExportChoices& choices, bool animated);
// The byte limit of the choices for an animated or a still file; 0: none.
std::int64_t ByteLimit(const ExportChoices& choices, bool animatedFile);
// Whether the kind writes an animation.
constexpr bool Animates(ExportKind kind) {
    return kind == ExportKind::Gif || kind == ExportKind::AnimatedWebp;
}

}  // namespace qc
