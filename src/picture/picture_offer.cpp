/*
 * Turns clipboard or drag data into a picture for the box or for a sticker. OfferedPictureFormats
 * keeps the data's MIME formats that the format table knows, in the table's preference order.
 * ReadOfferedPicture tries three sources in turn: encoded bytes in each of those formats, then
 * offered local files, then a bare bitmap. A bitmap goes through BitmapFromImage, which copies a
 * QImage into a Bitmap under the pixel limit. The Take functions pass whatever is read to
 * TakeDecodedPicture.
 */
#include "picture/picture_offer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <string>
#include <vector>

#include "picture/drop_target.h"
#include "picture/file_drop.h"
#include "picture/picture_file_types.h"
#include "picture/picture_intake.h"

namespace qc {

const QMimeData* ClipboardData() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

QStringList OfferedPictureFormats(const QMimeData* data) {
    if (!data) return {};
    std::vector<std::string> offered;
    // The names keep the data's own spelling, so data->data(format) later finds the same entry.
    for (const QString& format : data->formats()) offered.push_back(format.toStdString());
    QStringList formats;
    for (const std::string& format : PictureMimeTypesByPreference(offered))
        formats.append(QString::fromStdString(format));
    return formats;
}

bool OffersPictureData(const QMimeData* data) {
    // hasImage covers a bitmap offered under no MIME type that the table knows.
    return data && (!OfferedPictureFormats(data).isEmpty() || data->hasImage());
}

bool OffersAnyPicture(const QMimeData* data) {
    // Offered files are only looked at when the data itself carries no picture.
    return OffersPictureData(data) || OffersPicture(OfferedFiles(data));
}

Result<Bitmap> BitmapFromImage(const QImage& image) {
    if (image.isNull()) return Fail("the image is empty");
    // The product is computed in 64 bits: 50000×50000 is 2.5 billion, which would overflow a
    // 32-bit int.
    if (std::int64_t(image.width()) * image.height() > kMaxPicturePixels)
        return Fail(ErrorKind::PictureTooLarge, "the image is larger than 256 megapixels");
    auto bitmap = Bitmap::Create(image.width(), image.height());
    if (!bitmap) return bitmap;
    const bool alpha = image.hasAlphaChannel();
    // Our pixels are 0xAARRGGBB with straight alpha, which is what these formats hold.
    const QImage source =
        image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A failed conversion gives a null image, which is reported here instead of being copied.
    if (source.isNull()) return Fail(ErrorKind::OutOfMemory, "the image cannot be converted");
    // The copy goes row by row because each image has its own row start; only width×4 bytes of
    // each row are copied.
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(bitmap->row(y), source.constScanLine(y), std::size_t(source.width()) * 4);
    bitmap->setHasAlpha(alpha);
    return bitmap;
}

std::optional<ReceivedPicture> ReadOfferedPicture(const QMimeData* data) {
    if (!data) return std::nullopt;
    // Forms are tried in preference order, and one that fails to decode just moves on to the next.
    for (const QString& format : OfferedPictureFormats(data))
        if (auto picture = ReadPictureBytes(data->data(format))) return picture;
    if (auto picture = ReadPictureFiles(OfferedFiles(data))) return picture;
    if (!data->hasImage()) return std::nullopt;
    // The bare bitmap comes last because it has lost whatever the encoded forms keep, such as
    // animation.
    return ReceivedImage(qvariant_cast<QImage>(data->imageData()));
}

bool TakeOfferedPicture(PictureControls& ui, const QMimeData* data) {
    auto received = ReadOfferedPicture(data);
    return received && TakeDecodedPicture(ui, received->bytes, std::move(received->picture));
}

std::optional<ReceivedPicture> ReceivedImage(const QImage& image) {
    auto bitmap = BitmapFromImage(image);
    if (!bitmap) return std::nullopt;
    ReceivedPicture received;
    // A bare bitmap is drawn as a PNG is: its alpha blended over the box's background.
    received.picture.kind = PictureKind::Png;
    received.picture.image = std::move(bitmap.value());
    return received;
}

bool TakePictureImage(PictureControls& ui, const QImage& image) {
    auto received = ReceivedImage(image);
    // The bytes are empty because a bare bitmap came without a file.
    return received && TakeDecodedPicture(ui, QByteArray(), std::move(received->picture));
}

}  // namespace qc
