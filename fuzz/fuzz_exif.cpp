#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "picture/formats/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader only looks at blocks that start with the Exif signature, so every input gets
    // one: the fuzzer then spends its time in the TIFF structure behind it.
    std::vector<std::uint8_t> block(6 + size);
    std::memcpy(block.data(), "Exif\0\0", 6);
    if (size) std::memcpy(block.data() + 6, data, size);
    const int orientation = qc::ExifOrientation(block);
    if (orientation < 1 || orientation > 8) __builtin_trap();
    return 0;
}
