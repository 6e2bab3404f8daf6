/*
 * Gives graphics and masks a rectangle transform when they wake, and turns a graphic's local quads
 * into coloured screen quads. UIQuads carries the matrix, clip and effect state, so one Populate
 * serves both the plain pass and the outline copies.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace mimbelu {

MIMBELU_REFLECT(Graphic) {
  r.Field("color", &Graphic::color);
  r.Field("raycastTarget", &Graphic::raycastTarget);
}
MIMBELU_REFLECT(Outline) {
  r.Field("effectColor", &Outline::effectColor);
  r.Field("effectDistance", &Outline::effectDistance);
  r.Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}
MIMBELU_REFLECT(RectMask2D) {}

RectTransform* EnsureRectTransform(GameObject& go) {
  if (auto* rt = dynamic_cast<RectTransform*>(&go.transform())) return rt;
  return go.UseTransform<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Graphic::Awake() {
  EnsureRectTransform(gameObject());
  EnsureUiSystems(scene());
}

void RectMask2D::Awake() { EnsureRectTransform(gameObject()); }

void UIQuads::Add(glm::vec2 mn, glm::vec2 mx, glm::vec2 uvMin, glm::vec2 uvMax, Color c,
                  const std::shared_ptr<Texture>& texture) {
  // The override replaces the colour before the tint applies: effect alpha 0.5 over a graphic
  // alpha of 0.5 gives 0.25.
  if (overrideColor) c = Color(glm::vec3(effectColor), effectColor.a * (useGraphicAlpha ? c.a : 1.0f));
  c *= tint;
  if (c.a <= 0.0f) return;
  // Added before the matrix, so the offset scales and turns with the object.
  mn += offset;
  mx += offset;
  const glm::vec2 local[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
  const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  glm::vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(world_ * glm::vec4(local[i], 0.0f, 1.0f));
  list_.AddQuad(corners, uvs, c, texture, clip_);
}

float UIQuads::pixelScale() const {
  // Columns 0 and 1 are the transformed unit axes, so their lengths are the scales.
  const float sx = glm::length(glm::vec2(world_[0]));
  const float sy = glm::length(glm::vec2(world_[1]));
  return std::max(0.01f, (sx + sy) * 0.5f);
}

}  // namespace mimbelu
