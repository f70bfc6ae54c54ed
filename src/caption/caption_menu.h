#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace qc {

class CaptionEditor;
class TransLabel;
struct CaptionStyle;

// The caption's right-click menu: 描边, 描边颜色…, 描边粗细 ▸, 阴影, 恢复默认位置. It opens on a
// right click over the caption's text (the picture area's menu keeps everything else), and from
// the keyboard with the menu key or Shift+F10 while the caption editor has the focus.
class CaptionMenu : public QObject {
    Q_OBJECT
  public:
    static constexpr std::array<int, 7> kOutlineWidths{1, 2, 3, 4, 6, 8, 12};

    explicit CaptionMenu(QWidget* window);

    // Watches the caption and its editor (binds once). Bind after the picture area's menu, so
    // that over the text this menu answers first.
    bool bind(TransLabel* caption, CaptionEditor* editor);

    // The items made to say what `style` is: checks on, the width in use ticked.
    void showStyle(const CaptionStyle& style);
    void popup(const QPoint& globalPosition);

    QMenu* menu() const { return m_menu; }
    QAction* outlineAction() const { return m_outline; }
    QAction* outlineColourAction() const { return m_outlineColour; }
    QAction* widthAction(int width) const;
    QAction* shadowAction() const { return m_shadow; }
    QAction* homeAction() const { return m_home; }

  signals:
    void outlineToggled();
    void outlineColourRequested();
    void outlineWidthPicked(int width);
    void shadowToggled();
    void homeRequested();
    // Emitted by the handler once a colour picked for the outline has been applied.
    void outlineColourApplied();
    void aboutToShow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<TransLabel> m_caption;
    QPointer<CaptionEditor> m_editor;
    // What the event filter watches, compared by address only: their last events arrive while
    // they are being destroyed, when they must not be used as what they were.
    const QObject* m_watchedCaption = nullptr;
    const QObject* m_watchedEditor = nullptr;
    QMenu* m_menu;
    QAction* m_outline;
    QAction* m_outlineColour;
    QActionGroup* m_widths;
    QAction* m_shadow;
    QAction* m_home;
};

}  // namespace qc
