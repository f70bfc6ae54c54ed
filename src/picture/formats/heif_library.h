#pragma once

#include <libheif/heif.h>

namespace qc {

// libheif, loaded the first time an AVIF or HEIC picture is read rather than at start-up: it
// brings the HEVC and AV1 codecs (x265, libde265, dav1d, aom), whose loading and relocation
// every start of the program and of `quipcanvas-cli` would otherwise pay for.
struct HeifLibrary {
    decltype(&heif_context_alloc) context_alloc;
    decltype(&heif_context_free) context_free;
    decltype(&heif_context_set_maximum_image_size_limit) context_set_maximum_image_size_limit;
    decltype(&heif_context_read_from_memory_without_copy) context_read_from_memory_without_copy;
    decltype(&heif_context_get_primary_image_handle) context_get_primary_image_handle;
    decltype(&heif_image_handle_release) image_handle_release;
    decltype(&heif_image_handle_get_width) image_handle_get_width;
    decltype(&heif_image_handle_get_height) image_handle_get_height;
    decltype(&heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel;
    decltype(&heif_decoding_options_alloc) decoding_options_alloc;
    decltype(&heif_decoding_options_free) decoding_options_free;
    decltype(&heif_decode_image) decode_image;
    decltype(&heif_image_release) image_release;
    decltype(&heif_image_get_plane_readonly) image_get_plane_readonly;
    decltype(&heif_image_get_width) image_get_width;
    decltype(&heif_image_get_height) image_get_height;
    decltype(&heif_image_get_bits_per_pixel) image_get_bits_per_pixel;
    decltype(&heif_image_is_premultiplied_alpha) image_is_premultiplied_alpha;
};

// The library's functions, or null when it is not installed or lacks one of them. Loaded once,
// from any thread; never unloaded.
const HeifLibrary* LoadHeifLibrary();

}  // namespace qc
