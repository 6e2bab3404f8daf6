#pragma once
// Game time of the active scene. Inside FixedUpdate (and the physics step) deltaTime() is the
// fixed step, as components expect; elsewhere it is the frame's duration.
#include <cstdint>

namespace mimbelu {

class Time {
public:
  static float time();            // game time at the start of this frame, seconds
  static double timeAsDouble();
  static float deltaTime();
  static float fixedDeltaTime();  // the authored physics step
  static float fixedTime();       // game time of the current (or last) physics step
  static int64_t frameCount();
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();  // wall seconds since the process started
};

}  // namespace mimbelu
