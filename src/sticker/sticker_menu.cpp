/*
 * A context menu for one sticker. popup remembers the sticker it is opened on, checks the matching
 * opacity and enables the layer moves the caller allows. Each item then emits a signal carrying
 * that sticker, and the handlers elsewhere make the change. The remembered sticker stays until the
 * next popup, and the items emit nothing while it is null.
 */
#include "sticker/sticker_menu.h"

#include <QActionGroup>
#include <QMenu>

#include "sticker/sticker_view.h"

namespace qc {

StickerMenu::StickerMenu(QWidget* window) : QObject(window), m_menu(new QMenu(window)) {
    // Each item acts on the sticker the menu was opened on, if it is still there.
    const auto onView = [this](auto signal) {
        return [this, signal] {
            if (m_view) emit(this->*signal)(m_view);
        };
    };
    m_menu->addAction(QStringLiteral("水平翻转"), this, onView(&StickerMenu::mirrorRequested));
    m_menu->addAction(QStringLiteral("垂直翻转"), this, onView(&StickerMenu::flipRequested));
    m_opacity = m_menu->addMenu(QStringLiteral("不透明度"));
    // An action group is exclusive by default, so only one opacity item is checked at a time.
    auto* opacities = new QActionGroup(m_opacity);
    for (const int percent : {100, 75, 50, 25}) {
        QAction* item = m_opacity->addAction(QStringLiteral("%1%").arg(percent));
        item->setCheckable(true);
        // The percent is stored on the item so that popup can find the item matching the sticker's
        // opacity.
        item->setData(percent);
        opacities->addAction(item);
        connect(item, &QAction::triggered, this, [this, percent] {
            if (m_view) emit opacityPicked(m_view, percent);
        });
    }
    m_menu->addSeparator();
    const auto addMove = [this](const char* text, LayerMove move) {
        return m_menu->addAction(QString::fromUtf8(text), this, [this, move] {
            if (m_view) emit moveRequested(m_view, move);
        });
    };
    m_up = addMove("上移一层", LayerMove::Up);
    m_down = addMove("下移一层", LayerMove::Down);
    m_top = addMove("置于顶层", LayerMove::Top);
    m_bottom = addMove("置于底层", LayerMove::Bottom);
    m_menu->addSeparator();
    QAction* remove =
        m_menu->addAction(QStringLiteral("删除贴图"), this, onView(&StickerMenu::removeRequested));
    // Shown in the menu only: the key itself is the window's shortcut, which works unopened.
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
}

void StickerMenu::popup(StickerView* view, const QPoint& globalPos, bool canRaise, bool canLower) {
    m_view = view;
    // Only an exact match is checked, so an opacity of 60 leaves all four items unchecked.
    const int opacity = view->layer().opacity;
    for (QAction* item : m_opacity->actions()) item->setChecked(item->data().toInt() == opacity);
    // Up and Top are enabled together by canRaise, and Down and Bottom by canLower.
    m_up->setEnabled(canRaise);
    m_top->setEnabled(canRaise);
    m_down->setEnabled(canLower);
    m_bottom->setEnabled(canLower);
    m_menu->popup(globalPos);
}

}  // namespace qc
