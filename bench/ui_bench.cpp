// Interface costs: laying out and drawing 200 widgets, and one scroll step of a grid with 1000
// children. The baseline is a frame of the same scene with an empty canvas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace mimbelu {
namespace {

struct UiScene {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  GameObject* canvas;
  UiScene() {
    Screen::SetSize(1366, 768);
    scene->MakeActive();
    canvas = &scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  RectTransform* Add(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject& go = scene->CreateObject(name, &(parent ? parent : canvas)->transform());
    auto* rt = go.UseTransform<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
};

void BM_UiFrame_EmptyCanvas(benchmark::State& state) {
  UiScene s;
  for (auto _ : state) s.scene->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_UiFrame_EmptyCanvas);

// 20 panels of 10 widgets: images with outlines and short texts, redrawn after a move.
void BM_UiLayoutAndDraw_200Widgets(benchmark::State& state) {
  UiScene s;
  std::vector<RectTransform*> panels;
  for (int p = 0; p < 20; ++p) {
    RectTransform* panel = s.Add("Panel" + std::to_string(p), nullptr, {(p % 5) * 250.0f - 500, (p / 5) * 170.0f - 250}, {240, 160});
    panels.push_back(panel);
    for (int w = 0; w < 10; ++w) {
      RectTransform* rt = s.Add("W" + std::to_string(w), &panel->gameObject(), {(w % 5) * 46.0f - 92, (w / 5) * 60.0f - 30}, {44, 50});
      if (w % 2) {
        rt->gameObject().AddComponent<Image>();
        rt->gameObject().AddComponent<Outline>();
      } else {
        rt->gameObject().AddComponent<Text>()->text = "x" + std::to_string(p * 10 + w);
      }
    }
  }
  auto& canvases = s.scene->System<CanvasSystem>();
  canvases.Build();  // glyphs rasterised once, outside the timing
  float t = 0;
  for (auto _ : state) {
    t += 1;
    panels[0]->anchoredPosition.x = -500 + static_cast<float>(static_cast<int>(t) % 7);
    benchmark::DoNotOptimize(canvases.Build().size());
  }
  state.counters["widgets"] = 200;
}
BENCHMARK(BM_UiLayoutAndDraw_200Widgets);

// A vertical scroll view over a 3-column grid of 1000 cells; each iteration moves the content
// by one unit and runs a whole frame (sync, grid check, scroll view, clipped drawing).
void BM_UiScrollStep_Grid1000(benchmark::State& state) {
  UiScene s;
  RectTransform* view = s.Add("Scroll", nullptr, {0, 0}, {400, 600});
  view->gameObject().AddComponent<Image>();
  view->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  RectTransform* content = s.Add("Content", &view->gameObject(), {0, 0}, {0, 0});
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 334 * 110.0f};
  auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->cellSize = {120, 100};
  grid->spacing = {10, 10};
  for (int i = 0; i < 1000; ++i) s.Add("Cell" + std::to_string(i), &content->gameObject(), {0, 0}, {1, 1})->gameObject().AddComponent<Image>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->inertia = false;
  s.scene->Frame(1.0f / 60.0f);
  float y = 0;
  for (auto _ : state) {
    y = y > 30000 ? 0 : y + 1;
    content->anchoredPosition.y = y;
    s.scene->Frame(1.0f / 60.0f);
  }
  state.counters["children"] = 1000;
}
BENCHMARK(BM_UiScrollStep_Grid1000);

}  // namespace
}  // namespace mimbelu
