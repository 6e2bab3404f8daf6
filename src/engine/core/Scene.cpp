/*
 * Runs a scene: it owns the objects, drives component callbacks and systems in a set order each
 * frame, and tears everything down. A new component goes through Register, AwakeTree and RunStarts
 * before the frame lists call it. Callbacks may create, stop or destroy things while a pass is
 * under way, so slots are set to null and dead objects wait in graveyards until Compact runs at
 * the end of Frame. Delayed calls and routines share the scene clock and are tied to an owner
 * component. A file-wide pointer names the active scene, which the free Destroy functions act on.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneHandover.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/StaticState.h"

namespace mimbelu {
namespace {
Scene* g_active = nullptr;
// The scene HandOverScene is tearing down: the class-wide state is the next scene's by then.
const Scene* g_handingOver = nullptr;
}

Scene* Scene::Active() { return g_active; }
void Scene::MakeActive() { g_active = this; }

Scene::Scene() {
  time_.fixedDeltaTime = ProjectSettings::Get().fixedStep;
  // The first scene becomes active by itself; a later one has to be made active explicitly.
  if (!g_active) g_active = this;
}

// Routines go first, while the components their locals may refer to still exist. Systems go after
// the objects, because destroying an object still notifies them.
Scene::~Scene() {
  tearingDown_ = true;
  Scene* previous = g_active;
  g_active = this;  // components tearing down may still look things up
  for (auto& entry : routines_)
    if (entry.handle) entry.handle.destroy();
  routines_.clear();
  delayed_.clear();
  // Roots first, each one depth-first, so OnDisable/OnDestroy see an intact hierarchy above them.
  for (GameObject* root : RootObjects()) DestroyNow(root);
  objects_.clear();
  components_.clear();
  for (auto& list : frameLists_) list.clear();
  systemsByType_.clear();
  systems_.clear();
  joining_.clear();
  // Gives the active role back to whichever scene had it, or to none if it was this one.
  g_active = previous == this ? nullptr : previous;
  if (g_handingOver != this) StaticState::ResetAll();
}

// Makes `next` active before the old scene dies, so the old scene's destructor finds it as the
// previous scene and restores it. With no leaving scene this is a plain activation.
void HandOverScene(std::unique_ptr<Scene> leaving, Scene& next) {
  next.MakeActive();
  if (!leaving || leaving.get() == &next) return;
  // Saved and restored so that a handover started from within another one's teardown leaves the
  // outer marker intact.
  const Scene* outer = g_handingOver;
  g_handingOver = leaving.get();
  leaving.reset();
  g_handingOver = outer;
  next.MakeActive();
}

void Scene::LogGuarded(const char* what, Object* context, const char* message) {
  if (message) Log::Error(fmt::format("exception in {}: {}", what, message), context);
  else Log::Error(fmt::format("exception in {}", what), context);
}

// Ownership sits in systemsByType_, while systems_ holds raw pointers in running order. A system
// added during a pass waits in joining_ until the outermost pass ends.
void Scene::AddSystem(std::type_index key, std::unique_ptr<SceneSystem> s) {
  s->scene_ = this;
  SceneSystem* raw = s.get();
  systemsByType_.emplace(key, std::move(s));
  joining_.push_back(raw);
  // Sorting now would move systems under a pass that walks systems_ by index.
  if (systemPasses_ == 0) JoinSystems();
}

void Scene::JoinSystems() {
  if (joining_.empty()) return;
  systems_.insert(systems_.end(), joining_.begin(), joining_.end());
  joining_.clear();
  // The stable sort keeps systems of equal order() in the order they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const SceneSystem* a, const SceneSystem* b) { return a->order() < b->order(); });
}

// Calls `fn` on each system that had joined when the pass began. Passes nest, for example when a
// FixedStep destroys a component and OnDestroyComponent goes out to the systems: the depth goes 1,
// 2, 1, and joining waits for 0. The Pass destructor restores the depth even if `fn` throws.
template <class F>
void Scene::EachSystem(F&& fn) {
  struct Pass {
    Scene& scene;
    explicit Pass(Scene& s) : scene(s) { ++scene.systemPasses_; }
    ~Pass() {
      if (--scene.systemPasses_ == 0) scene.JoinSystems();
    }
  } pass(*this);
  const size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i) fn(*systems_[i]);
}

// ---- building --------------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *go;
  // The object's slot in objects_, which DestroyObjectNow uses to find its owner pointer and
  // Compact renumbers.
  go->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  Register(ref.transform());
  // Marks the transform as already awake, so AwakeTree will not call Awake on it.
  ref.transform().awoken_ = true;
  if (parent) ref.transform().SetParent(parent, false);
  return ref;
}

void Scene::Register(Component& c) {
  c.sceneIndex_ = components_.size();
  components_.push_back(&c);
  pendingStart_.push_back(&c);
  const ClassInfo& cls = c.GetClass();
  // A dynamic type other than the registered one means an unregistered subclass, whose overrides
  // are unknown, so it joins every list. Bit numbers in FrameCallback must match the list indices,
  // since `1u << list` tests them.
  const unsigned callbacks = cls.type && *cls.type == typeid(c) ? cls.frameCallbacks : kEveryFrameCallback;
  for (int list = 0; list < kFrameLists; ++list)
    if (callbacks & (1u << list)) frameLists_[list].push_back(&c);
}

// Old entries become null instead of being erased, because a ForEachActive pass may be walking the
// list by index.
void Scene::ReplaceInFrameLists(Component& old, Component& now) {
  // The replacement may override other callbacks than the old one: it leaves every list, and
  // joins the ones its class asks for at the end, as a component created now would.
  for (auto& list : frameLists_) std::replace(list.begin(), list.end(), &old, static_cast<Component*>(nullptr));
  const ClassInfo& cls = now.GetClass();
  const unsigned callbacks = cls.type && *cls.type == typeid(now) ? cls.frameCallbacks : kEveryFrameCallback;
  for (int list = 0; list < kFrameLists; ++list)
    if (callbacks & (1u << list)) frameLists_[list].push_back(&now);
}

// Wakes a tree in two passes, parents before children: every Awake runs before the first OnEnable,
// so OnEnable can rely on the rest of the tree being awake. Objects that are inactive get Awake
// too, but not OnEnable.
void Scene::AwakeTree(GameObject& root) {
  std::vector<Ref<GameObject>> order;
  std::function<void(GameObject&)> collect = [&](GameObject& g) {
    order.emplace_back(&g);
    for (Transform* t : g.transform().children()) collect(t->gameObject());
  };
  collect(root);
  // `g` reads null as soon as a callback destroys its object (its own, or one further on).
  for (auto& g : order) {
    for (size_t i = 0; g && i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_ || !c->IsAlive()) continue;
      c->awoken_ = true;
      Guard("Awake", c, [c] { c->Awake(); });
    }
  }
  for (auto& g : order) {
    for (size_t i = 0; g && g->activeInHierarchy() && i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->IsAlive() && c->enabled_ && !c->enabledCalled_) CallEnable(*c);
    }
  }
}

// enabledCalled_ pairs each OnEnable with one OnDisable. It is set before the callback, so a
// nested enable does not call it twice.
void Scene::CallEnable(Component& c) {
  if (c.enabledCalled_ || !c.awoken_) return;
  c.enabledCalled_ = true;
  Guard("OnEnable", &c, [&c] { c.OnEnable(); });
}

void Scene::CallDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Guard("OnDisable", &c, [&c] { c.OnDisable(); });
}

// Individually disabled components are skipped in both directions, so reactivating the object does
// not enable them.
void Scene::ActiveChanged(GameObject& go, bool nowActive) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (!c->IsAlive() || !c->enabled_) continue;
    if (nowActive) CallEnable(*c);
    else CallDisable(*c);
  }
  if (!nowActive) {
    // Routines stop with their object's deactivation.
    for (auto& r : routines_)
      if (r.handle && r.owner && &r.owner->gameObject() == &go) EndRoutine(r.handle);
  }
  EachSystem([&go](SceneSystem& s) { s.OnActiveChanged(go); });
}

// ---- lookups ---------------------------------------------------------------------------------

bool Scene::Usable(const Component* c, bool includeInactive) {
  // destroying_ is set when destruction begins, before the alive flag drops, so lookups made from
  // OnDestroy already miss the component.
  if (!c || !c->IsAlive() || c->destroying_) return false;
  return includeInactive || c->gameObject().activeInHierarchy();
}

bool Scene::Findable(const GameObject* go) {
  return go && go->IsAlive() && !go->destroying_ && go->activeInHierarchy();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (Findable(go.get()) && go->tag == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (Findable(go.get()) && go->tag == tag) out.push_back(go.get());
  return out;
}

// A name without a slash matches the first active object at any depth. A path such as
// "Cuerpo/Cabeza" starts from a root named Cuerpo; if several roots share that name, each is tried
// until one has an active match.
GameObject* Scene::Find(std::string_view nameOrPath) const {
  std::string_view path = nameOrPath;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& go : objects_)
      if (Findable(go.get()) && go->name == path) return go.get();
    return nullptr;
  }
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& go : objects_) {
    if (!go || !go->IsAlive() || go->transform().parent() || go->name != rootName) continue;
    if (Transform* t = go->transform().Find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
      return &t->gameObject();
  }
  return nullptr;
}

// Returns a copy that includes inactive objects, so a caller may destroy objects while walking it.
std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go && go->IsAlive() && !go->transform().parent()) out.push_back(go.get());
  return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go && go->IsAlive()) out.push_back(go.get());
  return out;
}

// ---- the frame -------------------------------------------------------------------------------

void Scene::RunStarts() {
  // Components created by a Start get theirs in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (!c->IsAlive() || c->started_) { pendingStart_[i] = nullptr; continue; }
    // Not ready yet: it keeps its place and is tried again on the next pass.
    if (!c->awoken_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) continue;
    c->started_ = true;
    // Cleared before the call, since Start may add components and reallocate the vector.
    pendingStart_[i] = nullptr;
    Guard("Start", c, [c] { c->Start(); });
  }
  std::erase(pendingStart_, nullptr);
}

void Scene::ForEachActive(FrameList list, void (Component::*cb)(), const char* what) {
  // Components added during the pass wait for the next one (they have not started anyway).
  const size_t n = frameLists_[list].size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = frameLists_[list][i];
    // Checked per component at its turn, because a callback earlier in the pass may have disabled
    // or destroyed it.
    if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->IsAlive()) continue;
    if (!c->gameObject().activeInHierarchy()) continue;
    Guard(what, c, [c, cb] { (c->*cb)(); });
  }
}

// Fixed time is computed from the step count, not accumulated, so rounding does not build up. With
// a step of 0.02 and time reaching 0.05 from zero, steps run at 0.02 and 0.04; 0.06 waits for a
// later frame.
void Scene::FixedSteps() {
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  while ((time_.fixedCount + 1) * step <= time_.time + 1e-9) {
    ++time_.fixedCount;
    time_.fixedTime = time_.fixedCount * step;
    time_.inFixedStep = true;
    ForEachActive(kFixedUpdateList, &Component::FixedUpdate, "FixedUpdate");
    EachSystem([this](SceneSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
  }
}

// The order here is a contract for components: fixed steps, Update, delayed calls, routines,
// tweens, animation, LateUpdate, drawing, then queued destruction.
void Scene::Frame(float dt) {
  MakeActive();
  // Negative steps become zero, and a long stall is capped so that it cannot trigger a flood of
  // fixed steps.
  dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
  ++time_.frameCount;
  time_.deltaTime = dt;
  time_.time += dt;
  if (onFrameStart) onFrameStart(dt);

  RunStarts();
  FixedSteps();
  EachSystem([dt](SceneSystem& s) { s.PreUpdate(dt); });
  // Second pass, so components created during fixed steps or PreUpdate have started before Update.
  RunStarts();
  ForEachActive(kUpdateList, &Component::Update, "Update");
  RunDelayedCalls();
  ResumeRoutines(false);
  EachSystem([dt](SceneSystem& s) { s.Tweens(dt); });
  EachSystem([dt](SceneSystem& s) { s.Animate(dt); });
  ForEachActive(kLateUpdateList, &Component::LateUpdate, "LateUpdate");
  EachSystem([](SceneSystem& s) { s.Draw(); });
  ResumeRoutines(true);
  EachSystem([](SceneSystem& s) { s.EndOfFrame(); });
  ProcessDestroys();
  // Done last, when the passes of this frame no longer hold indices into the lists.
  if (needsCompaction_) Compact();
}

// Splits the time into frames: 0.05 seconds at 0.02 gives 0.02, 0.02 and about 0.01. `dt` must be
// positive for the loop to advance.
void Scene::Run(double seconds, float dt) {
  while (seconds > 1e-9) {
    const float step = static_cast<float>(std::min<double>(dt, seconds));
    Frame(step);
    seconds -= step;
  }
}

// ---- delayed calls ---------------------------------------------------------------------------

void Scene::Invoke(Component& owner, const std::string& method, float seconds, float repeatRate) {
  // A negative delay counts as zero. A repeatRate of zero or less means a single call.
  delayed_.push_back({Ref<Component>(&owner), method, time_.time + std::max(0.0f, seconds), repeatRate});
}

void Scene::CancelInvoke(Component& owner, const std::string* method) {
  // Entries are marked, not erased, because RunDelayedCalls may be walking them. A null method
  // cancels all of the owner's calls.
  for (auto& d : delayed_)
    if (d.owner.Get() == &owner && (!method || d.method == *method)) d.cancelled = true;
}

bool Scene::IsInvoking(const Component& owner, const std::string& method) const {
  for (const auto& d : delayed_)
    if (!d.cancelled && d.owner.Get() == &owner && d.method == method) return true;
  return false;
}

size_t Scene::PendingInvokes(const Component& owner, const std::string* method) const {
  size_t n = 0;
  for (const auto& d : delayed_)
    if (!d.cancelled && d.owner.Get() == &owner && !owner.destroying_ && (!method || d.method == *method)) ++n;
  return n;
}

void Scene::RunDelayedCalls() {
  // Calls scheduled by a running call wait for the next frame even when due now.
  const size_t n = delayed_.size();
  for (size_t i = 0; i < n; ++i) {
    if (delayed_[i].cancelled || delayed_[i].due > time_.time + 1e-9) continue;
    Component* owner = delayed_[i].owner.Get();
    if (!owner || owner->destroying_) { delayed_[i].cancelled = true; continue; }
    // Copied because the call may schedule others and reallocate delayed_.
    const std::string method = delayed_[i].method;
    // Rescheduled before the call, so the method can cancel its own repetition. The next time
    // counts from the old due time: due at 1.0 with repeat 0.1, a frame at 1.25 makes one call and
    // sets 1.1, leaving the rest to following frames.
    if (delayed_[i].repeat > 0) delayed_[i].due += delayed_[i].repeat;
    else delayed_[i].cancelled = true;
    if (!CallMethod(*owner, method, {}))
      Log::Error(fmt::format("Invoke: {} has no method {}", owner->GetClass().name, method), owner);
  }
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled || !d.owner; });
}

// ---- routines --------------------------------------------------------------------------------

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
  // The scene takes over the coroutine handle and must destroy it from here on. An empty routine
  // returns 0; one that finishes at once still returns its id.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  RoutineEntry entry{nextRoutine_++, Ref<Component>(&owner), h};
  entry.frame = time_.frameCount;
  // Runs at once up to its first wait, like a call.
  if (!Resume(entry)) return entry.id;
  routines_.push_back(entry);
  return entry.id;
}

bool Scene::Resume(RoutineEntry& r) {
  auto& p = r.handle.promise();
  p.wait = RoutineWait::None;
  // A stack, as a running routine may start another. EndRoutine looks here to see whether a frame
  // is still executing.
  running_.push_back({r.handle});
  r.handle.resume();
  const bool stopped = running_.back().stopped;
  running_.pop_back();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("exception in routine: {}", e.what()), r.owner.Get());
    } catch (...) {
      Log::Error("exception in routine", r.owner.Get());
    }
  }
  // The final suspend keeps a finished frame allocated, so it must be destroyed here. The promise
  // lives inside that frame, which is why its error is logged first.
  if (stopped || r.handle.done() || p.error) {
    r.handle.destroy();
    r.handle = nullptr;
    return false;
  }
  // Seconds count from the moment the routine suspends.
  if (p.wait == RoutineWait::Seconds) r.resumeAt = time_.time + p.seconds;
  r.frame = time_.frameCount;
  return true;
}

// The frame check keeps a wait from ending in the frame it began: even WaitForSeconds{0} resumes
// one frame later. End-of-frame waits have no such check, so one begun in Update resumes in the
// same frame.
void Scene::ResumeRoutines(bool endOfFrame) {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle) continue;
    Component* owner = r.owner.Get();
    if (!owner || owner->destroying_ || !owner->gameObject().activeInHierarchy()) {
      r.handle.destroy();
      r.handle = nullptr;
      continue;
    }
    const RoutineWait w = r.handle.promise().wait;
    bool due = false;
    if (endOfFrame) due = w == RoutineWait::EndOfFrame;
    else if (w == RoutineWait::Seconds) due = time_.time + 1e-9 >= r.resumeAt && r.frame < time_.frameCount;
    else if (w == RoutineWait::NextFrame) due = r.frame < time_.frameCount;
    if (!due) continue;
    RoutineEntry copy = r;  // Resume may start routines and grow the vector
    const bool alive = Resume(copy);
    // Looked up by index again, since the reference `r` may be stale after Resume.
    routines_[i] = copy;
    if (!alive) routines_[i].handle = nullptr;
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id && r.handle) EndRoutine(r.handle);
}

// A coroutine cannot be destroyed while it is executing, so a running one is marked and Resume
// destroys it once it suspends. The caller's handle is nulled either way, which marks its entry
// for removal.
void Scene::EndRoutine(Routine::Handle& h) {
  for (auto& r : running_)
    if (r.handle == h) {
      r.stopped = true;
      h = nullptr;
      return;
    }
  h.destroy();
  h = nullptr;
}

void Scene::StopAllRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r.handle && r.owner.Get() == &owner) EndRoutine(r.handle);
}

// ---- destruction -----------------------------------------------------------------------------

void Scene::Destroy(Object* target, float delaySeconds) {
  if (!target || !target->IsAlive()) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its object", target);
    return;
  }
  // The alive flag is kept beside the pointer so ProcessDestroys can test it before touching the
  // target, which may have been destroyed by then.
  destroys_.push_back({target, target->AliveFlag(), time_.time + std::max(0.0f, delaySeconds)});
}

void Scene::DestroyImmediate(Object* target) {
  if (!target || !target->IsAlive()) return;
  DestroyNow(target);
  // Callbacks have run by now, but the memory stays until the next Compact.
  needsCompaction_ = true;
}

void Scene::ProcessDestroys() {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& d : destroys_) (d.due <= time_.time + 1e-9 ? due : later).push_back(d);
  // Replaced before any callback runs, so a Destroy call made from OnDestroy is queued for a later
  // frame, even with no delay.
  destroys_ = std::move(later);
  for (auto& d : due)
    if (*d.alive) DestroyNow(d.target);
  needsCompaction_ = true;
}

void Scene::DestroyNow(Object* target) {
  if (auto* go = dynamic_cast<GameObject*>(target)) DestroyObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(*c);
}

void Scene::DestroyComponentNow(Component& c) {
  // Stops recursion when OnDisable or OnDestroy destroys the same component again.
  if (c.destroying_) return;
  c.destroying_ = true;
  if (!tearingDown_) CallDisable(c);
  else if (c.enabledCalled_) { c.enabledCalled_ = false; Guard("OnDisable", &c, [&c] { c.OnDisable(); }); }
  // A component that was not awakened gets no OnDestroy.
  if (c.awoken_) Guard("OnDestroy", &c, [&c] { c.OnDestroy(); });
  EachSystem([&c](SceneSystem& s) { s.OnDestroyComponent(c); });
  StopAllRoutines(c);
  CancelInvoke(c, nullptr);
  if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) components_[c.sceneIndex_] = nullptr;
  // Nulled in place because RunStarts may be walking this list. Frame lists keep the pointer until
  // Compact; destroying_ makes them skip it.
  std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
  GameObject& go = c.gameObject();
  if (&c == &go.transform()) return;  // a transform goes with its object
  auto& list = go.components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      // Kept until compaction: the component's own code may be what destroyed it.
      c.MarkDead();
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

void Scene::DestroyObjectNow(GameObject& go) {
  if (go.destroying_) return;
  go.destroying_ = true;
  // Children first (a copy: they leave the list as they go).
  std::vector<Transform*> kids = go.transform().children();
  for (Transform* k : kids) DestroyObjectNow(k->gameObject());
  EachSystem([&go](SceneSystem& s) { s.OnDestroyObject(go); });
  // Walks backwards and rechecks the index, as OnDestroy may remove other components. The
  // transform is left for last, so the others can still use the hierarchy.
  for (size_t i = go.components_.size(); i-- > 0;) {
    if (i >= go.components_.size()) continue;
    Component* c = go.components_[i].get();
    if (c != &go.transform()) DestroyComponentNow(*c);
  }
  DestroyComponentNow(go.transform());
  go.transform().DetachFromParent();
  for (auto& c : go.components_) c->MarkDead();
  go.MarkDead();
  if (go.sceneIndex_ < objects_.size() && objects_[go.sceneIndex_].get() == &go) {
    // Freed at compaction, not now: callers up the stack may still touch it this frame.
    graveyard_.push_back(std::move(objects_[go.sceneIndex_]));
  }
}

// Frees what was destroyed and closes the gaps. Slots shift, so indices are renumbered: with A,
// null, C, the index of C goes from 2 to 1.
void Scene::Compact() {
  needsCompaction_ = false;
  // Before the graveyards are freed: the lists still point at the components destroyed.
  for (auto& list : frameLists_) std::erase_if(list, [](const Component* c) { return !c || c->destroying_; });
  graveyard_.clear();
  componentGraveyard_.clear();
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
}

// Acts on the active scene, and does nothing when there is none.
void Destroy(Object* target, float delaySeconds) {
  if (Scene* s = Scene::Active()) s->Destroy(target, delaySeconds);
}
void DestroyImmediate(Object* target) {
  if (Scene* s = Scene::Active()) s->DestroyImmediate(target);
}

}  // namespace mimbelu
