#pragma once
// Canvas: the root of an interface tree drawn over the 3D scene in screen space.
//
//   GameObject& root = scene.CreateObject("Canvas");
//   root.AddComponent<Canvas>();           // gives the object a RectTransform
//   // children: objects with RectTransforms and widgets (Image, Text, Button...)
// Scaling: the layout is authored for the reference size (assets/project.json, 1366 x 768). The
// canvas is scaled by 2^lerp(log2(w / 1366), log2(h / 768), matchWidthOrHeight); with the
// default match of 0.5 a window of another shape grows or shrinks the interface by the
// geometric mean of the two ratios, so neither a wide phone nor a tall tablet crushes one axis,
// and the canvas rectangle (in interface units) becomes the window size divided by that scale.
// One canvas unit is then `scaleFactor()` pixels; world space of the tree is screen pixels
// (origin bottom-left).
//
// CanvasSystem (per scene) keeps the canvases: every frame it places them on the screen and
// syncs their rect transforms before input, arranges grids, and in the draw phase fills one
// DrawList2D per canvas (sortingOrder: higher draws later, on top) for the renderer.
#include <memory>
#include <vector>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace mimbelu {

class Graphic;

class Canvas : public Component {
  MIMBELU_COMPONENT(Canvas, Component)

  glm::vec2 referenceResolution{0.0f};  // 0: the project's canvas size
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  float scaleFactor() const { return scale_; }
  glm::vec2 reference() const;
  // Scale for a window size (pure; used by ApplyScreen).
  float ScaleFor(glm::vec2 screen) const;
  // Places the canvas for a window of this size.
  void ApplyScreen(int width, int height);

  void Awake() override;

private:
  float scale_ = 1.0f;
};

// One graphic as the canvas pass found it.
struct CanvasItem {
  Graphic* graphic;
  glm::mat4 world;
  Rect rect;          // in the graphic's own space
  Rect clip;          // screen pixels, when clipped
  bool clipped;
  Rect screenBounds;  // axis-aligned, screen pixels
};

// Creates the canvas, event and overlay systems of a scene. Components call it when created:
// a system made while the scene runs a phase would upset that phase's loop.
void EnsureUiSystems(Scene& scene);

class CanvasSystem : public SceneSystem {
public:
  int order() const override { return 30; }  // before the event system and the renderer

  void Register(Canvas* canvas);
  // Root canvases that are active, lowest sortingOrder first.
  std::vector<Canvas*> Canvases();
  // Places the canvas, syncs its tree, arranges its grids and lists its graphics in draw order.
  void Collect(Canvas& canvas, std::vector<CanvasItem>& out);
  // Fills the draw list of every canvas (what the draw phase does); returns them.
  const std::vector<DrawList2D*>& Build();

  void PreUpdate(float dt) override;
  void Draw() override;

private:
  struct Entry {
    Ref<Canvas> canvas;
    std::unique_ptr<DrawList2D> list;
  };
  void Visit(GameObject& go, const glm::mat4& parentWorld, glm::vec2 parentSize, glm::vec2 parentPivot,
             bool hasParent, Rect clip, bool clipped, std::vector<CanvasItem>& out);
  std::vector<Entry> entries_;
  std::vector<DrawList2D*> built_;
  std::vector<CanvasItem> scratch_;
};

}  // namespace mimbelu
