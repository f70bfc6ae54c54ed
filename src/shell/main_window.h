#pragma once

#include <QWidget>

#include "shell/window_parts.h"

namespace qc {

class CloseQuestion;
struct ProgramState;

// The one window: built from the window definition, with every event wired to its handler.
// Its own mouse moves and left releases (and all of them while it holds the mouse grab) go to
// the caption drag handlers; Esc without Ctrl/Shift/Alt closes it from any control (asking first
// when the meme changed since the last copy or save); a press on the picture area takes the
// keyboard focus off the control that had it.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(ProgramState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    WindowParts& parts() { return m_parts; }

    // Places the outer window centred on the primary screen.
    void centreOnScreen();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool receivesPointerAt(const QPoint& position) const;

    WindowParts m_parts;
    CloseQuestion* m_closeQuestion = nullptr;
};

}  // namespace qc
