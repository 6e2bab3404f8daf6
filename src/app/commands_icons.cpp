// Runner command: the contact sheet of every record's icon and picture, drawn by the game's own
// interface in a hidden window (the source of docs/icons.png).
#include <fmt/format.h>
#include <algorithm>
#include <memory>

#include "app/RunnerWindow.h"
#include "app/ScenarioCommand.h"
#include "engine/core/Scene.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ItemIcons.h"

namespace mimbelu {
namespace {

// Lays out labelled pictures as interface objects, renders them for one frame and saves what was
// drawn as an image. Everything hangs under one root object in the snapshot stage, so destroying
// that root clears the sheet. While building, the stage is the active scene; the game's scene is
// remembered and made active again before the image is saved. Place anchors an object to its
// parent's top-left corner, which is why positions further down the sheet have a more negative y.
RectTransform* Place(GameObject& go, glm::vec2 pos, glm::vec2 size) {
  auto* rt = static_cast<RectTransform*>(EnsureRectTransform(go));
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// "sprites/iconos/biberon" -> "biberon"; a room's two pictures keep their "_icono" apart.
std::string Label(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The " (picture)" suffix is more than a caption: the command sorts paths into the grid or the
  // wide row by looking for it, so both places must change together.
  if (path.rfind("sprites/escenarios/", 0) == 0 && name.find("_icono") == std::string::npos) name += " (picture)";
  return name;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(icons, "icons", "icons FILE",
                         "draw every item and room icon and room picture, labelled, in a hidden window "
                         "(needs a display) and save the sheet as .png") {
  if (args.size() != 1) return ctx.Fail("usage: icons FILE");
  if (!ctx.RequireScene()) return;
  if (!RunnerWindow()) return ctx.Fail("no display to draw on (run under xvfb-run)");
  // Done before the paths are read, so that pictures still waiting get their turn before the sheet
  // uses them.
  ItemIcons::RenderPending();
  const auto paths = ItemIcons::Paths();
  if (paths.empty()) return ctx.Fail("no record has an icon path");

  // The sheet is built in the snapshots' own scene: a scene made and torn down here would reset
  // the game's instances.
  Scene* stage = PrefabSnapshot::Stage();
  if (!stage) return ctx.Fail("nothing to draw with");
  Scene& sheet = *stage;
  Scene* game = Scene::Active();
  sheet.MakeActive();
  GameObject& root = sheet.CreateObject("Hoja");
  root.AddComponent<Canvas>();
  GameObject& bg = sheet.CreateObject("Fondo", &root.transform());
  auto* bgRect = static_cast<RectTransform*>(EnsureRectTransform(bg));
  // Opposite corners as anchors and a zero sizeDelta stretch the background over the whole canvas.
  bgRect->anchorMin = {0, 0};
  bgRect->anchorMax = {1, 1};
  bgRect->sizeDelta = {0, 0};
  bg.AddComponent<Image>()->color = {0.96f, 0.95f, 0.93f, 1};

  // Item and room icons at 64 px in a grid; the wide room pictures in a row of their own.
  constexpr float kCellW = 112, kCellH = 92, kIcon = 64;
  std::vector<std::string> square, wide;
  for (const auto& p : paths) (Label(p).find(" (picture)") == std::string::npos ? square : wide).push_back(p);
  const int columns = 12;
  for (size_t i = 0; i < square.size(); ++i) {
    // Twelve cells to a row: for i = 13 the column and row are both 1, so x = 8 + 112 = 120 and y
    // = -8 - 92 = -100. The 64-wide icon is then centred in its 112-wide cell by adding 24 to x.
    const float x = 8 + (i % columns) * kCellW, y = -8 - static_cast<float>(i / columns) * kCellH;
    GameObject& cell = sheet.CreateObject(Label(square[i]), &root.transform());
    Place(cell, {x + (kCellW - kIcon) / 2, y}, {kIcon, kIcon});
    cell.AddComponent<Image>()->sprite = ItemIcons::Get(square[i]);
    GameObject& label = sheet.CreateObject("label", &root.transform());
    Place(label, {x, y - kIcon - 2}, {kCellW, 20});
    auto* t = label.AddComponent<Text>();
    t->text = Label(square[i]);
    t->fontSize = 13;
    t->alignment = TextAnchor::UpperCenter;
    t->color = {0.2f, 0.2f, 0.25f, 1};
  }
  // The division rounds up, so a partly filled last row counts: 25 icons take (25 + 11) / 12 = 3
  // rows, and the wide row starts at -8 - 276 - 6 = -290.
  const float rowsY = -8 - static_cast<float>((square.size() + columns - 1) / columns) * kCellH - 6;
  for (size_t i = 0; i < wide.size(); ++i) {
    // Pictures are 180 wide and placed 190 apart, in one row that does not wrap.
    const float x = 8 + i * 190.0f;
    GameObject& cell = sheet.CreateObject(Label(wide[i]), &root.transform());
    Place(cell, {x, rowsY}, {180, 101});
    cell.AddComponent<Image>()->sprite = ItemIcons::Get(wide[i]);
    GameObject& label = sheet.CreateObject("label", &root.transform());
    Place(label, {x, rowsY - 103}, {180, 20});
    auto* t = label.AddComponent<Text>();
    t->text = Label(wide[i]);
    t->fontSize = 13;
    t->alignment = TextAnchor::UpperCenter;
    t->color = {0.2f, 0.2f, 0.25f, 1};
  }

  GLRenderer& renderer = sheet.System<GLRenderer>();
  sheet.Frame(1.0f / 30.0f);
  // The pixels must be read after the frame has drawn the sheet and before its root is destroyed.
  const auto frame = renderer.ReadScreen();
  sheet.DestroyImmediate(&root);
  if (game) game->MakeActive();
  // Cleaning up comes before this test, so a failed capture or save also leaves the stage cleared
  // and the game's scene active.
  const bool saved = frame && ScreenCapture::SaveImage(*frame, args[0]);
  if (!saved) return ctx.Fail("the sheet could not be saved to " + args[0]);
  size_t stand = 0;  // pictures still waiting for their photograph
  for (const auto& p : paths) stand += !ItemIcons::IsFinal(p);
  ctx.Result(fmt::format("{} pictures={} stand-ins={}", args[0], paths.size(), stand));
}

}  // namespace mimbelu
