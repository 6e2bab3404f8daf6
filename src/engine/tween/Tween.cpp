/*
 * Runs each scene's tweens, from the Tween front functions through TweenSystem to the Transform or
 * value callback they drive. Add queues a State in added_, the handle configures it by id, and
 * Tweens merges the queue, steps every live entry and then erases the finished ones. Cancelling
 * only sets a flag, so callbacks may start or cancel tweens in the middle of a step without moving
 * the entries being stepped.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace mimbelu {
namespace {

// Ids start at 1, so the 0 in a default TweenHandle matches no tween. The counter is shared by all
// scenes, which keeps an id from naming two tweens.
TweenId NextId() {
  static TweenId next = 1;
  return next++;
}

TweenSystem& SystemOf(GameObject& go) { return go.scene().System<TweenSystem>(); }

// The shortest signed turn from `from` to `to`, in degrees (-180..180].
float ShortestTurn(float from, float to) {
  // fmod keeps the sign of its first operand and stays within a turn, so one correction is enough.
  // From 350 to 10 gives -340, then 20; exactly -180 becomes 180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

// ---- handle -------------------------------------------------------------------------------

TweenHandle& TweenHandle::Ease(mimbelu::Ease ease) {
  // The setters look the state up by id each time, because merging and erasing move entries in
  // memory. Once the tween has been erased they do nothing.
  if (auto* s = system_ ? system_->Find(id_) : nullptr) s->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::Delay(float seconds) {
  if (auto* s = system_ ? system_->Find(id_) : nullptr) s->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* s = system_ ? system_->Find(id_) : nullptr) s->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
  if (auto* s = system_ ? system_->Find(id_) : nullptr) s->onUpdate = std::move(fn);
  return *this;
}
bool TweenHandle::IsActive() const { return system_ && system_->IsTweening(id_); }
void TweenHandle::Cancel() {
  if (system_) system_->Cancel(id_);
}

// ---- front --------------------------------------------------------------------------------

using K = TweenSystem::Kind;

TweenHandle Tween::Move(GameObject& go, const glm::vec3& to, float s) {
  return SystemOf(go).Add(go, K::Position, glm::vec4(to, 0), s);
}
TweenHandle Tween::MoveLocal(GameObject& go, const glm::vec3& to, float s) {
  return SystemOf(go).Add(go, K::LocalPosition, glm::vec4(to, 0), s);
}
// The target fills all four components, but Step writes only v.x to the axis chosen by the last
// argument.
TweenHandle Tween::MoveX(GameObject& go, float to, float s) { return SystemOf(go).Add(go, K::PositionAxis, glm::vec4(to), s, 0); }
TweenHandle Tween::MoveY(GameObject& go, float to, float s) { return SystemOf(go).Add(go, K::PositionAxis, glm::vec4(to), s, 1); }
TweenHandle Tween::MoveZ(GameObject& go, float to, float s) { return SystemOf(go).Add(go, K::PositionAxis, glm::vec4(to), s, 2); }
TweenHandle Tween::MoveLocalX(GameObject& go, float to, float s) {
  return SystemOf(go).Add(go, K::LocalPositionAxis, glm::vec4(to), s, 0);
}
TweenHandle Tween::MoveLocalY(GameObject& go, float to, float s) {
  return SystemOf(go).Add(go, K::LocalPositionAxis, glm::vec4(to), s, 1);
}
TweenHandle Tween::MoveLocalZ(GameObject& go, float to, float s) {
  return SystemOf(go).Add(go, K::LocalPositionAxis, glm::vec4(to), s, 2);
}
TweenHandle Tween::RotateY(GameObject& go, float to, float s) { return SystemOf(go).Add(go, K::Yaw, glm::vec4(to), s); }
TweenHandle Tween::Scale(GameObject& go, const glm::vec3& to, float s) {
  return SystemOf(go).Add(go, K::Scale, glm::vec4(to, 0), s);
}

TweenHandle Tween::Value(GameObject& go, float from, float to, float s, std::function<void(float)> onUpdate) {
  TweenSystem& sys = SystemOf(go);
  TweenHandle h = sys.Add(go, K::Value1, glm::vec4(to, 0, 0, 0), s);
  // Valid here because Add has just queued the state and nothing has been added since. Step does
  // not capture a start for value tweens, so `from` must be set before the first step.
  auto* st = sys.Find(h.id());
  st->from = glm::vec4(from, 0, 0, 0);
  if (onUpdate) st->onValue = [f = std::move(onUpdate)](const glm::vec4& v) { f(v.x); };
  return h;
}
TweenHandle Tween::Value(GameObject& go, const glm::vec2& from, const glm::vec2& to, float s,
                         std::function<void(glm::vec2)> onUpdate) {
  TweenSystem& sys = SystemOf(go);
  TweenHandle h = sys.Add(go, K::Value2, glm::vec4(to, 0, 0), s);
  auto* st = sys.Find(h.id());
  st->from = glm::vec4(from, 0, 0);
  if (onUpdate) st->onValue = [f = std::move(onUpdate)](const glm::vec4& v) { f(glm::vec2(v)); };
  return h;
}
TweenHandle Tween::Value(GameObject& go, const glm::vec3& from, const glm::vec3& to, float s,
                         std::function<void(glm::vec3)> onUpdate) {
  TweenSystem& sys = SystemOf(go);
  TweenHandle h = sys.Add(go, K::Value3, glm::vec4(to, 0), s);
  auto* st = sys.Find(h.id());
  st->from = glm::vec4(from, 0);
  if (onUpdate) st->onValue = [f = std::move(onUpdate)](const glm::vec4& v) { f(glm::vec3(v)); };
  return h;
}

void Tween::Cancel(GameObject& go) {
  if (auto* sys = go.scene().FindSystem<TweenSystem>()) sys->Cancel(go);
}
void Tween::Cancel(TweenId id) {
  // An id does not say which scene it came from, so only the active scene is searched.
  if (Scene* s = Scene::Active())
    if (auto* sys = s->FindSystem<TweenSystem>()) sys->Cancel(id);
}
bool Tween::IsTweening(const GameObject& go) {
  auto* sys = go.scene().FindSystem<TweenSystem>();
  return sys && sys->IsTweening(go);
}
bool Tween::IsTweening(TweenId id) {
  Scene* s = Scene::Active();
  auto* sys = s ? s->FindSystem<TweenSystem>() : nullptr;
  return sys && sys->IsTweening(id);
}

// ---- system -------------------------------------------------------------------------------

TweenHandle TweenSystem::Add(GameObject& go, Kind kind, const glm::vec4& to, float seconds, uint8_t axis) {
  State s;
  s.id = NextId();
  s.target = &go;
  s.owner = &go;
  s.kind = kind;
  s.axis = axis;
  s.to = to;
  // A NaN or infinite duration becomes zero, which ends the tween on its first step after the
  // delay.
  s.duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  // Always queued, never put straight into tweens_: a callback may be running from a State there,
  // and growth would invalidate the reference held by Step.
  added_.push_back(std::move(s));
  return TweenHandle(this, added_.back().id);
}

TweenSystem::State* TweenSystem::Find(TweenId id) {
  // Newest first, since a chained handle usually asks for the tween just added. The pointer holds
  // only until the next Add, merge or erase.
  for (auto it = added_.rbegin(); it != added_.rend(); ++it)
    if (it->id == id) return &*it;
  for (auto& s : tweens_)
    if (s.id == id) return &s;
  return nullptr;
}

void TweenSystem::Cancel(const GameObject& go) {
  // Entries are flagged, not erased, because this may be called from a callback stored in one of
  // them. Queued ones are flagged too; they are merged later, skipped and removed.
  for (auto& s : tweens_)
    if (s.owner == &go) s.finished = true;
  for (auto& s : added_)
    if (s.owner == &go) s.finished = true;
}

void TweenSystem::Cancel(TweenId id) {
  if (State* s = Find(id)) s->finished = true;
}

bool TweenSystem::IsTweening(const GameObject& go) const {
  // A tween still waiting for its delay counts as active; one whose target is gone does not, even
  // before Step flags it.
  auto on = [&](const State& s) { return s.owner == &go && !s.finished && s.target; };
  return std::any_of(tweens_.begin(), tweens_.end(), on) || std::any_of(added_.begin(), added_.end(), on);
}

bool TweenSystem::IsTweening(TweenId id) const {
  auto is = [&](const State& s) { return s.id == id && !s.finished && s.target; };
  return std::any_of(tweens_.begin(), tweens_.end(), is) || std::any_of(added_.begin(), added_.end(), is);
}

size_t TweenSystem::Count() const {
  auto live = [](const State& s) { return !s.finished; };
  return std::count_if(tweens_.begin(), tweens_.end(), live) + std::count_if(added_.begin(), added_.end(), live);
}

// Owners are matched by address, so the entries must be finished before another object could
// occupy the same one.
void TweenSystem::OnDestroyObject(GameObject& go) { Cancel(go); }

void TweenSystem::MergeAdded() {
  if (added_.empty()) return;
  tweens_.reserve(tweens_.size() + added_.size());
  for (auto& s : added_) tweens_.push_back(std::move(s));
  added_.clear();
}

void TweenSystem::Tweens(float dt) {
  MergeAdded();
  // Index loop over a vector no callback can grow: new tweens go to added_.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // An earlier callback in this same pass may have cancelled this entry.
    if (tweens_[i].finished) continue;
    Step(tweens_[i], dt);
  }
  // Erasing waits until the loop is over, so indices and the State reference in Step stay valid
  // throughout.
  std::erase_if(tweens_, [](const State& s) { return s.finished; });
  // Tweens started by callbacks join now but get their first time step in the next call, so they
  // lose none of their duration to this frame.
  MergeAdded();
}

void TweenSystem::Step(State& s, float dt) {
  GameObject* go = s.target.Get();
  if (!go) {
    s.finished = true;
    return;
  }
  s.time += dt;
  // Time beyond the delay is kept: with a delay of 0.2, a duration of 1 and a time of 0.25, the
  // first progress is 0.05.
  if (s.time < s.delay) return;
  Transform& t = go->transform();
  if (!s.started) {
    s.started = true;
    switch (s.kind) {
      case Kind::Position: s.from = glm::vec4(t.position(), 0); break;
      case Kind::LocalPosition: s.from = glm::vec4(t.localPosition, 0); break;
      case Kind::PositionAxis: s.from = glm::vec4(t.position()[s.axis]); break;
      case Kind::LocalPositionAxis: s.from = glm::vec4(t.localPosition[s.axis]); break;
      case Kind::Yaw: {
        const glm::vec3 e = t.localEulerAngles();
        // The yaw goes first so that from.x is the animated value; pitch and roll are kept in y
        // and z to be written back at each step. From 350 to 10, to.y becomes 370 while to.x keeps
        // the requested 10.
        s.from = glm::vec4(e.y, e.x, e.z, 0);
        s.to.y = e.y + ShortestTurn(e.y, s.to.x);  // the end yaw, reached the short way
        break;
      }
      case Kind::Scale: s.from = glm::vec4(t.localScale, 0); break;
      case Kind::Value1: case Kind::Value2: case Kind::Value3: break;  // given by the caller
    }
  }
  // Zero duration counts as complete, which also avoids dividing by zero.
  const float progress = s.duration > 0 ? (s.time - s.delay) / s.duration : 1.0f;
  const bool done = progress >= 1.0f;
  const float k = done ? 1.0f : Evaluate(s.ease, progress);
  // The last step takes the target itself, free of interpolation rounding. For Yaw this vector is
  // not used, as its components hold mixed things.
  const glm::vec4 v = done ? s.to : s.from + (s.to - s.from) * k;
  switch (s.kind) {
    case Kind::Position: t.SetPosition(glm::vec3(v)); break;
    case Kind::LocalPosition: t.localPosition = glm::vec3(v); break;
    case Kind::PositionAxis: {
      // The position is read afresh at each step and only one component replaced, so tweens on
      // other axes can run alongside.
      glm::vec3 p = t.position();
      p[s.axis] = v.x;
      t.SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: t.localPosition[s.axis] = v.x; break;
    case Kind::Yaw: {
      // Interpolates towards the unwrapped end, then finishes on the angle as requested: 350
      // climbs towards 370 and the last step writes 10.
      const float yaw = done ? s.to.x : s.from.x + (s.to.y - s.from.x) * k;
      t.SetLocalEulerAngles({s.from.y, yaw, s.from.z});
      break;
    }
    case Kind::Scale: t.localScale = glm::vec3(v); break;
    case Kind::Value1: case Kind::Value2: case Kind::Value3:
      if (s.onValue) Scene::Guard("tween update", go, [&] { s.onValue(v); });
      break;
  }
  if (s.finished || !s.target) return;  // cancelled or destroyed by the step's callback
  if (s.onUpdate) Scene::Guard("tween update", go, [&] { s.onUpdate(k); });
  // Checked again because onUpdate may have cancelled the tween, in which case completion must not
  // run.
  if (done && !s.finished) {
    // Set before the callback, so that inside onComplete this tween already reports as inactive.
    s.finished = true;
    if (s.onComplete && s.target) {
      // Moved out first: the callback may start tweens, which must not touch this entry.
      auto fn = std::move(s.onComplete);
      Scene::Guard("tween complete", go, fn);
    }
  }
}

}  // namespace mimbelu
