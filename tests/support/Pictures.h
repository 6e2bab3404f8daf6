#pragma once
// Comparing rendered pictures in display tests.
#include <cstdlib>

#include "engine/render/Texture.h"

namespace mimbelu::testing {

// Share of pixels whose colour differs between two pictures of the same size.
inline double Changed(const Texture& a, const Texture& b) {
  long n = 0, changed = 0;
  for (size_t i = 0; i + 3 < a.pixels().size(); i += 4, ++n) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.pixels()[i + c]) - int(b.pixels()[i + c]));
    if (d > 30) ++changed;
  }
  return n ? double(changed) / double(n) : 0;
}

}  // namespace mimbelu::testing
