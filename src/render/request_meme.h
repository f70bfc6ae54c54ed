#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

#include "base/result.h"
#include "meme/caption_text.h"
#include "meme/meme.h"
#include "picture/formats/decoded_picture.h"
#include "render/render_request.h"

namespace qc {

// A caption as a request builds it: its text laid out in its box, and the box's corner in the
// window's coordinates, where the user's own captions lie.
struct PlacedCaption {
    CaptionText text;
    QPoint corner;
};

// What a request draws on besides a template: a picture read and decoded once, or only the
// size of a GIF whose frames are read one at a time while the file is written.
struct RenderPicture {
    QByteArray bytes;
    DecodedPicture decoded;
    std::optional<QSize> sizeOnly;
};

// A built-in template read from the program's resources and decoded, as the list shows it; an
// empty picture when it cannot be read. A long-running service reads each one once.
RenderPicture ReadTemplatePicture(int index);

// The meme a request asks for (`quipcanvas-cli render`, `serve`): the window's meme as it
// starts, changed by each option the way the matching control changes it, without building the
// window. Needs a QGuiApplication with the program's fonts; any thread. `templatePicture`: the
// request's template as ReadTemplatePicture gave it earlier; read afresh when null. `stickers`
// and `faces` are the pictures of request.stickers and request.faces, in the same order.
Result<Meme> RenderMemeOf(const MemeRequest& request, const RenderPicture* picture,
                          const RenderPicture* templatePicture = nullptr,
                          const std::vector<RenderPicture>& stickers = {},
                          const std::vector<RenderPicture>& faces = {});

}  // namespace qc
