#pragma once
// A number kept masked in memory, so a memory scanner can't find the star balance by its value.
//
//   Guarded<int32_t> estrellas = 1000;
//   estrellas += 20;                     // ordinary 32-bit arithmetic
//   if (estrellas >= 500) ...            // reads convert to the plain type
//   Guarded<float> salud = 100.0f;  Guarded<bool> sucio = false;
//
// Each instance XORs its bit pattern with its own random mask, renewed on every write. This
// deters casual tampering; it is not a security boundary. Integer overflow wraps, as it would
// in the game's original language.
#include <bit>
#include <chrono>
#include <cstdint>
#include <type_traits>

namespace mimbelu {

namespace guarded_detail {

inline uint32_t NextMask() {
  // splitmix64: cheap, and seeded per thread from the clock and a stack address.
  thread_local uint64_t state = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                reinterpret_cast<uintptr_t>(&state);
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

}  // namespace guarded_detail

template <typename T>
class Guarded {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                "Guarded holds int32_t, float or bool");

public:
  Guarded(T value = T{}) { Store(value); }  // NOLINT: implicit on purpose, like the plain type
  Guarded(const Guarded& other) { Store(other.Get()); }
  Guarded& operator=(const Guarded& other) {
    Store(other.Get());
    return *this;
  }
  Guarded& operator=(T value) {
    Store(value);
    return *this;
  }

  operator T() const { return Get(); }  // NOLINT: implicit on purpose
  T Get() const { return FromBits(masked_ ^ mask_); }

  Guarded& operator+=(T v) requires(!std::is_same_v<T, bool>) { return *this = Add(Get(), v); }
  Guarded& operator-=(T v) requires(!std::is_same_v<T, bool>) { return *this = Sub(Get(), v); }
  Guarded& operator*=(T v) requires(!std::is_same_v<T, bool>) { return *this = Mul(Get(), v); }
  Guarded& operator/=(T v) requires(!std::is_same_v<T, bool>) { return *this = Get() / v; }
  Guarded& operator++() requires(!std::is_same_v<T, bool>) { return *this += T{1}; }
  Guarded& operator--() requires(!std::is_same_v<T, bool>) { return *this -= T{1}; }
  T operator++(int) requires(!std::is_same_v<T, bool>) {
    const T old = Get();
    ++*this;
    return old;
  }
  T operator--(int) requires(!std::is_same_v<T, bool>) {
    const T old = Get();
    --*this;
    return old;
  }

private:
  static uint32_t ToBits(T v) {
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<uint32_t>(v);
    else return static_cast<uint32_t>(v);
  }
  static T FromBits(uint32_t bits) {
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<float>(bits);
    else if constexpr (std::is_same_v<T, bool>) return bits != 0;
    else return static_cast<int32_t>(bits);
  }
  // Integer arithmetic through unsigned, so overflow wraps instead of being undefined.
  static T Add(T a, T b) {
    if constexpr (std::is_same_v<T, int32_t>) return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    else return a + b;
  }
  static T Sub(T a, T b) {
    if constexpr (std::is_same_v<T, int32_t>) return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    else return a - b;
  }
  static T Mul(T a, T b) {
    if constexpr (std::is_same_v<T, int32_t>) return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    else return a * b;
  }
  void Store(T value) {
    mask_ = guarded_detail::NextMask();
    masked_ = ToBits(value) ^ mask_;
  }

  uint32_t masked_ = 0;
  uint32_t mask_ = 0;
};

}  // namespace mimbelu
