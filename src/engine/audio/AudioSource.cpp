/*
 * Turns component calls into requests on the AudioEngine, which owns the voices; the source itself
 * keeps only its settings and a pending start position. SetTime moves the main voice if it is
 * playing `clip`, and otherwise stores the position, which the next Play that starts a voice
 * consumes and Stop discards.
 */
#include "engine/audio/AudioSource.h"

#include <fmt/format.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

void EnsureAudioSystem(Scene& scene);  // AudioEngine.cpp

MIMBELU_REFLECT(AudioSource) {
  r.Field("clip", &AudioSource::clip);
  r.Field("loop", &AudioSource::loop);
  r.Field("volume", &AudioSource::volume);
  r.Field("pitch", &AudioSource::pitch);
  r.Field("mute", &AudioSource::mute);
  r.Field("playOnAwake", &AudioSource::playOnAwake);
  r.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  r.Field("outputGroup", &AudioSource::outputGroup);
  r.Method("Play", &AudioSource::Play);
  r.Method("Stop", &AudioSource::Stop);
  r.Method("Pause", &AudioSource::Pause);
  r.Method("UnPause", &AudioSource::UnPause);
}

MIMBELU_REFLECT(AudioListener) {}

bool AudioListener::pause = false;
float AudioListener::volume = 1.0f;

void AudioSource::Awake() { EnsureAudioSystem(scene()); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { AudioEngine::Get().Forget(*this); }
// Voices hold a raw pointer to their source, so the destructor also covers a source whose
// OnDestroy did not run. Forget can therefore be called twice for one source.
AudioSource::~AudioSource() { AudioEngine::Get().Forget(*this); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source", this);
    return;
  }
  auto& e = AudioEngine::Get();
  bool paused = false;
  std::shared_ptr<AudioClip> playing;
  // Play on a paused source resumes it, unless a position was set meanwhile.
  if (!hasPendingTime_ && e.HasMain(*this, &paused, &playing) && paused && playing == clip) {
    e.SetPaused(*this, false);
    return;
  }
  // A stored position serves one start: SetTime(2.5) while stopped makes this Play begin at 2.5
  // and a repeated Play at 0. A paused voice on a different clip also ends up here and is
  // replaced.
  e.PlayMain(*this, clip, hasPendingTime_ ? pendingTime_ : 0.0f);
  pendingTime_ = 0;
  hasPendingTime_ = false;
}

void AudioSource::Stop() {
  AudioEngine::Get().Stop(*this);
  // The pending position is dropped here, so call SetTime after Stop or SetClip, not before.
  pendingTime_ = 0;
  hasPendingTime_ = false;
}

void AudioSource::Pause() { AudioEngine::Get().SetPaused(*this, true); }
void AudioSource::UnPause() { AudioEngine::Get().SetPaused(*this, false); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot was called with no clip", this);
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source", this);
    return;
  }
  AudioEngine::Get().PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  Stop();
  clip = std::move(c);
}

bool AudioSource::isPlaying() const {
  bool paused = false;
  return AudioEngine::Get().HasMain(*this, &paused) && !paused;
}

bool AudioSource::isSounding() const { return AudioEngine::Get().HasAny(*this); }

float AudioSource::time() const {
  std::shared_ptr<AudioClip> playing;
  // If `clip` was reassigned while the old one still plays, the old voice's position is not
  // reported; the new clip's pending start is, or 0 if none was set.
  if (AudioEngine::Get().HasMain(*this, nullptr, &playing) && playing == clip)
    return AudioEngine::Get().MainTime(*this);
  return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
  // Negated so that NaN becomes 0 along with negative values.
  if (!(seconds >= 0)) seconds = 0;
  std::shared_ptr<AudioClip> playing;
  if (AudioEngine::Get().HasMain(*this, nullptr, &playing) && playing == clip) {
    AudioEngine::Get().SetMainTime(*this, seconds);
    return;
  }
  // Not playing this clip yet: the next Play starts here.
  pendingTime_ = clip ? std::min(seconds, clip->length()) : seconds;
  // The flag, not the number, marks a pending start, so an explicit 0 also keeps Play from
  // resuming a paused voice.
  hasPendingTime_ = true;
}

std::shared_ptr<AudioClip> AudioSource::playingClip() const {
  std::shared_ptr<AudioClip> playing;
  AudioEngine::Get().HasMain(*this, nullptr, &playing);
  return playing;
}

}  // namespace mimbelu
