/*
 * Plays a controller's layered state machines on a hierarchy of bones. Setters and Play change
 * parameters and layer states at once, but the callbacks they cause are queued. Once per animate
 * phase the scene system calls Evaluate, which advances state times, gathers events, takes
 * transitions, blends the layers into one pose, writes it to the bones and delivers the queue
 * last. Bind connects a controller and Evaluate then resolves its bones lazily, so the binding
 * indices and scratch buffers are valid only after that step. Each bound channel remembers its
 * rest value, the base on which poses are built and to which bones return.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <fmt/format.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace mimbelu {

// Gives the names used in type mismatch warnings.
const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

MIMBELU_REFLECT(Animator) {
  // Goes through the setter, so assigning the property rebinds the state machine instead of just
  // replacing a pointer.
  r.Property("controller", &Animator::controller, &Animator::SetController);
  r.Field("speed", &Animator::speed);
  r.Method("SetFloat", &Animator::SetFloat);
  r.Method("SetInteger", &Animator::SetInteger);
  r.Method("SetBool", &Animator::SetBool);
  r.Method("SetTrigger", &Animator::SetTrigger);
  r.Method("ResetTrigger", &Animator::ResetTrigger);
  r.Method("Play", static_cast<void (Animator::*)(const std::string&, int, float)>(&Animator::Play));
}

namespace {

// A frame that spans more passes than this over a very short looping clip fires each event
// this many times at most.
constexpr int kMaxPassesPerFrame = 16;

// The ends return an input unchanged, so a full or zero weight adds no rounding. Rotations use
// slerp, because mixing quaternion components linearly would not keep unit length.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t, ClipProperty p) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  if (p != ClipProperty::Rotation) return glm::mix(a, b, t);
  const glm::quat q = glm::slerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), t);
  return {q.x, q.y, q.z, q.w};
}

// Drives the Animators of one scene in its animate phase.
class AnimatorSystem : public SceneSystem {
public:
  // The scan refuses duplicates; a second entry would advance the same Animator twice per frame.
  void Add(Animator* a) {
    for (auto& r : animators_)
      if (r.Get() == a) return;
    animators_.emplace_back(a);
  }
  // Also sweeps out references whose Animator is already gone.
  void Remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.Get() == a; });
  }
  void Animate(float dt) override {
    // A callback may add or remove animators while we go: walk a snapshot.
    snapshot_ = animators_;
    // Each reference is tested when its turn comes, since an earlier callback may have destroyed
    // or disabled that Animator. One added during the walk waits for the next call.
    for (auto& r : snapshot_)
      if (Animator* a = r.Get(); a && a->isActiveAndEnabled()) a->Evaluate(dt);
  }

private:
  std::vector<Ref<Animator>> animators_, snapshot_;
};

}  // namespace

// ---- runtime state ------------------------------------------------------------------------

struct Animator::Runtime {
  // One channel of one bone, shared by the clips and layers that animate it.
  struct Binding {
    Ref<Transform> target;
    ClipProperty property;
    glm::vec4 rest;  // the bone as it was when first bound (written when no state animates it)
  };
  // Playback position of one state. Time is left unwrapped so that passes over a loop can be
  // counted for events and exit times.
  struct Play {
    int state = -1;
    double time = 0;     // clip seconds played, unwrapped
    // Value of time before the last advance. The interval between the two decides which events
    // fire and which exit times were crossed.
    double previous = 0;
    bool fresh = true;   // not yet advanced: events at its start time still fire
  };
  // During a fade, current is the outgoing state and next the incoming one; next has no meaning
  // when inTransition is false.
  struct Layer {
    Play current, next;
    bool inTransition = false;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours;  // per state
    std::vector<std::shared_ptr<AnimationClip>> clips;                             // resolved per state
  };
  // A callback waiting for the end of the evaluation. Event notices use clip and event, the other
  // kinds use behaviour.
  struct Notice {
    enum Kind { Enter, Update, Exit, Event } kind;
    int layer = 0;
    std::shared_ptr<StateMachineBehaviour> behaviour;
    std::shared_ptr<AnimationClip> clip;  // keeps the event alive while it is dispatched
    size_t event = 0;
  };

  std::shared_ptr<RuntimeAnimatorController> controller;
  // Identifies the state machine. Bind compares it to tell a change of clips from a change of
  // machine.
  const AnimatorController* def = nullptr;
  // Controller revision at the last Bind; a difference makes Evaluate resolve the clips again.
  uint64_t revision = 0;
  std::vector<Layer> layers;
  std::vector<Notice> pending;  // from Play(), delivered at the next evaluation

  std::vector<Binding> bindings;
  // Also remembers channels whose bone was not found, as -1, so the failed lookup is not repeated
  // until the index is cleared.
  std::unordered_map<std::string, int> bindingIndex;  // path + '\n' + property
  // Keyed by raw pointer, so it is rebuilt from the clips held by the layers whenever bindings are
  // dirty.
  std::unordered_map<const AnimationClip*, std::vector<int>> clipTracks;  // track -> binding (-1: no bone)
  bool bindingsDirty = true;

  // Scratch buffers, one slot per binding.
  std::vector<glm::vec4> pose, layerPose, a, b;
  // A mask says which slots hold a value from this evaluation; a slot with mask 0 may hold an old
  // one and must not be read.
  std::vector<uint8_t> poseMask, layerMask, maskA, maskB;

  // Indices are not checked here; callers test the layer range and a negative state first.
  const AnimatorState& State(int layer, int state) const {
    return def->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  }
  // A state without a clip, or with an empty one, counts as 1 second long. Divisions by the
  // duration stay valid, and an exit time of 0.5 then means half a second at speed 1.
  double Duration(int layer, int state) const {
    const auto& clip = layers[static_cast<size_t>(layer)].clips[static_cast<size_t>(state)];
    return clip && clip->length > 0 ? clip->length : 1.0;
  }
  // A negative loop setting on the state defers to the clip, 1 forces looping, and other values
  // forbid it.
  bool Loops(int layer, int state) const {
    const AnimatorState& s = State(layer, state);
    if (s.loop >= 0) return s.loop == 1;
    const auto& clip = layers[static_cast<size_t>(layer)].clips[static_cast<size_t>(state)];
    return clip && clip->loop;
  }
  // Queues instead of calling, so that user code cannot run while layers are half updated. A
  // negative state is ignored, which lets callers announce the exit of a layer that has no state.
  void Notify(Notice::Kind kind, int layer, int state) {
    if (state < 0) return;
    for (auto& b : layers[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(state)])
      pending.push_back({kind, layer, b, nullptr, 0});
  }
};

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
Animator::~Animator() = default;

void Animator::OnEnable() { scene().System<AnimatorSystem>().Add(this); }
void Animator::OnDisable() {
  // Does not create a system merely to leave it.
  if (auto* s = scene().FindSystem<AnimatorSystem>()) s->Remove(this);
}

// ---- parameters ---------------------------------------------------------------------------

void Animator::DeclareParameter(const std::string& name, const AnimatorParameter& initial) { params_[name] = initial; }

// Lookup used by the setters. With declared parameters, an unknown name or a wrong type gives null
// and warns once per name. In undeclared mode an unknown name is created with the setter's type,
// and a known one is accepted whatever its type.
AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type) {
  auto it = params_.find(name);
  if (it == params_.end()) {
    if (!acceptUndeclared) {
      if (warned_.insert(name).second)
        Log::Warning(fmt::format("Animator has no parameter \"{}\"", name), this);
      return nullptr;
    }
    AnimatorParameter p;
    p.type = type;
    it = params_.emplace(name, p).first;
  } else if (!acceptUndeclared && it->second.type != type) {
    if (warned_.insert(name).second)
      Log::Warning(fmt::format("Animator parameter \"{}\" is a {}, not a {}", name, ParameterTypeName(it->second.type), ParameterTypeName(type)),
                   this);
    return nullptr;
  }
  return &it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
  if (auto* p = Find(n, AnimatorParameterType::Float)) p->f = v;
}
// Reads the float field without a type check or a warning; an absent parameter is 0.
float Animator::GetFloat(const std::string& n) const {
  auto it = params_.find(n);
  return it == params_.end() ? 0.0f : it->second.f;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (auto* p = Find(n, AnimatorParameterType::Int)) p->i = v;
}
int Animator::GetInteger(const std::string& n) const {
  auto it = params_.find(n);
  return it == params_.end() ? 0 : it->second.i;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (auto* p = Find(n, AnimatorParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(const std::string& n) const {
  auto it = params_.find(n);
  return it != params_.end() && it->second.b;
}
// The flag stays set until a transition that tests it as a trigger fires, or until ResetTrigger.
void Animator::SetTrigger(const std::string& n) {
  if (auto* p = Find(n, AnimatorParameterType::Trigger)) p->b = true;
}
// Bypasses Find, so resetting an unknown name neither creates it nor warns.
void Animator::ResetTrigger(const std::string& n) {
  auto it = params_.find(n);
  if (it != params_.end()) it->second.b = false;
}
bool Animator::IsTriggerSet(const std::string& n) const { return GetBool(n); }

std::string Animator::ParameterText(const std::string& n) const {
  auto it = params_.find(n);
  if (it == params_.end()) return "absent";
  const auto& p = it->second;
  switch (p.type) {
    case AnimatorParameterType::Float: return FloatToText(p.f);
    case AnimatorParameterType::Int: return std::to_string(p.i);
    default: return p.b ? "true" : "false";
  }
}

// ---- controller -----------------------------------------------------------------------------

const std::shared_ptr<RuntimeAnimatorController>& Animator::controller() const { return rt_->controller; }

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> c) { Bind(std::move(c)); }

// Needs rt_->def set. Values given earlier are discarded, and of two parameters with one name the
// first wins. A controller that declares none accepts whatever names the setters use.
void Animator::DeclareFromController() {
  const AnimatorController* def = rt_->def;
  params_.clear();
  for (const auto& p : def->parameters) params_.emplace(p.name, p.initial);
  acceptUndeclared = def->parameters.empty();
}

// Connects a controller in one of two ways. With the same definition, only the clips are resolved
// again, and states, times, parameters and behaviours carry on. With another definition,
// everything restarts at the default states.
void Animator::Bind(std::shared_ptr<RuntimeAnimatorController> c) {
  Runtime& rt = *rt_;
  const AnimatorController* def = c ? c->definition() : nullptr;
  const bool sameMachine = def && def == rt.def && rt.layers.size() == def->layers.size();
  rt.controller = std::move(c);
  rt.revision = rt.controller ? rt.controller->revision() : 0;

  if (!sameMachine) {
    // Another state machine: put the bones back, start over at the default states.
    for (auto& b : rt.bindings)
      if (Transform* t = b.target.Get()) ApplyChannel(*t, b.property, b.rest);
    // The rest values must be written back before the bindings go. Otherwise the next binding
    // would read an animated pose and keep it as rest.
    rt.bindings.clear();
    rt.bindingIndex.clear();
    rt.pending.clear();
    rt.layers.clear();
    // Must precede DeclareFromController, which reads it.
    rt.def = def;
    if (!def) {
      // With no controller the setters store what they are given. Those values last until the next
      // controller declares its own.
      acceptUndeclared = true;
      rt.clipTracks.clear();
      return;
    }
    DeclareFromController();
    rt.layers.resize(def->layers.size());
    for (size_t li = 0; li < def->layers.size(); ++li) {
      const AnimatorLayer& src = def->layers[li];
      Runtime::Layer& L = rt.layers[li];
      L.weight = src.weight;
      L.behaviours.resize(src.states.size());
      // Behaviours are cloned, so Animators that share a controller do not share behaviour state.
      for (size_t si = 0; si < src.states.size(); ++si)
        for (const auto& proto : src.states[si].behaviours) L.behaviours[si].push_back(proto->behaviourClass().clone(*proto));
    }
  }
  // Clips (re)resolved through the override chain; the bones of new clips found next evaluation.
  for (size_t li = 0; li < def->layers.size(); ++li) {
    // def is not null here: a null definition cannot be the same machine and has returned above.
    const AnimatorLayer& src = def->layers[li];
    Runtime::Layer& L = rt.layers[li];
    L.clips.resize(src.states.size());
    for (size_t si = 0; si < src.states.size(); ++si)
      L.clips[si] = rt.controller->ResolveClip(src.states[si].slot, src.states[si].clip);
  }
  rt.bindingsDirty = true;
  // Runs after the clips are resolved, in a separate pass. The Enter notices are delivered by the
  // next Evaluate, not from inside this call.
  if (!sameMachine) {
    for (size_t li = 0; li < def->layers.size(); ++li) {
      const AnimatorLayer& src = def->layers[li];
      if (src.states.empty()) continue;
      Runtime::Layer& L = rt.layers[li];
      L.current = {};
      // An out-of-range default is pulled in: 5 in a layer of three states starts state 2.
      L.current.state = std::clamp(src.defaultState, 0, static_cast<int>(src.states.size()) - 1);
      rt.Notify(Runtime::Notice::Enter, static_cast<int>(li), L.current.state);
    }
  }
}

// Forgets the bones but keeps states, times and parameters. Use it after the hierarchy changes,
// since missing bones are remembered. Rest values go back first, because the next evaluation reads
// them anew from the bones.
void Animator::Rebind() {
  Runtime& rt = *rt_;
  for (auto& b : rt.bindings)
    if (Transform* t = b.target.Get()) ApplyChannel(*t, b.property, b.rest);
  rt.bindings.clear();
  rt.bindingIndex.clear();
  rt.bindingsDirty = true;
}

// ---- queries ------------------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(rt_->layers.size()); }

int Animator::GetLayerIndex(const std::string& layerName) const {
  if (!rt_->def) return -1;
  for (size_t i = 0; i < rt_->def->layers.size(); ++i)
    if (rt_->def->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return rt_->layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is refused because Evaluate gives it full weight regardless of this value.
  if (layer <= 0 || layer >= layerCount() || !std::isfinite(weight)) return;
  rt_->layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

std::string Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  // During a fade this is still the outgoing state; GetNextStateName gives the incoming one.
  const int s = rt_->layers[static_cast<size_t>(layer)].current.state;
  return s < 0 ? std::string() : rt_->State(layer, s).name;
}

bool Animator::IsInState(const std::string& state, int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  const int s = rt_->layers[static_cast<size_t>(layer)].current.state;
  return s >= 0 && rt_->State(layer, s).name == state;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && rt_->layers[static_cast<size_t>(layer)].inTransition;
}

std::string Animator::GetNextStateName(int layer) const {
  if (!IsInTransition(layer)) return {};
  return rt_->State(layer, rt_->layers[static_cast<size_t>(layer)].next.state).name;
}

// Not wrapped: 3.75 s into a 1.5 s clip gives 2.5, that is, two full passes and a half.
float Animator::GetNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  const auto& cur = rt_->layers[static_cast<size_t>(layer)].current;
  if (cur.state < 0) return 0;
  return static_cast<float>(cur.time / rt_->Duration(layer, cur.state));
}

// ---- Play ---------------------------------------------------------------------------------

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  // Zero seconds takes the immediate branch of CrossFade.
  CrossFade(state, 0, layer, normalizedTime);
}

// Starts a state now or fades to it, without looking at transitions or conditions. Callbacks are
// only queued, so this may be called from inside one.
void Animator::CrossFade(const std::string& state, float seconds, int layer, float normalizedTime) {
  Runtime& rt = *rt_;
  int target = -1;
  // Layer -1 searches the layers in order and takes the first that has the state, storing its
  // index back in layer.
  if (rt.def && layer == -1) {
    for (size_t li = 0; li < rt.def->layers.size() && target < 0; ++li)
      if ((target = rt.def->layers[li].FindState(state)) >= 0) layer = static_cast<int>(li);
  } else if (rt.def && layer >= 0 && layer < layerCount()) {
    target = rt.def->layers[static_cast<size_t>(layer)].FindState(state);
  }
  if (target < 0) {
    if (warned_.insert("state:" + state).second)
      Log::Warning(fmt::format("Animator has no state \"{}\" in layer {}", state, layer), this);
    return;
  }
  Runtime::Layer& L = rt.layers[static_cast<size_t>(layer)];
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  Runtime::Play play;
  play.state = target;
  // Normalized time becomes clip seconds: 0.5 of a 2 s clip starts at 1 s. Equal time and previous
  // mean that nothing has been played yet.
  play.time = play.previous = normalizedTime * rt.Duration(layer, target);
  if (L.inTransition) {
    // The fade in progress is abandoned: the state coming in stops too.
    rt.Notify(Runtime::Notice::Exit, layer, L.next.state);
    // Cleared here because an immediate switch below would otherwise leave the layer fading
    // towards the abandoned state.
    L.inTransition = false;
  }
  // A fade needs a state to fade from; without one, or with a duration that is not positive and
  // finite, the switch is immediate.
  if (seconds > 0 && std::isfinite(seconds) && L.current.state >= 0) {
    L.next = play;
    L.inTransition = true;
    L.fadeElapsed = 0;
    L.fadeDuration = seconds;
    rt.Notify(Runtime::Notice::Enter, layer, target);
    return;
  }
  // Exit is queued before Enter, so behaviours of the old state finish before those of the new one
  // begin.
  rt.Notify(Runtime::Notice::Exit, layer, L.current.state);
  L.current = play;
  rt.Notify(Runtime::Notice::Enter, layer, target);
}

// ---- evaluation ---------------------------------------------------------------------------

namespace {

// True when normalized time went over `exit` (or a later pass over it) between a and b.
bool ExitTimeReached(double a, double b, double exit, bool fresh) {
  if (b < exit) return false;
  // An exit time of 1 or more is not repeated per pass: once reached it stays open, and the
  // conditions alone decide.
  if (exit >= 1) return true;  // from then on
  // A state that starts exactly on the exit time has not crossed it, so its first interval
  // includes the start.
  if (fresh && a <= exit) return true;
  // Counts passes over the exit point. For exit 0.75, going from 1.7 to 1.8 gives floor(1.05) = 1
  // against floor(0.95) = 0, a crossing; from 1.2 to 1.3 both are 0.
  return std::floor(b - exit) > std::floor(a - exit) || a < exit;
}

}  // namespace

// One step of the machine, in a fixed order: bindings, time and transitions for each layer, the
// pose, then callbacks. The pose uses the states as the transitions left them, and callbacks see
// bones that are already posed.
void Animator::Evaluate(float dt) {
  Runtime& rt = *rt_;
  if (!rt.controller || !rt.def) return;
  // A NaN added to a state's time would stay there for good, so a bad step counts as no time.
  if (!std::isfinite(dt)) dt = 0;
  if (rt.controller->revision() != rt.revision) Bind(rt.controller);  // a slot changed in the chain
  const AnimatorController& def = *rt.def;

  // Bones: look up every track of every clip this controller may play.
  if (rt.bindingsDirty) {
    rt.bindingsDirty = false;
    rt.clipTracks.clear();
    for (const auto& L : rt.layers)
      for (const auto& clip : L.clips) {
        if (!clip || rt.clipTracks.count(clip.get())) continue;
        // One entry per track, in track order, because sampling walks the tracks and this list
        // with the same index.
        std::vector<int>& map = rt.clipTracks[clip.get()];
        for (const ClipTrack& track : clip->tracks) {
          // The property is part of the key, so position and rotation of one bone get separate
          // bindings. Rotation of "Cadera" becomes "Cadera", a line break and "1".
          std::string key = track.path;
          key += '\n';
          key += static_cast<char>('0' + static_cast<int>(track.property));
          auto it = rt.bindingIndex.find(key);
          if (it == rt.bindingIndex.end()) {
            Transform* bone = track.path.empty() ? &transform() : transform().Find(track.path);
            int index = -1;
            if (bone) {
              index = static_cast<int>(rt.bindings.size());
              // Bindings are only appended here, so indices found earlier stay valid after a
              // change of clips, and the rest value of a bone already bound is not overwritten by
              // its animated pose.
              rt.bindings.push_back({Ref<Transform>(bone), track.property, ReadChannel(*bone, track.property)});
            }
            it = rt.bindingIndex.emplace(std::move(key), index).first;
          }
          map.push_back(it->second);
        }
      }
    const size_t n = rt.bindings.size();
    rt.pose.resize(n);
    rt.layerPose.resize(n);
    rt.a.resize(n);
    rt.b.resize(n);
    rt.poseMask.resize(n);
    rt.layerMask.resize(n);
    rt.maskA.resize(n);
    rt.maskB.resize(n);
  }

  // Taken out as a local list, so a callback that calls Play queues into rt.pending for the next
  // evaluation and does not disturb the loop delivering these.
  std::vector<Runtime::Notice> notices = std::move(rt.pending);
  rt.pending.clear();
  // A negative speed plays backwards.
  const double step = static_cast<double>(dt) * speed;

  auto stateSpeed = [&](int layer, int state) {
    const AnimatorState& s = rt.State(layer, state);
    double v = s.speed;
    // An absent speed parameter reads as 0 and freezes the state.
    if (!s.speedParameter.empty()) v *= GetFloat(s.speedParameter);
    return std::isfinite(v) ? v : 0.0;
  };

  // Queues the clip events that lie between the previous and the current time of a state.
  auto collectEvents = [&](int layer, Runtime::Play& p) {
    const auto& clip = rt.layers[static_cast<size_t>(layer)].clips[static_cast<size_t>(p.state)];
    if (!clip || clip->events.empty() || !(clip->length > 0)) return;
    const double len = clip->length;
    double lo = p.previous, hi = p.time;
    const bool forward = hi >= lo;
    if (!forward) std::swap(lo, hi);
    if (hi == lo) return;  // no time went by (a fresh state keeps its start for later)
    const bool loops = rt.Loops(layer, p.state);
    if (!loops) {
      // Beyond the end both limits clamp to the length, so a finished clip that keeps counting
      // time does not fire its last events again.
      lo = std::clamp(lo, 0.0, len);
      hi = std::clamp(hi, 0.0, len);
    }
    const double firstPass = loops ? std::floor(lo / len) : 0;
    // Limits the work after a long frame to the first kMaxPassesPerFrame passes of the interval.
    const double lastPass = loops ? std::min(std::floor(hi / len), firstPass + kMaxPassesPerFrame - 1) : 0;
    for (double k = firstPass; k <= lastPass; k += 1) {
      for (size_t e = 0; e < clip->events.size(); ++e) {
        // Moves the event into pass k. In a looping 1 s clip, an event at 0.25 played from 0.9 to
        // 2.3 lies at 0.25, 1.25 and 2.25, so it fires twice. Leaving out the start of the
        // interval keeps it from firing again in the next frame.
        const double at = k * len + clip->events[e].time;
        // A pass takes (previous, now]; the very first one of a state includes its start.
        const bool in = forward ? ((at > lo || (p.fresh && at >= lo)) && at <= hi)
                                : ((at < hi || (p.fresh && at <= hi)) && at >= lo);
        if (in) notices.push_back({Runtime::Notice::Event, layer, nullptr, clip, e});
      }
    }
  };

  // Conditions are joined by "and": an empty list holds, and an absent parameter fails its
  // condition.
  auto conditionsHold = [&](const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
      auto it = params_.find(c.parameter);
      if (it == params_.end()) return false;
      const AnimatorParameter& p = it->second;
      bool ok = false;
      switch (c.mode) {
        case ConditionMode::Greater: ok = p.type == AnimatorParameterType::Int ? p.i > c.threshold : p.f > c.threshold; break;
        case ConditionMode::Less: ok = p.type == AnimatorParameterType::Int ? p.i < c.threshold : p.f < c.threshold; break;
        // The threshold is rounded to an integer and compared with the integer field, so equality
        // does not depend on float rounding.
        case ConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
        case ConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
        case ConditionMode::True:
        case ConditionMode::Trigger: ok = p.b; break;
        case ConditionMode::False: ok = !p.b; break;
      }
      if (!ok) return false;
    }
    return true;
  };

  for (int li = 0; li < static_cast<int>(rt.layers.size()); ++li) {
    Runtime::Layer& L = rt.layers[static_cast<size_t>(li)];
    // A layer without states has nothing to advance.
    if (L.current.state < 0) continue;
    auto advance = [&](Runtime::Play& p) {
      p.previous = p.time;
      p.time += step * stateSpeed(li, p.state);
    };
    advance(L.current);
    if (L.inTransition) advance(L.next);
    rt.Notify(Runtime::Notice::Update, li, L.current.state);
    if (L.inTransition) rt.Notify(Runtime::Notice::Update, li, L.next.state);
    // Moved over before the events are collected, so a layer's Update callbacks come ahead of its
    // events.
    for (auto& n : rt.pending) notices.push_back(std::move(n));
    rt.pending.clear();
    collectEvents(li, L.current);
    if (L.inTransition) collectEvents(li, L.next);
    // Once time has gone by, a state's start is behind it; a state entered below stays fresh.
    const bool currentFresh = L.current.fresh;
    // Cleared only when time has moved. A frame of zero length keeps the state fresh, and an event
    // at its start can still fire later. The copy above preserves the old value for the exit time
    // test.
    if (L.current.time != L.current.previous) L.current.fresh = false;
    if (L.inTransition && L.next.time != L.next.previous) L.next.fresh = false;

    if (L.inTransition) {
      // Uses the absolute step, so a fade also ends when playing backwards. The Animator's speed
      // scales it but the speed of the states does not.
      L.fadeElapsed += static_cast<float>(std::fabs(step));
      if (L.fadeElapsed >= L.fadeDuration) {
        rt.Notify(Runtime::Notice::Exit, li, L.current.state);
        // The incoming state keeps the time it gained during the fade. Its own transitions are
        // first considered in the next evaluation.
        L.current = L.next;
        L.inTransition = false;
      }
    } else {
      const AnimatorLayer& layerDef = def.layers[static_cast<size_t>(li)];
      const AnimatorState& cur = layerDef.states[static_cast<size_t>(L.current.state)];
      const double dur = rt.Duration(li, L.current.state);
      const double n0 = L.current.previous / dur, n1 = L.current.time / dur;
      const AnimatorTransition* fire = nullptr;
      // The first match wins. Transitions from any state are offered first, so they take
      // precedence over those of the current state.
      auto consider = [&](const AnimatorTransition& t, bool anyState) {
        if (fire) return;
        // Without this test an any-state transition whose conditions stay true would restart its
        // own state again and again.
        if (anyState && !t.canTransitionToSelf && t.destination == L.current.state) return;
        if (t.hasExitTime && !ExitTimeReached(n0, n1, t.exitTime, currentFresh)) return;
        if (conditionsHold(t)) fire = &t;
      };
      for (const auto& t : layerDef.anyStateTransitions) consider(t, true);
      for (const auto& t : cur.transitions) consider(t, false);
      if (fire) {
        // Triggers are consumed only by the transition that fires. Layers run in order, so a later
        // layer no longer sees the trigger in the same evaluation.
        for (const AnimatorCondition& c : fire->conditions)
          if (c.mode == ConditionMode::Trigger) ResetTrigger(c.parameter);
        Runtime::Play play;
        play.state = fire->destination;
        // The offset is normalized like an exit time. The new state is not advanced in this step,
        // so it is posed at its start first.
        play.time = play.previous = fire->offset * rt.Duration(li, fire->destination);
        if (fire->duration > 0) {
          L.next = play;
          L.inTransition = true;
          L.fadeElapsed = 0;
          L.fadeDuration = fire->duration;
          rt.Notify(Runtime::Notice::Enter, li, play.state);
        } else {
          rt.Notify(Runtime::Notice::Exit, li, L.current.state);
          L.current = play;
          rt.Notify(Runtime::Notice::Enter, li, play.state);
        }
      }
    }
    for (auto& n : rt.pending) notices.push_back(std::move(n));
    rt.pending.clear();
  }

  // Pose: every bound bone starts from its rest value; each layer lays its states over it.
  const size_t n = rt.bindings.size();
  if (n > 0) {
    // Rebuilding from rest lets a bone that no state animates any more return to its original
    // value.
    for (size_t i = 0; i < n; ++i) rt.pose[i] = rt.bindings[i].rest;
    // Evaluates one state's clip into out and marks the slots it wrote. A state without a clip
    // leaves the mask empty.
    auto sample = [&](int layer, const Runtime::Play& p, std::vector<glm::vec4>& out, std::vector<uint8_t>& mask) {
      std::fill(mask.begin(), mask.end(), 0);
      const auto& clip = rt.layers[static_cast<size_t>(layer)].clips[static_cast<size_t>(p.state)];
      if (!clip) return;
      auto tracks = rt.clipTracks.find(clip.get());
      if (tracks == rt.clipTracks.end()) return;
      double t = p.time;
      const double len = clip->length;
      if (len > 0) {
        // Wrapping is done here and not by the clip's WrapTime, because the state may override the
        // clip's own loop setting.
        if (rt.Loops(layer, p.state)) {
          t = std::fmod(t, len);
          if (t < 0) t += len;
        } else {
          t = std::clamp(t, 0.0, len);
        }
      } else {
        t = 0;
      }
      const std::vector<int>& map = tracks->second;
      for (size_t k = 0; k < clip->tracks.size() && k < map.size(); ++k) {
        const int b = map[k];
        if (b < 0) continue;
        out[static_cast<size_t>(b)] = clip->tracks[k].EvaluateChannel(static_cast<float>(t));
        mask[static_cast<size_t>(b)] = 1;
      }
    };
    for (int li = 0; li < static_cast<int>(rt.layers.size()); ++li) {
      const Runtime::Layer& L = rt.layers[static_cast<size_t>(li)];
      // A layer of zero weight is left out of the pose only; its times, events and transitions
      // have been handled above.
      if (L.current.state < 0 || (li > 0 && L.weight <= 0)) continue;
      sample(li, L.current, rt.a, rt.maskA);
      if (L.inTransition) {
        sample(li, L.next, rt.b, rt.maskB);
        // Fraction of the fade completed: 0.1 s of 0.4 s gives 0.25.
        const float w = L.fadeDuration > 0 ? std::clamp(L.fadeElapsed / L.fadeDuration, 0.0f, 1.0f) : 1.0f;
        for (size_t i = 0; i < n; ++i) {
          rt.layerMask[i] = rt.maskA[i] | rt.maskB[i];
          if (!rt.layerMask[i]) continue;
          // A bone animated by only one of the two states fades from or to its rest value instead
          // of jumping when the fade ends.
          const glm::vec4& va = rt.maskA[i] ? rt.a[i] : rt.bindings[i].rest;
          const glm::vec4& vb = rt.maskB[i] ? rt.b[i] : rt.bindings[i].rest;
          rt.layerPose[i] = Mix(va, vb, w, rt.bindings[i].property);
        }
      } else {
        for (size_t i = 0; i < n; ++i) {
          rt.layerMask[i] = rt.maskA[i];
          if (rt.maskA[i]) rt.layerPose[i] = rt.a[i];
        }
      }
      // Higher layers cover what lies below in proportion to their weight: at 0.5 a bone ends
      // halfway between the lower pose and the layer's. Bones the layer does not animate keep the
      // lower pose.
      const float weight = li == 0 ? 1.0f : L.weight;
      for (size_t i = 0; i < n; ++i)
        if (rt.layerMask[i]) rt.pose[i] = Mix(rt.pose[i], rt.layerPose[i], weight, rt.bindings[i].property);
    }
    // Bones are written once, after the layers are combined, and those destroyed since binding are
    // skipped.
    for (size_t i = 0; i < n; ++i)
      if (Transform* t = rt.bindings[i].target.Get()) ApplyChannel(*t, rt.bindings[i].property, rt.pose[i]);
  }

  // Callbacks and events last: they may change anything, this Animator included.
  const Ref<Animator> self(this);
  for (const Runtime::Notice& note : notices) {
    // A callback may destroy this Animator. The notices are local and own what they point to, but
    // members must not be touched after that, so the loop stops.
    if (!self) return;
    switch (note.kind) {
      case Runtime::Notice::Enter:
        Scene::Guard("OnStateEnter", this, [&] { note.behaviour->OnStateEnter(*this, note.layer); });
        break;
      case Runtime::Notice::Update:
        Scene::Guard("OnStateUpdate", this, [&] { note.behaviour->OnStateUpdate(*this, note.layer); });
        break;
      case Runtime::Notice::Exit:
        Scene::Guard("OnStateExit", this, [&] { note.behaviour->OnStateExit(*this, note.layer); });
        break;
      case Runtime::Notice::Event: {
        const AnimationEvent& e = note.clip->events[note.event];
        // Events go to the whole game object by method name, so any component that registers the
        // method can receive them.
        gameObject().SendMessage(e.function, e.argument, /*requireReceiver=*/true);
        break;
      }
    }
  }
}

}  // namespace mimbelu
