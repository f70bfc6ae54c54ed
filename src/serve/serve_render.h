#pragma once

#include <QByteArray>

#include "serve/serve_job.h"
#include "serve/serve_request.h"

namespace qc {

struct RenderedMeme {
    QByteArray bytes;
    QByteArray mime;
};

// Draws and encodes one job, on whichever thread calls it (a QGuiApplication must exist). The
// limits on frames, output size and time are checked here, where the picture is known.
ServeOutcome<RenderedMeme> RenderServeJob(const ServeJob& job, const ServeLimits& limits);

}  // namespace qc
