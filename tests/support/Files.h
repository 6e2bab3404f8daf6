#pragma once
// Small file helpers the tests share.
//
//   EXPECT_EQ(Slurp(dir / "out.txt"), "pref-get a = int 5\n");
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mimbelu::testing {

// The whole file as text; "" when it cannot be read.
inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace mimbelu::testing
