#include "baby/gafasController.h"

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace mimbelu {

MIMBELU_REFLECT(gafasController) {
  r.Field("gafas", &gafasController::gafas);
  r.Method("poncolor", &gafasController::poncolor);
}

MIMBELU_REFLECT(peloControler) {
  r.Field("pelo", &peloControler::pelo);
  r.Method("poncolor", &peloControler::poncolor);
}

namespace {

// Tints slot 0's own copy, so other wearers of the shared material keep theirs.
void Tint(Renderer* renderer, const Color& color) {
  if (!renderer) return;
  if (auto mat = renderer->material()) mat->SetColor(color);
}

}  // namespace

void gafasController::poncolor(Color color) { Tint(gafas.Get(), color); }

void peloControler::poncolor(Color color) { Tint(pelo.Get(), color); }

}  // namespace mimbelu
