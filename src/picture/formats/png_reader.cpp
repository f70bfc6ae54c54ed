#include "picture/formats/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qc {
namespace {

// Deflate packs at most about 1032 bytes into one.
constexpr std::int64_t kDeflateMaxRatio = 1032;

int ChannelCount(int colourType) {
    switch (colourType) {
        case 0:
            return 1;  // grey
        case 2:
            return 3;  // RGB
        case 3:
            return 1;  // palette index
        case 4:
            return 2;  // grey and alpha
        case 6:
            return 4;  // RGBA
        default:
            return 0;
    }
}

// A PNG row is a filter byte and its packed samples; even the best deflate needs one file byte
// for every kDeflateMaxRatio of them. Width and height are below 2^31, so nothing overflows.
bool PlausiblePngSize(std::span<const std::uint8_t> bytes, std::int64_t width,
                      std::int64_t height) {
    // libpng has already checked the signature and that IHDR comes first: width at 16, height
    // at 20, bit depth at 24 and colour type at 25.
    if (bytes.size() < 26) return false;
    const std::int64_t bitsPerPixel = std::int64_t(bytes[24]) * ChannelCount(bytes[25]);
    if (bitsPerPixel == 0) return false;
    const std::int64_t rowBytes = 1 + (width * bitsPerPixel + 7) / 8;
    const std::int64_t maxRows = std::int64_t(bytes.size()) * kDeflateMaxRatio / rowBytes;
    return height <= maxRows;
}

std::string PngMessage(const png_image& image, const char* fallback) {
    const std::size_t length = strnlen(image.message, sizeof image.message);
    if (length == 0) return fallback;
    return "PNG: " + std::string(image.message, length);
}

// IHDR's bit depth (byte 24) and interlace method (byte 28): Adam7 files of 16-bit samples come
// out scrambled from libpng's simplified reader when it scales them to 8 bits (libpng issue
// 853), so those go through the row-by-row interface instead.
bool IsInterlacedSixteenBit(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 28 && bytes[24] == 16 && bytes[28] == 1;
}

struct LowLevelState {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[128] = "";
};

[[noreturn]] void OnLowLevelError(png_structp png, png_const_charp message) {
    auto* state = static_cast<LowLevelState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "PNG: %s", message);
    png_longjmp(png, 1);
}

void OnLowLevelWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<LowLevelState*>(png_get_io_ptr(png));
    if (length > state->bytes.size() - state->offset) png_error(png, "file ends early");
    std::memcpy(out, state->bytes.data() + state->offset, length);
    state->offset += length;
}

// libpng's row-by-row reader set up to give what the simplified reader gives: 8-bit BGRA with
// straight alpha, 16-bit samples scaled with rounding, gamma brought to sRGB. The function that
// sets the jump point keeps only trivially destructible locals, so a longjmp skips nothing.
class LowLevelPngReader {
  public:
    explicit LowLevelPngReader(std::span<const std::uint8_t> bytes) {
        m_state.bytes = bytes;
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_state, OnLowLevelError,
                                       OnLowLevelWarning);
        if (m_png) m_info = png_create_info_struct(m_png);
    }
    ~LowLevelPngReader() {
        if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }
    LowLevelPngReader(const LowLevelPngReader&) = delete;
    LowLevelPngReader& operator=(const LowLevelPngReader&) = delete;

    // Reads the whole picture into rows of width × 4 bytes, one pointer per row of `out`.
    bool read(png_bytepp rows, png_uint_32 width, png_uint_32 height) {
        if (!m_png || !m_info) {
            std::snprintf(m_state.message, sizeof m_state.message, "out of memory for the PNG");
            return false;
        }
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_set_read_fn(m_png, &m_state, ReadFromMemory);
        png_read_info(m_png, m_info);
        if (png_get_image_width(m_png, m_info) != width ||
            png_get_image_height(m_png, m_info) != height)
            png_error(m_png, "size differs between readings");
        png_set_expand(m_png);  // palette, low-depth grey and tRNS become full samples and alpha
        png_set_scale_16(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_bgr(m_png);
        png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
        png_set_alpha_mode(m_png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        if (png_get_rowbytes(m_png, m_info) != png_size_t(width) * 4)
            png_error(m_png, "unexpected row layout");
        png_read_image(m_png, rows);
        return true;
    }

    const char* message() const { return m_state.message; }

  private:
    LowLevelState m_state;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

Result<void> ReadInterlacedSixteenBit(std::span<const std::uint8_t> bytes, Bitmap& out) {
    std::vector<png_bytep> rows(std::size_t(out.height()));
    for (int y = 0; y < out.height(); ++y) rows[std::size_t(y)] = png_bytep(out.row(y));
    LowLevelPngReader reader(bytes);
    if (!reader.read(rows.data(), png_uint_32(out.width()), png_uint_32(out.height())))
        return Fail(reader.message());
    return {};
}

}  // namespace

bool SniffPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[4] = {0x89, 'P', 'N', 'G'};
    return b.size() >= 4 && std::memcmp(b.data(), kSignature, 4) == 0;
}

Result<DecodedPicture> ReadPng(std::span<const std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng's simplified interface catches its own errors and reports them in image.message,
    // so nothing here can end the process.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Fail(PngMessage(image, "PNG header cannot be read"));
    const std::int64_t width = image.width, height = image.height;
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (auto size = CheckPictureSize(width, height); !size) {
        png_image_free(&image);
        return size.failure();
    }
    if (!PlausiblePngSize(bytes, width, height) ||
        !PlausibleForFileSize(width, height, bytes.size(), kDeflateMaxRatio * 8)) {
        png_image_free(&image);
        return Fail("PNG file is too small for the picture size it gives");
    }
    auto bitmap = Bitmap::Create(width, height);
    if (!bitmap) {
        png_image_free(&image);
        return bitmap.failure();
    }
    if (IsInterlacedSixteenBit(bytes)) {
        png_image_free(&image);
        auto read = ReadInterlacedSixteenBit(bytes, bitmap.value());
        QC_TRY(read);
    } else {
        image.format = PNG_FORMAT_BGRA;
        // Without a gAMA or sRGB chunk, 16-bit samples are taken as sRGB like 8-bit ones, not
        // as linear light; that is how the file's author saw them.
        image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
        const png_int_32 stride = png_int_32(width * 4);
        // finish_read frees libpng's state whether it succeeds or not.
        if (!png_image_finish_read(&image, nullptr, bitmap->pixels(), stride, nullptr))
            return Fail(PngMessage(image, "PNG pixel data cannot be read"));
    }
    bitmap->setHasAlpha(hasAlpha);
    DecodedPicture picture;
    picture.image = std::move(bitmap.value());
    return picture;
}

}  // namespace qc
