#pragma once

#include <QRect>
#include <functional>
#include <vector>

class QWidget;

namespace qc {

class FaceMenu;
class FaceView;

// What the face handlers work on. The shell fills this in and tells them what lies around.
struct FaceControls {
    QWidget* window = nullptr;  // parent of every face, as of the captions and stickers
    QWidget* box = nullptr;     // the picture box the faces lie on and follow
    std::vector<FaceView*> faces;
    FaceView* current = nullptr;  // the one Delete removes; none while another layer is worked on
    FaceMenu* menu = nullptr;
    // The picture area in the window's coordinates: faces show only there.
    std::function<QRect()> pictureArea;
    // Every caption and sticker, lowest first: faces stack under them all, on the picture itself.
    std::function<std::vector<QWidget*>()> layers;
    // Called for each face made, before it shows: the shell wires its events.
    std::function<void(FaceView*)> faceMade;
};

}  // namespace qc
