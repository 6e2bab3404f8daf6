#pragma once
// cambiatex: the shop's diaper preview; the shop sends the print and its tiling by name.
//   preview->SendMessage("ponTextura", ToValue(texture));  preview->SendMessage("tile", glm::vec2(2, 2));
#include <memory>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Texture;

class cambiatex : public Component {
  MIMBELU_COMPONENT(cambiatex, Component)

  // The object whose renderer shows the print.
  Ref<GameObject> objeto;

  void ponTextura(std::shared_ptr<Texture> texture);
  void tile(glm::vec2 tiling);
};

}  // namespace mimbelu
