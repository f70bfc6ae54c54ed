#pragma once

#include <QObject>
#include <QPoint>
#include <string>

#include "base/result.h"
#include "export/clipboard_copy.h"

namespace qc {

class PictureBox;
struct ExportControls;

// What a drag of the box's meme carries: what the copy carries (the still picture, and for an
// animation its GIF, made here and now), plus the meme as a file in `folder` named `name`
// (.png, or .gif for an animation) for file managers and upload boxes. A file that cannot be
// written leaves the drag with the picture's bytes alone, as the copy does.
Result<MemeMimeData> MakeMemeDragData(PictureBox* box, const std::string& folder,
                                      const std::string& name);

// Drags the meme out of the window: a left press on the picture box (captions are widgets of
// their own and keep their presses) that moves by the platform's drag distance starts a drag
// carrying MakeMemeDragData's data, to the cache folder. A click without movement stays a click.
class MemeDragOut : public QObject {
  public:
    explicit MemeDragOut(ExportControls& ui, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startDrag();

    ExportControls& m_ui;
    QPoint m_pressAt;
    bool m_pressed = false;
};

}  // namespace qc
