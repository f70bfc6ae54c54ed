#pragma once

#include <QString>
#include <QStringList>

namespace qc {

struct PictureControls;

// The files named on the program's command line (`quipcanvas photo.jpg`, or a file manager's
// "Open with"), each path made absolute against `startFolder`, the folder the program was
// started from. `arguments` starts with the program's name; QApplication has already taken out
// its own options. Empty when no file is named.
QStringList CommandLineFiles(const QStringList& arguments, const QString& startFolder);

// Hands the files to the picture area exactly as a drop of them would; no file naming a picture
// leaves the window as it starts.
void OpenCommandLineFiles(PictureControls& ui, const QStringList& paths);

}  // namespace qc
