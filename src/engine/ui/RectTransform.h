#pragma once
// RectTransform: the Transform of interface objects — a rectangle placed by anchors inside its
// parent's rectangle.
//
//   auto* rt = go.UseTransform<RectTransform>();
//   rt->anchorMin = {0, 1}; rt->anchorMax = {0, 1};   // top-left corner of the parent
//   rt->pivot = {0, 1};
//   rt->anchoredPosition = {10, -10};                  // pivot relative to the anchor point
//   rt->sizeDelta = {200, 40};                         // size beyond the anchors' span
//   Rect r = rt->rect();                               // in its own space, pivot at the origin
//
// The anchors are fractions of the parent's rectangle; the size is the anchors' span times the
// parent's size plus sizeDelta. anchoredPosition is the pivot's offset from the anchor point
// (the point between the anchors given by the pivot). These five fields are the truth;
// localPosition x and y follow from them at the next sync (the canvas syncs every frame
// before input, after tweens and before drawing; rect queries and Sync() sync at once).
// Writing localPosition directly still works (run-time widgets placed under a parent): the
// change is folded into anchoredPosition at the next sync, unless anchoredPosition was also
// written since then (that write wins). Reparenting with
// worldPositionStays=false keeps the anchored layout; with true, keeps the world placement.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace mimbelu {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  static Rect MinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  // The common part (zero size when they do not meet).
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
  MIMBELU_COMPONENT(RectTransform, Transform)

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The rectangle in its own space (before its scale), the pivot at the origin.
  Rect rect();
  glm::vec2 size() { return rect().size(); }
  // Sets sizeDelta so the size on one axis (0 = x, 1 = y) becomes `size`.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The corners in world space (for a screen canvas, screen pixels): bottom-left, top-left,
  // top-right, bottom-right.
  void GetWorldCorners(glm::vec3 out[4]);
  // The axis-aligned screen rectangle that holds the world corners.
  Rect ScreenRect();
  // A screen point in this rectangle's own space (the space of rect()).
  glm::vec2 ScreenToLocal(glm::vec2 screen);

  // Brings localPosition up to date for this object and its ancestors.
  void Sync();
  // The same for one object when its parent's size is already known (the canvas pass).
  void SyncWithParentSize(glm::vec2 parentSize, glm::vec2 parentPivot, bool hasRectParent);
  glm::vec2 SizeInParent(glm::vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }

private:
  glm::vec2 syncedLocal_{0.0f};
  glm::vec2 syncedAnchored_{0.0f};
  Transform* syncedParent_ = nullptr;
  bool synced_ = false;
};

}  // namespace mimbelu
