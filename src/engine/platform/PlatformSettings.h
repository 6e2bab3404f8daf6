#pragma once
// PlatformSettings: assets/settings.json, the settings of the platform the game runs on (the
// targets of the settings panel's links; the advert and analytics services add theirs). The
// program reads it when it opens the game; game code never does: it names a link target, and
// the services look the value up.
//
//   PlatformSettings::Load(AssetsDir::Get() / "settings.json");
//   std::string site = PlatformSettings::String("/links/pilvo");        // "" when absent
//   std::map<std::string, std::string> links = PlatformSettings::Strings("/links");
//
// Values are found by JSON pointer. A missing file is a warning, a damaged one an error; either
// leaves the settings empty, so every lookup gives its fallback. A value of the wrong type is
// reported with its path and reads as absent.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace mimbelu {

class PlatformSettings {
public:
  // Replaces the settings with the file's; false (logged) when it is missing or not a JSON object.
  static bool Load(const std::filesystem::path& file);
  // Replaces the settings with a JSON text (tests); false (logged) when it is not a JSON object.
  static bool LoadText(std::string_view json, std::string_view origin = "settings");
  static void Clear();

  // The string at `pointer` ("/links/pilvo"), or the fallback when absent or not a string.
  static std::string String(std::string_view pointer, std::string_view fallback = {});
  // The string members of the object at `pointer`; other members are reported and skipped.
  static std::map<std::string, std::string> Strings(std::string_view pointer);
  // The boolean at `pointer`, or the fallback when absent or not a boolean.
  static bool Bool(std::string_view pointer, bool fallback);
  static bool Has(std::string_view pointer);
};

}  // namespace mimbelu
