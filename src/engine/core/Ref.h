#pragma once
// Ref<T>: a weak handle to a scene object or component.
//
//   Ref<Bebe> bebe = obj->GetComponent<Bebe>();   // implicit from T*
//   if (bebe) bebe->PonerEnStandby();             // null once the target is destroyed
//
// Holding a Ref never keeps the target alive; the Scene owns every object.
#include <memory>
#include <type_traits>

namespace mimbelu {

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Reset(other.Get()); }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    alive_ = target ? target->AliveFlag() : nullptr;
  }

  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  // Exact-match comparisons, so neither side needs a conversion (which would be ambiguous).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }

private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace mimbelu
