#include "picture/formats/heif_reader.h"

#include "picture/formats/heif_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace qc {
namespace {

// AV1 and HEVC spend next to nothing on flat areas (aom packs a plain 4000 × 4000 picture into
// under 500 bytes, and a grid may name one tile many times); the ratio only keeps a few bytes
// from asking for a gigabyte.
constexpr std::int64_t kHeifMaxPixelsPerByte = 1 << 18;
// libheif checks each side it allocates against its limit. A grid's canvas comes from the
// grid's own descriptor, not from the size we check before decoding, so the limit is the side
// of a square at our pixel limit: no plane libheif makes can then pass it.
int SideLimit(std::int64_t maxPixels) {
    return int(std::sqrt(double(std::min(maxPixels, kMaxPicturePixels))));
}

bool BrandIn(const std::uint8_t* brand, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::memcmp(brand, name, 4) == 0) return true;
    return false;
}

bool IsAvifBrand(const std::uint8_t* b) {
    return BrandIn(b, {"avif", "avis"});
}
bool IsHeicBrand(const std::uint8_t* b) {
    return BrandIn(b, {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs"});
}
// Brands that say "some HEIF" without naming the codec; the compatible brands then decide.
bool IsGenericHeifBrand(const std::uint8_t* b) {
    return BrandIn(b, {"mif1", "msf1", "miaf"});
}

// Only made once the library is loaded, so the deleters find it.
struct HeifDeleter {
    void operator()(heif_context* c) const { LoadHeifLibrary()->context_free(c); }
    void operator()(const heif_image_handle* h) const {
        LoadHeifLibrary()->image_handle_release(h);
    }
    void operator()(const heif_image* i) const { LoadHeifLibrary()->image_release(i); }
    void operator()(heif_decoding_options* o) const { LoadHeifLibrary()->decoding_options_free(o); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifDeleter>;

Error HeifFailure(const char* what, const heif_error& error) {
    return Fail(std::string(what) + ": " + (error.message ? error.message : "unknown error"));
}

// libheif gives RGB or RGBA rows; ours are BGRA words.
void CopyRows(const std::uint8_t* plane, int stride, bool alpha, bool premultiplied, Bitmap& out) {
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < out.height(); ++y) {
        const std::uint8_t* src = plane + std::size_t(y) * std::size_t(stride);
        std::uint32_t* dst = out.row(y);
        for (int x = 0; x < out.width(); ++x, src += channels) {
            std::uint32_t r = src[0], g = src[1], b = src[2];
            const std::uint32_t a = alpha ? src[3] : 255;
            // Our pixels carry straight alpha, as every other reader gives them.
            if (premultiplied && a != 255 && a != 0) {
                r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
            }
            dst[x] = Argb(a, r, g, b);
        }
    }
}

}  // namespace

PictureKind SniffHeif(std::span<const std::uint8_t> b) {
    if (b.size() < 16 || std::memcmp(b.data() + 4, "ftyp", 4) != 0) return PictureKind::None;
    const std::uint32_t boxSize = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                                  std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
    const std::uint8_t* major = b.data() + 8;
    if (IsAvifBrand(major)) return PictureKind::Avif;
    if (IsHeicBrand(major)) return PictureKind::Heic;
    if (!IsGenericHeifBrand(major)) return PictureKind::None;
    // Compatible brands follow the minor version, up to the end of the box.
    const std::size_t end = std::min<std::size_t>(boxSize, b.size());
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        if (IsAvifBrand(b.data() + at)) return PictureKind::Avif;
    // A HEIF naming no AV1 brand (HEVC brands, or none) is HEIC, the common case; whether its
    // codec can be read is libheif's to judge.
    return PictureKind::Heic;
}

bool SniffAvif(std::span<const std::uint8_t> bytes) {
    return SniffHeif(bytes) == PictureKind::Avif;
}

bool SniffHeic(std::span<const std::uint8_t> bytes) {
    return SniffHeif(bytes) == PictureKind::Heic;
}

Result<DecodedPicture> ReadHeif(std::span<const std::uint8_t> bytes) {
    // The library decodes into its own buffer first: it is told the limit before it allocates.
    return ReadHeifWithin(bytes, ThreadPixelLimit::Current());
}

Result<DecodedPicture> ReadHeifWithin(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    if (SniffHeif(bytes) == PictureKind::None) return Fail("not an AVIF or HEIC file");
    const HeifLibrary* heif = LoadHeifLibrary();
    if (!heif) return Fail("the HEIF library (libheif) is not installed");
    HeifPtr<heif_context> context(heif->context_alloc());
    if (!context) return Fail("out of memory for the HEIF reader");
    heif->context_set_maximum_image_size_limit(context.get(), SideLimit(maxPixels));
    heif_error error = heif->context_read_from_memory_without_copy(context.get(), bytes.data(),
                                                                   bytes.size(), nullptr);
    if (error.code != heif_error_Ok) return HeifFailure("HEIF file cannot be read", error);

    heif_image_handle* rawHandle = nullptr;
    error = heif->context_get_primary_image_handle(context.get(), &rawHandle);
    HeifPtr<const heif_image_handle> handle(rawHandle);
    if (error.code != heif_error_Ok || !handle)
        return HeifFailure("HEIF file has no primary image", error);

    // The size after rotation, known before anything is decoded or allocated.
    const std::int64_t width = heif->image_handle_get_width(handle.get());
    const std::int64_t height = heif->image_handle_get_height(handle.get());
    if (width * height > std::min(maxPixels, kMaxPicturePixels))
        return Fail("picture is larger than 256 megapixels");
    if (!PlausibleForFileSize(width, height, bytes.size(), kHeifMaxPixelsPerByte))
        return Fail("HEIF file is too small for the picture size it gives");

    const bool alpha = heif->image_handle_has_alpha_channel(handle.get()) != 0;
    HeifPtr<heif_decoding_options> options(heif->decoding_options_alloc());
    if (!options) return Fail("out of memory for the HEIF reader");
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    error = heif->decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                               options.get());
    HeifPtr<const heif_image> image(rawImage);
    if (error.code != heif_error_Ok || !image)
        return HeifFailure("HEIF image cannot be decoded", error);

    int stride = 0;
    const std::uint8_t* plane =
        heif->image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int planeWidth = heif->image_get_width(image.get(), heif_channel_interleaved);
    const int planeHeight = heif->image_get_height(image.get(), heif_channel_interleaved);
    // Trust only what describes the plane in hand: its size, depth and stride.
    if (!plane || planeWidth != width || planeHeight != height ||
        heif->image_get_bits_per_pixel(image.get(), heif_channel_interleaved) !=
            (alpha ? 32 : 24) ||
        stride < planeWidth * (alpha ? 4 : 3))
        return Fail("HEIF decoder gave an unexpected layout");

    auto bitmap = Bitmap::Create(width, height);
    QC_TRY(bitmap);
    const bool premultiplied =
        alpha && heif->image_is_premultiplied_alpha(const_cast<heif_image*>(image.get())) != 0;
    CopyRows(plane, stride, alpha, premultiplied, bitmap.value());
    bitmap->setHasAlpha(alpha);
    DecodedPicture picture;
    picture.image = std::move(bitmap.value());
    return picture;
}

}  // namespace qc
