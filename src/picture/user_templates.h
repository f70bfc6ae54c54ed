#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

#include "picture/list_box.h"
#include "picture/template_dialogs.h"
#include "picture/template_folder_scan.h"
#include "picture/template_names.h"

class QListWidgetItem;
class QWidget;

namespace qc {

// The user's own templates: the pictures of a folder, listed in the template list after the
// built-in rows (unless moved up front as favourites or recent templates: every row is found
// by what it stands for, see template_rows.h). The folder is read off the window's thread once the
// window has first painted, so start-up never waits for it, and read again whenever something in it
// changes. A user row keeps its file's path; the built-in rows stay as they are.
class UserTemplates : public QObject {
    Q_OBJECT
  public:
    UserTemplates(ListBox* list, QString folder, QObject* parent = nullptr);
    ~UserTemplates() override;

    // $XDG_DATA_HOME/quipcanvas/templates, through QStandardPaths.
    static QString DefaultFolder();
    const QString& folder() const { return m_folder; }

    // Reads the folder once `window` has painted for the first time.
    void loadAfterFirstPaint(QWidget* window);
    // Reads the folder again, in the background.
    void reload();
    // Whether the folder has been read at least once.
    bool loaded() const { return m_loaded; }

    ListBox* list() const { return m_list; }
    int builtInRows() const { return m_builtInRows; }
    // The picture file behind a user row; empty for a built-in row.
    QString pathOfRow(int row) const;
    // The file behind any row: a user row's path, or a built-in row's resource.
    QString fileOfRow(int row) const;
    int rowOfPath(const QString& path) const;
    // The row of fileOfRow's answer, −1 when no row has it any more.
    int rowOfFile(const QString& file) const;
    // Whether a user template named `first` is listed before one named `second`.
    bool namesInOrder(const QString& first, const QString& second);
    // A user template's file was renamed: says so to whoever keeps it by its path.
    void noteRenamed(const QString& from, const QString& to);

    // A file just written or renamed takes its place at once, before the folder watch reports
    // it; gives its row.
    int insertFile(const QString& path);
    void removeFile(const QString& path);
    // The row's template is what the box shows now, without showing it again: the row is
    // highlighted whenever it is not hidden.
    void selectRow(int row);
    // A row whose file turned out to be no picture is greyed and can no longer be selected.
    void markBroken(int row);

    TemplateDialogs& dialogs() { return m_dialogs; }

  signals:
    // The user rows were read again or changed.
    void rowsChanged();
    void fileRenamed(const QString& from, const QString& to);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchFolder();
    void applyScan(const std::vector<TemplateFile>& files, quint64 generation);
    const NameOrder* order();
    QListWidgetItem* makeItem(const TemplateFile& file) const;

    QPointer<ListBox> m_list;
    QString m_folder;
    int m_builtInRows;
    bool m_loaded = false;
    QPointer<QWidget> m_firstPaintWindow;
    QFileSystemWatcher m_watcher;
    QTimer m_rescan;
    QSet<QString> m_broken;
    TemplateDialogs m_dialogs;
    // Made by the first scan, off the window's thread, then shared by every scan and insertion.
    std::shared_ptr<const NameOrder> m_order;
    // One scan at a time; a newer one makes the results of older ones stale.
    QThreadPool m_pool;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

}  // namespace qc
