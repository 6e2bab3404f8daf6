// Scenario commands for the item bars: what a bar lists and shows, its scroll position, and the
// "<bar>#<itemId>" paths that name the tile of a record (for ui, tap, press, drag, move).
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "app/ScenarioObjects.h"
#include "catalogue/BaseItemCommon.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/PooledList.h"

namespace mimbelu {

// Declared by the interface commands (commands_ui.cpp): resolves "<bar>#<itemId>".
extern bool (*g_barTilePath)(Scene& scene, const std::string& path, GameObject*& out, std::string& error);

namespace {

// Lists and scrolls the item bars and finds the tile object that stands for a record in them.
// FindBar turns a bar name into its PooledList, and both commands and the path resolver start from
// it. The two commands answer with BarText, so a script can compare their output directly.
// BarTilePath is not called here by name: the initialiser at the end of the namespace stores its
// address in g_barTilePath, through which the interface commands reach it.
constexpr const char* kBars[] = {"LeftBar", "RightBar", "BottonBar"};

bool IsBarName(const std::string& name) {
  for (const char* b : kBars)
    if (name == b) return true;
  return false;
}

// The name is checked against kBars first, so an unrelated scene object that happens to hold a
// PooledList is refused. The list may sit on the bar object or on one of its descendants. A null
// return comes with a text in error.
PooledList* FindBar(Scene& scene, const std::string& name, std::string& error) {
  if (!IsBarName(name)) {
    error = "no bar " + name + " (LeftBar, RightBar or BottonBar)";
    return nullptr;
  }
  GameObject* go = FindSceneObject(scene, name);
  PooledList* list = go ? go->GetComponent<PooledList>() : nullptr;
  if (!list && go) list = go->GetComponentInChildren<PooledList>(true);
  if (!list) error = "no PooledList on " + name;
  return list;
}

std::string RangeText(const PooledList& list) {
  if (!list.HasActiveRange()) return "none";
  return fmt::format("{}-{}", static_cast<int>(list.ActiveIndices.x), static_cast<int>(list.ActiveIndices.y));
}

// Builds one line such as "potito* biberon lines=2 visible=0-0 inuse=1 free=3": the star marks a
// slot that has a tile now, and "?" stands for a slot without a record.
std::string BarText(const PooledList& list) {
  std::string ids;
  for (const auto& line : list.Lines())
    for (const PoolEmptyObject* slot : line) {
      const auto record = slot->data ? slot->data->GetIcon() : nullptr;
      ids += (ids.empty() ? "" : " ") + (record ? record->id : std::string("?")) + (slot->item ? "*" : "");
    }
  return fmt::format("{}{}lines={} visible={} inuse={} free={}", ids, ids.empty() ? "" : " ", list.LineCount(),
                     RangeText(list), list.InUseCount(), list.FreeCount());
}

bool BarTilePath(Scene& scene, const std::string& path, GameObject*& out, std::string& error) {
  // The first '#' splits the path, so "LeftBar#potito" gives the bar "LeftBar" and the id
  // "potito".
  const size_t hash = path.find('#');
  const std::string barName = path.substr(0, hash);
  const std::string id = path.substr(hash + 1);
  PooledList* list = FindBar(scene, barName, error);
  if (!list) return false;
  const PoolEmptyObject* slot = list->SlotFor(id);
  if (!slot) {
    error = "no record " + id + " in " + barName;
    return false;
  }
  // Out of view: no tile (the line is beyond the buffer), or a buffer line's tile outside the
  // scroll view's viewport, where a press would miss it.
  const auto outOfView = [&] {
    error = fmt::format("{} is out of view (line {}, visible {})", path, list->LineOf(slot), RangeText(*list));
    return false;
  };
  if (!slot->item) return outOfView();
  // The view is the scroll's viewport, or the scroll's own rectangle when no viewport is set.
  ScrollRect* scroll = list->ScrollView.Get();
  RectTransform* view = scroll ? (scroll->viewport ? scroll->viewport.Get() : dynamic_cast<RectTransform*>(&scroll->transform()))
                               : nullptr;
  auto* tileRect = dynamic_cast<RectTransform*>(&slot->item->transform());
  // The tile's centre decides: a tile cut by the edge still counts as visible while its centre is
  // inside. Without a view or a tile rectangle there is nothing to compare, and the tile is
  // accepted.
  if (view && tileRect && !view->ScreenRect().Contains(tileRect->ScreenRect().center())) return outOfView();
  out = &slot->item->gameObject();
  return true;
}

// The comma expression assigns the hook and yields true, so initialising this constant is what
// installs the resolver.
const bool g_hooked = (g_barTilePath = &BarTilePath, true);

}  // namespace

MIMBELU_SCENARIO_COMMAND(bar, "bar", "bar <LeftBar|RightBar|BottonBar>",
                         "a bar's record ids in order (* after those with a tile), its lines, the "
                         "lines with tiles (first-last, or none) and its tiles in use and free") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  if (args.size() != 1) return ctx.Fail("usage: bar <LeftBar|RightBar|BottonBar>");
  std::string error;
  PooledList* list = FindBar(*scene, args[0], error);
  if (!list) return ctx.Fail(error);
  ctx.Result(BarText(*list));
}

MIMBELU_SCENARIO_COMMAND(scroll, "scroll", "scroll <bar> <0..1>",
                         "sets a bar's scroll position (1 the top of a vertical bar, 0 the left end "
                         "of a horizontal one), runs one frame and shows the bar as `bar` does") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  float v = 0;
  if (args.size() != 2 || !ParseFloat(args[1], v) || v < 0.0f || v > 1.0f)
    return ctx.Fail("usage: scroll <bar> <0..1>");
  std::string error;
  PooledList* list = FindBar(*scene, args[0], error);
  if (!list) return ctx.Fail(error);
  // AxisScrollbar can throw as well as return null; both become a command failure before
  // SetScrollValue is reached.
  try {
    if (!list->AxisScrollbar()) return ctx.Fail(args[0] + " has no scrollbar");
  } catch (const PooledListException& e) {
    return ctx.Fail(args[0] + ": " + e.what());
  }
  list->SetScrollValue(v);
  ctx.RunFrames(1);
  ctx.Result(BarText(*list));
}

}  // namespace mimbelu
