/*
 * Decides whether a settings file can be used as it is, and moves a damaged one aside under a new
 * name. InspectSettingsFile checks from cheapest to dearest: existence, file type, size, then
 * reads at most the limit plus one byte, checks the bytes are text, and only then lets QSettings
 * parse the file. SettingsStore::Open calls SetSettingsFileAside on a file found Damaged.
 */
#include "settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

namespace qc {
namespace {

// A settings file of ours holds a few hundred bytes, a long favourites list some kilobytes.
constexpr qint64 kLargestSettingsFile = 1024 * 1024;

// Text here means no NUL byte, valid UTF-8 and no control characters other than newline, carriage
// return and tab.
bool LooksLikeText(const QByteArray& bytes) {
    if (bytes.contains('\0')) return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t')
            return false;
    return true;
}

}  // namespace

SettingsFileState InspectSettingsFile(const QString& path) {
    const QFileInfo info(path);
    // A dangling symlink does not exist for QFileInfo but is still a link, so it goes on to
    // Damaged rather than Missing.
    if (!info.exists() && !info.isSymLink()) return SettingsFileState::Missing;
    if (!info.isFile()) return SettingsFileState::Damaged;
    if (info.size() > kLargestSettingsFile) return SettingsFileState::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return SettingsFileState::Damaged;
    const QByteArray bytes = file.read(kLargestSettingsFile + 1);
    // Empty is decided before the text test, so a zero-byte file is never set aside.
    if (bytes.isEmpty()) return SettingsFileState::Empty;
    if (!LooksLikeText(bytes)) return SettingsFileState::Damaged;
    const QSettings parsed(path, QSettings::IniFormat);
    return parsed.status() == QSettings::NoError ? SettingsFileState::Readable
                                                 : SettingsFileState::Damaged;
}

QString SetSettingsFileAside(const QString& path, const QDateTime& now) {
    const QString stem =
        path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // Tries the bare stem, then stem-2 up to stem-99; when all are taken the file stays where it
    // is and an empty name is returned.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString aside = attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt);
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) continue;
        // QFile::rename never replaces an existing file.
        return QFile::rename(path, aside) ? aside : QString();
    }
    return {};
}

}  // namespace qc
