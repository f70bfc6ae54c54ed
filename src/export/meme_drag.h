#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <string>

#include "base/result.h"
#include "export/clipboard_copy.h"
#include "meme/meme.h"

namespace qc {

struct ExportControls;

// What a drag of the meme carries: what the copy carries (the still picture, and for an
// animation its GIF, made here and now), plus the meme as a file in `folder` named `name`
// (.png, or .gif for an animation) for file managers and upload boxes. A file that cannot be
// written leaves the drag with the picture's bytes alone, as the copy does.
Result<MemeMimeData> MakeMemeDragData(const Meme& meme, const std::string& folder,
                                      const std::string& name);

// Drags the meme out of the window: a left press on `source`, the picture box (captions are
// widgets of their own and keep their presses), that moves by the platform's drag distance starts
// a drag carrying MakeMemeDragData's data, to the cache folder. A click without movement stays a
// click.
class MemeDragOut : public QObject {
  public:
    MemeDragOut(ExportControls& ui, QWidget* source, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startDrag();

    ExportControls& m_ui;
    QPointer<QWidget> m_source;
    QPoint m_pressAt;
    bool m_pressed = false;
};

}  // namespace qc
