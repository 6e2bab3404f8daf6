// The developer overlay of the vitals: the fatness, the size value and the head scale with a
// slider each, and four buttons that try the crying and sleeping animations. What it edits is
// not stored; the fatness reaches the store at the next feeding.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/ui/OverlayGui.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

void ControlVariables::GUIswitch() { GUI = !GUI; }

void ControlVariables::OnGUI() {
  if (!GUI || !isActiveAndEnabled()) return;

  OverlayBeginArea("ControlVariables valores", {120, 0}, {200, 300});
  OverlayBox("Gordura", "Gordura: " + FloatToText(gordura));
  if (auto v = OverlayHorizontalSlider("Gordura", gordura, -100, 100)) gordura = *v;
  OverlayBox("Tamanio", "Tamanio: " + FloatToText(size));
  if (auto v = OverlayHorizontalSlider("Tamanio", size, -15, 15)) size = *v;
  OverlayBox("Cabezo", "Cabezo: " + FloatToText(cabezon));
  if (auto v = OverlayHorizontalSlider("Cabezo", cabezon, 0, 3)) {
    cabezon = *v;
    // The pass runs after LateUpdate: the head takes its new scale now, not a frame late.
    if (head) head->localScale = glm::vec3(cabezon.Get());
  }
  OverlayEndArea();

  OverlayBeginArea("ControlVariables pruebas", {330, 0}, {100, 300});
  if (OverlayRepeatButton("Llora")) {
    AvisaFaltaEnOverlay(true);
    if (an) an->SetBool("llorar", true);
    if (anCara) anCara->SetBool("llorar", true);
    if (auto* fuente = GetComponent<AudioSource>()) fuente->Play();
  }
  OverlayRepeatButton("Rie");  // does nothing: there is no laugh to try
  if (OverlayRepeatButton("Duerme")) {
    AvisaFaltaEnOverlay(false);
    for (Animator* a : {an.Get(), anCara.Get()}) {
      if (!a) continue;
      a->SetBool("dormir", true);
      a->SetBool("despertar", false);
    }
  }
  if (OverlayRepeatButton("Despierta")) {
    AvisaFaltaEnOverlay(false);
    for (Animator* a : {an.Get(), anCara.Get()}) {
      if (!a) continue;
      a->SetBool("despertar", true);
      a->SetBool("dormir", false);
    }
  }
  OverlayEndArea();
}

void ControlVariables::AvisaFaltaEnOverlay(bool conSonido) {
  if (avisadaFaltaEnOverlay_) return;
  std::vector<std::string> faltan;
  if (!an) faltan.emplace_back("body animation controller (an)");
  if (!anCara) faltan.emplace_back("face animation controller (anCara)");
  if (conSonido && !GetComponent<AudioSource>()) faltan.emplace_back("audio source");
  if (faltan.empty()) return;
  avisadaFaltaEnOverlay_ = true;
  std::string lista = faltan[0];
  for (size_t i = 1; i < faltan.size(); ++i) lista += ", no " + faltan[i];
  Log::Warning(fmt::format("debug overlay: no {}; its buttons act on what there is", lista), this);
}

}  // namespace mimbelu
