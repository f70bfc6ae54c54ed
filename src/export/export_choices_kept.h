#pragma once

#include <QVariantMap>

#include "export/export_choices.h"

namespace qc {

// 导出…'s choices as plain named values for a settings file, and back: a value that is missing,
// of an unknown name or out of range (a hand-edited or damaged file) reads as the default.
QVariantMap ExportChoicesToMap(const ExportChoices& choices);
ExportChoices ExportChoicesFromMap(const QVariantMap& map);

}  // namespace qc
