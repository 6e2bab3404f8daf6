#pragma once
// Making a procedural asset before anyone asks for it, when only its path is known (a loading
// screen walks a prefab's fields, whose asset types it cannot see):
//
//   std::string error;
//   if (!PreloadGenerated("synth/music?name=cuna", error)) Log::Warning(error);
//
// The generator named by the path runs once and its asset is cached under the type it made, so
// the typed Resources::Load of the field that names it later finds it there.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace mimbelu {

// The asset (made now, or already cached); null with the reason in `error` when the path names
// no generator or the generator failed.
std::shared_ptr<Asset> PreloadGenerated(std::string_view path, std::string& error);

}  // namespace mimbelu
