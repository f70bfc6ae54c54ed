#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace qc {

struct WindowParts;
class GroupBox;

// The inside of a group's frame in its parent's coordinates.
QRect InsideOf(const GroupBox& group);

// The picture area: the inside of its group box's frame, in the main window's coordinates. The
// picture and the caption show only here, so a large picture never covers the controls on the
// right.
QRect PictureArea(const WindowParts& ui);

// Keeps a child of the main window drawn, and reachable by the pointer, only where it lies over
// the picture area, whatever its size and place; its geometry stays as the handlers set it.
class PictureAreaClip : public QObject {
    Q_OBJECT
  public:
    // `picture` is the group box around the picture area.
    PictureAreaClip(QWidget* clipped, GroupBox* picture);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void update();

    QWidget* m_clipped;
    QPointer<GroupBox> m_picture;
};

}  // namespace qc
