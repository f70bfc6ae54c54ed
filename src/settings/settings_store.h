#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class QSettings;

namespace qc {

// What the program keeps between runs, read and written through typed calls so that nothing
// outside knows the keys. Every value read is checked: the file is the user's to edit (or
// break), so a wrong type or a value out of range reads as the default.
class SettingsStore {
  public:
    // $XDG_CONFIG_HOME/quipcanvas/quipcanvas.conf (~/.config/quipcanvas/ by default).
    static QString DefaultPath();

    // Opens the file at `path`. A damaged one is set aside first and the store starts empty;
    // when it cannot even be moved, the store keeps its values for this run only and never
    // writes over it.
    static std::unique_ptr<SettingsStore> Open(const QString& path,
                                               const QDateTime& now = QDateTime::currentDateTime());
    // Keeps everything for this run only.
    static std::unique_ptr<SettingsStore> InMemory();
    ~SettingsStore();

    // Where a damaged file was moved, empty when none was.
    const QString& setAsidePath() const { return m_setAside; }
    // Whether values reach the file.
    bool writesFile() const { return m_file != nullptr; }

    QString lastOpenFolder() const;
    void setLastOpenFolder(const QString& folder);
    QString lastSaveFolder() const;
    void setLastSaveFolder(const QString& folder);

    // Templates by their file (a built-in's resource path or a user template's path), in the
    // user's order: favourites in the order they were marked, recents most recent first.
    QStringList favouriteTemplates() const;
    void setFavouriteTemplates(const QStringList& files);
    QStringList recentTemplates() const;
    void setRecentTemplates(const QStringList& files);

    // The outline colour and width the user last picked; invalid or 0 when none.
    QColor outlineColour() const;
    void setOutlineColour(const QColor& colour);
    int outlineWidth() const;
    void setOutlineWidth(int width);

    // The 导出… dialog's choices as plain named values (text, numbers, yes/no); anything else
    // read back is dropped.
    QVariantMap exportChoices() const;
    void setExportChoices(const QVariantMap& choices);

    // Writes what changed to the file now; done on every change anyway when the event loop runs.
    void sync();

  private:
    SettingsStore() = default;
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    QStringList fileList(const QString& key, int most) const;

    std::unique_ptr<QSettings> m_file;
    QVariantMap m_memory;
    QString m_setAside;
};

}  // namespace qc
