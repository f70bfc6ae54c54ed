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
    bool found = true;
#define QC_HEIF_FIND(name) found = found && Find(library, "heif_" #name, api.name);
    QC_HEIF_FUNCTIONS(QC_HEIF_FIND)
#undef QC_HEIF_FIND
    // Kept loaded even when incomplete: a library half bound must not be unmapped under anyone.
    return found ? &api : nullptr;
}

}  // namespace

const HeifLibrary* LoadHeifLibrary() {
    static const HeifLibrary* const loaded = Load();
    return loaded;
}

}  // namespace qc
