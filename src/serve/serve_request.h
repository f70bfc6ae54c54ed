#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>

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
    int maxStickers = 8;         // each is a whole decoded picture held while the meme is drawn
    // Every picture a render reads or makes: a 1 MB upload may claim 16384 × 16384 pixels (1 GiB
    // decoded), which the window may open but a shared service should not, for each worker.
    std::int64_t maxPicturePixels = std::int64_t(64) * 1024 * 1024;
    int maxWorkSeconds = 30;  // one render, from when a worker takes it
};

// The files a multipart request uploaded, by their parts' names. Only ever looked up by name:
// no name reaches the file system.
using Uploads = std::map<QByteArray, QByteArray>;

// POST /render with a JSON body: {"template": id or name, "captions": [{"text", "place":
// {x,y,w,h} | "top" | "bottom", "style": {...}}], "stickers": [{"upload": part, "x", "y", "w",
// "angle", "captionsUnder"}], "faces": [part, ...], "format": "png", "quality", "maxSide",
// "maxBytes"}. `uploads`: the files uploaded beside it (multipart); the one named "picture" is
// drawn on instead of a template, the others are stickers and faces named by the JSON.
ServeOutcome<ServeJob> ParseRenderJson(const QByteArray& json, const ServedTemplates& templates,
                                       const ServeLimits& limits, const Uploads& uploads = {});

// POST /render as multipart/form-data: a "meme" part holding the JSON above, and the files it
// names (a "picture" part, stickers' and faces' parts).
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
