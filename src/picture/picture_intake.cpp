/*
 * Decodes picture bytes that arrive as a byte array, a list of files or a path the user chose, and
 * puts an accepted picture into the picture box. ReadPictureBytes is the gate every path passes:
 * it refuses empty or oversized bytes and anything the decoder cannot turn into an image.
 * TakeDecodedPicture is the single sink: it hands the picture to the box, sizes the box to it,
 * refreshes the read-outs, clears the template highlight and finally announces the picture. The
 * Take functions only read and then delegate, so a failed read leaves the box untouched.
 */
#include "picture/picture_intake.h"

#include <QFileInfo>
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

std::optional<ReceivedPicture> ReadPictureBytes(const QByteArray& bytes) {
    // The size limit is checked before decoding, so an oversized buffer never reaches the decoder.
    if (bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes) return std::nullopt;
    auto picture = DecodePicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    // A decoder result whose image is null counts as a failure too, so callers only ever see a
    // usable image.
    if (!picture || picture->image.isNull()) return std::nullopt;
    return ReceivedPicture{bytes, std::move(picture.value())};
}

std::optional<ReceivedPicture> ReadPictureFiles(const QStringList& paths) {
    // Files are tried in the given order; an unreadable or undecodable file is skipped, and the
    // first success ends the loop. An empty list gives nothing.
    for (const QString& path : paths) {
        auto bytes = ReadWholeFile(path);
        if (!bytes) continue;
        if (auto picture = ReadPictureBytes(*bytes)) return picture;
    }
    return std::nullopt;
}

std::optional<ReceivedPicture> ReadChosenFile(const QString& path, QString& whyNot) {
    const QFileInfo info(path);
    whyNot.clear();
    // The checks run in order and only the first failure is kept. The size checks repeat those of
    // ReadPictureBytes so the user gets a specific message instead of the generic decoding one.
    if (!info.exists())
        whyNot = QStringLiteral("文件不存在。");
    else if (!info.isFile())
        whyNot = QStringLiteral("这不是一个文件。");
    else if (info.size() == 0)
        whyNot = QStringLiteral("文件是空的。");
    else if (info.size() > kMaxPictureFileBytes)
        whyNot = QStringLiteral("文件太大，不能作为图片打开。");
    if (!whyNot.isEmpty()) return std::nullopt;
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        whyNot = QStringLiteral("无法读取这个文件。");
        return std::nullopt;
    }
    auto picture = ReadPictureBytes(*bytes);
    // A file that was read but not decoded gets the catch-all message; on success whyNot stays
    // cleared.
    if (!picture) whyNot = QStringLiteral("这个文件不是能打开的图片，或者图片已损坏。");
    return picture;
}

bool TakePictureBytes(PictureControls& ui, const QByteArray& bytes) {
    auto received = ReadPictureBytes(bytes);
    return received && TakeDecodedPicture(ui, received->bytes, std::move(received->picture));
}

bool TakeDecodedPicture(PictureControls& ui, const QByteArray& bytes, DecodedPicture picture) {
    // A null image is refused before anything is touched, so the box keeps its old picture.
    if (picture.image.isNull()) return false;
    // The box takes the decoded picture's own size, which is exactly what it can show.
    const int width = picture.width();
    const int height = picture.height();
    // The size is read before the move above, since `picture` is empty afterwards.
    ui.box->assignDecoded(bytes, std::move(picture));
    ui.box->setBoxWidth(width);
    ui.box->setBoxHeight(height);
    RefreshSizeReadouts(ui);
    // No row stands for a picture from elsewhere, so none stays highlighted.
    if (ui.templateList) ui.templateList->setShownRow(-1);
    // This comes last because it clamps the scroll against the box size that was just set.
    AnnounceNewPicture(ui);
    return true;
}

bool TakePictureFiles(PictureControls& ui, const QStringList& paths) {
    auto received = ReadPictureFiles(paths);
    return received && TakeDecodedPicture(ui, received->bytes, std::move(received->picture));
}

}  // namespace qc
