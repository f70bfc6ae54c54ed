#pragma once

#include <libheif/heif.h>

namespace qc {

// Each libheif function the reader calls, once: X(member) binds heif_<member>.
#define QC_HEIF_FUNCTIONS(X)                 \
    X(context_alloc)                         \
    X(context_free)                          \
    X(context_set_maximum_image_size_limit)  \
    X(context_read_from_memory_without_copy) \
    X(context_get_primary_image_handle)      \
    X(image_handle_release)                  \
    X(image_handle_get_width)                \
    X(image_handle_get_height)               \
    X(image_handle_has_alpha_channel)        \
    X(decoding_options_alloc)                \
    X(decoding_options_free)                 \
    X(decode_image)                          \
    X(image_release)                         \
    X(image_get_plane_readonly)              \
    X(image_get_width)                       \
    X(image_get_height)                      \
    X(image_get_bits_per_pixel)              \
    X(image_is_premultiplied_alpha)

// libheif, loaded the first time an AVIF or HEIC picture is read rather than at start-up: it
// brings the HEVC and AV1 codecs (x265, libde265, dav1d, aom), whose loading and relocation
// every start of the program and of `quipcanvas-cli` would otherwise pay for.
struct HeifLibrary {
#define QC_HEIF_MEMBER(name) decltype(&heif_##name) name;
    QC_HEIF_FUNCTIONS(QC_HEIF_MEMBER)
#undef QC_HEIF_MEMBER
};

// The library's functions, or null when it is not installed or lacks one of them. Loaded once,
// from any thread; never unloaded.
const HeifLibrary* LoadHeifLibrary();

}  // namespace qc
