/*
 * Allocates and copies pixel blocks under a pixel limit kept per thread. ThreadPixelLimit stores
 * that limit in a thread-local, lowers it while it lives and puts back the outer value when
 * destroyed. CheckPictureSize reads the current limit, and Bitmap::Create calls it before
 * allocating through AllocateLarge, so Filled and clone pass the same checks. PlausibleForFileSize
 * weighs a picture's size against the number of bytes it came from.
 */
#include "base/bitmap.h"

#include "base/huge_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace qc {

namespace {

// Each thread starts at the program's limit; only ThreadPixelLimit scopes change it.
thread_local std::int64_t t_pixelLimit = kMaxPicturePixels;

}  // namespace

ThreadPixelLimit::ThreadPixelLimit(std::int64_t pixels) : m_outer(t_pixelLimit) {
    // Only ever lowers the limit: an inner scope asking for more keeps the outer limit, and a
    // request of 0 or below becomes 1 pixel.
    t_pixelLimit = std::min(t_pixelLimit, std::max<std::int64_t>(1, pixels));
}

ThreadPixelLimit::~ThreadPixelLimit() {
    // Restores the value seen at construction, so nested scopes must end in reverse order.
    t_pixelLimit = m_outer;
}

std::int64_t ThreadPixelLimit::Current() {
    return t_pixelLimit;
}

Result<void> CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return Fail("picture has no pixels");
    const std::int64_t limit = ThreadPixelLimit::Current();
    // WithinPixelLimit runs first so that width * height cannot overflow in the comparison. The
    // message rounds down: a limit of 1.5 Mi pixels reads as 1 megapixel.
    if (!WithinPixelLimit(width, height) || width * height > limit)
        return Fail(
            ErrorKind::PictureTooLarge,
            "picture is larger than " + std::to_string(limit / (1024 * 1024)) + " megapixels");
    return {};
}

Result<Bitmap> Bitmap::Create(std::int64_t width, std::int64_t height) {
    QC_TRY(CheckPictureSize(width, height));
    // Cannot overflow: the check above bounds the picture to kMaxPicturePixels, which is 1 GiB of
    // bytes.
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    auto* raw = static_cast<std::uint32_t*>(AllocateLarge(bytes));
    if (!raw) return Fail(ErrorKind::OutOfMemory, "out of memory for the picture");
    Bitmap bitmap;
    // AllocateLarge's memory must go back through std::free, hence the custom deleter instead of
    // delete[].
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
    // A null bitmap clones to another null bitmap, not to a failure.
    if (isNull()) return Bitmap();
    auto copy = Create(m_width, m_height);
    if (!copy) return copy;
    std::memcpy(copy->pixels(), pixels(), byteCount());
    // The flag is copied along with the pixels, so the copy blends the same way.
    copy->setHasAlpha(m_hasAlpha);
    return copy;
}

bool PlausibleForFileSize(std::int64_t width, std::int64_t height, std::size_t fileSize,
                          std::int64_t maxPixelsPerByte) {
    if (!WithinPixelLimit(width, height)) return false;
    // The division rounds up: 10 pixels at 4 pixels per byte need at least 3 bytes.
    const std::int64_t pixels = width * height;
    // Divide rather than multiply so no operand can overflow.
    return (pixels + maxPixelsPerByte - 1) / maxPixelsPerByte <= std::int64_t(fileSize);
}

}  // namespace qc
