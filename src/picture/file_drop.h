#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "base/result.h"

namespace qc {

struct PictureControls;

// Files dropped: the first of the paths that holds a picture becomes the box's picture, at the
// picture's own size. When none does, the box, its picture and the read-outs stay as they were.
void OnFileReceived(PictureControls& ui, const QStringList& paths);

// The whole content of a regular file, refusing anything too large to be a picture.
Result<QByteArray> ReadWholeFile(const QString& path);

// A file's bytes, or a built-in template's from the program's resources (":/…"), which only
// QFile reads; empty when it cannot be read.
QByteArray BytesOfFileOrResource(const QString& file);

// The pixel size of the picture in the file, 0 when it cannot be read as one.
int PictureWidthInFile(const QString& path);
int PictureHeightInFile(const QString& path);

}  // namespace qc
