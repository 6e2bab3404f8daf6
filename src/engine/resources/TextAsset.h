#pragma once
// TextAsset: an authored text file read whole, as bytes (the language files).
//
//   auto en = Resources::Load<TextAsset>("lang/en");   // assets/lang/en.xml (or .txt)
//   {"type": "LocalizationManager", "languageFiles": ["lang/en", "lang/ja"]}
// The text is kept as written (UTF-8 expected, not checked); whoever reads it parses it and
// reports its own errors with `name`.
#include <memory>
#include <string>

#include "engine/core/Reflection.h"

namespace mimbelu {

class TextAsset : public Asset {
public:
  std::string name;  // the file name without its folder or extension ("en")
  std::string file;  // the file under assets/ ("lang/en.xml"), for messages; "" if made in code
  std::string text;

  static std::shared_ptr<TextAsset> FromString(std::string name, std::string text);
};

}  // namespace mimbelu
