/*
 * Allocates and checks pixel buffers for Bitmap. Create validates the size against
 * kMaxPicturePixels and holds the memory in a shared_ptr released with std::free, and Filled and
 * clone are built on it. PlausibleForFileSize tests whether a claimed size could come from a file
 * of a given length.
 */
#include "picture/formats/bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qc {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// Big fresh buffers fault in page by page; transparent huge pages make that ~10× cheaper.
std::uint32_t* AllocatePixels(std::size_t bytes) {
    if (bytes >= kHugePage) {
        // The size is rounded up to whole 2 MiB pages, e.g. 3 MiB becomes 4 MiB, since
        // aligned_alloc is given a size that is a multiple of the alignment. The result of madvise
        // is not checked, and the memory is returned either way.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (p) madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<std::uint32_t*>(p);
    }
    // Small requests go to malloc, asking for at least 4 bytes.
    return static_cast<std::uint32_t*>(std::malloc(std::max<std::size_t>(bytes, 4)));
}

}  // namespace

Result<Bitmap> Bitmap::Create(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return Fail("picture has no pixels");
    // Each side is bounded on its own before the product is taken, so width * height cannot
    // overflow 64 bits.
    if (width > kMaxPicturePixels || height > kMaxPicturePixels ||
        width * height > kMaxPicturePixels)
        return Fail(ErrorKind::PictureTooLarge, "picture is larger than 256 megapixels");
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    std::uint32_t* raw = AllocatePixels(bytes);
    if (!raw) return Fail(ErrorKind::OutOfMemory, "out of memory for the picture");
    Bitmap bitmap;
    // Memory from both aligned_alloc and malloc is released with free.
    bitmap.m_pixels = std::shared_ptr<std::uint32_t[]>(raw, [](std::uint32_t* p) { std::free(p); });
    bitmap.m_width = int(width);
    bitmap.m_height = int(height);
    return bitmap;
}

Result<Bitmap> Bitmap::Filled(std::int64_t width, std::int64_t height, std::uint32_t fill) {
    auto bitmap = Create(width, height);
    if (bitmap) std::fill_n(bitmap->pixels(), bitmap->pixelCount(), fill);
    return bitmap;
}

Result<Bitmap> Bitmap::clone() const {
    // A null bitmap clones to a null bitmap rather than failing.
    if (isNull()) return Bitmap();
    auto copy = Create(m_width, m_height);
    if (!copy) return copy;
    std::memcpy(copy->pixels(), pixels(), byteCount());
    copy->setHasAlpha(m_hasAlpha);
    return copy;
}

bool PlausibleForFileSize(std::int64_t width, std::int64_t height, std::size_t fileSize,
                          std::int64_t maxPixelsPerByte) {
    // The pixel count, rounded up after dividing by maxPixelsPerByte, must not exceed the file
    // size; e.g. 1000×1000 at 100 pixels per byte needs at least 10000 bytes.
    if (width <= 0 || height <= 0) return false;
    if (width > kMaxPicturePixels || height > kMaxPicturePixels) return false;
    const std::int64_t pixels = width * height;
    if (pixels > kMaxPicturePixels) return false;
    // Divide rather than multiply so no operand can overflow.
    return (pixels + maxPixelsPerByte - 1) / maxPixelsPerByte <= std::int64_t(fileSize);
}

}  // namespace qc
