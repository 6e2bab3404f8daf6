#pragma once
// GalleryOverlay: the gallery's Dear ImGui window, drawn over the canvas like the developer
// overlay. Its slider moves the gallery's canvas slider, and it shows whether the pointer is
// over an interface element; pointer input it takes never reaches the canvas beneath.
//
//   {"type": "GalleryOverlay", "slider": "Deslizador", "position": [620, 420]}
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace mimbelu {

class GalleryOverlay : public Component {
  MIMBELU_COMPONENT(GalleryOverlay, Component)

  Ref<Slider> slider;
  glm::vec2 position{620.0f, 420.0f};  // window pixels from the top-left, as ImGui counts

  void Start() override;

private:
  void Draw();
};

}  // namespace mimbelu
