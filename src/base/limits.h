#pragma once

#include <cstdint>

namespace qc {

// The largest picture any reader will allocate: 256 megapixels (1 GiB of pixels).
constexpr std::int64_t kMaxPicturePixels = 256LL * 1024 * 1024;

// No picture within the pixel limit needs more: an uncompressed 256-megapixel BMP is 1 GiB.
// Files and pasted or dropped bytes beyond it are refused unread.
constexpr std::int64_t kMaxPictureFileBytes = 1100LL * 1024 * 1024;

// Whether a width × height picture stays within kMaxPicturePixels, checked without overflow.
constexpr bool WithinPixelLimit(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

// A lower pixel limit for every picture this thread reads or makes, while the object lives: a
// service decoding uploads for many clients at once bounds each one tighter than the program
// does. Scopes nest; the tightest holds.
class ThreadPixelLimit {
  public:
    explicit ThreadPixelLimit(std::int64_t pixels);
    ~ThreadPixelLimit();
    ThreadPixelLimit(const ThreadPixelLimit&) = delete;
    ThreadPixelLimit& operator=(const ThreadPixelLimit&) = delete;

    // The limit on this thread: kMaxPicturePixels unless a scope lowers it.
    static std::int64_t Current();

  private:
    std::int64_t m_outer;
};

}  // namespace qc
