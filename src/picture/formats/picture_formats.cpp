/*
 * Holds the single table of picture formats, in detection order, and three lookups over it: the
 * whole table, the first row whose sniff test accepts the bytes, and the row of a given kind.
 * Several kinds share a reader: avif and heic use ReadHeif, icon and cursor use ReadIcon, and both
 * PCX rows use ReadPcx.
 */
#include "picture/formats/picture_formats.h"

#include "picture/formats/bmp_reader.h"
#include "picture/formats/gif_reader.h"
#include "picture/formats/heif_reader.h"
#include "picture/formats/icon_reader.h"
#include "picture/formats/jpeg_reader.h"
#include "picture/formats/pcx_reader.h"
#include "picture/formats/png_reader.h"
#include "picture/formats/webp_reader.h"

namespace qc {
namespace {

// Order matters because the first matching row wins; the two PCX rows never overlap, since each
// checks a different bits-per-pixel byte.
constexpr PictureFormat kFormats[] = {
    {PictureKind::Bmp, "bmp", ".bmp", SniffBmp, ReadBmp},
    {PictureKind::Jpeg, "jpeg", ".jpg", SniffJpeg, ReadJpeg},
    {PictureKind::Png, "png", ".png", SniffPng, ReadPng},
    // Before the icon rows: an ftyp box of 256 or 512 bytes would pass for an icon or cursor
    // directory.
    {PictureKind::Avif, "avif", ".avif", SniffAvif, ReadHeif},
    {PictureKind::Heic, "heic", ".heic", SniffHeic, ReadHeif},
    {PictureKind::Icon, "icon", ".ico", SniffIcon, ReadIcon},
    {PictureKind::Cursor, "cursor", ".cur", SniffCursor, ReadIcon},
    {PictureKind::Gif, "gif", ".gif", SniffGif, ReadGif},
    {PictureKind::Pcx8, "pcx", ".pcx", SniffPcx8, ReadPcx},
    {PictureKind::PcxLowDepth, "pcx", ".pcx", SniffPcxLowDepth, ReadPcx},
    {PictureKind::Webp, "webp", ".webp", SniffWebp, ReadWebp},
};

}  // namespace

std::span<const PictureFormat> PictureFormats() {
    return kFormats;
}

const PictureFormat* DetectPictureFormat(std::span<const std::uint8_t> bytes) {
    // Files shorter than 8 bytes are refused before any sniff test runs, so every test sees at
    // least 8 bytes.
    if (bytes.size() < 8) return nullptr;
    for (const PictureFormat& format : kFormats)
        if (format.sniff(bytes)) return &format;
    return nullptr;
}

const PictureFormat* PictureFormatOf(PictureKind kind) {
    // PictureKind::None has no row and gives nullptr; both PCX kinds find their own rows, which
    // share the name "pcx".
    for (const PictureFormat& format : kFormats)
        if (format.kind == kind) return &format;
    return nullptr;
}

}  // namespace qc
