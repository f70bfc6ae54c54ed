#pragma once

#include <QString>
#include <functional>

#include "meme/meme.h"

class QPushButton;
class QWidget;

namespace qc {

// Asks where to save: parent, title, starting file, filters; `filter` comes in as the one to
// show first and goes out as the one chosen. Empty: the user cancelled.
using SavePathChooser =
    std::function<QString(QWidget* parent, const QString& title, const QString& start,
                          const QString& filters, QString* filter)>;

// What the export handlers work on: the meme that goes out, and the two buttons that send it and
// show how that went.
struct ExportControls {
    // The meme as it stands when an export starts.
    std::function<Meme()> meme;
    QPushButton* copyButton = nullptr;
    QPushButton* saveButton = nullptr;
    QWidget* window = nullptr;  // parent of the save dialog
    // The platform's save dialog unless a test puts its own in place.
    SavePathChooser chooseSavePath;
    // The folder 另存为… last wrote to, where it starts next (the desktop while there is none),
    // and who is told when it changes.
    QString saveFolder;
    std::function<void(const QString&)> saveFolderChanged;
};

}  // namespace qc
