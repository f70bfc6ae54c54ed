#pragma once

#include <QObject>

namespace qc {

struct WindowParts;

// The arrow keys move the current sticker, or else the current caption, by a pixel (with Shift,
// by ten), and Delete removes the current sticker, while the picture area has the keyboard focus:
// no control holds it (a press on the picture area takes it off them) or the one that does lies
// over the picture area. Everywhere else the keys stay the controls' own.
// A run of presses is one undo step, as a run of typing is.
class CaptionKeys : public QObject {
    Q_OBJECT
  public:
    // Watches the key presses of `ui`'s window; lives as long as the window.
    explicit CaptionKeys(WindowParts& ui);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool pictureAreaHasFocus() const;

    WindowParts& m_ui;
};

}  // namespace qc
