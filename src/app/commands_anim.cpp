// Scenario runner commands that look inside animators: a parameter's value and the state a
// layer plays. The object is named by name (or path) or by tag; its Animator may sit on the
// object itself or below it (the baby's animators live on its mesh objects).
#include <cstdint>
#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace mimbelu {
namespace {

Animator* FindAnimator(ScenarioContext& ctx, const std::string& object) {
  Scene* scene = ctx.RequireScene();
  if (!scene) return nullptr;
  GameObject* go = scene->Find(object);
  if (!go) go = scene->FindWithTag(object);
  if (!go) {
    ctx.Fail(fmt::format("no active object named or tagged {}", object));
    return nullptr;
  }
  Animator* a = go->GetComponent<Animator>();
  if (!a) a = go->GetComponentInChildren<Animator>();
  if (!a) ctx.Fail(fmt::format("{} has no Animator", go->name));
  return a;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(anim, "anim", "anim <object> <param>",
                         "an animator parameter of the object named or tagged <object> (\"absent\" if undeclared)") {
  if (args.size() != 2) return ctx.Fail("usage: anim <object> <param>");
  if (Animator* a = FindAnimator(ctx, args[0])) ctx.Result(a->ParameterText(args[1]));
}

MIMBELU_SCENARIO_COMMAND(state, "state", "state <object> <layer>",
                         "the state an animator layer plays (\"none\" without one; \"A -> B\" during a cross-fade)") {
  if (args.size() != 2) return ctx.Fail("usage: state <object> <layer>");
  int layer = -1;
  const auto& text = args[1];
  const bool numbered = ParseWhole(text, 0, INT32_MAX, layer);
  Animator* a = FindAnimator(ctx, args[0]);
  if (!a) return;
  if (!numbered) layer = a->GetLayerIndex(text);
  if (layer < 0 || layer >= a->layerCount())
    return ctx.Fail(fmt::format("no layer {} (the animator has {})", text, a->layerCount()));
  std::string name = a->GetCurrentStateName(layer);
  if (name.empty()) name = "none";
  if (a->IsInTransition(layer)) name += " -> " + a->GetNextStateName(layer);
  ctx.Result(name);
}

}  // namespace mimbelu
