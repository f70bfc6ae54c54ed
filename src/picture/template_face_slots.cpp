#include "picture/template_face_slots.h"

#include <array>

namespace qc {
namespace {

struct TemplateSlots {
    int index;
    FaceSlot slot;
};

// Where each face lies, measured in the template's own pixels: the panda heads' pale oval where
// the pasted face of the meme lies, the mushroom heads' face under the fringe, and every other
// drawn face. The black-and-white ones are the panda memes (and the grey 理直气壮), whose faces
// are pasted in stark black and white.
constexpr std::array<TemplateSlots, 35> kSlots{{
    {0, {117.1, 121.4, 52.5, 42.0, 0.0, false}},   // 短发1
    {1, {109.0, 112.7, 49.9, 39.4, 0.0, false}},   // 短发2
    {2, {80.0, 48.7, 28.8, 25.8, 0.0, true}},      // 熊猫1
    {3, {82.0, 60.0, 28.9, 26.0, 0.0, true}},      // 熊猫2
    {4, {95.2, 69.2, 46.4, 41.4, 0.0, true}},      // 熊猫3
    {5, {98.1, 60.9, 26.6, 26.4, 0.0, true}},      // 熊猫4
    {6, {84.0, 46.0, 28.0, 25.0, 0.0, true}},      // 熊猫5
    {7, {59.9, 64.6, 29.8, 26.6, -12.5, true}},    // 熊猫6
    {9, {130.0, 113.1, 65.4, 60.6, 0.0, false}},   // 懵逼狗
    {11, {173.0, 108.0, 42.0, 50.0, 0.0, false}},  // 老先生
    {12, {112.5, 124.3, 49.7, 42.3, 0.0, false}},  // 黑人问号
    {14, {94.2, 106.3, 44.6, 39.4, -6.5, false}},  // 小屁孩
    {15, {133.0, 133.5, 91.5, 76.3, 0.0, false}},  // 蠢猫1
    {16, {132.5, 102.8, 76.1, 54.2, 0.0, false}},  // 蠢猫2
    {17, {134.0, 127.0, 58.0, 36.0, 0.0, false}},  // 蘑菇头1
    {18, {90.7, 85.2, 47.0, 23.3, 0.0, false}},    // 蘑菇头2
    {19, {90.2, 92.9, 47.8, 27.4, 0.0, false}},    // 蘑菇头3
    {20, {110.0, 100.3, 50.3, 28.0, 0.0, false}},  // 蘑菇头4
    {21, {83.2, 113.0, 47.8, 26.7, 8.6, false}},   // 蘑菇头5
    {22, {109.9, 112.1, 43.5, 38.4, 0.0, false}},  // 女生1
    {23, {110.0, 107.2, 44.6, 36.2, 0.0, false}},  // 女生2
    {24, {94.7, 92.5, 55.9, 54.1, 90.0, false}},   // 挑衅
    {25, {70.0, 80.0, 33.0, 22.0, 0.0, false}},    // 蘑菇头6
    {26, {147.0, 104.0, 40.0, 28.0, 0.0, false}},  // 蘑菇头7
    {27, {200.0, 197.0, 88.9, 96.7, 0.0, true}},   // 熊猫头1
    {28, {91.0, 89.7, 37.2, 40.5, 0.0, true}},     // 熊猫头2
    {29, {137.8, 143.5, 65.6, 45.1, 0.0, false}},  // 女生3
    {30, {85.9, 93.9, 41.2, 23.6, 18.1, false}},   // 蘑菇头8
    {31, {63.4, 112.0, 34.7, 19.8, 90.0, false}},  // 蘑菇头9
    {32, {97.1, 65.9, 31.6, 27.8, 0.0, true}},     // 理直气壮
    {33, {100.0, 100.0, 23.0, 30.0, 0.0, false}},  // 蘑菇头10
    {34, {95.0, 94.0, 33.0, 35.0, 0.0, false}},    // 打脸
    {35, {135.0, 133.8, 71.3, 41.0, 0.0, false}},  // 蘑菇头11
    {36, {150.0, 147.2, 65.0, 70.7, 0.0, true}},   // 熊猫头3
    {37, {99.1, 101.6, 43.1, 37.9, 0.0, false}},   // 茫然
}};

}  // namespace

std::span<const FaceSlot> FaceSlotsOf(int index) {
    for (const TemplateSlots& entry : kSlots)
        if (entry.index == index) return {&entry.slot, 1};
    return {};
}

}  // namespace qc
