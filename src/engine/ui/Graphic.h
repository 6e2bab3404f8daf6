#pragma once
// Graphic: the base of everything the canvas draws (Image, Text). A graphic fills its object's
// rectangle; the canvas draws graphics in hierarchy order, so later siblings and children are on
// top, and casts the pointer against those with raycastTarget (topmost first).
//
// Also here: Outline (draws its graphic four more times, offset, in one colour, behind it) and
// RectMask2D (clips the drawing and the pointer hits of everything below it to its rectangle).
#include <memory>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Value.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace mimbelu {

// Where a graphic puts its quads: local rectangle coordinates in, screen pixels out.
class UIQuads {
public:
  UIQuads(DrawList2D& list, const glm::mat4& world, const glm::vec4& clip) : list_(list), world_(world), clip_(clip) {}
  void Add(glm::vec2 localMin, glm::vec2 localMax, glm::vec2 uvMin, glm::vec2 uvMax, Color color,
           const std::shared_ptr<Texture>& texture);
  // Pixels per local unit (the canvas scale times the local scales), for crisp text.
  float pixelScale() const;

  // Set by the canvas for the outline copies and by selectables for their tint.
  glm::vec2 offset{0.0f};
  Color tint{1.0f};
  bool overrideColor = false;
  Color effectColor{0, 0, 0, 1};
  bool useGraphicAlpha = true;

private:
  DrawList2D& list_;
  const glm::mat4& world_;
  glm::vec4 clip_;
};

class Graphic : public Component {
  MIMBELU_COMPONENT(Graphic, Component)

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
  // Colour multiplier set by a Selectable's transition; not authored.
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};

  RectTransform* rectTransform() const;
  // Draws into `quads`, `rect` being the object's rectangle in its own space.
  virtual void Populate(UIQuads& quads, const Rect& rect) = 0;
  // Whether a point of the rectangle (own space) takes a pointer hit.
  virtual bool HitTest(glm::vec2 local, const Rect& rect) const { return rect.Contains(local); }

  void Awake() override;
};

class Outline : public Component {
  MIMBELU_COMPONENT(Outline, Component)

  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;
};

class RectMask2D : public Component {
  MIMBELU_COMPONENT(RectMask2D, Component)
  void Awake() override;
};

// Makes sure an object has a RectTransform (a component added by code onto a plain object).
RectTransform* EnsureRectTransform(GameObject& go);

}  // namespace mimbelu
