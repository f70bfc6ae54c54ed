/*
 * A fixed table of 32 named colours that the colour picker lays out in array order, each an opaque
 * RGB QColor with a UTF-8 tooltip name. The array's size is part of its type: a 33rd entry would
 * not compile, and one entry fewer would leave a last cell with a null name.
 */
#pragma once

#include <QColor>
#include <array>

namespace qc {

// One palette cell; in the table every name is a string literal, so the pointer lives as long as
// the program.
struct PaletteColour {
    const char* name;  // UTF-8, shown as the cell's tooltip
    QColor colour;
};

// The colour picker's palette, in the order it is shown.
inline constexpr std::array<PaletteColour, 32> kPaletteColours{{
    {"黑色", QColor(0, 0, 0)},       {"藏青", QColor(0, 0, 128)},
    {"墨绿", QColor(0, 128, 0)},     {"深青", QColor(0, 128, 128)},
    {"红褐", QColor(128, 0, 0)},     {"紫红", QColor(128, 0, 128)},
    {"褐绿", QColor(128, 128, 0)},   {"浅灰", QColor(192, 192, 192)},
    {"灰色", QColor(128, 128, 128)}, {"蓝色", QColor(0, 0, 255)},
    {"绿色", QColor(0, 255, 0)},     {"艳青", QColor(0, 255, 255)},
    {"红色", QColor(255, 0, 0)},     {"品红", QColor(255, 0, 255)},
    {"黄色", QColor(255, 255, 0)},   {"白色", QColor(255, 255, 255)},
    {"蓝灰", QColor(128, 128, 255)}, {"藏蓝", QColor(88, 48, 224)},
    {"嫩绿", QColor(128, 224, 0)},   {"青绿", QColor(0, 224, 128)},
    {"黄褐", QColor(192, 96, 0)},    {"粉红", QColor(255, 168, 255)},
    {"嫩黄", QColor(216, 216, 0)},   {"银白", QColor(236, 236, 236)},
    {"紫色", QColor(144, 0, 255)},   {"天蓝", QColor(0, 136, 255)},
    {"灰绿", QColor(128, 160, 128)}, {"青蓝", QColor(0, 96, 192)},
    {"橙黄", QColor(255, 128, 0)},   {"桃红", QColor(255, 80, 128)},
    {"芙红", QColor(255, 128, 192)}, {"深灰", QColor(96, 96, 96)},
}};

}  // namespace qc
