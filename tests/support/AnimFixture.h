#pragma once
// Shared pieces of the animation tests: a small rig (root "Bebe" with the bones
// "Cadera", "Cadera/Cabeza" and "Brazo"), a component that records the methods animation
// events call, and a state behaviour that records its callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace mimbelu::animtest {

// Every callback and event of the current test, as "Enter A", "Exit A", "Grita(lloro)"...
std::vector<std::string>& Calls();
std::vector<std::string> CallsStartingWith(const std::string& prefix);

class EventReceiver : public Component {
  MIMBELU_COMPONENT(EventReceiver, Component)
  void Empieza();
  void Grita(std::string sonido);
  void Cuenta(int n);
  void Mide(float f);
};

class RecordingBehaviour : public StateMachineBehaviour {
  MIMBELU_STATE_BEHAVIOUR(RecordingBehaviour)
  std::string label;  // authored field: added to the log lines ("destroy" destroys the Animator on entry)
  bool logUpdates = false;
  void OnStateEnter(Animator& animator, int layer) override;
  void OnStateUpdate(Animator& animator, int layer) override;
  void OnStateExit(Animator& animator, int layer) override;
};

class Rig : public ::testing::Test {
protected:
  void SetUp() override;

  // Parses a controller, expecting it to load without a single error.
  std::shared_ptr<AnimatorController> Controller(const std::string& json);
  // Assigns the controller and runs one frame of `dt` (the default states are entered).
  void Start(const std::string& json, float dt = 0.1f);
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }

  Scene scene;
  GameObject* bebe = nullptr;
  Transform* cadera = nullptr;
  Transform* cabeza = nullptr;
  Transform* brazo = nullptr;
  Animator* an = nullptr;
};

}  // namespace mimbelu::animtest
