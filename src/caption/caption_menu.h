#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace qc {

class CaptionEditor;
class TransLabel;
struct CaptionStyle;

// The caption's right-click menu: 描边, 描边颜色…, 描边粗细 ▸, 阴影, 恢复默认位置, 添加文字,
// 删除文字. It opens on a right click over a caption's text (the picture area's menu keeps
// everything else), and from the keyboard with the menu key or Shift+F10 while the caption editor
// has the focus; Ctrl+Enter there asks for a new caption.
class CaptionMenu : public QObject {
    Q_OBJECT
  public:
    static constexpr std::array<int, 7> kOutlineWidths{1, 2, 3, 4, 6, 8, 12};

    explicit CaptionMenu(QWidget* window);

    // Watches the caption editor (binds once).
    bool bind(CaptionEditor* editor);
    // Watches one more caption. Watch after the picture area's menu did, so that over the text
    // this menu answers first.
    void watch(TransLabel* caption);

    // The items made to say what `style` is: checks on, the width in use ticked.
    void showStyle(const CaptionStyle& style);
    void popup(const QPoint& globalPosition);

    QMenu* menu() const { return m_menu; }
    QAction* outlineAction() const { return m_outline; }
    QAction* outlineColourAction() const { return m_outlineColour; }
    QAction* widthAction(int width) const;
    QAction* shadowAction() const { return m_shadow; }
    QAction* homeAction() const { return m_home; }
    QAction* addAction() const { return m_add; }
    QAction* removeAction() const { return m_remove; }

  signals:
    void outlineToggled();
    void outlineColourRequested();
    void outlineWidthPicked(int width);
    void shadowToggled();
    void homeRequested();
    void addRequested();
    void removeRequested();
    // A right click over this caption's text is opening the menu: the caption it is for.
    void captionChosen(TransLabel* caption);
    // Emitted by the handler once a colour picked for the outline has been applied.
    void outlineColourApplied();
    void aboutToShow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Watched {
        // Compared by address only: the last events arrive while the caption is being destroyed,
        // when it must not be used as what it was.
        const QObject* address;
        QPointer<TransLabel> caption;
    };
    std::vector<Watched> m_captions;
    QPointer<CaptionEditor> m_editor;
    const QObject* m_watchedEditor = nullptr;
    QMenu* m_menu;
    QAction* m_outline;
    QAction* m_outlineColour;
    QActionGroup* m_widths;
    QAction* m_shadow;
    QAction* m_home;
    QAction* m_add;
    QAction* m_remove;
};

}  // namespace qc
