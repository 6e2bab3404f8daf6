// Fuzzes the animation controller loader: parse any bytes as a controller (or an override of a
// fixed controller), run it on a small rig for a few frames with parameters, Play, cross-fades
// and an override of it, so the state machine, events and sampling see what the loader let in.
//   build/asan-ubsan/fuzz/anim_controller_fuzz -max_total_time=240 fuzz/corpus/anim_controller
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/StateBehaviourReflect.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace mimbelu {

// Receives the events the fuzzed clips may name.
class FuzzAnimReceiver : public Component {
  MIMBELU_COMPONENT(FuzzAnimReceiver, Component)
  int calls = 0;
  void Ping() { ++calls; }
  // The result depends on the text length, so the argument is really read: a 5-character string
  // adds 2, a 6-character one adds nothing.
  void Say(std::string s) { calls += static_cast<int>(s.size() % 3); }
  void Count(int n) { calls += n & 1; }
  // An event may tear the animator down or swap its controller mid-pass.
  void Kill() {
    if (auto* a = gameObject().GetComponent<Animator>()) DestroyImmediate(a);
  }
  // Wraps whatever controller the animator has at that moment in an override that replaces no
  // clip, so SetController runs from inside an event call. The null check covers an animator that
  // Kill has already removed.
  void Swap() {
    if (auto* a = gameObject().GetComponent<Animator>()) {
      auto ov = std::make_shared<AnimatorOverrideController>(a->controller());
      a->SetController(ov);
    }
  }
};

// Calls back into the animator from its own state callbacks. The fields are reachable by name
// through the reflection table below; at their default values none of the callbacks does anything.
class FuzzBehaviour : public StateMachineBehaviour {
  MIMBELU_STATE_BEHAVIOUR(FuzzBehaviour)
  int n = 0;
  // One value with two uses: the third argument of Play on enter, and the second argument of
  // CrossFade on exit.
  float f = 0;
  bool replay = false;
  std::string state;
  void OnStateEnter(Animator& a, int layer) override {
    // An empty name stops the replay here, while the exit callback passes the name on as it is.
    if (replay && !state.empty()) a.Play(state, layer, f);
  }
  void OnStateUpdate(Animator& a, int) override {
    // Only positive values are written, so the default 0 leaves the parameter alone. The fixed
    // base controller below also declares an int parameter "n".
    if (n > 0) a.SetInteger("n", n);
  }
  void OnStateExit(Animator& a, int layer) override {
    if (replay) a.CrossFade(state, f, layer);
  }
};

// Clip events refer to these strings in their "function" field, as the fixed clip does with
// "Ping", so renaming one breaks that match.
MIMBELU_REFLECT(FuzzAnimReceiver) {
  r.Method("Ping", &FuzzAnimReceiver::Ping);
  r.Method("Say", &FuzzAnimReceiver::Say);
  r.Method("Count", &FuzzAnimReceiver::Count);
  r.Method("Kill", &FuzzAnimReceiver::Kill);
  r.Method("Swap", &FuzzAnimReceiver::Swap);
}
MIMBELU_REFLECT_BEHAVIOUR(FuzzBehaviour) {
  r.Field("n", &FuzzBehaviour::n);
  r.Field("f", &FuzzBehaviour::f);
  r.Field("replay", &FuzzBehaviour::replay);
  r.Field("state", &FuzzBehaviour::state);
}

namespace {

// Assets by path without touching the disk: two clips and one controller.
class FuzzAssets : public LoadContext {
public:
  FuzzAssets() {
    // The track paths have to match the rig built in the entry point, with Cadera under the root
    // and Cabeza under Cadera; otherwise they name no object there.
    clip = AnimationClip::FromText(R"({"name": "mece", "length": 1, "loop": true, "tracks": [
        {"path": "Cadera", "property": "position", "interpolation": "smooth", "keys": [{"t": 0, "v": [0,0,0]}, {"t": 0.5, "v": [0,1,0]}, {"t": 1, "v": [0,0,0]}]},
        {"path": "Cadera/Cabeza", "property": "rotation", "keys": [{"t": 0, "v": {"x": 0, "y": 0, "z": 0, "w": 1}}, {"t": 1, "v": {"x": 0, "y": 1, "z": 0, "w": 0}}]}],
        "events": [{"time": 0.5, "function": "Ping"}]})",
                                   "fuzz/mece.json");
    // Trigger t leads from A to B, and B returns by exit time, so the machine can cycle. The clip
    // name customanimation must stay equal to the one replaced at frame 9.
    base = AnimatorController::FromText(R"({"parameters": [{"name": "t", "type": "trigger"}, {"name": "n", "type": "int"}],
        "layers": [{"states": [{"name": "A", "clip": {"name": "customanimation", "length": 0.5}}, {"name": "B"}],
                    "transitions": [{"from": "A", "to": "B", "duration": 0.1, "conditions": [{"parameter": "t", "mode": "trigger"}]},
                                    {"from": "B", "to": "A", "exitTime": 0.5}]}]})",
                                        "fuzz/base.json");
  }
  GameObject* ResolveObject(const std::string&) override { return nullptr; }
  // An inline object is parsed as a new clip, but only when a clip is asked for. Any string
  // starting with anim/clips/ gives the one shared clip, whatever follows, and anim/base gives the
  // fixed controller. Everything else is null, including a known path asked for as another type.
  std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const nlohmann::json& j) override {
    if (j.is_object() && type == typeid(AnimationClip)) return AnimationClip::FromJson(j, "fuzz/inline.json");
    if (!j.is_string()) return nullptr;
    if (type == typeid(AnimationClip) && j.get<std::string>().rfind("anim/clips/", 0) == 0) return clip;
    if (type == typeid(RuntimeAnimatorController) && j.get<std::string>() == "anim/base") return base;
    return nullptr;
  }
  std::shared_ptr<AnimationClip> clip;
  std::shared_ptr<AnimatorController> base;
};

}  // namespace
}  // namespace mimbelu

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  // Built on the first input and kept for the life of the process, so the inputs share the same
  // fixed clip and base controller.
  static FuzzAssets* assets = [] {
    Log::SetQuiet(true);
    return new FuzzAssets();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object, so it falls through to the plain controller loader below.
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);

  // Held here for the whole run, so the animator letting go of it during a swap does not free it.
  std::shared_ptr<RuntimeAnimatorController> controller;
  if (j.is_object() && j.contains("override")) controller = AnimatorOverrideController::FromJson(j, "fuzz.json", nullptr, assets);
  else controller = AnimatorController::FromText(text, "fuzz.json", nullptr, assets);
  if (!controller) return 0;

  Scene scene;
  GameObject& root = scene.CreateObject("Bebe");
  Transform& cadera = scene.CreateObject("Cadera", &root.transform()).transform();
  scene.CreateObject("Cabeza", &cadera);
  scene.CreateObject("Brazo", &root.transform());
  root.AddComponent<FuzzAnimReceiver>();
  const Ref<Animator> animator(root.AddComponent<Animator>());
  animator->SetController(controller);

  // Parameters and frame lengths from the input's own bytes.
  const AnimatorController* def = controller->definition();
  size_t cursor = 0;
  // Reads the input as a ring: with 3 bytes the indices run 0, 1, 2, 0. Each draw moves the
  // cursor, so adding or removing one changes every later value for the same input.
  auto byte = [&]() -> uint8_t { return size ? data[(cursor++) % size] : 0; };
  for (int frame = 0; frame < 12; ++frame) {
    // Fetched again each frame because events can run inside scene.Frame; the raw pointer must not
    // be kept across that call.
    Animator* an = animator.Get();  // an event may have destroyed it
    if (!an) break;
    if (def) {
      for (const auto& p : def->parameters) {
        const uint8_t b = byte();
        switch (p.initial.type) {
          // Maps the byte to -4 up to 11.9375, with 64 giving exactly 0.
          case AnimatorParameterType::Float: an->SetFloat(p.name, static_cast<float>(b) / 16.0f - 4.0f); break;
          // Gives -3 to 3, so negative values and zero both occur.
          case AnimatorParameterType::Int: an->SetInteger(p.name, b % 7 - 3); break;
          case AnimatorParameterType::Bool: an->SetBool(p.name, b & 1); break;
          case AnimatorParameterType::Trigger:
            if (b & 1) an->SetTrigger(p.name);
            break;
        }
      }
      if (frame == 5 && !def->layers.empty() && !def->layers[0].states.empty()) {
        const auto& states = def->layers[0].states;
        // The check for an empty state list above keeps the modulo from dividing by zero. The last
        // argument reaches 255 / 64, about 3.98.
        an->Play(states[byte() % states.size()].name, byte() % 2 ? 0 : -1, static_cast<float>(byte()) / 64.0f);
      }
      if (frame == 7 && !def->layers.empty() && !def->layers[0].states.empty()) {
        const auto& states = def->layers[0].states;
        // The second argument runs from 0, no fade time at all, to 2.55.
        an->CrossFade(states[byte() % states.size()].name, static_cast<float>(byte()) / 100.0f);
      }
    }
    if (frame == 9) {
      // Wraps the animator's current controller, which Swap may already have replaced, rather than
      // the one first loaded.
      auto ov = std::make_shared<AnimatorOverrideController>(an->controller());
      ov->SetClip("customanimation", assets->clip);
      an->SetController(ov);
    }
    // Speeds run from -1 to 3, so reversed and stopped playback are covered too.
    an->speed = (byte() % 5) - 1.0f;
    // Frame lengths go from 0 to just under one second (255 / 256).
    scene.Frame(static_cast<float>(byte()) / 256.0f);
  }
  return 0;
}
