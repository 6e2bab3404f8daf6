#pragma once
// StateMachineBehaviour: a small object an animation controller attaches to a state, by class
// name. Each Animator gets its own copy of every behaviour of its controller.
//
// Declaring one (header):
//   class SonidoParaEstado : public StateMachineBehaviour {
//     MIMBELU_STATE_BEHAVIOUR(SonidoParaEstado)
//     std::shared_ptr<AudioClip> Sonido;
//     bool loop = false;
//     void OnStateEnter(Animator& animator, int layer) override;
//   };
// Registering it with its authored fields (one .cpp; needs "engine/anim/StateBehaviourReflect.h"):
//   MIMBELU_REFLECT_BEHAVIOUR(SonidoParaEstado) {
//     r.Field("Sonido", &SonidoParaEstado::Sonido);
//     r.Field("loop", &SonidoParaEstado::loop);
//   }
// In a controller's state: "behaviours": [ {"class": "SonidoParaEstado", "fields": {"loop": true}} ]
//
// Callbacks run during the scene's animate phase (after Update, before LateUpdate):
// OnStateEnter when the state machine starts playing the state (a transition into it begins,
// or Play), OnStateUpdate every evaluation while it plays, OnStateExit when it stops (a
// transition out of it has finished, or Play switched away).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>

namespace mimbelu {

class Animator;
class LoadContext;
class StateMachineBehaviour;

struct BehaviourField {
  std::string name;
  std::function<bool(StateMachineBehaviour&, const nlohmann::json&, LoadContext&, std::string& error)> fromJson;
};

struct BehaviourClass {
  std::string name;
  std::function<std::unique_ptr<StateMachineBehaviour>()> create;
  std::function<std::unique_ptr<StateMachineBehaviour>(const StateMachineBehaviour&)> clone;
  std::vector<BehaviourField> fields;
  const BehaviourField* FindField(std::string_view field) const;
};

class StateMachineBehaviour {
public:
  virtual ~StateMachineBehaviour() = default;
  virtual const BehaviourClass& behaviourClass() const = 0;

  virtual void OnStateEnter(Animator& animator, int layer) {}
  virtual void OnStateUpdate(Animator& animator, int layer) {}
  virtual void OnStateExit(Animator& animator, int layer) {}

  // The state this behaviour is attached to.
  const std::string& stateName() const { return stateName_; }

private:
  friend struct StateBehaviourAccess;  // the controller loader names the state
  std::string stateName_;
};

class BehaviourRegistry {
public:
  static void Add(const BehaviourClass& cls);
  static const BehaviourClass* Find(std::string_view name);
};

}  // namespace mimbelu

#define MIMBELU_STATE_BEHAVIOUR(Class)                                                  \
public:                                                                                 \
  static const ::mimbelu::BehaviourClass& StaticBehaviourClass();                       \
  const ::mimbelu::BehaviourClass& behaviourClass() const override { return StaticBehaviourClass(); } \
                                                                                        \
public:
