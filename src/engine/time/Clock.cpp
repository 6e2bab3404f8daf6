/*
 * Supplies the current time as UTC ticks, from the system clock or a settable fake, through one
 * process-wide pointer. The mutex covers that pointer, not the clock behind it. Get hands out a
 * shared_ptr copy, so a caller's clock stays alive while Set installs another.
 */
#include "engine/time/Clock.h"

#include "engine/time/DateTime.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace mimbelu {
namespace {

std::mutex g_clockMutex;

std::shared_ptr<Clock>& CurrentClock() {
  // Never destroyed, so code running during exit can still ask the time.
  static auto* const clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
  return *clock;
}

}  // namespace

int64_t SystemClock::UtcNowTicks() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
  // One tick is 100 ns: a second past the epoch is 1,000,000,000 ns, which adds 10,000,000 ticks.
  return DateTime::UnixEpochTicks + ns / 100;
}

FakeClock::FakeClock(const DateTime& when) : ticks_(when.ToUniversalTime().Ticks()) {}

void FakeClock::Set(const DateTime& when) { ticks_ = when.ToUniversalTime().Ticks(); }

void FakeClock::AdvanceSeconds(double seconds) {
  // Rounds to the nearest tick, so a product just under a whole number does not lose one.
  ticks_ += static_cast<int64_t>(std::llround(seconds * static_cast<double>(DateTime::TicksPerSecond)));
}

std::shared_ptr<Clock> WallClock::Get() {
  std::lock_guard lock(g_clockMutex);
  return CurrentClock();
}

void WallClock::Set(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(g_clockMutex);
  CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace mimbelu
