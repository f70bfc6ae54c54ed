#include "picture/picture_offer.h"

#include <QMimeData>
#include <cstring>
#include <string>
#include <vector>

#include "picture/drop_target.h"
#include "picture/file_drop.h"
#include "picture/picture_file_types.h"
#include "picture/picture_intake.h"

namespace qc {

QStringList OfferedPictureFormats(const QMimeData* data) {
    if (!data) return {};
    std::vector<std::string> offered;
    for (const QString& format : data->formats()) offered.push_back(format.toStdString());
    QStringList formats;
    for (const std::string& format : PictureMimeTypesByPreference(offered))
        formats.append(QString::fromStdString(format));
    return formats;
}

bool OffersPictureData(const QMimeData* data) {
    return data && (!OfferedPictureFormats(data).isEmpty() || data->hasImage());
}

bool OffersAnyPicture(const QMimeData* data) {
    return OffersPictureData(data) || OffersPicture(OfferedFiles(data));
}

Result<Bitmap> BitmapFromImage(const QImage& image) {
    if (image.isNull()) return Fail("the image is empty");
    if (std::int64_t(image.width()) * image.height() > kMaxPicturePixels)
        return Fail(ErrorKind::PictureTooLarge, "the image is larger than 256 megapixels");
    auto bitmap = Bitmap::Create(image.width(), image.height());
    if (!bitmap) return bitmap;
    const bool alpha = image.hasAlphaChannel();
    // Our pixels are 0xAARRGGBB with straight alpha, which is what these formats hold.
    const QImage source =
        image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (source.isNull()) return Fail(ErrorKind::OutOfMemory, "the image cannot be converted");
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(bitmap->row(y), source.constScanLine(y), std::size_t(source.width()) * 4);
    bitmap->setHasAlpha(alpha);
    return bitmap;
}

bool TakeOfferedPicture(PictureControls& ui, const QMimeData* data) {
    if (!data) return false;
    for (const QString& format : OfferedPictureFormats(data))
        if (TakePictureBytes(ui, data->data(format))) return true;
    if (TakePictureFiles(ui, OfferedFiles(data))) return true;
    if (!data->hasImage()) return false;
    return TakePictureImage(ui, qvariant_cast<QImage>(data->imageData()));
}

bool TakePictureImage(PictureControls& ui, const QImage& image) {
    auto bitmap = BitmapFromImage(image);
    if (!bitmap) return false;
    DecodedPicture picture;
    // A bare bitmap is drawn as a PNG is: its alpha blended over the box's background.
    picture.kind = PictureKind::Png;
    picture.image = std::move(bitmap.value());
    return TakeDecodedPicture(ui, QByteArray(), std::move(picture));
}

}  // namespace qc
