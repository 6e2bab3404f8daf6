/*
 * Sizes canvases to the screen and turns their object trees into 2D draw lists. Awake registers
 * each canvas with CanvasSystem, which visits the trees in PreUpdate to settle layout and again in
 * Build to draw. Visit flattens a tree into items with matrix, rectangle and clip; Build culls
 * them, has each Graphic populate the canvas's list, and Draw hands the lists to Overlay2D. Both
 * passes share scratch_, so it is cleared before each Collect.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"

namespace mimbelu {

MIMBELU_REFLECT(Canvas) {
  r.Field("referenceResolution", &Canvas::referenceResolution);
  r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  r.Field("sortingOrder", &Canvas::sortingOrder);
}

glm::vec2 Canvas::reference() const {
  // Both sides must be positive, or the project's size is used whole. The floor of 1 there keeps
  // ScaleFor from dividing by zero.
  if (referenceResolution.x > 0 && referenceResolution.y > 0) return referenceResolution;
  const auto& p = ProjectSettings::Get();
  return {static_cast<float>(std::max(1, p.canvasWidth)), static_cast<float>(std::max(1, p.canvasHeight))};
}

float Canvas::ScaleFor(glm::vec2 screen) const {
  const glm::vec2 ref = reference();
  if (screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes doubling and halving cancel out. With twice the reference width,
  // half its height and a match of 0.5, the logs 1 and -1 give a scale of 1, where a plain average
  // would give 1.25.
  const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  return std::exp2(logW + (logH - logW) * m);
}

void Canvas::ApplyScreen(int width, int height) {
  auto* rt = EnsureRectTransform(gameObject());
  const glm::vec2 screen{static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
  scale_ = ScaleFor(screen);
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->pivot = {0.5f, 0.5f};
  // The size is in canvas units and localScale brings it back to pixels: a 1920x1080 screen at
  // scale 1.5 gives 1280x720, centred on (960, 540).
  rt->sizeDelta = screen / scale_;
  rt->anchoredPosition = screen * 0.5f;
  rt->localScale = {scale_, scale_, 1.0f};
  rt->localRotation = glm::quat(1, 0, 0, 0);
}

void EnsureUiSystems(Scene& scene) {
  scene.System<CanvasSystem>();
  scene.System<EventSystem>();
  scene.System<Overlay2D>();
}

void Canvas::Awake() {
  EnsureRectTransform(gameObject());
  EnsureUiSystems(scene());
  scene().System<CanvasSystem>().Register(this);
  // Applied at once so that the rectangle has a size before the first PreUpdate.
  ApplyScreen(Screen::width(), Screen::height());
}

// ---- CanvasSystem ------------------------------------------------------------------------------

void CanvasSystem::Register(Canvas* canvas) {
  // Registering twice is harmless. Each entry owns its list through a pointer, so list addresses
  // survive growth of entries_.
  for (const auto& e : entries_)
    if (e.canvas.Get() == canvas) return;
  entries_.push_back({Ref<Canvas>(canvas), std::make_unique<DrawList2D>()});
}

std::vector<Canvas*> CanvasSystem::Canvases() {
  // Dead canvases go first; the loop below dereferences every remaining entry unchecked.
  std::erase_if(entries_, [](const Entry& e) { return !e.canvas; });
  std::vector<Canvas*> out;
  for (const auto& e : entries_) {
    Canvas* c = e.canvas.Get();
    if (!c->isActiveAndEnabled()) continue;
    // A canvas inside another interface tree is drawn as part of that tree.
    if (dynamic_cast<RectTransform*>(c->transform().parent())) continue;
    out.push_back(c);
  }
  // Stable, so canvases with equal sortingOrder keep their registration order.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void CanvasSystem::Visit(GameObject& go, const glm::mat4& parentWorld, glm::vec2 parentSize, glm::vec2 parentPivot,
                         bool hasParent, Rect clip, bool clipped, std::vector<CanvasItem>& out) {
  // Returning here leaves out the whole subtree. The clip is passed by value, so a mask narrows it
  // for this object and its descendants but not for siblings.
  if (!go.activeSelf()) return;
  auto* rt = dynamic_cast<RectTransform*>(&go.transform());
  if (!rt) return;  // a 3D object under the interface is not part of it
  rt->SyncWithParentSize(parentSize, parentPivot, hasParent);
  const glm::vec2 size = hasParent ? rt->SizeInParent(parentSize) : rt->sizeDelta;
  const glm::mat4 world = parentWorld * rt->localMatrix();
  // Local rectangle with the pivot at the origin: a 200x100 size with a centred pivot gives (-100,
  // -50, 200, 100).
  const Rect rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  auto screenBounds = [&] {
    glm::vec2 mn{1e30f}, mx{-1e30f};
    const glm::vec2 c[4] = {rect.min(), {rect.x, rect.y + rect.height}, rect.max(), {rect.x + rect.width, rect.y}};
    // All four corners are transformed, so the box also encloses a rotated rectangle.
    for (const auto& p : c) {
      const glm::vec2 s{world * glm::vec4(p, 0.0f, 1.0f)};
      mn = glm::min(mn, s);
      mx = glm::max(mx, s);
    }
    return Rect::MinMax(mn, mx);
  };
  Rect bounds{};
  bool haveBounds = false;
  auto boundsOnce = [&] {
    if (!haveBounds) bounds = screenBounds(), haveBounds = true;
    return bounds;
  };
  // The object's transform is components()[0]; only the others can be widgets.
  const auto& comps = go.components();
  // Masks and grids are handled before any graphic is collected, so a mask also clips graphics on
  // its own object whatever the component order. Nested masks intersect.
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* comp = comps[i].get();
    if (!comp->IsAlive() || !comp->enabled()) continue;
    if (auto* grid = dynamic_cast<GridLayoutGroup*>(comp)) {
      grid->SetLayoutIfChanged(size);
    } else if (dynamic_cast<RectMask2D*>(comp)) {
      const Rect b = boundsOnce();
      clip = clipped ? clip.Intersect(b) : b;
      clipped = true;
    }
  }
  for (size_t i = 1; i < comps.size(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(comps[i].get()); g && g->IsAlive() && g->enabled())
      out.push_back({g, world, rect, clip, clipped, boundsOnce()});
  // Children come after their parent's graphics, in child order, so the item list is in
  // depth-first order.
  for (Transform* child : rt->children()) Visit(child->gameObject(), world, size, rt->pivot, true, clip, clipped, out);
}

void CanvasSystem::Collect(Canvas& canvas, std::vector<CanvasItem>& out) {
  // Repeated on every pass, so a change of screen size is picked up without an event.
  canvas.ApplyScreen(Screen::width(), Screen::height());
  Transform* parent = canvas.transform().parent();
  const glm::mat4 parentWorld = parent ? parent->localToWorldMatrix() : glm::mat4(1.0f);
  Visit(canvas.gameObject(), parentWorld, {0, 0}, {0, 0}, false, {}, false, out);
}

void CanvasSystem::PreUpdate(float) {
  // Places and syncs every tree before input and game code read positions this frame.
  for (Canvas* c : Canvases()) {
    // Only the layout done during Collect matters here; the items themselves are discarded.
    scratch_.clear();
    Collect(*c, scratch_);
  }
}

const std::vector<DrawList2D*>& CanvasSystem::Build() {
  built_.clear();
  for (Canvas* canvas : Canvases()) {
    DrawList2D* list = nullptr;
    for (auto& e : entries_)
      if (e.canvas.Get() == canvas) list = e.list.get();
    list->Clear();
    list->sortOrder = canvas->sortingOrder;
    scratch_.clear();
    Collect(*canvas, scratch_);
    for (const CanvasItem& item : scratch_) {
      Rect clip{};
      if (item.clipped) {
        clip = item.clip;
        // An empty clip, or one that misses the item, skips it before Populate. It also means a
        // clipped item never passes on a zero-sized clipRect like the one unclipped items get.
        if (clip.width <= 0 || clip.height <= 0 || !clip.Overlaps(item.screenBounds)) continue;
      }
      if (item.screenBounds.width <= 0 && item.screenBounds.height <= 0) continue;
      const glm::vec4 clipRect = item.clipped ? glm::vec4(clip.x, clip.y, clip.width, clip.height) : glm::vec4(0.0f);
      UIQuads quads(*list, item.world, clipRect);
      quads.tint = item.graphic->tint;
      Scene::Guard("Populate", item.graphic, [&] {
        for (auto* outline : item.graphic->gameObject().GetComponents<Outline>()) {
          if (!outline->enabled()) continue;
          UIQuads copy(*list, item.world, clipRect);
          copy.tint = item.graphic->tint;
          copy.overrideColor = true;
          copy.effectColor = outline->effectColor;
          copy.useGraphicAlpha = outline->useGraphicAlpha;
          const glm::vec2 d = outline->effectDistance;
          // Four tinted copies at the diagonals, added before the graphic's own quads. A distance
          // of (2, 1) gives offsets (2, 1), (2, -1), (-2, 1) and (-2, -1).
          for (const glm::vec2& o : {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)}) {
            copy.offset = o;
            item.graphic->Populate(copy, item.rect);
          }
        }
        item.graphic->Populate(quads, item.rect);
      });
    }
    built_.push_back(list);
  }
  return built_;
}

void CanvasSystem::Draw() {
  Overlay2D* overlay = scene().FindSystem<Overlay2D>();
  // The overlay borrows these pointers; entries_ keeps ownership, and the next Build refills the
  // same lists.
  for (DrawList2D* list : Build())
    if (overlay) overlay->lists.push_back(list);
}

}  // namespace mimbelu
