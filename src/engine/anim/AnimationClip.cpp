/*
 * Turns clip JSON into keyed tracks and timed events, and samples them onto transforms. Parsing
 * goes track by track and event by event; a bad key, track or event is reported and dropped while
 * the rest of the clip is kept. Parsed tracks hold time-ordered keys in one value form with
 * tangents already computed, and sampling relies on that. Sampling wraps or clamps the time, finds
 * the two keys around it, blends them, converts the result to a channel value and writes it to the
 * bone. Rotations leave this path as x, y, z, w in a vec4.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mimbelu {

using nlohmann::json;
using animjson::Path;
using animjson::Report;

namespace {

// glm's quaternion constructor takes w first while keys store x, y, z, w. Mixing up the two orders
// would give a different rotation without any error.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Reads a key value: [x,y,z] / {"x","y","z"} (3 numbers) or [x,y,z,w] / {.., "w"} (4).
// Returns the number of components read (3 or 4), 0 on a bad value.
int ReadVector(const json& j, glm::vec4& out) {
  // The limit sits just under the largest float (about 3.4e38), so a double that passes cannot
  // become infinite when narrowed to float.
  auto finite = [](const json& n) { return n.is_number() && std::isfinite(n.get<double>()) && std::fabs(n.get<double>()) < 3.0e38; };
  if (j.is_array()) {
    if (j.size() != 3 && j.size() != 4) return 0;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!finite(j[i])) return 0;
      out[static_cast<int>(i)] = j[i].get<float>();
    }
    if (j.size() == 3) out.w = 0;
    return static_cast<int>(j.size());
  }
  if (j.is_object()) {
    static const char* const kNames[4] = {"x", "y", "z", "w"};
    // The presence of "w" picks the form. With "w" present, a missing "x" fails the whole value
    // instead of falling back to three numbers.
    int n = j.contains("w") ? 4 : 3;
    for (int i = 0; i < n; ++i) {
      auto it = j.find(kNames[i]);
      if (it == j.end() || !finite(*it)) return 0;
      out[i] = it->get<float>();
    }
    if (n == 3) out.w = 0;
    return n;
  }
  return 0;
}

bool ParseInterpolation(const json& obj, std::string_view path, Report& r, KeyInterpolation& out) {
  std::string s;
  if (!animjson::ReadString(obj, "interpolation", path, r, s)) return false;
  // An empty string leaves out as the caller preset it: linear for a track, the track's own choice
  // for a key.
  if (s.empty()) return true;
  if (s == "linear") out = KeyInterpolation::Linear;
  else if (s == "smooth") out = KeyInterpolation::Smooth;
  else {
    r.Error(Path(path, "interpolation"), fmt::format("unknown interpolation \"{}\" (linear or smooth)", s));
    return false;
  }
  return true;
}

bool ParseTangents(const json& obj, std::string_view path, Report& r, TangentMode& out) {
  std::string s;
  if (!animjson::ReadString(obj, "tangents", path, r, s)) return false;
  // As with interpolation, out keeps the caller's preset, so a key inherits the tangents of its
  // track.
  if (s.empty()) return true;
  if (s == "auto") out = TangentMode::Auto;
  else if (s == "flat") out = TangentMode::Flat;
  else {
    r.Error(Path(path, "tangents"), fmt::format("unknown tangents \"{}\" (auto or flat)", s));
    return false;
  }
  return true;
}

// Returns false when the whole track must be dropped. Bad keys are skipped singly, so two good
// keys and a malformed third still give a track of two. Success guarantees at least one key, which
// FromJson needs when it reads keys.back().
bool ParseTrack(const json& jt, const std::string& path, Report& r, ClipTrack& track) {
  if (!jt.is_object()) {
    r.Error(path, "a track must be an object");
    return false;
  }
  if (!animjson::ReadString(jt, "path", path, r, track.path)) return false;
  // An empty path is legal, so a missing one has to be tested apart from the value.
  if (!jt.contains("path")) {
    r.Error(Path(path, "path"), "missing bone path (\"\" for the animated object)");
    return false;
  }
  std::string prop;
  if (!animjson::ReadString(jt, "property", path, r, prop)) return false;
  if (prop == "position") track.property = ClipProperty::Position;
  else if (prop == "rotation") track.property = ClipProperty::Rotation;
  else if (prop == "scale") track.property = ClipProperty::Scale;
  else {
    r.Error(Path(path, "property"), fmt::format("unknown property \"{}\" (position, rotation or scale)", prop));
    return false;
  }
  // Track-wide defaults, copied into each key before its own settings are read, so that a key
  // overrides them only where it says so.
  KeyInterpolation interp = KeyInterpolation::Linear;
  TangentMode tangents = TangentMode::Auto;
  if (!ParseInterpolation(jt, path, r, interp) || !ParseTangents(jt, path, r, tangents)) return false;

  auto keys = jt.find("keys");
  if (keys == jt.end() || !keys->is_array()) {
    r.Error(Path(path, "keys"), "expected a list of keys");
    return false;
  }
  // Components in the last accepted key; 0 means that none has been accepted yet.
  int components = 0;
  for (size_t i = 0; i < keys->size(); ++i) {
    const json& jk = (*keys)[i];
    const std::string kp = Path(Path(path, "keys"), i);
    if (!jk.is_object()) {
      r.Error(kp, "a key must be an object {\"t\": seconds, \"v\": value}");
      continue;
    }
    ClipKey key;
    key.interpolation = interp;
    key.tangents = tangents;
    if (!jk.contains("t")) {
      r.Error(Path(kp, "t"), "missing key time");
      continue;
    }
    if (!animjson::ReadFloat(jk, "t", kp, r, key.time)) continue;
    if (key.time < 0) {
      r.Error(Path(kp, "t"), "negative key time");
      continue;
    }
    // Equal times pass and make a jump. With linear keys in mid-track at 1 s holding 2 and then 5,
    // the value runs towards 2 just before 1 s and is 5 at 1 s.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      r.Error(Path(kp, "t"), "keys must be in time order");
      continue;
    }
    auto v = jk.find("v");
    const int n = v == jk.end() ? 0 : ReadVector(*v, key.value);
    // The first accepted rotation key sets the form. After [0, 90, 0] a quaternion is refused,
    // because one track cannot blend degrees with quaternion components.
    const int expected = track.property == ClipProperty::Rotation ? (components ? components : n) : 3;
    if (n == 0 || n != expected || (track.property == ClipProperty::Rotation && n != 3 && n != 4)) {
      r.Error(Path(kp, "v"), track.property == ClipProperty::Rotation
                                  ? "expected Euler degrees [x, y, z] or a quaternion {x, y, z, w}, the same form in every key"
                                  : "expected three numbers [x, y, z]");
      continue;
    }
    if (!ParseInterpolation(jk, kp, r, key.interpolation) || !ParseTangents(jk, kp, r, key.tangents)) continue;
    if (track.property == ClipProperty::Rotation && n == 4) {
      const float len = glm::length(key.value);
      // The negated comparison also refuses NaN, and it must come before the division by len.
      if (!(len > 1e-6f)) {
        r.Error(Path(kp, "v"), "a zero quaternion is not a rotation");
        continue;
      }
      key.value /= len;
      // Neighbouring keys on the same hemisphere, so interpolation takes the short way.
      if (!track.keys.empty() && glm::dot(key.value, track.keys.back().value) < 0) key.value = -key.value;
    }
    components = n;
    track.keys.push_back(key);
  }
  track.quaternion = components == 4;
  if (track.keys.empty()) {
    // Keys that failed were reported one by one already.
    if (keys->empty()) r.Error(Path(path, "keys"), "the track has no key");
    return false;
  }
  // Tangents need the neighbours on both sides in their final sign, so they wait until the last
  // key is in.
  track.ComputeTangents();
  return true;
}

}  // namespace

// An auto key takes the slope of the line through its two neighbours. With values 0, 2, 6 at 0, 1,
// 3 s the middle slope is (6 - 0) / 3 = 2 per second. End keys and flat keys get 0, so smooth
// motion eases in and out there.
void ClipTrack::ComputeTangents() {
  const size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    glm::vec4 slope(0.0f);
    if (keys[i].tangents == TangentMode::Auto && i > 0 && i + 1 < n) {
      const float span = keys[i + 1].time - keys[i - 1].time;
      // Neighbours that share one time keep slope 0 instead of dividing by zero.
      if (span > 0) slope = (keys[i + 1].value - keys[i - 1].value) / span;
    }
    keys[i].inTangent = keys[i].outTangent = slope;
  }
}

glm::vec4 ClipTrack::Evaluate(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  if (!(time > keys.front().time)) return keys.front().value;  // also NaN
  if (time >= keys.back().time) return keys.back().value;
  // The tests above leave a time strictly inside the span, so a later key exists and has a
  // predecessor. With keys at 0, 1 and 2 s and time 1, a is the key at 1 and b the key at 2. An
  // unsorted list would break this search.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
  const ClipKey& b = *it;
  const ClipKey& a = *(it - 1);
  const float dt = b.time - a.time;
  if (!(dt > 0)) return b.value;
  const float s = (time - a.time) / dt;
  if (a.interpolation == KeyInterpolation::Linear) {
    if (quaternion) return FromQuat(glm::slerp(ToQuat(a.value), ToQuat(b.value), s));
    return glm::mix(a.value, b.value, s);
  }
  // Cubic Hermite between the two keys with their per-second slopes.
  const float s2 = s * s, s3 = s2 * s;
  // Weights of the two values and the two slopes. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125,
  // so equal slopes cancel and the result is the mean of both values. The slopes are per second,
  // hence the factor dt below.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  glm::vec4 v = h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  if (quaternion) {
    // A component-wise blend of unit quaternions is not of unit length, so it is rescaled. A sum
    // near zero has no usable direction and gives way to the later key.
    const float len = glm::length(v);
    v = len > 1e-6f ? v / len : b.value;
  }
  return v;
}

glm::vec4 ClipTrack::EvaluateChannel(float time) const {
  const glm::vec4 v = Evaluate(time);
  if (property != ClipProperty::Rotation) return {v.x, v.y, v.z, 0.0f};
  if (quaternion) return v;
  // Degrees are converted after interpolation. Converted before it, 0 and 360 would be the same
  // rotation and the bone would not turn.
  return FromQuat(Transform::Euler(glm::vec3(v)));
}

// Rotation is expected as a quaternion, not as Euler degrees, so a raw result of Evaluate may not
// fit here.
void ApplyChannel(Transform& t, ClipProperty property, const glm::vec4& v) {
  switch (property) {
    case ClipProperty::Position: t.localPosition = glm::vec3(v); break;
    case ClipProperty::Rotation: t.localRotation = ToQuat(v); break;
    case ClipProperty::Scale: t.localScale = glm::vec3(v); break;
  }
}

// Inverse of ApplyChannel: writing the result back restores the channel, which is how the Animator
// keeps and puts back rest values.
glm::vec4 ReadChannel(const Transform& t, ClipProperty property) {
  switch (property) {
    case ClipProperty::Position: return glm::vec4(t.localPosition, 0.0f);
    case ClipProperty::Rotation: return FromQuat(t.localRotation);
    case ClipProperty::Scale: return glm::vec4(t.localScale, 0.0f);
  }
  return glm::vec4(0.0f);
}

// With length 1.5 and looping, 3.5 gives 0.5 and -0.5 gives 1.0, since fmod keeps the sign and the
// length is added back. A looping time equal to the length gives 0. An empty clip or a non-finite
// time also gives 0.
float AnimationClip::WrapTime(double time) const {
  if (!(length > 0) || !std::isfinite(time)) return 0;
  if (loop) {
    double w = std::fmod(time, static_cast<double>(length));
    if (w < 0) w += length;
    return static_cast<float>(w);
  }
  return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
}

// Paths are looked up again on each call, so bones may change between calls. A path without a bone
// is skipped.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  const float t = WrapTime(time);
  for (const ClipTrack& track : tracks) {
    Transform* bone = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
    if (bone) ApplyChannel(*bone, track.property, track.EvaluateChannel(t));
  }
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string_view text, std::string_view file,
                                                       std::vector<std::string>* errors) {
  Report r{std::string(file), errors};
  const json j = animjson::Parse(text, r);
  if (j.is_discarded()) return nullptr;
  return FromJson(j, file, errors);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, std::string_view file,
                                                       std::vector<std::string>* errors, std::string_view base) {
  Report r{std::string(file), errors};
  if (!j.is_object()) {
    r.Error(base, "a clip must be a JSON object");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  // Set before "name" is read, so a clip without one is called after its file.
  clip->name = animjson::StemOf(file);
  animjson::ReadString(j, "name", base, r, clip->name);
  animjson::ReadBool(j, "loop", base, r, clip->loop);

  float lastTime = 0;
  if (auto tracks = j.find("tracks"); tracks != j.end()) {
    if (!tracks->is_array()) {
      r.Error(Path(base, "tracks"), "expected a list of tracks");
    } else {
      for (size_t i = 0; i < tracks->size(); ++i) {
        ClipTrack track;
        if (!ParseTrack((*tracks)[i], Path(Path(base, "tracks"), i), r, track)) continue;
        lastTime = std::max(lastTime, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
      }
    }
  }

  // Events wait here because the end of the clip is known only after tracks, events and "length"
  // have been read. The path is kept for the report on late ones.
  struct PendingEvent {
    AnimationEvent e;
    std::string path;
  };
  std::vector<PendingEvent> events;
  if (auto jevents = j.find("events"); jevents != j.end()) {
    if (!jevents->is_array()) {
      r.Error(Path(base, "events"), "expected a list of events");
    } else {
      for (size_t i = 0; i < jevents->size(); ++i) {
        const json& je = (*jevents)[i];
        const std::string ep = Path(Path(base, "events"), i);
        if (!je.is_object()) {
          r.Error(ep, "an event must be an object {\"time\", \"function\"}");
          continue;
        }
        AnimationEvent e;
        // The contains test must come first, since operator[] on a const object is undefined for a
        // missing key.
        if (!je.contains("time") || !je["time"].is_number()) {
          r.Error(Path(ep, "time"), "missing event time in seconds");
          continue;
        }
        if (!animjson::ReadFloat(je, "time", ep, r, e.time)) continue;
        if (e.time < 0) {
          r.Error(Path(ep, "time"), "negative event time");
          continue;
        }
        if (!animjson::ReadString(je, "function", ep, r, e.function)) continue;
        if (e.function.empty()) {
          r.Error(Path(ep, "function"), "missing method name");
          continue;
        }
        // Counts the argument forms present, even after a failed read, while ok skips the
        // remaining reads. An event with a failed argument is dropped whole.
        int given = 0;
        bool ok = true;
        if (je.contains("int")) {
          int v = 0;
          ok = ok && animjson::ReadInt(je, "int", ep, r, v);
          e.argument = v;
          ++given;
        }
        if (je.contains("float")) {
          float v = 0;
          ok = ok && animjson::ReadFloat(je, "float", ep, r, v);
          e.argument = v;
          ++given;
        }
        if (je.contains("string")) {
          std::string v;
          ok = ok && animjson::ReadString(je, "string", ep, r, v);
          e.argument = v;
          ++given;
        }
        if (!ok) continue;
        if (given > 1) {
          r.Error(ep, "an event takes at most one argument (int, float or string)");
          continue;
        }
        lastTime = std::max(lastTime, e.time);
        events.push_back({std::move(e), ep});
      }
    }
  }

  // A last key at 1.2 s and an event at 1.4 s give 1.4. An explicit "length" replaces this, and
  // keys beyond it stay in their track and still shape the segment leading to them.
  clip->length = lastTime;
  if (j.contains("length")) {
    float length = lastTime;
    if (animjson::ReadFloat(j, "length", base, r, length)) {
      if (length < 0) r.Error(Path(base, "length"), "negative length; using the last key time");
      else clip->length = length;
    }
  }
  for (auto& p : events) {
    // An event exactly at the end is kept.
    if (p.e.time > clip->length) {
      r.Error(Path(p.path, "time"), fmt::format("event after the end of the clip ({} s)", clip->length));
      continue;
    }
    clip->events.push_back(std::move(p.e));
  }
  // A stable sort keeps events of equal time in their file order, which is also the order in which
  // the Animator queues them.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

}  // namespace mimbelu
