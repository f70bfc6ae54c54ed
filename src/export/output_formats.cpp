/*
 * Holds one table of the picture output formats and the lookups over it. Each row ties a format to
 * its name, extensions, MIME type, a label, the uses that offer it and a writer. All writers share
 * one signature and ignore the alpha flag or quality when their format has no use for it. The
 * lookups find a row by format or by a file name's extension within a use, or list a use's
 * extensions for messages. All of them go through the table in its order.
 */
#include "export/output_formats.h"

#include <string>

#include "base/file_names.h"
#include "export/bmp_snapshot.h"
#include "export/gif_encoder.h"
#include "export/jpeg_writer.h"
#include "export/pam_writer.h"
#include "export/png_writer.h"
#include "export/webp_writer.h"
#include "video/clip_opening.h"

namespace qc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> WritePng(const PixelView& pixels, bool keepAlpha, int) {
    return EncodePng(pixels, keepAlpha);
}

Result<Bytes> WriteJpeg(const PixelView& pixels, bool, int quality) {
    return EncodeJpeg(pixels, quality);
}

Result<Bytes> WriteBmp(const PixelView& pixels, bool, int) {
    auto bmp = EncodePictureSnapshot(pixels);
    // The snapshot encoder signals a picture too large for BMP by returning no bytes.
    if (bmp.empty()) return Fail("the picture is too large for a BMP file");
    return bmp;
}

Result<Bytes> WriteWebp(const PixelView& pixels, bool, int quality) {
    return EncodeWebp(pixels, quality);
}

Result<Bytes> WritePam(const PixelView& pixels, bool keepAlpha, int) {
    return EncodePam(pixels, keepAlpha);
}

// A one-frame GIF with no repeat block, as an animation of a still picture is written.
Result<Bytes> WriteGif(const PixelView& pixels, bool, int) {
    Bytes gif;
    // The encoder's bytes are appended to `gif`, which is returned only after finish succeeds.
    auto encoder = GifEncoder::Create(pixels.width, pixels.height, -1, AppendTo(gif));
    QC_TRY(encoder);
    QC_TRY(encoder->addFrame(pixels, {}, 0));
    QC_TRY(encoder->finish());
    return gif;
}

// A still meme as a clip: the picture shown for a second, a clip players show at all.
Result<Bytes> WriteStillClip(const PixelView& pixels, ClipCoding coding) {
    ClipWriteOptions options;
    options.coding = coding;
    options.width = pixels.width;
    options.height = pixels.height;
    // One frame a second matches the single frame written below, from 0 and lasting 1000 ms.
    options.framesPerSecond = 1;
    auto writer = OpenClipWriter(options);
    QC_TRY(writer);
    QC_TRY((*writer)->write(pixels, 0, 1000));
    return (*writer)->finish();
}

Result<Bytes> WriteMp4(const PixelView& pixels, bool, int) {
    return WriteStillClip(pixels, ClipCoding::H264Mp4);
}

Result<Bytes> WriteWebm(const PixelView& pixels, bool, int) {
    return WriteStillClip(pixels, ClipCoding::Vp9Webm);
}

// The uses a row can list; PNG is the only row offered for all three.
constexpr unsigned kEverywhere = kRenderOutput | kDecodeOutput | kSaveAsOutput;

// In the order usage messages name them.
constexpr OutputFormatRow kRows[] = {
    {OutputFormat::Jpeg,
     "JPEG",
     {".jpg", ".jpeg"},
     "image/jpeg",
     "JPEG 图片",
     false,
     kRenderOutput | kSaveAsOutput,
     95,
     WriteJpeg},
    {OutputFormat::Png,
     "PNG",
     {".png", ""},
     "image/png",
     "PNG 图片",
     false,
     kEverywhere,
     0,
     WritePng},
    {OutputFormat::Bmp,
     "BMP",
     {".bmp", ""},
     "image/bmp",
     "BMP 图片",
     false,
     kRenderOutput,
     0,
     WriteBmp},
    {OutputFormat::Gif,
     "GIF",
     {".gif", ""},
     "image/gif",
     "GIF 动画",
     true,
     kRenderOutput | kSaveAsOutput,
     0,
     WriteGif},
    {OutputFormat::WebP,
     "WebP",
     {".webp", ""},
     "image/webp",
     "WebP 图片",
     true,
     kRenderOutput | kSaveAsOutput,
     95,
     WriteWebp},
    {OutputFormat::Pam,
     "PAM",
     {".pam", ""},
     "image/x-portable-arbitrarymap",
     "PAM 图片",
     false,
     kDecodeOutput,
     0,
     WritePam},
    {OutputFormat::Mp4,
     "MP4",
     {".mp4", ""},
     "video/mp4",
     "MP4 视频",
     true,
     kRenderOutput,
     0,
     WriteMp4},
    {OutputFormat::WebM,
     "WebM",
     {".webm", ""},
     "video/webm",
     "WebM 视频",
     true,
     kRenderOutput,
     0,
     WriteWebm},
};

}  // namespace

std::span<const OutputFormatRow> OutputFormats() {
    return kRows;
}

const OutputFormatRow& OutputFormatRowOf(OutputFormat format) {
    for (const OutputFormatRow& row : kRows)
        if (row.format == format) return row;
    // The fallback is the row at index 1, PNG, so moving PNG from the second place changes what
    // this returns.
    return kRows[1];  // unreachable: every format has a row
}

// The first row in table order whose uses share a bit with `use` and whose extension matches wins.
// Empty extension slots are skipped so they never match. E.g. "a.pam" asked for with kRenderOutput
// gives nullptr, since PAM is offered only for decode.
const OutputFormatRow* OutputFormatForName(std::string_view fileName, unsigned use) {
    for (const OutputFormatRow& row : kRows) {
        if (!(row.uses & use)) continue;
        for (std::string_view extension : row.extensions)
            if (!extension.empty() && HasExtension(fileName, extension)) return &row;
    }
    return nullptr;
}

// Lists each offered row's extension() in table order: three rows read "a, b or c", one row gives
// its extension alone, none gives an empty string.
std::string OutputExtensionsText(unsigned use) {
    std::vector<std::string_view> named;
    for (const OutputFormatRow& row : kRows)
        if (row.uses & use) named.push_back(row.extension());
    std::string text;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Before the last item the separator is " or ", before the others ", ".
        if (i > 0) text += i + 1 == named.size() ? " or " : ", ";
        text += named[i];
    }
    return text;
}

}  // namespace qc
