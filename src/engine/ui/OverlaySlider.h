#pragma once
// OverlayVerticalSlider: a bare vertical slider in a strip of the screen, drawn by the ImGui
// overlay (call it from a drawer given to ImGuiOverlay::Add).
//
//   ImGuiOverlay::Add(this, [this] {
//     OverlayVerticalSlider("##tilt", {Screen::width() - 16.0f, 80}, {16, Screen::height() - 160.0f},
//                           tiltAngle, -15, 15);
//   });
// The strip is given from the top-left of the screen, in pixels (as ImGui counts). The value runs
// from `bottomValue` at the strip's foot to `topValue` at its head. Returns true when the player
// changed the value this frame.
#include <glm/vec2.hpp>

namespace mimbelu {

bool OverlayVerticalSlider(const char* id, glm::vec2 topLeft, glm::vec2 size, float& value, float bottomValue,
                           float topValue);

}  // namespace mimbelu
