#include "picture/formats/heif_library.h"

#include <dlfcn.h>

namespace qc {
namespace {

// The run-time name of libheif 1.x, which the package depends on.
constexpr const char* kHeifSoname = "libheif.so.1";

template <typename F>
bool Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

HeifLibrary* Load() {
    void* library = dlopen(kHeifSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static HeifLibrary api;
    const bool found =
        Find(library, "heif_context_alloc", api.context_alloc) &&
        Find(library, "heif_context_free", api.context_free) &&
        Find(library, "heif_context_set_maximum_image_size_limit",
             api.context_set_maximum_image_size_limit) &&
        Find(library, "heif_context_read_from_memory_without_copy",
             api.context_read_from_memory_without_copy) &&
        Find(library, "heif_context_get_primary_image_handle",
             api.context_get_primary_image_handle) &&
        Find(library, "heif_image_handle_release", api.image_handle_release) &&
        Find(library, "heif_image_handle_get_width", api.image_handle_get_width) &&
        Find(library, "heif_image_handle_get_height", api.image_handle_get_height) &&
        Find(library, "heif_image_handle_has_alpha_channel", api.image_handle_has_alpha_channel) &&
        Find(library, "heif_decoding_options_alloc", api.decoding_options_alloc) &&
        Find(library, "heif_decoding_options_free", api.decoding_options_free) &&
        Find(library, "heif_decode_image", api.decode_image) &&
        Find(library, "heif_image_release", api.image_release) &&
        Find(library, "heif_image_get_plane_readonly", api.image_get_plane_readonly) &&
        Find(library, "heif_image_get_width", api.image_get_width) &&
        Find(library, "heif_image_get_height", api.image_get_height) &&
        Find(library, "heif_image_get_bits_per_pixel", api.image_get_bits_per_pixel) &&
        Find(library, "heif_image_is_premultiplied_alpha", api.image_is_premultiplied_alpha);
    // Kept loaded even when incomplete: a library half bound must not be unmapped under anyone.
    return found ? &api : nullptr;
}

}  // namespace

const HeifLibrary* LoadHeifLibrary() {
    static const HeifLibrary* const loaded = Load();
    return loaded;
}

}  // namespace qc
