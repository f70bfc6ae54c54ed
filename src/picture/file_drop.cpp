/*
 * Reads picture files for the drop handling: whole-file reads capped at kMaxPictureFileBytes, a
 * variant that also reads resource paths, and size probes that decode a file only to learn its
 * width or height. Each size probe reads and decodes the file anew, so asking for both width and
 * height costs two reads and two decodes.
 */
#include "picture/file_drop.h"

#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QStringList>
#include <cstdint>
#include <span>

#include "base/file_reading.h"
#include "picture/formats/picture_decoder.h"
#include "picture/picture_intake.h"

namespace qc {
namespace {

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

Result<QSize> MeasurePictureFile(const QString& path) {
    auto bytes = ReadWholeFile(path);
    QC_TRY(bytes);
    auto bitmap = RenderForMeasuring(BytesOf(*bytes));
    QC_TRY(bitmap);
    return QSize(bitmap->width(), bitmap->height());
}

}  // namespace

Result<QByteArray> ReadWholeFile(const QString& path) {
    QByteArray bytes;
    // ReadWholeFileInto calls the lambda with the size it needs, and the lambda grows the array
    // and hands back its storage; got then holds how many bytes were written, and truncate trims
    // the array to that count.
    auto got = ReadWholeFileInto(QFile::encodeName(path).toStdString(), kMaxPictureFileBytes,
                                 [&](std::size_t size) {
                                     bytes.resize(qsizetype(size));
                                     return reinterpret_cast<std::uint8_t*>(bytes.data());
                                 });
    QC_TRY(got);
    // An empty file counts as a failure, so callers never get a zero-length buffer from a
    // successful read.
    if (*got == 0) return Fail("the file is empty");
    bytes.truncate(qsizetype(*got));
    return bytes;
}

QByteArray BytesOfFileOrResource(const QString& file) {
    // A leading ':' marks a Qt resource path, which only QFile can open, not the plain file reader
    // below.
    if (file.startsWith(QLatin1Char(':'))) {
        QFile resource(file);
        return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
    }
    auto bytes = ReadWholeFile(file);
    return bytes ? *bytes : QByteArray();
}

int PictureWidthInFile(const QString& path) {
    const auto size = MeasurePictureFile(path);
    // A file that cannot be read or decoded gives 0, not an error.
    return size ? size->width() : 0;
}

int PictureHeightInFile(const QString& path) {
    const auto size = MeasurePictureFile(path);
    return size ? size->height() : 0;
}

void OnFileReceived(PictureControls& ui, const QStringList& paths) {
    TakePictureFiles(ui, paths);
}

}  // namespace qc
