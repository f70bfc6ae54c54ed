#include "picture/user_templates.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWidget>

#include "picture/list_box.h"
#include "picture/template_catalog.h"
#include "picture/template_rows.h"

namespace qc {
namespace {

constexpr int kPathRole = kTemplatePathRole;
// Saves and copies into the folder come as a burst of changes; one read after they settle.
constexpr int kRescanDelayMs = 150;

bool IsMovedUpFront(const QListWidgetItem* item) {
    return item->data(kListSectionRole).toInt() != int(ListSection::Rest);
}

}  // namespace

UserTemplates::UserTemplates(ListBox* list, QString folder, QObject* parent)
    : QObject(parent),
      m_list(list),
      m_folder(std::move(folder)),
      m_builtInRows(int(TemplateCatalog().size())),
      m_dialogs(TemplateDialogs::Platform()),
      m_cancel(std::make_shared<std::atomic<bool>>(false)) {
    m_pool.setMaxThreadCount(1);
    m_rescan.setSingleShot(true);
    m_rescan.setInterval(kRescanDelayMs);
    connect(&m_rescan, &QTimer::timeout, this, &UserTemplates::reload);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_rescan,
            qOverload<>(&QTimer::start));
}

UserTemplates::~UserTemplates() {
    m_cancel->store(true);
    m_pool.waitForDone();
}

QString UserTemplates::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quipcanvas/templates");
}

void UserTemplates::loadAfterFirstPaint(QWidget* window) {
    m_firstPaintWindow = window;
    window->installEventFilter(this);
}

