/*
 * Builds the caption's right-click menu and turns its items into signals. The handlers take it
 * from there. As an event filter on the caption editor and on each watched caption, it catches a
 * context-menu request over a caption's text, makes that caption the chosen one and pops the menu
 * at the pointer. In the editor it turns Ctrl+Enter into addRequested and opens the menu at the
 * text cursor on a keyboard request. bind takes the editor once, watch takes each caption as it is
 * made, and showStyle sets the ticks before the menu shows.
 */
#include "caption/caption_menu.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "meme/caption_style.h"

namespace qc {

CaptionMenu::CaptionMenu(QWidget* window) : QObject(window), m_menu(new QMenu(window)) {
    m_outline = m_menu->addAction(QStringLiteral("描边"), this, &CaptionMenu::outlineToggled);
    m_outline->setCheckable(true);
    m_outlineColour =
        m_menu->addAction(QStringLiteral("描边颜色…"), this, &CaptionMenu::outlineColourRequested);
    QMenu* widths = m_menu->addMenu(QStringLiteral("描边粗细"));
    m_widths = new QActionGroup(this);
    // Optional: a width set elsewhere that the list lacks shows with no tick at all.
    m_widths->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Each width item carries its pixel count as data, which the triggered signal, widthAction and
    // showStyle all read back.
    for (int width : kOutlineWidths) {
        QAction* item = widths->addAction(QStringLiteral("%1 像素").arg(width));
        item->setCheckable(true);
        item->setData(width);
        m_widths->addAction(item);
    }
    connect(m_widths, &QActionGroup::triggered, this,
            [this](QAction* item) { emit outlineWidthPicked(item->data().toInt()); });
    m_shadow = m_menu->addAction(QStringLiteral("阴影"), this, &CaptionMenu::shadowToggled);
    m_shadow->setCheckable(true);
    m_menu->addSeparator();
    m_home = m_menu->addAction(QStringLiteral("恢复默认位置"), this, &CaptionMenu::homeRequested);
    m_menu->addSeparator();
    m_add = m_menu->addAction(QStringLiteral("添加文字"), this, &CaptionMenu::addRequested);
    m_add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Shown in the menu only: the caption editor's key filter below acts on it.
    m_add->setShortcutContext(Qt::WidgetShortcut);
    m_remove = m_menu->addAction(QStringLiteral("删除文字"), this, &CaptionMenu::removeRequested);
    connect(m_menu, &QMenu::aboutToShow, this, &CaptionMenu::aboutToShow);
}

bool CaptionMenu::bind(CaptionEditor* editor) {
    // Only the first non-null editor is taken; a later call returns false and filters nothing
    // more.
    if (m_editor || !editor) return false;
    m_editor = editor;
    m_watchedEditor = editor;
    editor->installEventFilter(this);
    return true;
}

void CaptionMenu::watch(TransLabel* caption) {
    if (!caption) return;
    // Captions come and go; the ones gone are forgotten as each new one arrives.
    std::erase_if(m_captions, [](const Watched& w) { return !w.caption; });
    // The filter matches events by the plain address, while the tracked pointer tells whether that
    // caption still exists.
    m_captions.push_back({caption, caption});
    caption->installEventFilter(this);
}

QAction* CaptionMenu::widthAction(int width) const {
    for (QAction* item : m_widths->actions())
        if (item->data().toInt() == width) return item;
    // Null for a width that kOutlineWidths does not list.
    return nullptr;
}

void CaptionMenu::showStyle(const CaptionStyle& style) {
    m_outline->setChecked(style.outline);
    m_shadow->setChecked(style.shadow);
    // A width outside the list ticks no item, which the exclusive-optional group allows.
    for (QAction* item : m_widths->actions())
        item->setChecked(item->data().toInt() == style.outlineWidth);
}

void CaptionMenu::popup(const QPoint& globalPosition) {
    m_menu->popup(globalPosition);
}

bool CaptionMenu::eventFilter(QObject* watched, QEvent* event) {
    // Any context request not from the editor is taken as one on a caption; one unwatched or gone
    // passes on untouched.
    if (event->type() == QEvent::ContextMenu && watched != m_watchedEditor) {
        const auto it = std::find_if(m_captions.begin(), m_captions.end(),
                                     [watched](const Watched& w) { return w.address == watched; });
        if (it == m_captions.end() || !it->caption) return false;
        auto* request = static_cast<QContextMenuEvent*>(event);
        // Beside the text the click belongs to the picture beneath, and so to its menu.
        if (!it->caption->textRect().contains(request->pos())) return false;
        // Emitted before the popup, so the chosen caption is current by the time aboutToShow
        // fires.
        emit captionChosen(it->caption);
        popup(request->globalPos());
        request->accept();
        return true;
    }
    if (watched != m_watchedEditor) return false;
    bool asked = false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Ctrl+Enter, with or without the keypad's modifier: Enter alone breaks the line.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            emit addRequested();
            event->accept();
            return true;
        }
        // The Menu key or Shift+F10 asks for the menu from the keyboard; other keys reach the
        // editor unchanged.
        asked = key->key() == Qt::Key_Menu ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    } else if (event->type() == QEvent::ContextMenu) {
        // A right click in the editor keeps the editor's own text menu.
        asked = static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse;
    }
    if (!asked || !m_editor) return false;
    // A keyboard request opens the menu just below the text cursor rather than at the pointer.
    popup(m_editor->mapToGlobal(m_editor->cursorRect().bottomLeft()));
    event->accept();
    return true;
}

}  // namespace qc
