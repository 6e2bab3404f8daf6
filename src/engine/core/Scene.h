#pragma once
// Scene: owns every GameObject and runs the frame.
//
// Building: CreateObject() makes an object (with its Transform); AddComponent<T>() on it runs
// Awake at once. Loaders that set fields first use AddComponentDeferred and then AwakeTree(root),
// which runs Awake on every new component and then OnEnable on the active ones, in hierarchy order.
//
// One Frame(dt), in this order:
//   1. Start of components that have not started (enabled, active)
//   2. fixed steps to catch up with game time: FixedUpdate of every active component, then each
//      system's FixedStep (the physics step and its trigger and collision callbacks)
//   3. systems' PreUpdate (input)      4. Update
//   5. due delayed calls (Invoke)       6. resumed routines (seconds, next frame)
//   7. systems' Tweens                  8. systems' Animate (state machines, events, pose)
//   9. LateUpdate                      10. systems' Draw
//  11. end-of-frame routines           12. systems' EndOfFrame (screen capture)
//  13. deferred destruction (Destroy takes effect here)
// An exception thrown by a component's callback is caught, logged as an error, and the frame
// goes on. The destructor tears everything down and resets class-wide state (StaticState).
// FixedUpdate, Update and LateUpdate visit only the components whose class overrides them, in
// creation order (the reflection table records the overrides); a frame allocates nothing of
// its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace mimbelu {

// A per-scene module (physics world, tween runner, animator runner, renderer...). Created on
// first use by Scene::System<T>(); lives as long as the scene. Systems with a lower `order`
// run first within a phase. A system created during a phase joins from the next phase on.
class SceneSystem {
public:
  virtual ~SceneSystem() = default;
  virtual int order() const { return 0; }
  virtual void FixedStep(float dt) {}
  virtual void PreUpdate(float dt) {}
  virtual void Tweens(float dt) {}
  virtual void Animate(float dt) {}
  virtual void Draw() {}
  virtual void EndOfFrame() {}
  // Called while the object/component still exists, just before it is destroyed.
  virtual void OnDestroyObject(GameObject& go) {}
  virtual void OnDestroyComponent(Component& c) {}
  // The object changed its active state in the hierarchy.
  virtual void OnActiveChanged(GameObject& go) {}

  Scene& scene() const { return *scene_; }

private:
  friend class Scene;
  Scene* scene_ = nullptr;
};

struct SceneTime {
  double time = 0;         // game time at the start of this frame
  double fixedTime = 0;    // game time of the current physics step
  float deltaTime = 0;
  float fixedDeltaTime = 0.02f;
  int64_t frameCount = 0;
  int64_t fixedCount = 0;
  bool inFixedStep = false;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long
};

class Scene {
public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that static lookups (GameObject::FindWithTag, Time) use. A new scene becomes
  // active when created if no other is.
  static Scene* Active();
  void MakeActive();

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Runs Awake (not yet awoken components) and OnEnable (active ones) over a new subtree.
  void AwakeTree(GameObject& root);

  void Destroy(Object* target, float delaySeconds = 0);
  void DestroyImmediate(Object* target);

  // Lookups. Tag lookups see active objects only; Find by name sees active objects, and a path
  // "/A/B" or "A/B" walks from a root object by child names.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view nameOrPath) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Usable(c, includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Usable(c, includeInactive)) out.push_back(t);
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  std::vector<GameObject*> AllObjects() const;

  // One frame of `dt` seconds of game time.
  void Frame(float dt);
  // Runs frames of `dt` until `seconds` of game time have passed (the last one shorter).
  void Run(double seconds, float dt);

  SceneTime& time() { return time_; }
  const SceneTime& time() const { return time_; }
  // Called at every frame start with the frame's dt (the runner advances its fake wall clock).
  std::function<void(float)> onFrameStart;

