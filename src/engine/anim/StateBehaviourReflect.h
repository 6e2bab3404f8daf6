/*
 * Builds the BehaviourClass record of a behaviour type and registers it during static
 * initialization. The macro at the end turns the block after it into a function, which runs once
 * over a BehaviourBuilder to collect the fields. The finished record goes to BehaviourRegistry,
 * where it can be found by name.
 */
#pragma once
// The registration side of state behaviours (see StateMachineBehaviour.h). Include it only in
// the .cpp that holds a MIMBELU_REFLECT_BEHAVIOUR block. Fields use the same FieldTraits as
// components, so a behaviour field takes any type a component field takes (assets by resource
// path included).
#include <type_traits>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

template <class C>
class BehaviourBuilder {
public:
  explicit BehaviourBuilder(BehaviourClass& cls) : cls_(cls) {}

  template <class M>
  BehaviourBuilder& Field(const char* name, M C::*member) {
    BehaviourField f;
    f.name = name;
    // The closure hides the types of C and M. The cast is unchecked, so `b` must be a C, such as
    // an object from the same record's create or clone.
    f.fromJson = [member](StateMachineBehaviour& b, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      return FieldTraits<M>::FromJson(static_cast<C&>(b).*member, j, ctx, err);
    };
    cls_.fields.push_back(std::move(f));
    return *this;
  }

private:
  BehaviourClass& cls_;
};

// One record exists per C, built on the first call; later calls ignore their arguments and return
// the same object, so its address can be kept.
template <class C>
const BehaviourClass& BuildBehaviourClass(const char* name, void (*reflect)(BehaviourBuilder<C>&)) {
  static_assert(std::is_copy_constructible_v<C>, "a state behaviour is copied into every Animator");
  static BehaviourClass cls = [&] {
    BehaviourClass c;
    c.name = name;
    c.create = [] { return std::unique_ptr<StateMachineBehaviour>(new C()); };
    c.clone = [](const StateMachineBehaviour& b) {
      return std::unique_ptr<StateMachineBehaviour>(new C(static_cast<const C&>(b)));
    };
    BehaviourBuilder<C> builder(c);
    reflect(builder);
    return c;
  }();
  return cls;
}

}  // namespace mimbelu

// Use it at namespace scope with a plain class name, since the name is pasted into identifiers.
// The function is declared first because its address is taken before its body, where the builder
// is called `r`.
#define MIMBELU_REFLECT_BEHAVIOUR(Class)                                                             \
  static void MIMBELU_REFLECT_CAT(mimbelu_reflect_behaviour_, Class)(::mimbelu::BehaviourBuilder<Class>&); \
  const ::mimbelu::BehaviourClass& Class::StaticBehaviourClass() {                                   \
    return ::mimbelu::BuildBehaviourClass<Class>(#Class, &MIMBELU_REFLECT_CAT(mimbelu_reflect_behaviour_, Class)); \
  }                                                                                                  \
  static const bool MIMBELU_REFLECT_CAT(mimbelu_behaviour_registered_, Class) =                      \
      (::mimbelu::BehaviourRegistry::Add(Class::StaticBehaviourClass()), true);                      \
  static void MIMBELU_REFLECT_CAT(mimbelu_reflect_behaviour_, Class)(                                \
      [[maybe_unused]] ::mimbelu::BehaviourBuilder<Class>& r)
