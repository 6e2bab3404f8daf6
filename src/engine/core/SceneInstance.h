#pragma once
// The one live component of a class that others reach through class-wide fronts
// (`Bebe::instance`). Each class says which one counts when a second is created:
//
//   class Bebe : public Component, public SceneInstance<Bebe, InstanceRule::FirstWins> { ... };
//   void Bebe::Awake() { ClaimInstance(this); }
//   void Bebe::OnDestroy() { ReleaseInstance(this); }
//
// FirstWins: a later component is neither recorded nor removed; the fronts keep using the first.
// LastWins: each new component takes over. Destroying the recorded one clears `instance` and
// `created` (another live one is not promoted). Both are reset when a scene is torn down.
#include "engine/core/StaticState.h"

namespace mimbelu {

enum class InstanceRule { FirstWins, LastWins };

template <class T, InstanceRule Rule>
class SceneInstance {
public:
  static constexpr InstanceRule instanceRule = Rule;
  inline static T* instance = nullptr;
  inline static bool created = false;  // true while `instance` is set

protected:
  // Records `self` as the instance if the rule lets it; true when `self` is the instance now.
  static bool ClaimInstance(T* self) {
    static_cast<void>(resetRegistered_);
    if (Rule == InstanceRule::FirstWins && instance && instance != self) return false;
    instance = self;
    created = true;
    return true;
  }
  static void ReleaseInstance(const T* self) {
    if (instance != self) return;
    instance = nullptr;
    created = false;
  }

private:
  inline static const bool resetRegistered_ = (StaticState::Register([] {
                                                 instance = nullptr;
                                                 created = false;
                                               }),
                                               true);
};

}  // namespace mimbelu
