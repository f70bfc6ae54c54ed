/*
 * Keeps the program's settings behind typed getters and setters that go either to an INI file
 * through QSettings or, when there is no file, to an in-memory map. Which one is fixed in Open:
 * m_file is set unless the file was damaged and could not be moved, and value and setValue route
 * every key by whether m_file is set. Readers check type and range and fall back to empty or zero,
 * and the list setters cut lists to the same caps the readers apply.
 */
#include "settings/settings_store.h"

#include <QSettings>
#include <QStandardPaths>

#include "settings/settings_file.h"

namespace qc {
namespace {

const QString kOpenFolder = QStringLiteral("folders/open");
const QString kSaveFolder = QStringLiteral("folders/save");
const QString kFavourites = QStringLiteral("templates/favourites");
const QString kRecents = QStringLiteral("templates/recents");
const QString kOutlineColour = QStringLiteral("outline/colour");
const QString kOutlineWidth = QStringLiteral("outline/width");
// Kept with its trailing slash so the in-memory branch can match keys by prefix; QSettings takes
// the group name without it, hence chopped(1).
const QString kExportGroup = QStringLiteral("export/");

// Enough for anyone's favourites; a hand-edited file cannot make the list unbounded.
constexpr int kMostFavourites = 500;
constexpr int kMostRecents = 8;
// Folder texts longer than this are cut when read, list entries longer than this are dropped.
constexpr int kLongestPath = 4096;

// Export choices are held to these types both when stored and when read back, so any other value
// in the file is ignored.
bool IsPlainValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString SettingsStore::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quipcanvas/quipcanvas.conf");
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const QString& path, const QDateTime& now) {
    std::unique_ptr<SettingsStore> store(new SettingsStore);
    // Missing, Empty and Readable all open the path directly; only Damaged tries the set-aside
    // first, after which nothing is at the path and QSettings starts empty.
    if (InspectSettingsFile(path) == SettingsFileState::Damaged) {
        store->m_setAside = SetSettingsFileAside(path, now);
        // Left where it is, it must not be written over: this run keeps its settings to itself.
        if (store->m_setAside.isEmpty()) return store;
    }
    store->m_file = std::make_unique<QSettings>(path, QSettings::IniFormat);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    // m_file stays null, so every value goes to m_memory and sync does nothing.
    return std::unique_ptr<SettingsStore>(new SettingsStore);
}

SettingsStore::~SettingsStore() = default;

QVariant SettingsStore::value(const QString& key) const {
    return m_file ? m_file->value(key) : m_memory.value(key);
}

void SettingsStore::setValue(const QString& key, const QVariant& value) {
    if (m_file)
        m_file->setValue(key, value);
    else
        m_memory.insert(key, value);
}

void SettingsStore::sync() {
    if (m_file) m_file->sync();
}

QString SettingsStore::lastOpenFolder() const {
    const QVariant v = value(kOpenFolder);
    // Any non-string value reads as no folder, and a string longer than kLongestPath is cut to its
    // first 4096 characters.
    return v.typeId() == QMetaType::QString ? v.toString().left(kLongestPath) : QString();
}

void SettingsStore::setLastOpenFolder(const QString& folder) {
    setValue(kOpenFolder, folder);
}

QString SettingsStore::lastSaveFolder() const {
    const QVariant v = value(kSaveFolder);
    return v.typeId() == QMetaType::QString ? v.toString().left(kLongestPath) : QString();
}

void SettingsStore::setLastSaveFolder(const QString& folder) {
    setValue(kSaveFolder, folder);
}

QStringList SettingsStore::fileList(const QString& key, int most) const {
    const QVariant v = value(key);
    // One entry reads back from the file as a string, several as a list.
    const QStringList read = v.typeId() == QMetaType::QString       ? QStringList{v.toString()}
                             : v.typeId() == QMetaType::QStringList ? v.toStringList()
                                                                    : QStringList();
    QStringList files;
    for (const QString& file : read) {
        // Empty, too long and repeated entries are skipped without counting, and reading stops
        // once `most` are kept; with most 8, [a, a, "", b] gives [a, b].
        if (file.isEmpty() || file.size() > kLongestPath || files.contains(file)) continue;
        files.append(file);
        if (files.size() == most) break;
    }
    return files;
}

QStringList SettingsStore::favouriteTemplates() const {
    return fileList(kFavourites, kMostFavourites);
}

void SettingsStore::setFavouriteTemplates(const QStringList& files) {
    // Only the first 500 are stored, the same cap fileList reads with.
    setValue(kFavourites, files.mid(0, kMostFavourites));
}

QStringList SettingsStore::recentTemplates() const {
    return fileList(kRecents, kMostRecents);
}

void SettingsStore::setRecentTemplates(const QStringList& files) {
    setValue(kRecents, files.mid(0, kMostRecents));
}

QColor SettingsStore::outlineColour() const {
    const QVariant v = value(kOutlineColour);
    if (v.typeId() != QMetaType::QString) return {};
    // Only the form we write: #rrggbb, so names and odd forms read as none.
    const QString text = v.toString();
    // Exactly seven characters starting with '#' pass; "#fff" or "red" give an invalid colour even
    // though QColor could read them.
    if (text.size() != 7 || !text.startsWith(u'#')) return {};
    return QColor::fromString(text);
}

void SettingsStore::setOutlineColour(const QColor& colour) {
    // An invalid colour is stored as an empty string, which the reader turns back into an invalid
    // colour.
    setValue(kOutlineColour, colour.isValid() ? colour.name(QColor::HexRgb) : QString());
}

int SettingsStore::outlineWidth() const {
    bool ok = false;
    // toInt also reads a number stored as text; anything not a number, or outside 1 to 100, gives
    // 0, so 150 reads as 0.
    const int width = value(kOutlineWidth).toInt(&ok);
    return ok && width > 0 && width <= 100 ? width : 0;
}

void SettingsStore::setOutlineWidth(int width) {
    setValue(kOutlineWidth, width);
}

QVariantMap SettingsStore::exportChoices() const {
    QVariantMap choices;
    if (m_file) {
        // childKeys inside the group lists only keys directly under export, without the prefix.
        m_file->beginGroup(kExportGroup.chopped(1));
        for (const QString& key : m_file->childKeys()) {
            const QVariant v = m_file->value(key);
            if (IsPlainValue(v)) choices.insert(key, v);
        }
        m_file->endGroup();
    } else {
        // In memory keys are kept whole, so those starting with "export/" are picked out and the
        // prefix cut off: "export/quality" becomes "quality".
        for (auto it = m_memory.cbegin(); it != m_memory.cend(); ++it)
            if (it.key().startsWith(kExportGroup))
                choices.insert(it.key().mid(kExportGroup.size()), it.value());
    }
    return choices;
}

void SettingsStore::setExportChoices(const QVariantMap& choices) {
    // A key holding '/' would land in a subgroup that exportChoices never lists, so such keys are
    // skipped, as are values of other types; keys not in `choices` keep their stored values.
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        if (IsPlainValue(it.value()) && !it.key().contains(u'/'))
            setValue(kExportGroup + it.key(), it.value());
}

}  // namespace qc
