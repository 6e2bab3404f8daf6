#pragma once
// Event<Args...>: a class-wide multicast event (the vitals' change events, the language change).
//
//   static Event<float> OnCambioEnSalud;
//   auto token = OnCambioEnSalud.Subscribe([](float s) { ... });
//   auto owned = OnCambioEnSalud.Subscribe(this, [this](float s) { ... });  // dropped when `this` dies
//   OnCambioEnSalud.Raise(salud);
//   OnCambioEnSalud.Unsubscribe(token);
//
// Listeners run in subscription order. A listener that unsubscribes (itself or another) or is
// destroyed during a raise never makes the raise skip the remaining listeners; one added during
// a raise first runs at the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace mimbelu {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
  EventToken Subscribe(std::function<void(Args...)> fn) { return Add(std::move(fn), nullptr); }
  EventToken Subscribe(const Object* owner, std::function<void(Args...)> fn) {
    return Add(std::move(fn), owner ? owner->AliveFlag() : nullptr);
  }

  void Unsubscribe(EventToken token) {
    for (auto& l : listeners_)
      if (l.id == token) l.id = 0;
    if (raising_ == 0) Compact();
  }

  void Raise(Args... args) {
    ++raising_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].id == 0) continue;
      if (listeners_[i].owner && !*listeners_[i].owner) {
        listeners_[i].id = 0;
        continue;
      }
      auto fn = listeners_[i].fn;  // a copy: the listener may unsubscribe itself while running
      fn(args...);
    }
    if (--raising_ == 0) Compact();
  }

  void Clear() {
    if (raising_ == 0) {
      listeners_.clear();
    } else {
      for (auto& l : listeners_) l.id = 0;
    }
  }
  size_t Count() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l.id != 0 && (!l.owner || *l.owner);
    return n;
  }

private:
  struct Listener {
    EventToken id;
    std::function<void(Args...)> fn;
    std::shared_ptr<bool> owner;
  };

  EventToken Add(std::function<void(Args...)> fn, std::shared_ptr<bool> owner) {
    listeners_.push_back({next_, std::move(fn), std::move(owner)});
    return next_++;
  }
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.id == 0 || (l.owner && !*l.owner); });
  }

  std::vector<Listener> listeners_;
  EventToken next_ = 1;
  int raising_ = 0;
};

}  // namespace mimbelu
