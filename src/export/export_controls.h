#pragma once

class QPushButton;

namespace qc {

class PictureBox;

// What the export handlers work on: the box whose meme goes out, and the two buttons that send
// it and show how that went.
struct ExportControls {
    PictureBox* box = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* saveButton = nullptr;
};

}  // namespace qc
