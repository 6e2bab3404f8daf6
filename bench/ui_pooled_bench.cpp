// The item bar's pooled grid against a naive bar that creates one tile per record. Filling: the
// refill (the old content goes, the new comes) and the frames until the tiles in view show.
// Scrolling: one line further and one frame, with 1 000 and 10 000 records; and the list's own
// share of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "ui/PooledList.h"
#include "ui/TileSet.h"

namespace mimbelu {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A left bar as the game lays it out: 132 wide, 600 tall, one column of 108-unit tiles 8 apart,
// and a tile like the game's (background, icon, quantity with outline, cross-out, highlight).
struct Bar {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  GameObject* canvas = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* scrollbar = nullptr;
  GameObject* tile = nullptr;
  PooledList* list = nullptr;
  std::vector<std::shared_ptr<BaseItemCommon>> records;

  explicit Bar(int n) {
    Log::SetQuiet(true);
    Screen::SetSize(1366, 768);
    scene->MakeActive();
    canvas = &scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* bar = Add("LeftBar", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 84}, {132, 600});
    bar->gameObject().AddComponent<Image>();
    auto* scroll = bar->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    RectTransform* view = Add("Vista", &bar->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->gameObject().AddComponent<RectMask2D>();
    content = Add("Contenido", &view->gameObject(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {108, 108};
    grid->spacing = {0, 8};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    scroll->viewport = view;
    scroll->content = content;
    RectTransform* sb = Add("Barra", &bar->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {8, 0});
    scrollbar = sb->gameObject().AddComponent<Scrollbar>();
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    scrollbar->SetValueWithoutNotify(1.0f);
    scroll->verticalScrollbar = scrollbar;

    tile = &Add("Plantilla", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
    tile->tag = "botoninterfaz";
    tile->AddComponent<Image>();
    auto* icon = Add("Icono", tile, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16})->gameObject().AddComponent<Image>();
    auto* contador = Add("Contador", tile, {1, 0}, {1, 0}, {1, 0}, {-4, 4}, {40, 24})->gameObject().AddComponent<Text>();
    contador->gameObject().AddComponent<Outline>();
    auto* tachado = Add("Tachado", tile, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject().AddComponent<Image>();
    GameObject* particulas = &Add("Particulas", tile, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
    auto* item = tile->AddComponent<PooledItem>();
    item->ImageIcon = icon;
    auto* boton = tile->AddComponent<BotonInterface>();
    boton->contador = contador;
    boton->Tachado = tachado;
    boton->particulas = particulas;
    tile->SetActive(false);

    list = bar->gameObject().AddComponent<PooledList>();
    list->Grid = grid;
    list->Tile = tile;
    list->PoolSize = 20;
    list->Buffer = 1;
    list->can = &bar->gameObject();
    for (int i = 0; i < n; ++i) {
      auto r = std::make_shared<InterfazBaseItem>();
      r->id = "item" + std::to_string(i);
      r->consumible = i % 2;
      r->Cantidad = i % 7;
      records.push_back(r);
    }
    scene->Frame(kDt);
  }
  ~Bar() { Log::SetQuiet(false); }

  RectTransform* Add(const std::string& name, GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                     glm::vec2 pos, glm::vec2 size) {
    GameObject& go = scene->CreateObject(name, &parent->transform());
    auto* rt = go.UseTransform<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }

  // The naive bar: every record gets a tile of its own, placed in the grid.
  void NaiveFill() {
    const std::vector<Transform*> old = content->transform().children();
    for (Transform* t : old) scene->DestroyImmediate(&t->gameObject());
    for (const auto& r : records) {
      GameObject* t = Instantiate(*tile, &content->transform());
      t->GetComponent<PooledItem>()->SetData(std::make_shared<PooledData>(r, list));
    }
    content->sizeDelta = {108, records.size() * 116.0f - 8};
  }
};

constexpr int kFrames = 3;  // a fill shows after the grid is switched back on

enum class Kind { Pooled, Naive };

// Fills the bar, pooled or naive, and runs the frames until it shows.
void Fill(Bar& b, Kind kind) {
  if (kind == Kind::Pooled) b.list->Populate(b.records);
  else b.NaiveFill();
  for (int i = 0; i < kFrames; ++i) b.scene->Frame(kDt);
}

// Both bars start full, so each refill also disposes of the previous content.
void BarFill(benchmark::State& state, Kind kind) {
  Bar b(10000);
  Fill(b, kind);
  for (auto _ : state) Fill(b, kind);
  state.counters["tiles"] = kind == Kind::Pooled ? b.list->InUseCount() + b.list->FreeCount()
                                                 : static_cast<double>(b.content->transform().childCount());
}
void BM_BarFill_Pooled_10000(benchmark::State& state) { BarFill(state, Kind::Pooled); }
void BM_BarFill_Naive_10000(benchmark::State& state) { BarFill(state, Kind::Naive); }
BENCHMARK(BM_BarFill_Pooled_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarFill_Naive_10000)->Unit(benchmark::kMillisecond);

// One line (116 units) further down per step, back to the top at the end: through the
// scrollbar and a frame (pooled), the content and a frame (naive), or the scrollbar and the
// list's own refresh alone, without the frame's canvas pass that visits every slot object.
enum class Step { Frame, ListOnly };
void BarScroll(benchmark::State& state, Kind kind, Step step) {
  Bar b(static_cast<int>(state.range(0)));
  Fill(b, kind);
  const float range = b.content->sizeDelta.y - 600;
  float p = 0;
  for (auto _ : state) {
    p = p + 116 > range ? 0 : p + 116;
    if (kind == Kind::Naive) b.content->anchoredPosition.y = p;
    else b.scrollbar->SetValue(1.0f - p / range);
    if (step == Step::Frame) b.scene->Frame(kDt);
    else b.list->Refresca();
  }
}
void BM_BarScrollStep_Pooled(benchmark::State& state) { BarScroll(state, Kind::Pooled, Step::Frame); }
void BM_BarScrollStep_PooledListOnly(benchmark::State& state) { BarScroll(state, Kind::Pooled, Step::ListOnly); }
void BM_BarScrollStep_Naive(benchmark::State& state) { BarScroll(state, Kind::Naive, Step::Frame); }
BENCHMARK(BM_BarScrollStep_Pooled)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarScrollStep_PooledListOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarScrollStep_Naive)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
