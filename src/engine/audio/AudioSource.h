#pragma once
// AudioSource: plays clips on its object. One main voice (Play/Stop/Pause, `time`) plus any
// number of overlapping one-shots (PlayOneShot), all through the mixer group `outputGroup`.
//
//   src->clip = llanto; src->loop = false; src->Play();   // a new Play replaces the main voice
//   src->PlayOneShot(boton, 0.6f);                          // overlaps whatever plays
//   float t = src->time(); src->SetTime(t);                 // seconds into the main clip
//   AudioListener::pause = true;   // pauses every source except ignoreListenerPause ones
//
// Gain of a voice = volume × (one-shot volume scale) × group gain × AudioListener::volume, 0 when
// muted. Play on a disabled source (or one on an inactive object) plays nothing and warns;
// disabling a source stops it, enabling one with playOnAwake plays its clip again.
// A clip set while playing takes effect on the next Play; setting `clip` through SetClip stops.
// Sounds come out of the SDL device in a window; headless they play silently, their positions
// advance with game time, and AudioEngine::History() records every Play and PlayOneShot.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace mimbelu {

class AudioSource : public Component {
  MIMBELU_COMPONENT(AudioSource, Component)

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; 0 holds the position
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  std::string outputGroup;  // mixer group name ("music", "effects", "interface")

  void Play();
  void Stop();  // the main voice and the one-shots
  void Pause();
  void UnPause();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops the main voice and changes the clip (assigning `clip` directly keeps the voice).
  void SetClip(std::shared_ptr<AudioClip> c);

  // The main voice is playing (not paused, not finished). One-shots do not count.
  bool isPlaying() const;
  // The main voice or any one-shot is sounding (paused ones count).
  bool isSounding() const;
  // Playback position of the main voice in seconds; set it before or after Play.
  float time() const;
  void SetTime(float seconds);
  // The clip the main voice is playing now (null when stopped).
  std::shared_ptr<AudioClip> playingClip() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~AudioSource() override;

private:
  float pendingTime_ = 0;  // where the next Play starts, once set while not playing that clip
  bool hasPendingTime_ = false;
};

// The ear of the scene (on the camera). Its statics are the global pause and master volume.
class AudioListener : public Component {
  MIMBELU_COMPONENT(AudioListener, Component)
  static bool pause;     // pauses every voice whose source does not ignore it
  static float volume;   // master gain 0..1
};

}  // namespace mimbelu
