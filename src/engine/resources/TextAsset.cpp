/*
 * Registers, during static initialization, a loader that reads .xml and .txt files whole and wraps
 * their bytes through FromString.
 */
#include "engine/resources/TextAsset.h"

#include <fstream>
#include <iterator>

#include "engine/resources/Resources.h"

namespace mimbelu {

std::shared_ptr<TextAsset> TextAsset::FromString(std::string name, std::string text) {
  auto t = std::make_shared<TextAsset>();
  t->name = std::move(name);
  t->text = std::move(text);
  return t;
}

namespace {
const bool kTextLoader = [] {
  Resources::RegisterLoader<TextAsset>(
      {".xml", ".txt"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<TextAsset> {
        // Binary mode keeps the file's line endings, so byte offsets into the text match the file.
        std::ifstream in(src.full, std::ios::binary);
        if (!in) {
          error = "cannot be read";
          return nullptr;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
          error = "cannot be read";
          return nullptr;
        }
        // stem() drops only the last extension: "a.b.xml" is named "a.b".
        auto asset = TextAsset::FromString(src.full.stem().string(), std::move(text));
        asset->file = src.file;
        return asset;
      });
  return true;
}();
}  // namespace

}  // namespace mimbelu
