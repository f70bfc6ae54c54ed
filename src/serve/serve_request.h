#pragma once

#include <QByteArray>
#include <QString>

#include "serve/serve_job.h"

namespace qc {

class ServedTemplates;

// What the service takes at most, and why: a request beyond one is answered with a 4xx and the
// reason, never half served.
struct ServeLimits {
    qsizetype maxBodyBytes = 20 * 1024 * 1024;
    int maxOutputSide = 4096;    // the picture sent back, after any maxSide
    int maxFrames = 600;         // an animated picture drawn into a GIF or WebP
    int maxCaptionChars = 2000;  // each caption is laid out, maybe many times to fit its edge
    int maxWorkSeconds = 30;     // one render, from when a worker takes it
};

// POST /render with a JSON body: {"template": id or name, "captions": [{"text", "place":
// {x,y,w,h} | "top" | "bottom", "style": {...}}], "format": "png", "quality", "maxSide",
// "maxBytes"}. `picture`: the file uploaded beside it (multipart), empty for none.
ServeOutcome<ServeJob> ParseRenderJson(const QByteArray& json, const ServedTemplates& templates,
                                       const ServeLimits& limits, QByteArray picture = {});

// POST /render as multipart/form-data: a "meme" part holding the JSON above and a "picture"
// part holding the uploaded file.
ServeOutcome<ServeJob> ParseRenderMultipart(const QByteArray& body, const QByteArray& contentType,
                                            const ServedTemplates& templates,
                                            const ServeLimits& limits);

// GET /render/{template}/{top}/{bottom}.{png|jpg|gif|webp}: `path` is what follows "/render/",
// still percent-encoded, so an escaped "/" in a text is no separator. In a text "~" breaks the
// line and "-" or nothing means no caption. `query` may hold quality, maxSide and maxBytes.
ServeOutcome<ServeJob> ParseShortRender(const QByteArray& path, const QByteArray& query,
                                        const ServedTemplates& templates,
                                        const ServeLimits& limits);

}  // namespace qc
