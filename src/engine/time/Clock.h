#pragma once
// The wall clock: real date and time, as opposed to game time (engine/core Time).
//
//   const int64_t now = WallClock::Get()->UtcNowTicks();       // usually via DateTime::UtcNow()
//   auto fake = std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc));
//   WallClock::Set(fake);  fake->AdvanceSeconds(3 * 3600);      // tests, the scenario runner
//   WallClock::Set(nullptr);                                    // back to the system clock
//
// Ticks are 100 ns intervals since 0001-01-01 00:00:00 UTC (proleptic Gregorian), the same unit
// DateTime uses. Everything that needs "now" reads it through WallClock so it can be faked.
#include <cstdint>
#include <memory>

namespace mimbelu {

class DateTime;

class Clock {
public:
  virtual ~Clock() = default;
  virtual int64_t UtcNowTicks() const = 0;
};

class SystemClock final : public Clock {
public:
  int64_t UtcNowTicks() const override;
};

// A clock that only moves when told to. Not thread-safe: set it from the thread that reads it.
class FakeClock final : public Clock {
public:
  explicit FakeClock(int64_t utcTicks = 0) : ticks_(utcTicks) {}
  // Any kind: a local or unspecified date is taken as local wall-clock time.
  explicit FakeClock(const DateTime& when);

  int64_t UtcNowTicks() const override { return ticks_; }
  void SetUtcTicks(int64_t utcTicks) { ticks_ = utcTicks; }
  void Set(const DateTime& when);
  // Negative values move the clock back (a clock that jumps is something the game must survive).
  void AdvanceSeconds(double seconds);
  void AdvanceTicks(int64_t ticks) { ticks_ += ticks; }

private:
  int64_t ticks_;
};

class WallClock {
public:
  // Never null; the system clock unless a test or the runner installed another one.
  static std::shared_ptr<Clock> Get();
  // nullptr restores the system clock.
  static void Set(std::shared_ptr<Clock> clock);
  static int64_t UtcNowTicks() { return Get()->UtcNowTicks(); }
};

}  // namespace mimbelu
