#include "picture/template_folder_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <span>

#include "base/limits.h"
#include "picture/formats/picture_kind.h"
#include "picture/template_catalog.h"
#include "picture/template_names.h"

namespace qc {
namespace {

// As many as a save to the desktop tries.
constexpr int kMaxTemplateNameTries = 9999;

bool StartsLikeAPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // WebP and HEIF are told by their container's header, which lies well within this.
    const QByteArray head = file.read(4096);
    return DetectPictureKind({reinterpret_cast<const std::uint8_t*>(head.constData()),
                              std::size_t(head.size())}) != PictureKind::None;
}

}  // namespace

QString TemplateNameOf(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

void ListTemplateNames(std::vector<TemplateFile>& files) {
    QHash<QString, int> stems;
    QSet<QString> fileNames;
    // The built-in rows' names are taken too: "熊猫头1.jpg" saved from the built-in 熊猫头1.
    for (const TemplateEntry& entry : TemplateCatalog()) ++stems[QString::fromUtf8(entry.itemText)];
    for (const TemplateFile& file : files) {
        ++stems[TemplateNameOf(file.path)];
        fileNames.insert(QFileInfo(file.path).fileName());
    }
    for (TemplateFile& file : files) {
        const QString stem = TemplateNameOf(file.path);
        const QString fileName = QFileInfo(file.path).fileName();
        const bool shared = stems.value(stem) > 1 || (fileName != stem && fileNames.contains(stem));
        file.name = shared ? fileName : stem;
    }
}

std::optional<QString> FreeTemplateName(const QString& folder, const QString& name) {
    QSet<QString> taken;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        taken.insert(entry);
        taken.insert(TemplateNameOf(entry));
    }
    for (int n = 1; n <= kMaxTemplateNameTries; ++n) {
        const QString candidate = n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken.contains(candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<TemplateFile> ScanTemplateFolder(const QString& folder, const std::atomic<bool>& cancel,
                                             const NameOrder* order) {
    std::vector<TemplateFile> files;
    const QDir dir(folder);
    // Hidden entries are left out by the filter, as Files without Hidden lists no dot-files.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (cancel.load(std::memory_order_relaxed)) break;
        // Links are followed, but only to regular files: a link to a device or pipe is no
        // picture, and reading one could block.
        const QFileInfo target(entry.canonicalFilePath());
        if (!target.isFile() || target.size() <= 0 || target.size() > kMaxPictureFileBytes)
            continue;
        if (!StartsLikeAPicture(entry.filePath())) continue;
        files.push_back({QString(), entry.filePath()});
    }
    ListTemplateNames(files);
    std::sort(files.begin(), files.end(), [&](const TemplateFile& a, const TemplateFile& b) {
        if (a.name == b.name) return a.path < b.path;
        if (!order) return a.name < b.name;
        const QByteArray na = a.name.toUtf8(), nb = b.name.toUtf8();
        return order->less({na.constData(), std::size_t(na.size())},
                           {nb.constData(), std::size_t(nb.size())});
    });
    return files;
}

}  // namespace qc
