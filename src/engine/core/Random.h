#pragma once
// The engine's one seedable random generator (a fixed algorithm, so a seed gives the same
// sequence on every machine).
//   Random::InitState(42);
//   int r = Random::Range(0, 10000);     // 0..9999: the top is exclusive for whole numbers
//   float f = Random::Range(5.0f, 15.0f); // inclusive for floats
#include <cstdint>

namespace mimbelu {

class Random {
public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // 0..1 inclusive
  static uint64_t NextBits();
};

}  // namespace mimbelu
