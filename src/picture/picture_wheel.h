#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace qc {

// The mouse wheel over the picture area, from every widget that shows part of it: Ctrl+wheel
// asks for zoom steps around the pointer, the wheel for a scroll up or down, Shift+wheel (or a
// sideways wheel) for one left or right.
class PictureWheel : public QObject {
    Q_OBJECT
  public:
    // Points are given in `window`'s coordinates.
    explicit PictureWheel(QWidget* window);

    // Takes the wheel over this widget too (the picture area, the box, each caption).
    void watch(QWidget* widget);

  signals:
    // `steps` notches: more than 0 zooms in, less than 0 out; `at` is the pointer.
    void zoomRequested(int steps, QPoint at);
    // How far the picture's visible part should move, in pixels (positive: right and down).
    void scrollRequested(QPoint pixels);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_window;
    // A high-resolution wheel sends parts of a notch; zoom waits for a whole one.
    int m_zoomEighths = 0;
};

}  // namespace qc
