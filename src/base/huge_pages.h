#pragma once

#include <cstddef>

namespace qc {

// A large fresh buffer faults in page by page; asking for transparent huge pages before the
// first touch makes that several times cheaper. Applies to the whole huge pages inside it.
void PreferHugePages(void* data, std::size_t bytes);

// Memory for `bytes` of pixels, aligned to huge pages when large; free with std::free.
void* AllocateLarge(std::size_t bytes);

}  // namespace qc
