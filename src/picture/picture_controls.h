#pragma once

#include <QPoint>
#include <QRect>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace qc {

class DropTarget;
class ListBox;
class PictureBox;
class PictureMenu;
class PictureWheel;
class TemplateListFilter;
class TemplateListOrder;
class UserTemplates;

// What the picture's handlers work on. The shell builds the window, fills this in and tells the
// picture area what lies around it through the two callbacks.
struct PictureControls {
    QWidget* window = nullptr;  // parent of the open dialog
    PictureBox* box = nullptr;
    QLabel* widthReadout = nullptr;
    QLabel* heightReadout = nullptr;
    ListBox* templateList = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    DropTarget* dropTarget = nullptr;
    PictureMenu* menu = nullptr;
    // The mouse wheel over the picture area: scrolling, and zooming with Ctrl.
    PictureWheel* wheel = nullptr;
    // The user's templates after the built-in rows of the list, and finding a row by typing.
    UserTemplates* userTemplates = nullptr;
    TemplateListFilter* templateFilter = nullptr;
    // Favourites and recent templates first.
    TemplateListOrder* templateOrder = nullptr;

    // The box's corner as the window starts; a scrolled box lies up and left of it.
    QPoint home;
    // The picture area in the window's coordinates: the part of the box the user can see.
    std::function<QRect()> pictureArea;
    // After a new picture or box size: what of the box the user sees, in window coordinates.
    std::function<void(const QRect& shown)> pictureShown;
    // After the box moved by `delta` as the picture scrolled: what lies over the picture moves
    // with it.
    std::function<void(QPoint delta)> pictureMoved;
};

}  // namespace qc
