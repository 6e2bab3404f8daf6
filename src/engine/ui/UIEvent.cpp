/*
 * Carries out, loads and prints the calls a prefab attaches to a widget's event.
 * PersistentCallFromJson checks one JSON call and fills in a PersistentCall, whose Invoke later
 * finds the method by name through reflection and runs it on the target's components.
 */
#include "engine/ui/UIEvent.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

bool PersistentCall::Invoke(const std::vector<Value>& eventArgs) const {
  GameObject* go = target.Get();
  // A missing target or an empty method ends here without the error logged below.
  if (!go || method.empty()) return false;
  std::vector<Value> args;
  if (hasArgument) args.push_back(argument);
  bool called = false;
  // The matching components are gathered as Refs first, because a called method may add or destroy
  // components; each Ref is then looked at again before its turn.
  std::vector<Ref<Component>> comps;
  for (const auto& c : go->components())
    if (c->IsAlive() && (component.empty() || c->GetClass().IsA(*ClassRegistry::Find(component))))
      comps.emplace_back(c.get());
  for (const auto& r : comps) {
    Component* c = r.Get();
    if (!c) continue;
    const MethodInfo* m = c->GetClass().FindMethod(method);
    if (!m) continue;
    // Without a fixed argument the event's own arguments go to a method that takes them.
    const std::vector<Value>& use = hasArgument ? args : (m->arity == 0 ? args : eventArgs);
    // The |= does not short-circuit, so every matching component is called even after one
    // succeeds.
    called |= CallMethod(*c, method, use);
  }
  if (!called)
    Log::Error(fmt::format("interface call: no component of {} has a method {}", go->name, method), go);
  return called;
}

// On failure err is set but out may be half filled, so the caller should drop it.
bool PersistentCallFromJson(PersistentCall& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) {
    err = "expected a call {\"target\": path, \"method\": name}, found " + JsonTypeName(j);
    return false;
  }
  // A misspelt key fails the load instead of being silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "component" && it.key() != "argument") {
      err = "unknown key \"" + it.key() + "\" in a call";
      return false;
    }
  if (!j.contains("method") || !j["method"].is_string()) {
    err = "a call needs a \"method\" name";
    return false;
  }
  out.method = j["method"].get<std::string>();
  const std::string path = j.contains("target") && j["target"].is_string() ? j["target"].get<std::string>() : "";
  out.target = ctx.ResolveObject(path);
  if (!out.target) {
    err = "call target \"" + path + "\" not found in the prefab";
    return false;
  }
  if (j.contains("component")) {
    if (!j["component"].is_string() || !ClassRegistry::Find(j["component"].get<std::string>())) {
      err = "unknown component class in a call";
      return false;
    }
    out.component = j["component"].get<std::string>();
  }
  if (j.contains("argument")) {
    const auto& a = j["argument"];
    out.hasArgument = true;
    // Integers are tested before numbers because is_number is true for both: 3 is stored as int,
    // 3.0 as float.
    if (a.is_boolean()) out.argument = a.get<bool>();
    else if (a.is_number_integer()) out.argument = a.get<int>();
    else if (a.is_number()) out.argument = a.get<float>();
    else if (a.is_string()) out.argument = a.get<std::string>();
    else {
      err = "a call's argument is a boolean, a number or a string";
      return false;
    }
  }
  return true;
}

// A target that is gone prints as null, as in [Manager.Abrir, null.Cerrar].
std::string PersistentCallsToText(const std::vector<PersistentCall>& calls) {
  std::string s = "[";
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    s += (i ? ", " : "") + (c.target ? c.target->name : std::string("null")) + "." + c.method;
    if (c.hasArgument) s += "(" + ValueToText(c.argument) + ")";
  }
  return s + "]";
}

}  // namespace mimbelu
