/*
 * Puts a small Dear ImGui window on screen through a draw callback handed over in Start. The
 * canvas slider owns the value: Draw reads it afresh and writes it back only when ImGui reports a
 * change.
 */
#include "engine/ui/GalleryOverlay.h"

#include <imgui.h>

#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImGuiOverlay.h"

namespace mimbelu {

MIMBELU_REFLECT(GalleryOverlay) {
  r.Field("slider", &GalleryOverlay::slider);
  r.Field("position", &GalleryOverlay::position);
}

void GalleryOverlay::Start() { ImGuiOverlay::Add(this, [this] { Draw(); }); }

void GalleryOverlay::Draw() {
  if (!isActiveAndEnabled()) return;
  // FirstUseEver leaves the window where the user has since moved it.
  ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
  ImGui::Begin("Overlay (Dear ImGui)");
  if (Slider* s = slider.Get()) {
    float v = s->value();
    if (ImGui::SliderFloat("slider", &v, s->minValue(), s->maxValue(), "%.0f")) s->SetValue(v);
  }
  const EventSystem* es = EventSystem::current();
  ImGui::Text("pointer over the interface: %s", es && es->IsPointerOverGameObject() ? "yes" : "no");
  ImGui::End();
}

}  // namespace mimbelu
