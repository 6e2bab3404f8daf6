#pragma once
// Value: the loosely typed argument and result of calls made by name (SendMessage, delayed
// calls, animation events, interface bindings, the scenario runner's `call`).
//
// Conversions are forgiving the way authored content needs: a string "3" reaches an int
// parameter as 3, an int reaches a float parameter, an object reaches a component parameter
// as that object's component, an asset reaches a parameter of its own class (a
// std::shared_ptr<Texture> or a Texture*)... see FromValue in Reflect.h.
#include <memory>
#include <string>
#include <variant>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace mimbelu {

using Color = glm::vec4;  // RGBA, 0..1

class Asset;

// An asset (a texture, a material...) travels shared, so the receiver may keep it:
//   bebe->SendMessage("ponTextura", Value(std::shared_ptr<Asset>(texture)));
using Value = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3,
                           glm::vec4, Ref<Object>, std::shared_ptr<Asset>>;

// Readable text of a value: what the scenario runner prints.
std::string ValueToText(const Value& v);
std::string FloatToText(float f);

}  // namespace mimbelu
