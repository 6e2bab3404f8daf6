#pragma once
// Class-wide state (a manager's `instance`, its static events) is reset when a scene is torn
// down, so the next scene, or the next test, starts clean.
//
//   MIMBELU_STATIC_RESET(Physics) { Physics::gravity = kDefaultGravity; }   // a static front
//   (A manager's `instance` is reset by SceneInstance.h, which registers here.)
#include <functional>

namespace mimbelu {

class StaticState {
public:
  static void Register(std::function<void()> reset);
  static void ResetAll();
};

}  // namespace mimbelu

#define MIMBELU_STATIC_RESET_CAT2(a, b) a##b
#define MIMBELU_STATIC_RESET_CAT(a, b) MIMBELU_STATIC_RESET_CAT2(a, b)
#define MIMBELU_STATIC_RESET(Name)                                                  \
  static void MIMBELU_STATIC_RESET_CAT(mimbelu_static_reset_, Name)();              \
  static const bool MIMBELU_STATIC_RESET_CAT(mimbelu_static_reset_reg_, Name) =     \
      (::mimbelu::StaticState::Register(&MIMBELU_STATIC_RESET_CAT(mimbelu_static_reset_, Name)), true); \
  static void MIMBELU_STATIC_RESET_CAT(mimbelu_static_reset_, Name)()
