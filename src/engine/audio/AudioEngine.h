#pragma once
// AudioEngine: the process-wide voice list and the mixer of samples. AudioSource talks to it;
// game code normally does not. Two backends:
//   - headless (the default): nothing is heard; the scene's AudioSystem advances every voice by
//     the frame's game time, so positions and finished clips behave as if heard;
//   - SDL (OpenDevice()): the device callback mixes and advances the voices in real time.
// Either way History() records every Play and PlayOneShot, which the tests and the runner's
// `sounds` command read, and Mix() can be called by tests to check the arithmetic.
//
//   AudioEngine::Get().OpenDevice();     // the window program, once; falls back to headless
//   for (auto& v : AudioEngine::Get().Voices()) ...
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace mimbelu {

class AudioSource;

struct AudioPlayRecord {
  double time = 0;        // game time of the call
  std::string object;     // the source's object name
  std::string clip;       // the clip's name (or resource path)
  std::string path;       // the clip's resource path (empty for a clip made in code)
  std::string group;      // the source's mixer group
  bool oneShot = false;
  bool loop = false;      // a Play with the source's looping on
  float volumeScale = 1;  // the one-shot's scale (1 for Play)
  float volume = 1;       // the source's volume at the call
  uint64_t serial = 0;    // counts every call since the program started (never reset)
};

struct AudioVoiceInfo {
  const AudioSource* source = nullptr;
  std::string object;
  std::string clip;
  std::string group;
  bool oneShot = false;
  bool paused = false;      // by Pause (the global pause is reported separately)
  bool loop = false;
  float time = 0;           // seconds into the clip
  float gain = 0;           // the gain it is mixed at now (0 while globally paused)
};

class AudioEngine {
public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr size_t kHistoryLength = 256;

  static AudioEngine& Get();

  // Opens the default SDL output device; false (with a log line) leaves the engine headless.
  bool OpenDevice();
  void CloseDevice();
  bool deviceOpen() const { return device_ != 0; }

  // ---- what AudioSource calls (main thread) ----
  // Starts (or replaces) the source's main voice at `startSeconds`.
  void PlayMain(const AudioSource& src, std::shared_ptr<AudioClip> clip, float startSeconds);
  void PlayOneShot(const AudioSource& src, std::shared_ptr<AudioClip> clip, float volumeScale);
  void Stop(const AudioSource& src);
  void SetPaused(const AudioSource& src, bool paused);
  bool HasMain(const AudioSource& src, bool* paused = nullptr,
               std::shared_ptr<AudioClip>* clip = nullptr) const;
  bool HasAny(const AudioSource& src) const;
  float MainTime(const AudioSource& src) const;
  void SetMainTime(const AudioSource& src, float seconds);
  void Forget(const AudioSource& src);  // the source is going away
  // Copies every source's volume, pitch, loop, mute and the global pause into its voices.
  void Sync();

  // ---- mixing ----
  // Mixes `frames` stereo frames into `out` (interleaved, overwritten), advancing every voice.
  // `out` may be null: voices advance without producing samples (the headless backend).
  void Mix(float* out, int frames);
  // Headless: advances every voice by `seconds` (no-op while the device is open).
  void Advance(float seconds);

  std::vector<AudioVoiceInfo> Voices() const;
  std::vector<AudioPlayRecord> History() const;
  void ClearHistory();
  // Silences everything and forgets the history (scene teardown, tests).
  void Reset();

  // Guards the voices and the mixer levels (the device callback runs on its own thread).
  std::recursive_mutex& mutex() const { return mutex_; }

private:
  struct Voice {
    const AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // clip frames
    float volume = 1, scale = 1, pitch = 1;
    bool loop = false, mute = false, paused = false, ignorePause = false, oneShot = false;
    bool finished = false;
    std::string group;
    std::string object;
  };
  float GainOf(const Voice& v) const;
  void Record(const AudioSource& src, const AudioClip& clip, bool oneShot, float scale);
  static void Callback(void* self, uint8_t* stream, int len);

  mutable std::recursive_mutex mutex_;
  std::vector<Voice> voices_;
  std::deque<AudioPlayRecord> history_;
  uint64_t serial_ = 0;
  bool listenerPause_ = false;
  float listenerVolume_ = 1;
  double advanceCarry_ = 0;
  uint32_t device_ = 0;
};

}  // namespace mimbelu
