#pragma once
// AnimatorController: the authored state machine an Animator runs — typed parameters with
// defaults, layers of states (clip, speed, loop, behaviours) and transitions between them.
// Loaded by resource path ("anim/bebe_cuerpo" -> assets/anim/bebe_cuerpo.json).
//
// JSON:
//   { "parameters": [ {"name": "Salud", "type": "float", "default": 100},      // float|int|bool|trigger
//                     {"name": "Comer", "type": "trigger"} ],
//     "layers": [ { "name": "Base", "weight": 1, "default": "Idle",           // default: the first state
//       "states": [ { "name": "Idle", "clip": "anim/clips/idle",              // path or an inline clip
//                     "speed": 1, "speedParameter": "Velocidad", "loop": true, // loop: overrides the clip's
//                     "slot": "idle",                                          // override slot; the clip's name
//                     "behaviours": [ {"class": "AvisaAlSalir"},
//                                     {"class": "SonidoParaEstado", "fields": {"loop": true}} ] } ],
//       "transitions": [ { "from": "Idle", "to": "Comer",                     // "from": "any" = any state
//                          "conditions": [ {"parameter": "Comer", "mode": "trigger"},
//                                          {"parameter": "Salud", "mode": "greater", "value": 30} ],
//                          "exitTime": 0.9,        // normalized; absent = no exit time
//                          "duration": 0.25,       // cross-fade seconds
//                          "offset": 0,            // normalized start time in the destination
//                          "canTransitionToSelf": false } ] } ] }            // any-state only
// Condition modes: float greater|less; int greater|less|equals|notEqual; bool true|false;
// trigger "trigger" (consumed when the transition fires). A transition with neither exit
// time nor conditions is refused. Transitions are tried in order, any-state ones first.
// Bad pieces (unknown state or parameter, wrong types) are reported with the file and JSON
// path and skipped; the rest loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Reflection.h"

namespace mimbelu {

class AnimatorController;

// What an Animator runs: a controller, or an override wrapping one (AnimatorOverrideController.h).
class RuntimeAnimatorController : public Asset {
public:
  std::string name;
  // The state machine underneath (the innermost controller of an override chain).
  virtual const AnimatorController* definition() const = 0;
  // The clip that plays in `slot` (the original clip's name): the outermost override wins.
  virtual std::shared_ptr<AnimationClip> ResolveClip(const std::string& slot,
                                                     const std::shared_ptr<AnimationClip>& original) const = 0;
  // Grows whenever a slot changes anywhere in the chain (Animators re-resolve their clips).
  virtual uint64_t revision() const { return 0; }
};

enum class ConditionMode : uint8_t { Greater, Less, Equals, NotEqual, True, False, Trigger };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::True;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;   // normalized time of the source state
  float duration = 0;   // cross-fade, seconds
  float offset = 0;     // normalized start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::string slot;                    // override slot name
  std::shared_ptr<AnimationClip> clip; // may be null (an empty state, or a slot to fill)
  float speed = 1;
  std::string speedParameter;          // a float parameter multiplying the speed
  int loop = -1;                       // -1: as the clip says; 0/1 overrides
  std::vector<AnimatorTransition> transitions;
  std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;  // prototypes
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  int FindState(std::string_view state) const;
};

struct AnimatorParameterDef {
  std::string name;
  AnimatorParameter initial;
};

class AnimatorController : public RuntimeAnimatorController {
public:
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorLayer> layers;

  const AnimatorController* definition() const override { return this; }
  std::shared_ptr<AnimationClip> ResolveClip(const std::string&,
                                             const std::shared_ptr<AnimationClip>& original) const override {
    return original;
  }
  const AnimatorParameterDef* FindParameter(std::string_view parameter) const;

  // Builds a controller from JSON. Clip paths and behaviour asset fields load through `assets`
  // (the resource loader); without one only inline clips load. Returns null only when `j` is
  // not an object. Errors go to the log and to `errors` when given.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string_view file,
                                                      std::vector<std::string>* errors = nullptr,
                                                      LoadContext* assets = nullptr);
  static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string_view file,
                                                      std::vector<std::string>* errors = nullptr,
                                                      LoadContext* assets = nullptr);
};

}  // namespace mimbelu
