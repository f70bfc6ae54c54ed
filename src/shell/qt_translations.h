#pragma once

class QCoreApplication;

namespace qc {

// Installs Qt's own Chinese texts (qtbase_zh_CN from Qt's translations folder), so the colour
// dialog, the font chooser and the standard buttons speak Chinese like the rest of the window.
// Gives false when they are not installed; the program then shows those dialogs in English.
bool LoadQtChineseTranslations(QCoreApplication& app);

}  // namespace qc
