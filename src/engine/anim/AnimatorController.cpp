/*
 * Builds an AnimatorController from JSON text or an already parsed object, reporting each fault
 * with its path inside the file and keeping the parts that are still usable. FromText parses and
 * hands over to FromJson, which runs one ControllerParser over the parameters and then over the
 * layers. Within a layer the states come before the transitions, because names are resolved
 * against what is already stored. Null comes back only when the text does not parse or the root is
 * not an object. Transitions and the default state refer to states by index, so a layer's state
 * list must not be reordered afterwards.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"

namespace mimbelu {

using nlohmann::json;
using animjson::Path;
using animjson::Report;

// Exact, case-sensitive match. The index found here is what transitions and defaultState store; -1
// means absent.
int AnimatorLayer::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

// The result points into the controller's own list, so do not keep it across a change to that
// list. Null means undeclared.
const AnimatorParameterDef* AnimatorController::FindParameter(std::string_view parameter) const {
  for (const auto& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

// Behaviours learn the name of the state they sit on.
struct StateBehaviourAccess {
  static void SetStateName(StateMachineBehaviour& b, const std::string& state) { b.stateName_ = state; }
};

namespace {

// Stands in for the resource loader when none is given: no objects, no assets by path.
class NoAssets : public LoadContext {
public:
  GameObject* ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(const std::type_info&, const json&) override { return nullptr; }
};

// Holds references to the controller and report of one FromJson call, so it must not outlive that
// call.
class ControllerParser {
public:
  ControllerParser(AnimatorController& c, Report& r, LoadContext* assets) : c_(c), r_(r), assets_(assets) {}

  // Entries are judged one by one, and a fault skips just that entry. The duplicate test sees
  // accepted entries only: the first valid declaration of a name wins, and one refused for an
  // unknown type does not block a later one of the same name.
  void Parameters(const json& j) {
    if (!j.is_array()) {
      r_.Error("/parameters", "expected a list of parameters");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string path = Path("/parameters", i);
      const json& jp = j[i];
      if (!jp.is_object()) {
        r_.Error(path, "a parameter must be an object {\"name\", \"type\"}");
        continue;
      }
      AnimatorParameterDef def;
      if (!animjson::ReadString(jp, "name", path, r_, def.name)) continue;
      if (def.name.empty()) {
        r_.Error(Path(path, "name"), "missing parameter name");
        continue;
      }
      if (c_.FindParameter(def.name)) {
        r_.Error(Path(path, "name"), fmt::format("parameter \"{}\" declared twice", def.name));
        continue;
      }
      std::string type;
      if (!animjson::ReadString(jp, "type", path, r_, type)) continue;
      auto& p = def.initial;
      bool ok = true;
      if (type == "float") {
        p.type = AnimatorParameterType::Float;
        ok = animjson::ReadFloat(jp, "default", path, r_, p.f);
      } else if (type == "int") {
        p.type = AnimatorParameterType::Int;
        ok = animjson::ReadInt(jp, "default", path, r_, p.i);
      } else if (type == "bool" || type == "trigger") {
        // Bools and triggers share the field b, so the type alone tells them apart; Condition
        // relies on it to choose the allowed modes.
        p.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
        ok = animjson::ReadBool(jp, "default", path, r_, p.b);
      } else {
        r_.Error(Path(path, "type"), fmt::format("unknown parameter type \"{}\" (float, int, bool or trigger)", type));
        continue;
      }
      // A parameter with an unreadable default is left out altogether, so conditions that name it
      // fail as well and their transitions are dropped.
      if (ok) c_.parameters.push_back(std::move(def));
    }
  }

  void Layers(const json& j) {
    if (!j.is_array()) {
      r_.Error("/layers", "expected a list of layers");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string path = Path("/layers", i);
      if (!j[i].is_object()) {
        r_.Error(path, "a layer must be an object");
        continue;
      }
      // The index is the position in the JSON, so a skipped entry still counts in the default
      // names: an object, a number and an object give "Base Layer" and "Layer 2".
      c_.layers.push_back(Layer(j[i], path, i));
    }
  }

private:
  // Works in passes: all states, then the default, then the transitions. A transition may
  // therefore name a state listed later than its source.
  AnimatorLayer Layer(const json& j, const std::string& path, size_t index) {
    AnimatorLayer layer;
    layer.name = index == 0 ? "Base Layer" : fmt::format("Layer {}", index);
    animjson::ReadString(j, "name", path, r_, layer.name);
    // An authored weight is limited to 0..1, so 1.5 becomes 1 and -0.2 becomes 0.
    if (animjson::ReadFloat(j, "weight", path, r_, layer.weight)) layer.weight = std::clamp(layer.weight, 0.0f, 1.0f);
    if (index == 0) layer.weight = 1;  // the base layer always plays in full

    std::vector<const json*> stateJson;
    if (auto states = j.find("states"); states != j.end()) {
      if (!states->is_array()) {
        r_.Error(Path(path, "states"), "expected a list of states");
      } else {
        for (size_t s = 0; s < states->size(); ++s) {
          const std::string sp = Path(Path(path, "states"), s);
          AnimatorState state;
          // Refused states take no index: with A, a faulty entry and C, C gets index 1.
          // Transitions that name a refused state are then reported as unknown and dropped.
          if (State((*states)[s], sp, layer, state)) {
            layer.states.push_back(std::move(state));
            stateJson.push_back(&(*states)[s]);
          }
        }
      }
    }

    std::string def;
    // An empty name counts as not given. An unknown one is reported and leaves defaultState at its
    // initial value.
    if (animjson::ReadString(j, "default", path, r_, def) && !def.empty()) {
      const int d = layer.FindState(def);
      if (d < 0) r_.Error(Path(path, "default"), fmt::format("unknown state \"{}\"; the first state is the default", def));
      else layer.defaultState = d;
    }

    if (auto transitions = j.find("transitions"); transitions != j.end()) {
      if (!transitions->is_array()) {
        r_.Error(Path(path, "transitions"), "expected a list of transitions");
      } else {
        for (size_t t = 0; t < transitions->size(); ++t) Transition((*transitions)[t], Path(Path(path, "transitions"), t), layer);
      }
    }
    return layer;
  }

  // False means the entry is no object or has no usable, unique name, and the state is dropped.
  // Later faults are reported but the state is kept, so transitions to it still resolve. The layer
  // holds the states accepted so far, which is what the duplicate test needs.
  bool State(const json& j, const std::string& path, const AnimatorLayer& layer, AnimatorState& state) {
    if (!j.is_object()) {
      r_.Error(path, "a state must be an object");
      return false;
    }
    if (!animjson::ReadString(j, "name", path, r_, state.name)) return false;
    if (state.name.empty()) {
      r_.Error(Path(path, "name"), "missing state name");
      return false;
    }
    // Transition takes "any" as a source without looking it up, so a state of that name could
    // never be the source of a transition.
    if (state.name == "any") {
      r_.Error(Path(path, "name"), "\"any\" names the any-state in transitions; choose another state name");
      return false;
    }
    if (layer.FindState(state.name) >= 0) {
      r_.Error(Path(path, "name"), fmt::format("state \"{}\" declared twice in the layer", state.name));
      return false;
    }
    // A null clip is treated like a missing key: the state has no clip and no error is reported.
    if (auto clip = j.find("clip"); clip != j.end() && !clip->is_null()) {
      const std::string cp = Path(path, "clip");
      if (clip->is_object()) {
        // The inline clip gets this file's name, error list and path, so its faults are located
        // inside the controller file.
        state.clip = AnimationClip::FromJson(*clip, r_.file(), sink(), cp);
      } else if (clip->is_string()) {
        // The cast yields null when the asset is of another kind, so that case is reported like a
        // failed load. Without a loader, every clip given by path ends in this error.
        if (assets_) state.clip = std::dynamic_pointer_cast<AnimationClip>(assets_->LoadAsset(typeid(AnimationClip), *clip));
        if (!state.clip) r_.Error(cp, fmt::format("clip \"{}\" did not load{}", clip->get<std::string>(), Reason()));
      } else {
        r_.Error(cp, "expected a clip resource path or an inline clip");
      }
    }
    // The clip's name is set first so that an authored "slot" can replace it.
    if (state.clip) state.slot = state.clip->name;
    animjson::ReadString(j, "slot", path, r_, state.slot);
    animjson::ReadFloat(j, "speed", path, r_, state.speed);
    bool loop = false;
    // Without the key, state.loop keeps its initial value; only an authored true or false turns it
    // into 1 or 0.
    if (j.contains("loop") && animjson::ReadBool(j, "loop", path, r_, loop)) state.loop = loop ? 1 : 0;
    std::string speedParam;
    if (animjson::ReadString(j, "speedParameter", path, r_, speedParam) && !speedParam.empty()) {
      const auto* p = c_.FindParameter(speedParam);
      if (!p || p->initial.type != AnimatorParameterType::Float)
        r_.Error(Path(path, "speedParameter"), fmt::format("\"{}\" is not a float parameter", speedParam));
      else state.speedParameter = speedParam;
    }
    if (auto behaviours = j.find("behaviours"); behaviours != j.end()) {
      if (!behaviours->is_array()) {
        r_.Error(Path(path, "behaviours"), "expected a list of behaviours");
      } else {
        // A refused behaviour comes back as null and is skipped; the others keep their authored
        // order.
        for (size_t b = 0; b < behaviours->size(); ++b)
          if (auto sb = Behaviour((*behaviours)[b], Path(Path(path, "behaviours"), b), state.name))
            state.behaviours.push_back(std::move(sb));
      }
    }
    return true;
  }

  // Creates the instance through the registry and fills its fields by the converters registered
  // for the class. An unknown or unreadable field is reported, yet the behaviour is still
  // returned. States store it as const, so its fields have to be filled here.
  std::shared_ptr<const StateMachineBehaviour> Behaviour(const json& j, const std::string& path, const std::string& stateName) {
    if (!j.is_object()) {
      r_.Error(path, "a behaviour must be an object {\"class\", \"fields\"}");
      return nullptr;
    }
    std::string cls;
    if (!animjson::ReadString(j, "class", path, r_, cls)) return nullptr;
    const BehaviourClass* info = BehaviourRegistry::Find(cls);
    if (!info) {
      r_.Error(Path(path, "class"), fmt::format("unknown state behaviour \"{}\"", cls));
      return nullptr;
    }
    std::shared_ptr<StateMachineBehaviour> b = info->create();
    StateBehaviourAccess::SetStateName(*b, stateName);
    if (auto fields = j.find("fields"); fields != j.end()) {
      if (!fields->is_object()) {
        r_.Error(Path(path, "fields"), "expected an object of field values");
      } else {
        NoAssets none;
        LoadContext& ctx = assets_ ? *assets_ : static_cast<LoadContext&>(none);
        for (const auto& [key, value] : fields->items()) {
          const std::string fp = Path(Path(path, "fields"), key);
          const BehaviourField* f = info->FindField(key);
          if (!f) {
            r_.Error(fp, fmt::format("{} has no field \"{}\"", cls, key));
            continue;
          }
          std::string error;
          if (!f->fromJson(*b, value, ctx, error)) r_.Error(fp, error);
        }
      }
    }
    return b;
  }

  // All or nothing: every fault returns before the push at the end, so a transition is stored
  // complete or not at all.
  void Transition(const json& j, const std::string& path, AnimatorLayer& layer) {
    if (!j.is_object()) {
      r_.Error(path, "a transition must be an object {\"from\", \"to\"}");
      return;
    }
    std::string from, to;
    if (!animjson::ReadString(j, "from", path, r_, from) || !animjson::ReadString(j, "to", path, r_, to)) return;
    // -1 stands for the any-state, but it is also what a failed lookup returns. The early return
    // below keeps a misspelled source from being stored as a transition out of any state.
    int source = -1;
    if (from != "any") {
      source = layer.FindState(from);
      if (source < 0) {
        r_.Error(Path(path, "from"), from.empty() ? "missing source state (a state name or \"any\")"
                                                  : fmt::format("unknown state \"{}\"", from));
        return;
      }
    }
    AnimatorTransition t;
    t.destination = layer.FindState(to);
    if (t.destination < 0) {
      r_.Error(Path(path, "to"), to.empty() ? "missing destination state" : fmt::format("unknown state \"{}\"", to));
      return;
    }
    // The presence of the key decides, so an authored 0 is an exit time and differs from having
    // none. There is no upper limit: 2.5 is accepted.
    if (j.contains("exitTime")) {
      t.hasExitTime = true;
      if (!animjson::ReadFloat(j, "exitTime", path, r_, t.exitTime)) return;
      if (t.exitTime < 0) {
        r_.Error(Path(path, "exitTime"), "negative exit time");
        return;
      }
    }
    if (!animjson::ReadFloat(j, "duration", path, r_, t.duration) || !animjson::ReadFloat(j, "offset", path, r_, t.offset) ||
        !animjson::ReadBool(j, "canTransitionToSelf", path, r_, t.canTransitionToSelf))
      return;
    if (t.duration < 0 || t.offset < 0) {
      r_.Error(path, "duration and offset cannot be negative");
      return;
    }
    if (auto conds = j.find("conditions"); conds != j.end()) {
      if (!conds->is_array()) {
        r_.Error(Path(path, "conditions"), "expected a list of conditions");
        return;
      }
      for (size_t i = 0; i < conds->size(); ++i) {
        AnimatorCondition c;
        // A transition missing one of its conditions would fire when it should not: drop it whole.
        if (!Condition((*conds)[i], Path(Path(path, "conditions"), i), c)) return;
        t.conditions.push_back(std::move(c));
      }
    }
    // With neither, nothing would hold the transition back. An empty condition list is accepted as
    // long as there is an exit time.
    if (!t.hasExitTime && t.conditions.empty()) {
      r_.Error(path, "a transition needs an exit time or at least one condition");
      return;
    }
    // Both lists keep the order of the JSON.
    if (source < 0) layer.anyStateTransitions.push_back(std::move(t));
    else layer.states[static_cast<size_t>(source)].transitions.push_back(std::move(t));
  }

  // The parameter is resolved first because its type decides which modes are valid. On false, c
  // may be partly filled and must be discarded, as Transition does.
  bool Condition(const json& j, const std::string& path, AnimatorCondition& c) {
    if (!j.is_object()) {
      r_.Error(path, "a condition must be an object {\"parameter\", \"mode\"}");
      return false;
    }
    if (!animjson::ReadString(j, "parameter", path, r_, c.parameter)) return false;
    const AnimatorParameterDef* p = c_.FindParameter(c.parameter);
    if (!p) {
      r_.Error(Path(path, "parameter"), fmt::format("unknown parameter \"{}\"", c.parameter));
      return false;
    }
    std::string mode;
    if (!animjson::ReadString(j, "mode", path, r_, mode)) return false;
    const AnimatorParameterType type = p->initial.type;
    // The numeric flag marks modes that compare with a value: it decides what an int accepts and
    // whether "value" is required.
    struct ModeName { const char* name; ConditionMode mode; bool numeric; };
    static const ModeName kModes[] = {{"greater", ConditionMode::Greater, true}, {"less", ConditionMode::Less, true},
                                      {"equals", ConditionMode::Equals, true},   {"notEqual", ConditionMode::NotEqual, true},
                                      {"true", ConditionMode::True, false},      {"false", ConditionMode::False, false},
                                      {"trigger", ConditionMode::Trigger, false}};
    const ModeName* found = nullptr;
    for (const auto& m : kModes)
      if (mode == m.name) found = &m;
    bool allowed = false;
    if (found) {
      // Floats accept no equality test: "equals" passes for an int and is refused for a float. An
      // unknown mode never gets here, leaves allowed false and shares the error below.
      switch (type) {
        case AnimatorParameterType::Float: allowed = found->mode == ConditionMode::Greater || found->mode == ConditionMode::Less; break;
        case AnimatorParameterType::Int: allowed = found->numeric; break;
        case AnimatorParameterType::Bool: allowed = found->mode == ConditionMode::True || found->mode == ConditionMode::False; break;
        case AnimatorParameterType::Trigger: allowed = found->mode == ConditionMode::Trigger; break;
      }
    }
    if (!allowed) {
      r_.Error(Path(path, "mode"), fmt::format("mode \"{}\" does not apply to the {} parameter \"{}\"", mode, ParameterTypeName(type), c.parameter));
      return false;
    }
    c.mode = found->mode;
    if (found->numeric) {
      // Checked separately so that a forgotten value is an error and not a comparison with the
      // threshold's initial value. Modes such as "true" or "trigger" ignore the key.
      if (!j.contains("value")) {
        r_.Error(Path(path, "value"), "missing the value to compare with");
        return false;
      }
      if (!animjson::ReadFloat(j, "value", path, r_, c.threshold)) return false;
    }
    return true;
  }

  std::vector<std::string>* sink() { return sink_; }
  // Only an AssetContext keeps an error text; for another loader, or none, the cast gives null and
  // nothing is added. The leading ": " lets the caller append the result directly to its message.
  std::string Reason() const {
    auto* ctx = dynamic_cast<animjson::AssetContext*>(assets_);
    return ctx && !ctx->lastError.empty() ? ": " + ctx->lastError : std::string();
  }

public:
  // Receives the errors of inline clips, so it must be set before Layers runs.
  std::vector<std::string>* sink_ = nullptr;

private:
  AnimatorController& c_;
  Report& r_;
  LoadContext* assets_;
};

}  // namespace

// FromJson makes its own report over the same error list, so messages from both steps end up
// together.
std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text, std::string_view file,
                                                                 std::vector<std::string>* errors, LoadContext* assets) {
  Report r{std::string(file), errors};
  const json j = animjson::Parse(text, r);
  if (j.is_discarded()) return nullptr;
  return FromJson(j, file, errors, assets);
}

// A non-null result can still come with errors, so a caller that needs a faultless file must look
// at the list too. Missing "parameters" or "layers" are no error: an empty object gives a
// controller without layers.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, std::string_view file,
                                                                 std::vector<std::string>* errors, LoadContext* assets) {
  Report r{std::string(file), errors};
  if (!j.is_object()) {
    r.Error("", "a controller must be a JSON object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  // The file's stem is the fallback, set first so that an authored "name" can replace it.
  c->name = animjson::StemOf(file);
  animjson::ReadString(j, "name", "", r, c->name);
  ControllerParser parser(*c, r, assets);
  parser.sink_ = errors;
  // If layers were read first, no parameter would be found and every transition with a condition
  // would be dropped.
  if (auto p = j.find("parameters"); p != j.end()) parser.Parameters(*p);
  if (auto l = j.find("layers"); l != j.end()) parser.Layers(*l);
  return c;
}

}  // namespace mimbelu
