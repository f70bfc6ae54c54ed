#include "picture/formats/exif_orientation.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>
#include <libexif/exif-utils.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>

namespace qc {
namespace {

// libexif reports damage through its log; the picture shows as stored instead, so nothing is
// printed.
void IgnoreLog(ExifLog*, ExifLogCode, const char*, const char*, va_list, void*) {}

struct ExifDeleter {
    void operator()(ExifData* d) const { exif_data_unref(d); }
    void operator()(ExifLog* l) const { exif_log_unref(l); }
};

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> app1Payload) {
    if (app1Payload.size() < 6 || std::memcmp(app1Payload.data(), "Exif\0\0", 6) != 0 ||
        app1Payload.size() > UINT_MAX)
        return 1;
    std::unique_ptr<ExifLog, ExifDeleter> log(exif_log_new());
    std::unique_ptr<ExifData, ExifDeleter> data(exif_data_new());
    if (!log || !data) return 1;
    exif_log_set_func(log.get(), IgnoreLog, nullptr);
    exif_data_log(data.get(), log.get());
    // Left on, libexif would add the tags a camera must write and "fix" the rest; we only read.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), app1Payload.data(), unsigned(app1Payload.size()));
    // The orientation of the picture itself lives in IFD 0 (IFD 1 describes the thumbnail).
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->components < 1 || !entry->data) return 1;
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    // Some writers store it as a LONG; other readers honour that, so we do too.
    std::int64_t value = 0;
    if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2)
        value = exif_get_short(entry->data, order);
    else if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4)
        value = exif_get_long(entry->data, order);
    return value >= 1 && value <= 8 ? int(value) : 1;
}

}  // namespace qc
