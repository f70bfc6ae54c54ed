#pragma once

#include <QByteArray>
#include <variant>

#include "export/output_formats.h"
#include "render/gif_settings.h"
#include "render/render_request.h"
#include "serve/serve_error.h"

namespace qc {

struct ServedTemplate;

// One render the service was asked for, parsed and checked but not yet drawn: what a worker
// takes. Either a template or an uploaded picture, never a path.
struct ServeJob {
    MemeRequest meme;  // templateIndex is left unset: `served` says which template
    const ServedTemplate* served = nullptr;
    QByteArray picture;  // the uploaded file's bytes, when no template
    OutputFormat format = OutputFormat::Png;
    GifRenderSettings settings;
};

template <typename T>
using ServeOutcome = std::variant<T, ServeError>;

}  // namespace qc
