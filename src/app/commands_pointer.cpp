// Runner commands of the pointer controller: what the pointer carries, and rubbing an item over
// the baby the way a player does it (take the item, put a finger on the baby, rub, lift).
#include <string>
#include <vector>

#include "app/CarriedAnswer.h"
#include "app/ScenarioCommand.h"
#include "baby/Bebe.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "interaction/UserManager.h"

namespace mimbelu {

std::string CarriedAnswer() {
  const UserManager* um = UserManager::instance;
  if (!um || !um->CurrentItemAtt) return "none";
  const InterfazBaseItem& item = *um->CurrentItemAtt;
  const GameObject* objeto = item.objetoEnElJuego.Get();
  const Transform* punto = um->PosicionColision();
  // Only what hangs from the carrying point is carried (a plush toy set down is not).
  if (!objeto || !punto || !objeto->transform().IsChildOf(*punto)) return item.id + " object=none layer=none";
  return item.id + " object=" + objeto->transform().Path() + " layer=" + LayerMask::LayerToName(objeto->layer);
}

namespace {

bool OverBaby(const Camera& cam, glm::vec2 p) {
  return Physics::Raycast(cam.ScreenPointToRay(p), UserManager::kAlcanceRayo, LayerMask::Bit(UserManager::kCapaBebe));
}

// A screen point where the main camera sees one of the baby's colliders: the centre of the first
// collider on the baby's layer whose centre a pointer ray there actually reaches.
bool ScreenPointOverBaby(Scene& scene, const Camera& cam, glm::vec2& out) {
  const glm::vec2 size = cam.PixelSize();
  for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
    if (c->layer() != UserManager::kCapaBebe || !c->enabled()) continue;
    const glm::vec3 s = cam.WorldToScreenPoint(c->transform().TransformPoint(c->center));
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= size.x || s.y >= size.y) continue;
    if (OverBaby(cam, {s.x, s.y})) {
      out = {s.x, s.y};
      return true;
    }
  }
  return false;
}

void Finger(glm::vec2 p, TouchPhase phase, glm::vec2 delta = {0, 0}) {
  Touch t;
  t.fingerId = 0;
  t.position = p;
  t.deltaPosition = delta;
  t.phase = phase;
  Input::SetTouches({t});
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(carried, "carried", "carried",
                         "the item on the pointer: carried = <itemId> object=<path> layer=<layer>, or "
                         "carried = none") {
  if (!args.empty()) return ctx.Fail("usage: carried");
  if (!ctx.RequireScene()) return;
  ctx.Result(CarriedAnswer());
}

MIMBELU_SCENARIO_COMMAND(rub, "rub", "rub <itemId> <frames> <speed>",
                         "takes an item as a tile dragged into the play area does, puts a finger on the baby and "
                         "rubs it back and forth over the baby for n frames, <speed> screen widths per frame, then "
                         "lifts the finger; the item stays on the pointer, and the answer is what `carried` says (feeding, level points and stars go "
                         "through the real operations: call ControlVariables.alimentar 30, .incrementaNivel 140, "
                         ".RecompensaConEstrellas 5, .restaEstrellitas 50, .SetEstrellas 100, "
                         ".AnuncioVistoNoStatic)") {
  if (args.size() != 3) return ctx.Fail("usage: rub <itemId> <frames> <speed>");
  int frames = 0;
  float speed = 0;
  if (!ParseWhole(args[1], 0, 1000000, frames) || !ParseFloat(args[2], speed) || !(speed >= 0))
    return ctx.Fail("usage: rub <itemId> <frames> <speed> (frames 0 to 1000000, speed not negative)");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  if (!ItemsDatabase::instance) return ctx.Fail("the scene has no item catalogue (ItemsDatabase)");
  if (!UserManager::instance) return ctx.Fail("the scene has no pointer controller (UserManager)");
  const auto item = ItemsDatabase::instance->FindByIDNoStatic(args[0]);
  if (!item) return ctx.Fail("no item has the id \"" + args[0] + "\"");
  // Headless runs have no window: the canvas's reference size stands in for the screen.
  if (Screen::width() <= 0) Screen::SetSize(ProjectSettings::Get().canvasWidth, ProjectSettings::Get().canvasHeight);
  const Camera* cam = Camera::main();
  if (!cam) return ctx.Fail("the scene has no main camera");
  glm::vec2 start;
  if (!ScreenPointOverBaby(*scene, *cam, start)) return ctx.Fail("the main camera does not see the baby");

  if (Bebe::instance) Bebe::EjecutaOnClickItemStatic(item->id);
  else UserManager::instance->Clicked(item);

  Finger(start, TouchPhase::Began);
  ctx.RunFrames(1);
  // Back and forth along x, as a finger rubs, turning before the finger would leave the baby.
  const float step = speed * static_cast<float>(Screen::width());
  constexpr int kPasosPorIda = 20;
  glm::vec2 at = start;
  float dir = 1.0f;
  int pasos = 0;
  for (int i = 0; i < frames; ++i) {
    glm::vec2 next = at + glm::vec2(dir * step, 0.0f);
    if (pasos >= kPasosPorIda || !OverBaby(*cam, next)) {
      dir = -dir;
      pasos = 0;
      next = at + glm::vec2(dir * step, 0.0f);
    }
    ++pasos;
    Finger(next, TouchPhase::Moved, next - at);
    at = next;
    ctx.RunFrames(1);
  }
  Finger(at, TouchPhase::Ended);
  ctx.RunFrames(1);
  // What was rubbed with: a busy baby keeps the item it had, and that shows here.
  ctx.Result(CarriedAnswer());
}

}  // namespace mimbelu
