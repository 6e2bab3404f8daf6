#pragma once
// Animator: runs an animation controller on an object — the parameter store the game talks
// to, the state machine that reads it, state behaviours, animation events and the pose.
//
//   an->SetFloat("Salud", salud);  an->SetBool("Tumbado", true);  an->SetTrigger("Comer");
//   an->Play("ESTADO TUMBADO");                      // layer 0, from the start, no cross-fade
//   if (an->IsInState("A_nail_pole_idle")) ...       // the current state of layer 0
//   an->SetController(Resources::Load<RuntimeAnimatorController>("anim/bebe_cuerpo"));
//
// Evaluation happens once per frame in the scene's animate phase (after Update and the
// tweens, before LateUpdate, so a LateUpdate may still override a bone): states advance by
// frame time x `speed` x the state's speed, transitions are tried (one per layer per frame,
// any-state ones first; none while a cross-fade runs), the pose of every bone the
// controller animates is written (bones animated by some clip but not by the playing states
// go back to the pose they had when first bound), then behaviour callbacks and animation
// events run, in the order they happened. An event fires once per pass over its time, also
// when a long frame skips over it or the clip wraps. Play() switches at once; the behaviour
// callbacks it causes run at the next evaluation.
//
// Parameters: before a controller is assigned any name is accepted. A controller that
// declares parameters makes the Animator refuse other names (and other types), with one
// warning per name. Assigning a controller over the same state machine (an override of the
// current one) keeps the states, times and parameter values; another controller starts at
// its default states with its parameters at their authored defaults.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace mimbelu {

class RuntimeAnimatorController;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// "float", "int", "bool" or "trigger", as controller files name them.
const char* ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Float;
  float f = 0;
  int i = 0;
  bool b = false;  // bools and triggers
};

class Animator : public Component {
  MIMBELU_COMPONENT(Animator, Component)

  Animator();
  ~Animator() override;

  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }
  // Declares a parameter (the controller does this when it is assigned).
  void DeclareParameter(const std::string& name, const AnimatorParameter& initial);
  const std::map<std::string, AnimatorParameter>& parameters() const { return params_; }
  // Text of a parameter's value for the scenario runner ("absent" when undeclared).
  std::string ParameterText(const std::string& name) const;

  // Accept any parameter name without a declaration (used before a controller is assigned,
  // and by tests). Off once a controller declares its parameters.
  bool acceptUndeclared = true;

  // The controller (prefab field "controller": a resource path). Null stops the animation.
  const std::shared_ptr<RuntimeAnimatorController>& controller() const;
  void SetController(std::shared_ptr<RuntimeAnimatorController> controller);

  // Playback speed of every layer (1 = authored speed).
  float speed = 1;

  // Switches a layer to a state at once (no cross-fade), at a normalized time. Layer -1 picks
  // the first layer that has the state. An unknown state is a warning and changes nothing.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  // Starts a cross-fade of `seconds` into a state, as a transition would.
  void CrossFade(const std::string& state, float seconds, int layer = 0, float normalizedTime = 0);

  int layerCount() const;
  int GetLayerIndex(const std::string& layerName) const;  // -1 when absent
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);           // layers above 0; 0..1

  // The state a layer plays ("" without a controller or state). During a cross-fade this is
  // still the state being left; GetNextStateName names the one coming.
  std::string GetCurrentStateName(int layer = 0) const;
  bool IsInState(const std::string& state, int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  std::string GetNextStateName(int layer = 0) const;
  // Time in the current state over its length (1 = one pass; loops keep counting up).
  float GetNormalizedTime(int layer = 0) const;

  // Forgets the bones found so far (puts them back as they were first seen) and looks them up
  // again at the next evaluation: call after adding or renaming bones.
  void Rebind();

  // One evaluation of `dt` seconds. The scene calls it in the animate phase of each frame.
  void Evaluate(float dt);

  void OnEnable() override;
  void OnDisable() override;

protected:
  AnimatorParameter* Find(const std::string& name, AnimatorParameterType type);

private:
  struct Runtime;
  void Bind(std::shared_ptr<RuntimeAnimatorController> controller);
  void DeclareFromController();

  std::map<std::string, AnimatorParameter> params_;
  mutable std::set<std::string> warned_;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace mimbelu
