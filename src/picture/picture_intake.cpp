#include "picture/picture_intake.h"

#include <cstdint>
#include <span>

#include "base/limits.h"
#include "picture/file_drop.h"
#include "picture/formats/picture_decoder.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_handlers.h"

namespace qc {

bool TakePictureBytes(PictureControls& ui, const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes) return false;
    auto picture = DecodePicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    if (!picture) return false;
    return TakeDecodedPicture(ui, bytes, std::move(picture.value()));
}

bool TakeDecodedPicture(PictureControls& ui, const QByteArray& bytes, DecodedPicture picture) {
    if (picture.image.isNull()) return false;
    // The box takes the decoded picture's own size, which is exactly what it can show.
    const int width = picture.width();
    const int height = picture.height();
    ui.box->assignDecoded(bytes, std::move(picture));
    ui.box->setBoxWidth(width);
    ui.box->setBoxHeight(height);
    RefreshSizeReadouts(ui);
    // No row stands for a picture from elsewhere, so none stays highlighted.
    if (ui.templateList) ui.templateList->setShownRow(-1);
    AnnounceNewPicture(ui);
    return true;
}

bool TakePictureFiles(PictureControls& ui, const QStringList& paths) {
    for (const QString& path : paths) {
        auto bytes = ReadWholeFile(path);
        if (bytes && TakePictureBytes(ui, *bytes)) return true;
    }
    return false;
}

}  // namespace qc
