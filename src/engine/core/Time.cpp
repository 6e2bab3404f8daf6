/*
 * Answers the clock queries from the active scene's SceneTime, looked up on each call, with fixed
 * defaults when no scene is active. Real time alone bypasses the scene and reads a steady clock.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Scene.h"

namespace mimbelu {
namespace {
// Set during static initialisation, so real time counts from program start, not from the first
// query.
const auto g_start = std::chrono::steady_clock::now();
const SceneTime* Current() {
  Scene* s = Scene::Active();
  return s ? &s->time() : nullptr;
}
}  // namespace

float Time::time() { auto t = Current(); return t ? static_cast<float>(t->inFixedStep ? t->fixedTime : t->time) : 0.0f; }
double Time::timeAsDouble() { auto t = Current(); return t ? (t->inFixedStep ? t->fixedTime : t->time) : 0.0; }
float Time::deltaTime() { auto t = Current(); return t ? (t->inFixedStep ? t->fixedDeltaTime : t->deltaTime) : 0.0f; }
float Time::fixedDeltaTime() { auto t = Current(); return t ? t->fixedDeltaTime : 0.02f; }
float Time::fixedTime() { auto t = Current(); return t ? static_cast<float>(t->fixedTime) : 0.0f; }
int64_t Time::frameCount() { auto t = Current(); return t ? t->frameCount : 0; }
float Time::unscaledDeltaTime() { return deltaTime(); }
double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

}  // namespace mimbelu
