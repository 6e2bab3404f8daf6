#pragma once
// Tweens: move, rotate, scale or animate a value over time, owned by a game object.
//
//   Tween::Move(bebe, destino, 1.0f).Ease(Ease::InOutSine).OnComplete([this] { EntrarEnEscenario(); });
//   Tween::MoveY(bebe, suelo + 0.02f, 0.5f).Ease(Ease::OutQuad).OnComplete([this] { Activar(); });
//   Tween::MoveLocalX(panial, x + 200, 0.5f).Ease(Ease::InOutSine);
//   Tween::RotateY(bebe, yaw + 90, 1.0f).Ease(Ease::InOutSine).Delay(0.2f);
//   Tween::Value(barra, glm::vec2(-w, y), glm::vec2(0, y), 0.5f,
//                [rt](glm::vec2 v) { rt->anchoredPosition = v; });
//   Tween::Cancel(bebe);   // every tween on that object; no completion callbacks
//
// Why our own rather than a general tweening library: every tween belongs to a game object,
// dies with it (no callback into a destroyed component), and "cancel every tween on this object"
// is one call; a generic library knows nothing of our objects and their lifetimes.
//
// Semantics. Tweens advance in the frame's Tweens phase (after routines, before animators) by
// game time. The start value is taken when the tween starts, after its delay. The last step sets
// the exact target, then the completion callback runs, once. A tween started inside a callback
// runs from the next frame. Cancelling (by object or by id) drops tweens without their callbacks;
// destroying the object does the same. Several tweens may run on one object at once (a move and a
// turn); tweens of single axes touch only their axis. RotateY turns the local yaw the short way
// round, keeping the local pitch and roll.
//
// The returned handle is for configuring at once; keep its id() to cancel the tween later.
#include <cstdint>
#include <functional>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"

namespace mimbelu {

using TweenId = uint64_t;
class TweenSystem;

class TweenHandle {
public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

  TweenHandle& Ease(mimbelu::Ease ease);
  TweenHandle& Delay(float seconds);
  TweenHandle& OnComplete(std::function<void()> fn);
  // Called after every step with the eased fraction (0..1, beyond for Back curves).
  TweenHandle& OnUpdate(std::function<void(float)> fn);

  TweenId id() const { return id_; }
  bool IsActive() const;
  void Cancel();

private:
  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
};

class Tween {
public:
  // World position, and local position.
  static TweenHandle Move(GameObject& go, const glm::vec3& to, float seconds);
  static TweenHandle MoveLocal(GameObject& go, const glm::vec3& to, float seconds);
  // One axis of the world position, and of the local position.
  static TweenHandle MoveX(GameObject& go, float to, float seconds);
  static TweenHandle MoveY(GameObject& go, float to, float seconds);
  static TweenHandle MoveZ(GameObject& go, float to, float seconds);
  static TweenHandle MoveLocalX(GameObject& go, float to, float seconds);
  static TweenHandle MoveLocalY(GameObject& go, float to, float seconds);
  static TweenHandle MoveLocalZ(GameObject& go, float to, float seconds);
  // Local yaw (degrees about the vertical axis).
  static TweenHandle RotateY(GameObject& go, float toDegrees, float seconds);
  // Local scale.
  static TweenHandle Scale(GameObject& go, const glm::vec3& to, float seconds);
  // A value handed to `onUpdate` on every step (anchored positions, size deltas, colours...).
  static TweenHandle Value(GameObject& go, float from, float to, float seconds, std::function<void(float)> onUpdate);
  static TweenHandle Value(GameObject& go, const glm::vec2& from, const glm::vec2& to, float seconds,
                           std::function<void(glm::vec2)> onUpdate);
  static TweenHandle Value(GameObject& go, const glm::vec3& from, const glm::vec3& to, float seconds,
                           std::function<void(glm::vec3)> onUpdate);

  // Cancels every tween on this object (not its children), or one tween by id.
  static void Cancel(GameObject& go);
  static void Cancel(TweenId id);
  static bool IsTweening(const GameObject& go);
  static bool IsTweening(TweenId id);
};

// The per-scene runner (Scene::System<TweenSystem>()); the Tween functions use it.
class TweenSystem : public SceneSystem {
public:
  enum class Kind : uint8_t { Position, LocalPosition, PositionAxis, LocalPositionAxis, Yaw, Scale, Value1, Value2, Value3 };

  struct State {
    TweenId id = 0;
    Ref<GameObject> target;
    const GameObject* owner = nullptr;  // identity for cancelling; never dereferenced
    Kind kind = Kind::Position;
    uint8_t axis = 0;
    mimbelu::Ease ease = mimbelu::Ease::Linear;
    bool started = false;
    bool finished = false;  // completed or cancelled: removed after the step
    float duration = 0;
    float delay = 0;
    float time = 0;  // since creation, delay included
    glm::vec4 from{0.0f}, to{0.0f};
    std::function<void(const glm::vec4&)> onValue;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
  };

  TweenHandle Add(GameObject& go, Kind kind, const glm::vec4& to, float seconds, uint8_t axis = 0);
  State* Find(TweenId id);
  void Cancel(const GameObject& go);
  void Cancel(TweenId id);
  bool IsTweening(const GameObject& go) const;
  bool IsTweening(TweenId id) const;
  size_t Count() const;

  void Tweens(float dt) override;
  void OnDestroyObject(GameObject& go) override;

private:
  void Step(State& s, float dt);
  void MergeAdded();
  std::vector<State> tweens_;
  std::vector<State> added_;  // started since the last step; merged before and after it
};

}  // namespace mimbelu
