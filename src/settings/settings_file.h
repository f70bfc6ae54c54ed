#pragma once

#include <QDateTime>
#include <QString>

namespace qc {

// Whether the settings file at a path can be used as it is.
enum class SettingsFileState {
    Missing,   // nothing there yet: start with defaults
    Empty,     // 0 bytes, nothing to keep: start with defaults and write over it
    Readable,  // text QSettings can read
    Damaged,   // unreadable, not a regular file, too large, binary or not parseable
};

SettingsFileState InspectSettingsFile(const QString& path);

// Renames a damaged file beside itself with the date and time, never over another file; gives
// the new name, or an empty string when it could not be moved (a read-only folder).
QString SetSettingsFileAside(const QString& path, const QDateTime& now);

}  // namespace qc
