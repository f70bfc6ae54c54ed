#include "video/clip_opening.h"

#include <dlfcn.h>

#include "base/private_files.h"
#include "video/video_errors.h"

namespace qc {
namespace {

OpenClipFunction LoadPlugin() {
    for (const std::filesystem::path& candidate : PrivateFilePlaces(kVideoPluginName)) {
        if (candidate.empty()) continue;
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) continue;
        // Kept loaded: frames it allocated may outlive every clip.
        if (auto open = reinterpret_cast<OpenClipFunction>(dlsym(library, kOpenClipSymbol)))
            return open;
    }
    return nullptr;
}

}  // namespace

Result<std::unique_ptr<Clip>> OpenClip(ClipBytes bytes, const ClipOpenOptions& options) {
    static const OpenClipFunction open = LoadPlugin();
    if (!open) return Fail(VideoError::VideoUnavailable, "the video plugin cannot be loaded");
    return open(std::move(bytes), options);
}

}  // namespace qc
