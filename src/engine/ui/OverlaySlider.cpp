/*
 * Draws a vertical slider that fills a bare ImGui window of the given size. It writes the caller's
 * value in place and does nothing outside an ImGui frame.
 */
#include "engine/ui/OverlaySlider.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace mimbelu {

bool OverlayVerticalSlider(const char* id, glm::vec2 topLeft, glm::vec2 size, float& value, float bottomValue,
                           float topValue) {
  // Only inside an overlay drawer: elsewhere ImGui has no frame to add a window to.
  const ImGuiContext* context = ImGui::GetCurrentContext();
  if (!context || !context->WithinFrameScope) return false;
  constexpr ImGuiWindowFlags kBare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  ImGui::SetNextWindowPos(ImVec2(topLeft.x, topLeft.y));
  ImGui::SetNextWindowSize(ImVec2(size.x, size.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  // ImGui's default minimum window size would widen a strip as narrow as 16 pixels.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  bool changed = false;
  if (ImGui::Begin(id, nullptr, kBare))
    changed = ImGui::VSliderFloat("##slider", ImVec2(size.x, size.y), &value, bottomValue, topValue, "");
  // Stands outside the condition because ImGui needs End even when Begin returns false. The pop
  // below must match the three pushes.
  ImGui::End();
  ImGui::PopStyleVar(3);
  return changed;
}

}  // namespace mimbelu
