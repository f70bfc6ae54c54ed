/*
 * Converts ExportChoices to and from a QVariantMap for the settings kept between runs. Enum values
 * are written as fixed lowercase names from two lookup tables, never as numbers. Numbers go in as
 * ints and come back through their text form with a range check. Reading starts from a
 * default-constructed ExportChoices, so each field that is missing, unknown or out of range falls
 * back to its own default, independently of the others.
 */
#include "export/export_choices_kept.h"

#include <utility>

namespace qc {
namespace {

// Stable names in the settings file, so reordering the enums never changes what a file means.
constexpr std::pair<ExportKind, const char*> kKindNames[] = {
    {ExportKind::Gif, "gif"},   {ExportKind::AnimatedWebp, "animated-webp"},
    {ExportKind::Png, "png"},   {ExportKind::Jpeg, "jpeg"},
    {ExportKind::Webp, "webp"},
};
constexpr std::pair<SizePreset, const char*> kPresetNames[] = {
    {SizePreset::None, "none"},
    {SizePreset::WeChat, "wechat"},
    {SizePreset::QQ, "qq"},
    {SizePreset::Telegram, "telegram"},
    {SizePreset::WhatsApp, "whatsapp"},
    {SizePreset::Custom, "custom"},
};

// An unlisted value gives an empty string, which ValueOf later reads back as the fallback.
template <typename T, std::size_t N>
QString NameOf(const std::pair<T, const char*> (&names)[N], T value) {
    for (const auto& [v, name] : names)
        if (v == value) return QString::fromLatin1(name);
    return {};
}
// Names must match exactly, case included: "GIF" is not "gif", so it reads as the fallback.
template <typename T, std::size_t N>
T ValueOf(const std::pair<T, const char*> (&names)[N], const QVariant& name, T fallback) {
    for (const auto& [v, n] : names)
        if (name.toString() == QLatin1String(n)) return v;
    return fallback;
}
// Parsing goes through toString, so both an int and its text form ("80") are accepted. A missing
// key gives an invalid QVariant, hence an empty string, ok false and the fallback. Both bounds are
// inclusive.
int NumberIn(const QVariant& value, int low, int high, int fallback) {
    bool ok = false;
    const int n = value.toString().toInt(&ok);
    return ok && n >= low && n <= high ? n : fallback;
}

}  // namespace

QVariantMap ExportChoicesToMap(const ExportChoices& c) {
    return {{QStringLiteral("format"), NameOf(kKindNames, c.kind)},
            {QStringLiteral("preset"), NameOf(kPresetNames, c.preset)},
            {QStringLiteral("customKb"), c.customKb},
            {QStringLiteral("quality"), c.quality},
            {QStringLiteral("scalePercent"), c.scalePercent},
            {QStringLiteral("fpsCap"), c.fpsCap}};
}

ExportChoices ExportChoicesFromMap(const QVariantMap& map) {
    const ExportChoices d;
    ExportChoices c;
    c.kind = ValueOf(kKindNames, map.value(QStringLiteral("format")), d.kind);
    c.preset = ValueOf(kPresetNames, map.value(QStringLiteral("preset")), d.preset);
    // The bounds for customKb, scalePercent and fpsCap are the ranges the dialog's spin boxes
    // accept, so any value read back can be shown there. For example, fpsCap 120 reads as 0, the
    // picture's own rate.
    c.customKb = NumberIn(map.value(QStringLiteral("customKb")), 1, 1024 * 1024, d.customKb);
    c.quality = NumberIn(map.value(QStringLiteral("quality")), 1, 100, d.quality);
    c.scalePercent = NumberIn(map.value(QStringLiteral("scalePercent")), 10, 100, d.scalePercent);
    c.fpsCap = NumberIn(map.value(QStringLiteral("fpsCap")), 0, 60, d.fpsCap);
    return c;
}

}  // namespace qc
