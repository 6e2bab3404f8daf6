#pragma once
// UIEvent<Args...>: what a widget raises (a button's click, a slider's new value). It holds the
// persistent calls authored in the prefab — an object and a method name, called through the
// reflection table — and the C++ listeners added at run time.
//
//   button->onClick.AddListener([] { ... });                // C++ listener
//   "onClick": [{"target": "Manager", "method": "BotonSacarConfiguracion"}]   // in a prefab
//   "onValueChanged": {"target": "Mixer", "method": "SetMusica"}   // gets the slider's value
//   {"target": "Bar", "method": "Siguiente", "argument": "salon"}  // a fixed argument instead
// A persistent call without a fixed argument passes the event's own arguments when the method
// takes them. "component" narrows the call to one class; otherwise every component of the
// target object that has the method is called (active or not, like a direct call).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace mimbelu {

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // optional class name
  std::string method;
  Value argument;         // monostate: pass the event's arguments
  bool hasArgument = false;

  // Calls the method; false (logged) when no component of the target has it.
  bool Invoke(const std::vector<Value>& eventArgs) const;
};

template <class... Args>
class UIEvent {
public:
  std::vector<PersistentCall> persistent;

  EventToken AddListener(std::function<void(Args...)> fn) { return listeners_.Subscribe(std::move(fn)); }
  EventToken AddListener(const Object* owner, std::function<void(Args...)> fn) {
    return listeners_.Subscribe(owner, std::move(fn));
  }
  void RemoveListener(EventToken token) { listeners_.Unsubscribe(token); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t listenerCount() const { return listeners_.Count(); }

  // Persistent calls first (in authored order), then the listeners.
  void Invoke(Args... args) {
    if (!persistent.empty()) {
      const std::vector<Value> values{ToEventValue(args)...};
      const auto calls = persistent;  // a call may edit the list
      for (const auto& c : calls) c.Invoke(values);
    }
    listeners_.Raise(args...);
  }

private:
  template <class A>
  static Value ToEventValue(const A& a) {
    if constexpr (std::is_same_v<A, bool>) return Value(a);
    else if constexpr (std::is_integral_v<A>) return Value(static_cast<int>(a));
    else if constexpr (std::is_floating_point_v<A>) return Value(static_cast<float>(a));
    else if constexpr (std::is_convertible_v<A, std::string>) return Value(std::string(a));
    else return Value(a);
  }
  Event<Args...> listeners_;
};

}  // namespace mimbelu
