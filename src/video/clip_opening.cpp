/*
 * Loads the video plugin on first use and forwards clip opening and clip writing to the two entry
 * points it exports. Plugin() keeps the handle in a function-local static, so the search runs at
 * most once per process and its result, even a failed one, stands from then on. Each forwarding
 * function also keeps its own looked-up symbol and fails with VideoUnavailable when it is null.
 */
#include "video/clip_opening.h"

#include <dlfcn.h>

#include "base/private_files.h"
#include "video/video_errors.h"

namespace qc {
namespace {

// Kept loaded for good: frames it allocated may outlive every clip.
void* LoadPlugin() {
    for (const std::filesystem::path& candidate : PrivateFilePlaces(kVideoPluginName)) {
        if (candidate.empty()) continue;
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A plugin from another build lacks this version's entries and is passed over.
        if (library && dlsym(library, kOpenClipSymbol) && dlsym(library, kOpenClipWriterSymbol))
            return library;
        // A library that loads but lacks either entry is closed, and the search moves on to the
        // next place.
        if (library) dlclose(library);
    }
    return nullptr;
}

void* Plugin() {
    static void* const library = LoadPlugin();
    return library;
}

}  // namespace

Result<std::unique_ptr<Clip>> OpenClip(ClipBytes bytes, const ClipOpenOptions& options) {
    // Initialised once, even when several threads make the first call together, so the symbol is
    // looked up only once.
    static const auto open =
        Plugin() ? reinterpret_cast<OpenClipFunction>(dlsym(Plugin(), kOpenClipSymbol)) : nullptr;
    if (!open) return Fail(VideoError::VideoUnavailable, "the video plugin cannot be loaded");
    return open(std::move(bytes), options);
}

Result<std::unique_ptr<ClipWriter>> OpenClipWriter(const ClipWriteOptions& options) {
    static const auto open =
        Plugin() ? reinterpret_cast<OpenClipWriterFunction>(dlsym(Plugin(), kOpenClipWriterSymbol))
                 : nullptr;
    if (!open) return Fail(VideoError::VideoUnavailable, "the video plugin cannot be loaded");
    return open(options);
}

}  // namespace qc
