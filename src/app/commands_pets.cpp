// Runner commands for the pets: one pet's mood and walk (`pet`), and every pet at a glance
// (`pets`): its waypoint requests still pending, whether it has played with the baby and
// whether it still stands inside the room. Picking and dropping a pet go through `take`,
// `screen`, `press`, `move`, `release` and `drag`, as for the baby and the toys.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "app/ScenarioObjects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "interaction/EnemyAI.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/Recinto.h"

namespace mimbelu {
namespace {

// Two queries read the state of the scene's pets and turn it into one line of text, without
// running a frame or changing a pet. The detailed one resolves its argument to an object, then
// gathers values from its EnemyAI, the animator that component refers to and its drag component.
// The other walks the EnemyAI components of the scene and gives a shorter entry for each. Both
// count pending waypoint requests through the same helper, so their figures agree.
std::string Vec3(const glm::vec3& v) { return VectorToText(&v[0], 3); }
const char* Bool(bool b) { return b ? "true" : "false"; }

const char* Mood(EnemyAI::type t) {
  switch (t) {
    case EnemyAI::type::Pululando: return "Pululando";
    case EnemyAI::type::BuscandoBebe: return "BuscandoBebe";
    case EnemyAI::type::PersiguiendoId: return "PersiguiendoId";
    case EnemyAI::type::Comiendo: return "Comiendo";
    case EnemyAI::type::BuscandoOtrasMascotas: return "BuscandoOtrasMascotas";
    case EnemyAI::type::Descansando: return "Descansando";
  }
  // Reached only by a value outside the six moods. With no default case, a compiler that warns
  // about unhandled enumerators can point out a newly added mood.
  return "?";
}

size_t PendingWaypoints(const Scene& scene, const EnemyAI& ai) {
  // PendingInvokes takes the name by pointer, so it needs a real string object; a static one is
  // built once. The text has to match the method name the requests are scheduled under.
  static const std::string kMetodo = "GetNextWP";
  return scene.PendingInvokes(ai, &kMetodo);
}

// "absent" covers both no animator and no such parameter, which keeps either case distinct from a
// parameter that is false.
std::string AnimBool(const Animator* an, const char* name) {
  return an && an->HasParameter(name) ? Bool(an->GetBool(name)) : "absent";
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(pet, "pet", "pet <object>",
                         "a pet's mood and walk: EstadoMascota=<mood> currentWp=(x, y, z) WaypointFixed= arrived= "
                         "interactuando= Moving= (its animator) position=(x, y, z) jugadas=<plays begun since it "
                         "was made> conBebe=<those with the baby> pendingWP=<waypoint requests pending> enabled= "
                         "(off while carried or dragged) dragged=") {
  if (args.size() != 1) return ctx.Fail("usage: pet <object>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  // Tags win over names and paths, so a tag shared by several pets yields the first active one; a
  // path is the surer way to pick one.
  GameObject* go = FindSceneObject(*scene, args[0]);
  if (!go) return ctx.Fail("no object " + args[0] + " (by tag, name or path)");
  const EnemyAI* ai = go->GetComponent<EnemyAI>();
  if (!ai) return ctx.Fail(args[0] + " is not a pet (no EnemyAI)");
  // The drag component is optional: a pet without it is reported as dragged=false.
  const MascotaArrastrable* drag = go->GetComponent<MascotaArrastrable>();
  const Animator* an = ai->animatorController.Get();
  // The twelve placeholders are filled by position, and several neighbours are plain text, so a
  // swapped pair would still compile and mislabel both values.
  ctx.Result(fmt::format(
      "EstadoMascota={} currentWp={} WaypointFixed={} arrived={} interactuando={} Moving={} position={} jugadas={} "
      "conBebe={} pendingWP={} enabled={} dragged={}",
      Mood(ai->EstadoMascota), Vec3(ai->currentWp), Bool(ai->WaypointFixed), Bool(ai->arrived),
      AnimBool(an, "interactuando"), AnimBool(an, "Moving"), Vec3(go->transform().position()), ai->jugadas,
      ai->jugadasConBebe, PendingWaypoints(*scene, *ai), Bool(ai->enabled()), Bool(drag && drag->Arrastrada())));
}

MIMBELU_SCENARIO_COMMAND(pets, "pets", "pets",
                         "every pet of the scene: <path> pendingWP=<n> played=<bool> (with the baby) inside=<bool> (the room's drag "
                         "surface, a unit short of its walls, lies below it or within a unit) layer=<name> joined by "
                         "\"; \", or \"none\"") {
  if (!args.empty()) return ctx.Fail("usage: pets");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  std::string out;
  for (const EnemyAI* ai : scene->FindObjectsOfType<EnemyAI>(true)) {
    if (!out.empty()) out += "; ";
    // The count of plays with the baby is reduced to a yes or no: conBebe=3 in `pet` shows here as
    // played=true.
    out += fmt::format("{} pendingWP={} played={} inside={} layer={}", ai->transform().Path(),
                       PendingWaypoints(*scene, *ai), Bool(ai->jugadasConBebe > 0), Bool(Recinto::Dentro(ai->transform().position())),
                       LayerMask::LayerToName(ai->gameObject().layer));
  }
  // Each entry contains fixed text, so an empty string can only mean that no pet was found.
  ctx.Result(out.empty() ? "none" : out);
}

}  // namespace mimbelu
