#pragma once
// TrailerAds: the desktop's rewarded advert — a short full-screen trailer of the game itself.
// A camera of its own films the room the player is in from a few angles (the baby, the room,
// what lies around) and the frames cover the whole window, interface included, with a caption
// per shot, a countdown and a close button:
//
//   Services::SetAds(std::make_shared<TrailerAds>(TrailerOptions{.targets = {"targetcamara"}}));
//
// Escape and the close button end it early (Skipped) and never reach the game; reaching the
// end is Finished; a trailer that cannot be filmed (no scene, no camera picture after a few
// frames) is Failed. The result comes from the scene's frame, on the main thread. No trailer is
// ready while one plays, nor for a short cool-down after one.
//
// TrailerClock is the trailer's timing alone (shots, countdown, outcome), kept apart so it can
// be checked without a window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/RewardedAds.h"

namespace mimbelu {

// A shot is the player's own view of the target, moved: the camera turns about the target's
// vertical (from one angle to the other over the shot), comes nearer or goes further, rises or
// sinks. Starting from the player's view keeps every room framed as its author framed it.
struct TrailerShot {
  std::string caption;   // shown when `key` finds no text (or there is no `text`)
  std::string key;
  float distance = 1;    // times the player's camera distance from the target
  float height = 0;      // units added to the camera's height
  float fromAngle = 0;   // degrees about the target's vertical, at the shot's start and end
  float toAngle = 20;
  float lookUp = 0;      // where the camera looks, above the target
};

struct TrailerOptions {
  float seconds = 20;          // kept within 15..30
  float coolDownSeconds = 5;   // after a trailer, before the next is ready
  // What to film, by object name or path, the first one found; without any, the point the
  // player's camera looks at.
  std::vector<std::string> targets;
  std::vector<TrailerShot> shots;  // empty: the built-in four
  // The texts by key in the player's language (the game's localization), asked every frame so a
  // language change shows at once; empty or answering "": the English captions. Keys: each
  // shot's, "Trailer_countdown" (its "{}" becomes the seconds left) and "Trailer_test".
  std::function<std::string(const std::string&)> text;
  // A real picture is needed (the desktop); tests of the timing run without a renderer.
  bool requireRendering = true;
  // Seconds since some fixed instant (the cool-down); empty: the steady clock.
  std::function<double()> now;
};

class TrailerClock {
public:
  TrailerClock(float seconds, int shots);
  void Tick(float dt);         // ignores dt <= 0 and what is not a number
  void Close();                // the player closed it: Skipped (unless it already ended)
  void Fail();                 // no picture: Failed (unless it already ended)
  std::optional<ShowResult> outcome() const { return outcome_; }
  float elapsed() const { return elapsed_; }
  float length() const { return length_; }
  int secondsLeft() const;     // shown in the countdown: whole seconds, rounded up
  int shot() const;            // which shot plays now
  float shotProgress() const;  // 0..1 within it

private:
  float length_;
  int shots_;
  float elapsed_ = 0;
  std::optional<ShowResult> outcome_;
};

class TrailerAds final : public RewardedAds {
public:
  explicit TrailerAds(TrailerOptions options = {});
  ~TrailerAds() override;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(std::string_view placement) override;
  bool Show(std::string_view placement, ResultCallback done) override;
  bool Showing() const override;

  // The trailer on screen closes as if escape were pressed (the window's hook, tests).
  void Close();
  const TrailerOptions& options() const { return options_; }

  struct State;

private:
  TrailerOptions options_;
  std::shared_ptr<State> state_;
};

}  // namespace mimbelu
