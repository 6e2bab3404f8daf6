#pragma once
// AnimationClip: keyed tracks on bones (by path from the animated object) and animation events.
//
//   auto clip = AnimationClip::FromJson(json, "anim/clips/comer.json", &errors);
//   clip->SampleAnimation(bebe, 0.25f);      // poses the bones as the clip is at 0.25 s
//
// JSON (every key optional except a track's "path"/"property"/"keys"):
//   { "name": "comer", "length": 1.5, "loop": true,
//     "tracks": [ { "path": "Cadera/Cabeza", "property": "rotation",       // position|rotation|scale
//                   "interpolation": "smooth", "tangents": "auto",         // linear|smooth, auto|flat
//                   "keys": [ { "t": 0, "v": [0, 0, 0] },                 // rotation: Euler degrees
//                             { "t": 0.5, "v": {"x":0,"y":0.38,"z":0,"w":0.92}, "interpolation": "linear" } ] } ],
//     "events": [ { "time": 0.5, "function": "suena", "string": "comer" },   // or "int" / "float"
//                 { "time": 1.4, "function": "QuitarBiberon" } ] }
// A key's "interpolation" governs the segment that leaves it. Euler keys interpolate as angles
// (a 0 -> 360 track turns a full circle); quaternion keys take the short way. "length" defaults
// to the last key or event time. Bad pieces are reported ("file: /json/path: what") and skipped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace mimbelu {

class GameObject;
class Transform;

enum class ClipProperty : uint8_t { Position, Rotation, Scale };
enum class KeyInterpolation : uint8_t { Linear, Smooth };
enum class TangentMode : uint8_t { Auto, Flat };

struct ClipKey {
  float time = 0;
  glm::vec4 value{0.0f};  // xyz; rotation tracks: Euler degrees (w unused) or a quaternion xyzw
  glm::vec4 inTangent{0.0f}, outTangent{0.0f};  // slopes per second, for smooth segments
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  TangentMode tangents = TangentMode::Auto;
};

struct ClipTrack {
  std::string path;  // "" is the animated object itself
  ClipProperty property = ClipProperty::Position;
  bool quaternion = false;  // rotation keys given as quaternions rather than Euler angles
  std::vector<ClipKey> keys;  // sorted by time

  // The raw keyed value at `time` (clamped to the keys' span).
  glm::vec4 Evaluate(float time) const;
  // The value as a transform channel: position/scale xyz, rotation as a quaternion (x,y,z,w).
  glm::vec4 EvaluateChannel(float time) const;
  // Recomputes the tangents of every key from its TangentMode (call after editing keys).
  void ComputeTangents();
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // a method registered by a component of the animated object
  Value argument;        // none, int, float or string
};

class AnimationClip : public Asset {
public:
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  // Builds a clip from JSON. Returns null only when `j` is not an object. Errors go to the log
  // and to `errors` when given. `jsonPath` prefixes the reported paths (for inline clips).
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string_view file,
                                                 std::vector<std::string>* errors = nullptr,
                                                 std::string_view jsonPath = "");
  static std::shared_ptr<AnimationClip> FromText(std::string_view text, std::string_view file,
                                                 std::vector<std::string>* errors = nullptr);

  // Clip time for a state time in seconds: wrapped when looping, clamped otherwise.
  float WrapTime(double time) const;
  // Poses the bones under `root` as the clip stands at `time` (clip seconds, wrapped/clamped).
  void SampleAnimation(GameObject& root, float time) const;
};

// Writes one channel value (as EvaluateChannel returns it) onto a transform.
void ApplyChannel(Transform& t, ClipProperty property, const glm::vec4& value);
glm::vec4 ReadChannel(const Transform& t, ClipProperty property);

}  // namespace mimbelu