bool UserTemplates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_firstPaintWindow && event->type() == QEvent::Paint) {
        m_firstPaintWindow->removeEventFilter(this);
        m_firstPaintWindow = nullptr;
        // Queued, so the first frame is on screen before any work on the folder begins.
        QMetaObject::invokeMethod(this, &UserTemplates::reload, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void UserTemplates::watchFolder() {
    if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
    // A folder that does not exist yet cannot be watched; its nearest existing parent tells
    // when the next folder on the way is made, however many are missing.
    QString watched = QFileInfo(m_folder).absoluteFilePath();
    while (!QFileInfo(watched).isDir() && !QDir(watched).isRoot())
        watched = QFileInfo(watched).absolutePath();
    if (QFileInfo(watched).isDir()) m_watcher.addPath(watched);
}

void UserTemplates::reload() {
    watchFolder();
    // The previous scan's results would be stale; stop it where it is.
    m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++m_generation;
    m_pool.start([this, folder = m_folder, cancel = m_cancel, generation, order = m_order] {
        std::shared_ptr<const NameOrder> used = order;
        if (!used) {
            auto made = NameOrder::Create();
            if (made) used = std::make_shared<const NameOrder>(std::move(made.value()));
        }
        std::vector<TemplateFile> files = ScanTemplateFolder(folder, *cancel, used.get());
        if (cancel->load()) return;
        QMetaObject::invokeMethod(
            this,
            [this, files = std::move(files), generation, used] {
                if (!m_order) m_order = used;
                applyScan(files, generation);
            },
            Qt::QueuedConnection);
    });
}

QListWidgetItem* UserTemplates::makeItem(const TemplateFile& file) const {
    auto* item = new QListWidgetItem(file.name);
    item->setData(kPathRole, file.path);
    if (m_list && m_list->count() > 0) item->setSizeHint(m_list->item(0)->sizeHint());
    if (m_broken.contains(file.path)) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    return item;
}

void UserTemplates::selectRow(int row) {
    if (!m_list || row < 0 || row >= m_list->count()) return;
    m_list->setShownRow(row);
}

const NameOrder* UserTemplates::order() {
    // Only before the first scan is done: the user was quicker than ICU.
    if (!m_order) {
        auto made = NameOrder::Create();
        if (made) m_order = std::make_shared<const NameOrder>(std::move(made.value()));
    }
    return m_order.get();
}

void UserTemplates::applyScan(const std::vector<TemplateFile>& files, quint64 generation) {
    if (generation != m_generation || !m_list) return;
    m_loaded = true;
    // A shown user row is made again below; a shown built-in row stays as it is.
    const QString shown = pathOfRow(m_list->shownRow());
    const int scrolled = m_list->verticalScrollBar()->value();
    m_list->setUpdatesEnabled(false);
    // User rows may have been moved among the built-in ones (favourites first): take them by
    // what they are, not where they are.
    for (int row = m_list->count() - 1; row >= 0; --row)
        if (!pathOfRow(row).isEmpty()) delete m_list->takeItem(row);
    for (const TemplateFile& file : files) m_list->addItem(makeItem(file));
    if (!shown.isEmpty()) m_list->setShownRow(rowOfPath(shown));
    m_list->verticalScrollBar()->setValue(scrolled);
    m_list->setUpdatesEnabled(true);
    emit rowsChanged();
}

QString UserTemplates::pathOfRow(int row) const {
    if (!m_list || row < 0 || row >= m_list->count()) return {};
    return m_list->item(row)->data(kPathRole).toString();
}

QString UserTemplates::fileOfRow(int row) const {
    if (!m_list || row < 0 || row >= m_list->count()) return {};
    const auto catalog = TemplateCatalog();
    bool builtIn = false;
    const int index = m_list->item(row)->data(kCatalogIndexRole).toInt(&builtIn);
    if (builtIn && index >= 0 && std::size_t(index) < catalog.size())
        return QString::fromUtf8(catalog[std::size_t(index)].resource);
    return pathOfRow(row);
}

int UserTemplates::rowOfFile(const QString& file) const {
    if (!m_list || file.isEmpty()) return -1;
    for (int row = 0; row < m_list->count(); ++row)
        if (fileOfRow(row) == file) return row;
    return -1;
}

int UserTemplates::rowOfPath(const QString& path) const {
    if (!m_list || path.isEmpty()) return -1;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(kPathRole).toString() == path) return row;
    return -1;
}

bool UserTemplates::namesInOrder(const QString& first, const QString& second) {
    const NameOrder* names = order();
    if (!names) return first < second;
    const QByteArray a = first.toUtf8();
    const QByteArray b = second.toUtf8();
    return names->less({a.constData(), std::size_t(a.size())},
                       {b.constData(), std::size_t(b.size())});
}

void UserTemplates::noteRenamed(const QString& from, const QString& to) {
    emit fileRenamed(from, to);
}

int UserTemplates::insertFile(const QString& path) {
    if (!m_list) return -1;
    // The file may have made the folder; what is copied into it from now on must show up.
    if (!m_watcher.directories().contains(QFileInfo(m_folder).absoluteFilePath())) watchFolder();
    removeFile(path);
    m_broken.remove(path);
    // Named as a scan would name it among the rows there are; the others follow at the next scan.
    std::vector<TemplateFile> files;
    for (int row = 0; row < m_list->count(); ++row)
        if (const QString other = pathOfRow(row); !other.isEmpty()) files.push_back({{}, other});
    files.push_back({{}, path});
    ListTemplateNames(files);
    const TemplateFile file = files.back();
    // Among the user rows that are in their places by name, not moved up front; the list's order
    // puts it right after the rows changed anyway.
    int row = m_list->count();
    for (int other = 0; other < m_list->count(); ++other) {
        if (pathOfRow(other).isEmpty() || IsMovedUpFront(m_list->item(other))) continue;
        if (namesInOrder(file.name, m_list->item(other)->text())) {
            row = other;
            break;
        }
    }
    m_list->insertItem(row, makeItem(file));
    // The rows may be reordered by whoever hears of the change: give the row as it is then.
    const QPersistentModelIndex inserted(m_list->model()->index(row, 0));
    emit rowsChanged();
    return inserted.isValid() ? inserted.row() : -1;
}

void UserTemplates::removeFile(const QString& path) {
    const int row = rowOfPath(path);
    if (row < 0) return;
    delete m_list->takeItem(row);
    emit rowsChanged();
}

void UserTemplates::markBroken(int row) {
    const QString path = pathOfRow(row);
    if (path.isEmpty()) return;
    m_broken.insert(path);
    QListWidgetItem* item = m_list->item(row);
    if (m_list->shownRow() == row) m_list->setShownRow(-1);
    item->setSelected(false);
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
}

}  // namespace qc
