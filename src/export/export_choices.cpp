/*
 * Keeps the export dialog's choices for the session and uses the preset table to turn them into
 * what an export actually writes. SaveExportChoices stores the choices in a function-local static
 * and passes them to the keeper callback if KeepExportChoices installed one. LoadExportChoices
 * returns that static, so a fresh session starts from the ExportChoices defaults. EffectiveKind
 * and ByteLimit read the chosen preset's row to work out the kind written and its byte limit.
 */
#include "export/export_choices.h"

#include <utility>

namespace qc {
namespace {

constexpr std::int64_t kKb = 1024;

// The rows follow SizePreset order. Lookups scan by value, so the order matters only because
// SizePresetRowOf falls back to the first row (None, which has no limit). Custom's zero limits are
// never read: ByteLimit uses customKb instead.
constexpr SizePresetRow kPresets[] = {
    {SizePreset::None, "none", "不限", 0, 0, 0, false, false},
    {SizePreset::WeChat, "wechat", "微信表情 (≤ 1 MB)", 1024 * kKb, 1024 * kKb, 0, false, false},
    {SizePreset::QQ, "qq", "QQ (≤ 2 MB)", 2048 * kKb, 2048 * kKb, 0, false, false},
    {SizePreset::Telegram, "telegram", "Telegram 贴纸 (512 像素 WebP, ≤ 512 KB)", 512 * kKb,
     512 * kKb, 512, false, true},
    {SizePreset::WhatsApp, "whatsapp",
     "WhatsApp 贴纸 (512 × 512 WebP, 动态 ≤ 500 KB, 静态 ≤ 100 KB)", 500 * kKb, 100 * kKb, 512,
     true, true},
    {SizePreset::Custom, "custom", "自定义 (KB)", 0, 0, 0, false, false},
};

// The session's choices, and who keeps them between runs.
ExportChoices& SessionChoices() {
    // A function-local static is built on first use, so another file's static initialisers never
    // see it half-made.
    static ExportChoices choices;
    return choices;
}
std::function<void(const ExportChoices&)>& ChoicesKeeper() {
    static std::function<void(const ExportChoices&)> keep;
    return keep;
}

}  // namespace

std::span<const SizePresetRow> SizePresets() {
    return kPresets;
}

// An enum value with no row gets the None row, which has no limit, no side and no forced format.
const SizePresetRow& SizePresetRowOf(SizePreset preset) {
    for (const SizePresetRow& row : kPresets)
        if (row.preset == preset) return row;
    return kPresets[0];
}

const SizePresetRow* SizePresetNamed(std::string_view name) {
    for (const SizePresetRow& row : kPresets)
        if (name == row.name) return &row;
    return nullptr;
}

ExportChoices LoadExportChoices() {
    return SessionChoices();
}

void SaveExportChoices(const ExportChoices& choices) {
    SessionChoices() = choices;
    // The session copy is set first, so a keeper that calls LoadExportChoices sees the new values.
    if (ChoicesKeeper()) ChoicesKeeper()(choices);
}

void KeepExportChoices(std::function<void(const ExportChoices&)> keep) {
    ChoicesKeeper() = std::move(keep);
}

ExportKind EffectiveKind(const ExportChoices& choices, bool animated) {
    ExportKind kind = choices.kind;
    // A WebP-only preset keeps only whether the choice animates. Gif becomes AnimatedWebp, while
    // Png or Jpeg becomes Webp. The still checks below can then turn AnimatedWebp into Webp.
    if (SizePresetRowOf(choices.preset).webpOnly)
        kind = kind == ExportKind::Gif || kind == ExportKind::AnimatedWebp
                   ? ExportKind::AnimatedWebp
                   : ExportKind::Webp;
    if (!animated && kind == ExportKind::Gif) return ExportKind::Png;
    if (!animated && kind == ExportKind::AnimatedWebp) return ExportKind::Webp;
    return kind;
}

std::int64_t ByteLimit(const ExportChoices& choices, bool animatedFile) {
    // Custom applies the same limit to animated and still files: customKb 300 gives 307200 bytes.
    // The int64 cast keeps large values from overflowing int.
    if (choices.preset == SizePreset::Custom) return std::int64_t(choices.customKb) * kKb;
    const SizePresetRow& row = SizePresetRowOf(choices.preset);
    return animatedFile ? row.maxAnimatedBytes : row.maxStillBytes;
}

}  // namespace qc
