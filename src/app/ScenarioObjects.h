#pragma once
// What the runner's commands point at: an object named by tag, name or path (as `find` does),
// and where the main camera draws a point of the world.
//
//   GameObject* bebe = FindSceneObject(*scene, "Bebe");            // tag first, then name or path
//   if (auto s = MainCameraScreenPoint(bebe->transform().position())) press at {s->x, s->y}
#include <optional>
#include <string>
#include <glm/vec3.hpp>

namespace mimbelu {

class GameObject;
class Scene;

// By tag first (an active object wins over an inactive one), then by name or path ("Raiz/Bebe"),
// inactive objects included; null when nothing matches.
GameObject* FindSceneObject(Scene& scene, const std::string& what);

// Screen pixels from the bottom-left (x, y) and the distance in front of the main camera (z);
// nothing without a main camera or when the point is not in front of it.
std::optional<glm::vec3> MainCameraScreenPoint(const glm::vec3& world);

}  // namespace mimbelu
