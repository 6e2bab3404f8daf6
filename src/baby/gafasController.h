#pragma once
// Tints of worn items: the wardrobe sends "poncolor" by name to a new eyes (or head) item.
//   glasses root: gafasController (gafas = the renderer whose first material takes the colour)
//   hat root:     peloControler   (pelo  = the renderer whose material takes the colour)
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace mimbelu {

class Renderer;

class gafasController : public Component {
  MIMBELU_COMPONENT(gafasController, Component)

  Ref<Renderer> gafas;

  void poncolor(Color color);
};

class peloControler : public Component {
  MIMBELU_COMPONENT(peloControler, Component)

  Ref<Renderer> pelo;

  void poncolor(Color color);
};

}  // namespace mimbelu
