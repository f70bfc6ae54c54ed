#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// Every reader has this shape: the whole file's bytes in, the picture or an error out. Readers
// never look outside the bytes they are given.
using PictureReadFunction = Result<DecodedPicture> (*)(std::span<const std::uint8_t> bytes);

// Whether a file's first bytes are those of one kind; never reads past the bytes given.
using PictureSniffFunction = bool (*)(std::span<const std::uint8_t> bytes);

// One kind of picture file the program reads. The sniff test and the reader live in the
// format's own reader file; this row is all that ties them to the rest of the program.
struct PictureFormat {
    PictureKind kind;
    const char* name;       // the word scripts see, e.g. in `quipcanvas-cli info`
    const char* extension;  // how a file of the format is usually named, e.g. when saved as is
    PictureSniffFunction sniff;
    PictureReadFunction read;
};

// Every format in detection order: the first row whose sniff test matches decides.
std::span<const PictureFormat> PictureFormats();

// The row whose sniff test matches first; nullptr for fewer than 8 bytes or when none matches.
const PictureFormat* DetectPictureFormat(std::span<const std::uint8_t> bytes);

// The row of a kind; nullptr for PictureKind::None.
const PictureFormat* PictureFormatOf(PictureKind kind);

}  // namespace qc
