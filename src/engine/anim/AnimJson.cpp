/*
 * Parses JSON into a report instead of throwing, and cuts asset paths down to bare names.
 */
#include "engine/anim/AnimJson.h"

namespace mimbelu::animjson {

nlohmann::json Parse(std::string_view text, Report& r) {
  nlohmann::json j;
  std::string error;
  if (!jsonread::Parse(text, j, error)) r.Error("", error);
  return j;
}

std::string StemOf(std::string_view file) {
  const size_t slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  const size_t dot = file.rfind('.');
  // A leading dot is kept: ".json" stays whole, while "a.b.json" gives "a.b".
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace mimbelu::animjson
