#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace qc {

class StickerView;

// How a layer moves in the stacking order of captions and stickers.
enum class LayerMove { Up, Down, Top, Bottom };

// A sticker's right-click menu: 水平翻转, 垂直翻转, 不透明度 (100/75/50/25 %), 上移一层, 下移一层,
// 置于顶层, 置于底层, 删除贴图 (Delete). Each request names the sticker the menu was opened on.
class StickerMenu : public QObject {
    Q_OBJECT
  public:
    explicit StickerMenu(QWidget* window);

    // Opens over `view`; `canRaise` and `canLower` grey the moves that would change nothing.
    void popup(StickerView* view, const QPoint& globalPos, bool canRaise, bool canLower);
    QMenu* menu() const { return m_menu; }

  signals:
    void mirrorRequested(qc::StickerView* view);
    void flipRequested(qc::StickerView* view);
    void opacityPicked(qc::StickerView* view, int percent);
    void moveRequested(qc::StickerView* view, qc::LayerMove move);
    void removeRequested(qc::StickerView* view);

  private:
    QMenu* m_menu;
    QMenu* m_opacity;
    QAction* m_up;
    QAction* m_down;
    QAction* m_top;
    QAction* m_bottom;
    QPointer<StickerView> m_view;
};

}  // namespace qc
