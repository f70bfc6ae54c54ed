/*
 * Allocates pixel memory: buffers of 2 MiB or more are aligned to huge-page boundaries, and the
 * kernel is advised to back them with transparent huge pages.
 */
#include "base/huge_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qc {
namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

}  // namespace

void PreferHugePages(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Only whole 2 MiB pages inside the range are advised: the start rounds up and the end rounds
    // down.
    const auto begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (start + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* AllocateLarge(std::size_t bytes) {
    // Small buffers come from malloc; the minimum of 4 bytes avoids a zero-size request.
    if (bytes < kHugePage) return std::malloc(std::max<std::size_t>(bytes, 4));
    // aligned_alloc needs a size that is a multiple of its alignment.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (memory) PreferHugePages(memory, rounded);
    return memory;
}

}  // namespace qc
