/*
 * Builds the picture area's context menu, whose actions only emit signals for the window to act
 * on, and opens it from right clicks or the keyboard. The constructor creates the items, the
 * window-wide shortcuts and the default file chooser. bind must then be called once with the
 * picture area: it installs this object as an event filter on the window and its current child
 * widgets, and watch adds widgets created later. eventFilter decides whether a context-menu
 * request lies over the area. chooseFile uses startFolder and m_chooser, and remembers the folder
 * of each picked file in m_lastFolder, announcing changes through lastFolderChanged.
 */
#include "picture/picture_menu.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>
#include <QWidget>

#include "picture/picture_file_types.h"

namespace qc {
namespace {

QString PlatformFileDialog(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

}  // namespace

// Both this object and the menu are parented to the window, which deletes them. m_chooser starts
// as the platform dialog until setFileChooser replaces it.
PictureMenu::PictureMenu(QWidget* window)
    : QObject(window), m_window(window), m_menu(new QMenu(window)), m_chooser(PlatformFileDialog) {
    const QKeySequence openKey(Qt::CTRL | Qt::Key_O);
    const QKeySequence pasteKey(Qt::CTRL | Qt::Key_V);
    const QKeySequence originalSizeKey(Qt::CTRL | Qt::Key_0);
    m_open = m_menu->addAction(QStringLiteral("打开图片…"), this, &PictureMenu::openRequested);
    m_paste = m_menu->addAction(QStringLiteral("粘贴图片"), this, &PictureMenu::pasteRequested);
    m_menu->addSeparator();
    m_fit = m_menu->addAction(QStringLiteral("适应窗口"), this, &PictureMenu::fitRequested);
    m_originalSize =
        m_menu->addAction(QStringLiteral("原始大小"), this, &PictureMenu::originalSizeRequested);
    // Last, so the items above keep the places the keyboard and the users know them by.
    m_menu->addSeparator();
    m_screenshot =
        m_menu->addAction(QStringLiteral("截图…"), this, &PictureMenu::screenshotRequested);
    m_menu->addSeparator();
    m_rotate = m_menu->addMenu(QStringLiteral("旋转"));
    m_flip = m_menu->addMenu(QStringLiteral("翻转"));
    // Each turn item is stored at the index of its PictureTurn, which is what turnAction looks up.
    // The lambda captures `turn` by value, so every item emits its own turn. PictureTurn::Half
    // gets no item, so its slot stays null.
    const auto addTurn = [this](QMenu* menu, const char* text, PictureTurn turn) {
        m_turns[std::size_t(turn)] = menu->addAction(QString::fromUtf8(text), this,
                                                     [this, turn] { emit turnRequested(turn); });
    };
    addTurn(m_rotate, "向左旋转 90°", PictureTurn::Left90);
    addTurn(m_rotate, "向右旋转 90°", PictureTurn::Right90);
    addTurn(m_flip, "水平", PictureTurn::FlipHorizontal);
    addTurn(m_flip, "垂直", PictureTurn::FlipVertical);
    m_crop = m_menu->addAction(QStringLiteral("裁剪"), this, &PictureMenu::cropRequested);
    // Shown in the menu only: the keys themselves belong to the window's shortcuts below, which
    // work whether or not the menu was ever opened.
    m_open->setShortcut(openKey);
    m_paste->setShortcut(pasteKey);
    // With WidgetShortcut the action's key only fires while the menu itself has focus, so the
    // window's QShortcut for the same key is the one that acts elsewhere.
    m_open->setShortcutContext(Qt::WidgetShortcut);
    m_paste->setShortcutContext(Qt::WidgetShortcut);
    m_originalSize->setShortcut(originalSizeKey);
    m_originalSize->setShortcutContext(Qt::WidgetShortcut);
    // These QShortcuts are parented to the window and use its default window-wide context.
    connect(new QShortcut(openKey, window), &QShortcut::activated, this,
            &PictureMenu::openRequested);
    connect(new QShortcut(pasteKey, window), &QShortcut::activated, this,
            &PictureMenu::pasteRequested);
    connect(new QShortcut(originalSizeKey, window), &QShortcut::activated, this,
            &PictureMenu::originalSizeRequested);
    // Forwarded as a signal so the window can enable or disable items just before they appear.
    connect(m_menu, &QMenu::aboutToShow, this, &PictureMenu::aboutToShow);
}

bool PictureMenu::bind(QWidget* area) {
    // Refuses a second binding, a null area, or a window that the QPointer reports as already
    // deleted.
    if (m_area || !area || !m_window) return false;
    m_area = area;
    // Right clicks on the empty space reach the window; the window's own children are watched
    // too, since the caption keeps its mouse events from its parent.
    m_window->installEventFilter(this);
    // Only the children present now are filtered; controls added later need watch.
    for (QObject* child : m_window->children())
        if (child->isWidgetType()) child->installEventFilter(this);
    return true;
}

void PictureMenu::watch(QWidget* control) {
    if (control) control->installEventFilter(this);
}

bool PictureMenu::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // From the keyboard: the menu key or Shift+F10 that no control took for a menu of its own
    // reaches the window, and opens this menu over the middle of the picture area.
    if (widget && widget == m_window && m_area) {
        const auto* key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        // Shift+F10 counts only with Shift alone; Ctrl+Shift+F10, for instance, does not open the
        // menu.
        const bool byKey =
            (event->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) ||
            (key && key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if (byKey) {
            // With no mouse position to use, the menu pops up at the centre of the area, in global
            // coordinates.
            m_menu->popup(m_area->mapToGlobal(m_area->rect().center()));
            event->accept();
            return true;
        }
    }
    // Only context-menu events on the window or on one of its direct children go on; anything else
    // goes to the default handling.
    if (event->type() != QEvent::ContextMenu || !m_area || !m_window || !widget ||
        (widget != m_window && widget->parentWidget() != m_window))
        return QObject::eventFilter(watched, event);
    auto* request = static_cast<QContextMenuEvent*>(event);
    // Both the rectangle and the point are put in window coordinates. For an area at (10,40) of
    // size 300×200, a click at (5,5) in a child placed at (20,50) maps to (25,55) and falls
    // inside.
    const QRect area(m_area->mapTo(m_window, QPoint()), m_area->size());
    const QPoint at = widget == m_window ? request->pos() : widget->mapTo(m_window, request->pos());
    // A request outside the area is passed on, so the widget's own menu handling still runs.
    if (!area.contains(at)) return QObject::eventFilter(watched, event);
    m_menu->popup(request->globalPos());
    request->accept();
    return true;
}

QString PictureMenu::startFolder() const {
    // The remembered folder is used only while it still exists as a directory; otherwise Pictures
    // is tried, then the home folder.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()) return m_lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

QString PictureMenu::chooseFile(QWidget* parent) {
    // The first filter lists every pattern from the format table; the second lets any file be
    // picked.
    const QString filter = QStringLiteral("图片 (%1);;所有文件 (*)")
                               .arg(QString::fromStdString(PictureFilePatterns()));
    const QString path = m_chooser(parent, QStringLiteral("打开图片"), startFolder(), filter);
    // A cancelled dialog returns the empty path and leaves the remembered folder as it was.
    if (path.isEmpty()) return path;
    const QString folder = QFileInfo(path).absolutePath();
    // The signal fires only on a real change, so repeated picks from one folder do not store it
    // again.
    if (folder != m_lastFolder) {
        m_lastFolder = folder;
        emit lastFolderChanged(folder);
    }
    return path;
}

}  // namespace qc
