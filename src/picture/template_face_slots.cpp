#include "picture/template_face_slots.h"

#include <array>

namespace qc {
namespace {

struct TemplateSlots {
    int index;
    FaceSlot slot;
};

// The pale oval of each panda head, where the pasted face of the meme lies.
constexpr std::array<TemplateSlots, 3> kSlots{{
    {27, {200.0, 197.0, 88.9, 96.7, 0, true}},  // 熊猫头1
    {28, {91.0, 89.7, 37.2, 40.5, 0, true}},    // 熊猫头2
    {36, {150.0, 147.2, 65.0, 70.7, 0, true}},  // 熊猫头3
}};

}  // namespace

std::span<const FaceSlot> FaceSlotsOf(int index) {
    for (const TemplateSlots& entry : kSlots)
        if (entry.index == index) return {&entry.slot, 1};
    return {};
}

}  // namespace qc
