/*
 * Keeps the table from class name to behaviour record. It stores pointers, so a registered record
 * must stay alive and in place.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace mimbelu {
namespace {
std::map<std::string, const BehaviourClass*, std::less<>>& Registry() {
  // Local to the function because Add runs from static initializers, and their order across source
  // files is not fixed.
  static std::map<std::string, const BehaviourClass*, std::less<>> registry;
  return registry;
}
}  // namespace

const BehaviourField* BehaviourClass::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

void BehaviourRegistry::Add(const BehaviourClass& cls) {
  auto [it, inserted] = Registry().emplace(cls.name, &cls);
  // The first record keeps the name; adding the same one again is silent.
  if (!inserted && it->second != &cls) Log::Error(fmt::format("state behaviour {} registered twice", cls.name));
}

const BehaviourClass* BehaviourRegistry::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace mimbelu
