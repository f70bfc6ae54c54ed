/*
 * Decodes a BMP file. The 14-byte file header gives the offset of the pixel data, ReadDibInfo
 * parses the info header and the palette after it, and the pixels go to the RLE or the
 * uncompressed decoder.
 */
#include "picture/formats/bmp_reader.h"

#include "picture/formats/byte_reader.h"
#include "picture/formats/dib_decoder.h"
#include "picture/formats/dib_rle.h"

namespace qc {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

}  // namespace

bool SniffBmp(std::span<const std::uint8_t> b) {
    return b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
}

Result<DecodedPicture> ReadBmp(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    std::uint16_t magic;
    std::uint32_t dataOffset;
    // The file size and reserved fields are skipped; only the magic and the pixel offset are read.
    if (!in.u16le(magic) || !in.skip(8) || !in.u32le(dataOffset))
        return Fail("bitmap file header is cut short");
    // Read little-endian, the bytes 'B','M' give 0x4D42.
    if (magic != 0x4D42) return Fail("not a bitmap file");
    auto info = ReadDibInfo(bytes.subspan(kFileHeaderSize));
    QC_TRY(info);
    // The offset may not point into the headers or past the end; an offset equal to the file size
    // leaves no pixel bytes.
    if (dataOffset < kFileHeaderSize + info->headerBytes)
        return Fail("bitmap pixel data starts inside the headers");
    if (dataOffset > bytes.size()) return Fail("bitmap pixel data lies past the end of the file");
    const auto pixels = bytes.subspan(dataOffset);

    const bool rle = info->compression == kDibRle8 || info->compression == kDibRle4;
    DibPixelOptions options;
    // A negative height marks rows stored top to bottom: -100 gives 100 rows, top-down.
    options.topDown = info->height < 0;
    options.height = options.topDown ? -info->height : info->height;
    auto bitmap =
        rle ? DecodeDibRle(info.value(), pixels) : DecodeDibPixels(info.value(), options, pixels);
    QC_TRY(bitmap);
    DecodedPicture picture;
    picture.image = std::move(bitmap.value());
    return picture;
}

}  // namespace qc
