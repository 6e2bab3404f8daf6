#pragma once
// Routines: timed sequences written as C++20 coroutines, resumed by the scene on the main thread.
//
//   Routine ControlVariables::SumaConDesfase(float desfase, int cuantas) {
//     co_await WaitForSeconds{desfase};   // game time
//     sumaEstrellas(cuantas);
//   }
//   StartRoutine(SumaConDesfase(0.5f, 10));
//
// Other waits: `co_await NextFrame{}` and `co_await WaitForEndOfFrame{}`. A routine belongs to
// the component that started it and stops (its frame is destroyed, locals included) when that
// component is destroyed or its object is deactivated. Pass arguments by value: a routine
// outlives the call that started it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace mimbelu {

using RoutineId = uint64_t;

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame };

class Routine {
public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double seconds = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, nullptr); }

private:
  Handle handle_;
};

struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
  void await_resume() const noexcept {}
};

}  // namespace mimbelu
