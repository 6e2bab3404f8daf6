// Scenario runner command that looks for an object: `find <tag or name>` answers whether it is
// there, whether it is active and where it stands. Tags are tried first (an active object wins
// over an inactive one), then names and paths ("Raiz/Bebe"), inactive objects included, since
// "is it there but switched off" is often the question.
#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "app/ScenarioObjects.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

GameObject* FindSceneObject(Scene& scene, const std::string& what) {
  GameObject* inactiveTagged = nullptr;
  for (GameObject* go : scene.AllObjects()) {
    if (!go->IsAlive() || go->tag != what) continue;
    if (go->activeInHierarchy()) return go;
    if (!inactiveTagged) inactiveTagged = go;
  }
  if (inactiveTagged) return inactiveTagged;
  if (GameObject* go = scene.Find(what)) return go;
  std::string path = what;
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  for (GameObject* go : scene.AllObjects())
    if (go->IsAlive() && (go->name == what || go->transform().Path() == path)) return go;
  return nullptr;
}

MIMBELU_SCENARIO_COMMAND(find, "find", "find <tag or name>",
                         "is an object there: \"absent\", or its path, active or inactive, tag and world "
                         "position (by tag first, then by name or path; inactive objects included)") {
  if (args.size() != 1) return ctx.Fail("usage: find <tag or name>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = FindSceneObject(*scene, args[0]);
  if (!go) return ctx.Result("absent");
  const glm::vec3 p = go->transform().position();
  ctx.Result(fmt::format("{} {} tag={} position={}", go->transform().Path(),
                         go->activeInHierarchy() ? "active" : "inactive", go->tag, VectorToText(&p[0], 3)));
}

}  // namespace mimbelu
