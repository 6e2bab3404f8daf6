/*
 * Places rectangles from anchors, pivot, offset and size, and keeps localPosition in step with
 * them. A sync works from the topmost rectangle down, because each child needs its parent's size
 * and pivot; it first folds in a localPosition written from outside, then recomputes it and
 * remembers the result for the next comparison. Queries that depend on world placement sync before
 * they read a matrix, while rect needs only the sizes.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>
#include <glm/mat4x4.hpp>

#include "engine/core/Reflect.h"
#include "engine/resources/Prefab.h"

namespace mimbelu {

MIMBELU_REFLECT(RectTransform) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("pivot", &RectTransform::pivot);
  r.Field("anchoredPosition", &RectTransform::anchoredPosition);
  r.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Prefabs that list a "RectTransform" component get one as the node's transform.
static const bool kRectTransformForPrefabs = (Prefab::RegisterTransformClass<RectTransform>(), true);

Rect Rect::Intersect(const Rect& o) const {
  const glm::vec2 mn = glm::max(min(), o.min());
  // Raising the upper corner to at least mn stops rectangles that do not meet from giving a
  // negative size.
  const glm::vec2 mx = glm::max(mn, glm::min(max(), o.max()));
  return MinMax(mn, mx);
}

namespace {
// Null when there is no parent or it is a plain Transform, which makes this rectangle a root.
RectTransform* RectParent(const Transform& t) { return dynamic_cast<RectTransform*>(t.parent()); }
}  // namespace

void RectTransform::SyncWithParentSize(glm::vec2 parentSize, glm::vec2 parentPivot, bool hasRectParent) {
  // The parent's origin is its pivot, so with size 200 and pivot 0.5 its lower edge lies at -100.
  const glm::vec2 parentMin = hasRectParent ? -parentPivot * parentSize : glm::vec2(0.0f);
  const glm::vec2 anchorRef = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
  const glm::vec2 local{localPosition.x, localPosition.y};
  // An anchored position written since the last sync wins over a localPosition write: code
  // that zeroes localPosition and then places a widget by its anchored position means the latter.
  if (synced_ && anchoredPosition == syncedAnchored_) {
    if (parent() != syncedParent_) {
      // Moved to another parent: a changed localPosition means the world placement was kept.
      if (local != syncedLocal_) anchoredPosition = local - anchorRef;
    } else if (local != syncedLocal_) {
      // Adds only the movement since the last sync, so the anchored layout keeps its meaning.
      anchoredPosition += local - syncedLocal_;
    }
  }
  const glm::vec2 placed = anchorRef + anchoredPosition;
  localPosition.x = placed.x;
  localPosition.y = placed.y;
  syncedLocal_ = placed;
  syncedAnchored_ = anchoredPosition;
  syncedParent_ = parent();
  synced_ = true;
}

void RectTransform::Sync() {
  // Ancestors first: a parent's placement never depends on its children.
  std::vector<RectTransform*> chain;
  for (RectTransform* t = this; t; t = RectParent(*t)) chain.push_back(t);
  glm::vec2 parentSize{0.0f}, parentPivot{0.0f};
  bool hasParent = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform* t = *it;
    t->SyncWithParentSize(parentSize, parentPivot, hasParent);
    // A root has no parent to stretch in, so its sizeDelta is its whole size.
    parentSize = hasParent ? t->SizeInParent(parentSize) : t->sizeDelta;
    parentPivot = t->pivot;
    hasParent = true;
  }
}

Rect RectTransform::rect() {
  glm::vec2 s = sizeDelta;
  // Asks the parent for its size, which climbs the chain up to the root.
  if (RectTransform* p = RectParent(*this)) s = SizeInParent(p->size());
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
  const RectTransform* p = RectParent(*this);
  const float parentSize = p ? const_cast<RectTransform*>(p)->size()[axis] : 0.0f;
  // With a parent 400 wide and anchors at 0 and 1, a wanted width of 300 gives a sizeDelta of
  // -100.
  sizeDelta[axis] = value - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) {
  Sync();
  const Rect r = rect();
  const glm::mat4 m = localToWorldMatrix();
  const glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(c[i], 0.0f, 1.0f));
}

Rect RectTransform::ScreenRect() {
  glm::vec3 c[4];
  GetWorldCorners(c);
  glm::vec2 mn{c[0]}, mx{c[0]};
  // All four corners are compared because rotation or negative scale can make any of them the
  // extreme one.
  for (const auto& p : c) {
    mn = glm::min(mn, glm::vec2(p));
    mx = glm::max(mx, glm::vec2(p));
  }
  return Rect::MinMax(mn, mx);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) {
  Sync();
  return glm::vec2(worldToLocalMatrix() * glm::vec4(screen, 0.0f, 1.0f));
}

}  // namespace mimbelu