  template <class S> S& System() {
    auto key = std::type_index(typeid(S));
    auto it = systemsByType_.find(key);
    if (it != systemsByType_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>();
    S& ref = *owned;
    AddSystem(key, std::move(owned));
    return ref;
  }
  template <class S> S* FindSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Delayed calls and routines (the Component methods forward here).
  void Invoke(Component& owner, const std::string& method, float seconds, float repeatRate = -1);
  void CancelInvoke(Component& owner, const std::string* method);
  bool IsInvoking(const Component& owner, const std::string& method) const;
  // Delayed calls of `owner` still to run (of one method, or of all when `method` is null).
  size_t PendingInvokes(const Component& owner, const std::string* method = nullptr) const;
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(Component& owner);
  size_t PendingRoutines() const { return routines_.size(); }

  // Runs fn, catching and logging anything it throws (context names the callback). A template
  // so that the frame's per-component calls never wrap their lambda in a std::function.
  template <class F>
  static void Guard(const char* what, Object* context, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogGuarded(what, context, e.what());
    } catch (...) {
      LogGuarded(what, context, nullptr);
    }
  }

private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct Delayed {
    Ref<Component> owner;
    std::string method;
    double due;
    float repeat;
    bool cancelled = false;
  };
  struct RoutineEntry {
    RoutineId id;
    Ref<Component> owner;
    Routine::Handle handle;
    double resumeAt = 0;
    int64_t frame = 0;
  };
  struct PendingDestroy {
    Object* target;
    std::shared_ptr<bool> alive;
    double due;
  };

  // The per-frame callbacks a component gets a list entry for (FrameCallback bits).
  enum FrameList { kFixedUpdateList, kUpdateList, kLateUpdateList, kFrameLists };

  static void LogGuarded(const char* what, Object* context, const char* message);
  static bool Usable(const Component* c, bool includeInactive);
  static bool Findable(const GameObject* go);  // alive, not being destroyed, active
  void AddSystem(std::type_index key, std::unique_ptr<SceneSystem> s);
  void Register(Component& c);
  void RunStarts();
  void FixedSteps();
  void ForEachActive(FrameList list, void (Component::*cb)(), const char* what);
  // Runs fn on every system, in order, over the systems there were when the pass began.
  template <class F> void EachSystem(F&& fn);
  void JoinSystems();
  void ReplaceInFrameLists(Component& old, Component& now);
  void RunDelayedCalls();
  void ResumeRoutines(bool endOfFrame);
  bool Resume(RoutineEntry& r);
  void ProcessDestroys();
  void DestroyNow(Object* target);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CallEnable(Component& c);
  void CallDisable(Component& c);
  void ActiveChanged(GameObject& go, bool nowActive);
  void Compact();

  std::vector<std::unique_ptr<GameObject>> objects_;  // null slots until compaction
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at compaction
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Component*> components_;                 // creation order; null slots
  std::vector<Component*> pendingStart_;
  std::vector<Delayed> delayed_;
  std::vector<RoutineEntry> routines_;
  // The routines being resumed, innermost last (a routine may start another). One stopped while
  // it runs (it hid its own object) is only marked here; Resume ends it once it is back.
  struct RunningRoutine {
    Routine::Handle handle;
    bool stopped = false;
  };
  std::vector<RunningRoutine> running_;
  void EndRoutine(Routine::Handle& h);
  std::vector<PendingDestroy> destroys_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systemsByType_;
  std::vector<SceneSystem*> systems_;  // sorted by order
  std::vector<SceneSystem*> joining_;  // created during a pass over systems_; join after it
  int systemPasses_ = 0;               // passes over systems_ under way (they may nest)
  std::vector<Component*> frameLists_[kFrameLists];  // creation order; destroyed ones until compaction
  SceneTime time_;
  RoutineId nextRoutine_ = 1;
  bool needsCompaction_ = false;
  bool tearingDown_ = false;
};

// Free helpers in the spirit of the content's scripts.
void Destroy(Object* target, float delaySeconds = 0);
void DestroyImmediate(Object* target);

}  // namespace mimbelu
