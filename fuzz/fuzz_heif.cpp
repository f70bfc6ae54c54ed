#include "fuzz_reader.h"
#include "picture/formats/heif_reader.h"

namespace {

// Four megapixels cover every code path; bigger pictures only measure the codecs' speed under a
// sanitizer and the fuzzer's memory limit.
qc::Result<qc::DecodedPicture> ReadSmallHeif(std::span<const std::uint8_t> bytes) {
    return qc::ReadHeifWithin(bytes, 4 << 20);
}

}  // namespace

QC_FUZZ_READER(ReadSmallHeif)
