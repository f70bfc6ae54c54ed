#pragma once

#include <QByteArray>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "export/export_choices.h"
#include "export/output_formats.h"
#include "render/gif_settings.h"
#include "render/render_request.h"
#include "serve/serve_error.h"

namespace qc {

struct ServedTemplate;
class ServedTemplates;

// One render the service was asked for, parsed and checked but not yet drawn: what a worker
// takes. Either a template or an uploaded picture, never a path.
struct ServeJob {
    MemeRequest meme;  // templateIndex is left unset: `served` says which template
    const ServedTemplate* served = nullptr;
    // Keeps `served` alive while the user's folder is read again and the list replaced.
    std::shared_ptr<const ServedTemplates> templates;
    QByteArray picture;  // the uploaded file's bytes, when no template
    // The uploaded files of meme.stickers and meme.faces, in the same order (their paths are
    // left empty).
    std::vector<QByteArray> stickerFiles;
    std::vector<QByteArray> faceFiles;
    OutputFormat format = OutputFormat::Png;
    GifRenderSettings settings;
    // A chat program's limit as 导出… offers it: the file is made as that dialog makes it.
    std::optional<SizePreset> preset;
};

template <typename T>
using ServeOutcome = std::variant<T, ServeError>;

}  // namespace qc
