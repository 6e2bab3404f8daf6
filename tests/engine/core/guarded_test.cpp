/*
 * Checks a wrapper that stores a number in masked form yet is used like the plain type. One test
 * reads the object's raw memory for the plain bits; the others run arithmetic, comparisons and
 * copies through the wrapper and compare the results with ordinary values.
 */
#include "engine/core/Guarded.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace mimbelu {
namespace {

// Views the guarded object as two 32-bit words; T may not exceed four bytes, or the first copy
// would overrun bits.
template <typename T>
bool HoldsPlainBits(const Guarded<T>& g, T plain) {
  uint32_t bits = 0;
  std::memcpy(&bits, &plain, sizeof(T));
  uint32_t words[2];
  static_assert(sizeof(g) == sizeof(words));
  std::memcpy(words, &g, sizeof(words));
  return words[0] == bits || words[1] == bits;
}

TEST(GuardedTest, ValueIsNotKeptAsItsPlainBitPattern) {
  // A mask can come out as zero by chance (1 in 2^32); eight instances can't all be unlucky.
  int plainCount = 0;
  for (int i = 0; i < 8; ++i) {
    const Guarded<int32_t> stars = 123456;
    const Guarded<float> health = 87.25f;
    // Counts an instance only when both values show their plain bits.
    plainCount += HoldsPlainBits(stars, 123456) && HoldsPlainBits(health, 87.25f);
    EXPECT_EQ(stars, 123456);
    EXPECT_EQ(health, 87.25f);
  }
  EXPECT_LT(plainCount, 8);
}

TEST(GuardedTest, IntArithmeticIsOrdinary32Bit) {
  Guarded<int32_t> g = 10;
  g += 5;
  EXPECT_EQ(g, 15);
  g -= 20;
  EXPECT_EQ(g, -5);
  g *= -3;
  EXPECT_EQ(g, 15);
  // Integer division truncates: 15 / 4 is 3.
  g /= 4;
  EXPECT_EQ(g, 3);
  EXPECT_EQ(g++, 3);
  EXPECT_EQ(++g, 5);
  EXPECT_EQ(g--, 5);
  EXPECT_EQ(--g, 3);
  EXPECT_TRUE(g > 2 && g < 4 && g == 3 && g != 4);
  EXPECT_EQ(g + g * 2, 9);
  g = std::numeric_limits<int32_t>::max();
  // Overflow must wrap to the minimum, where a plain int would be undefined behaviour.
  ++g;
  EXPECT_EQ(g, std::numeric_limits<int32_t>::min());
}

TEST(GuardedTest, FloatAndBoolBehaveLikeThePlainType) {
  Guarded<float> f = 0.5f;
  f += 0.25f;
  f *= 2.0f;
  f -= 1.0f;
  f /= 0.25f;
  EXPECT_FLOAT_EQ(f, 2.0f);
  ++f;
  EXPECT_FLOAT_EQ(f, 3.0f);
  EXPECT_FLOAT_EQ(f * 0.5f, 1.5f);
  f = -100.0f;
  EXPECT_LT(f, -99.5f);

  Guarded<bool> b;
  EXPECT_FALSE(b);
  b = true;
  EXPECT_TRUE(b);
  EXPECT_FALSE(!b);
}

TEST(GuardedTest, CopiesCarryTheValueNotTheMask) {
  Guarded<int32_t> a = 42;
  Guarded<int32_t> b = a;
  Guarded<int32_t> c;
  c = a;
  // Changing a after copying shows that b and c hold their own values.
  a = 7;
  EXPECT_EQ(b, 42);
  EXPECT_EQ(c, 42);
  EXPECT_EQ(a, 7);
  EXPECT_TRUE(b == c);
}

}  // namespace
}  // namespace mimbelu
