#pragma once
// Immediate-mode layout for developer overlays: fixed areas of the screen, each a column of
// boxes, sliders and buttons. Call it from a drawer given to ImGuiOverlay::Add.
//
//   ImGuiOverlay::Add(this, [this] {
//     if (!GUI) return;
//     OverlayBeginArea("Valores", {120, 0}, {200, 300});
//     OverlayBox("Gordura", "Gordura: " + FloatToText(gordura));
//     if (auto v = OverlayHorizontalSlider("Gordura", gordura, -100, 100)) gordura = *v;
//     OverlayEndArea();
//     OverlayBeginArea("Pruebas", {330, 0}, {100, 300});
//     if (OverlayRepeatButton("Llora")) Llora();        // every frame while held
//     OverlayEndArea();
//   });
// Areas are placed in screen pixels from the top-left and draw no background of their own;
// widgets fill the area's width. Each widget records where it was drawn under its name
// (ImGuiOverlay::Item): a box and a slider may share a name, the slider's record is
// "<name> slider".
#include <optional>
#include <string>
#include <string_view>
#include <glm/vec2.hpp>

namespace mimbelu {

void OverlayBeginArea(const char* name, glm::vec2 topLeft, glm::vec2 size);
void OverlayEndArea();
// A framed box with a line of centred text.
void OverlayBox(const std::string& name, std::string_view text);
// A slider from `left` to `right` without a number of its own. The new value when the player
// moved it this frame (not rounded to any number of decimals), otherwise nullopt: a value
// outside the range stays as it is until the slider is used.
std::optional<float> OverlayHorizontalSlider(const std::string& name, float value, float left, float right);
// A button that reports pressed on every frame while it is held with the pointer over it.
bool OverlayRepeatButton(const std::string& label);

}  // namespace mimbelu
