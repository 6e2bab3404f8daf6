/*
 * Mixes the playing voices into one float stream and keeps a bounded history of what was played.
 * PlayMain and PlayOneShot add voices, Sync copies the settings of their sources into them, and
 * Mix works from those copies on SDL's device thread. One mutex guards voices, history and
 * listener settings. With no device open, AudioSystem moves the same voices on through Advance,
 * which mixes into no buffer. Voices hold plain pointers to their sources, so a source must be
 * forgotten before it is destroyed.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace mimbelu {
namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints each step of a failed open on stderr (eight lines when there is no sound card);
// our own warning says it once. The library is the one SDL loaded, if it loaded one.
void SilenceAlsa() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so this never loads
  // ALSA itself.
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto* set = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
  ::dlclose(alsa);  // SDL still holds it: this only drops our reference
}

}  // namespace

AudioEngine& AudioEngine::Get() {
  // Never destroyed: the device thread may still run while statics are torn down at exit.
  static AudioEngine* engine = new AudioEngine();
  return *engine;
}

bool AudioEngine::OpenDevice() {
  if (device_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(fmt::format("Audio: no audio driver ({}); playing silently", SDL_GetError()));
    return false;
  }
  SilenceAlsa();
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &AudioEngine::Callback;
  want.userdata = this;
  // The final 0 allows no changes to the format. SDL converts for the hardware if needed, so Mix
  // can count on float samples at kSampleRate with kChannels.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::Warning(fmt::format("Audio: no output device ({}); playing silently", SDL_GetError()));
    return false;
  }
  device_ = id;
  // SDL opens devices paused; callbacks start with this call.
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioEngine::CloseDevice() {
  if (!device_) return;
  // Closing waits for a running callback, and that callback takes mutex_ in Mix, so mutex_ must
  // not be held here. Once device_ is 0, Advance takes over.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void AudioEngine::Callback(void* self, uint8_t* stream, int len) {
  auto* engine = static_cast<AudioEngine*>(self);
  // SDL gives the length in bytes: with two channels a frame is 8 bytes, so 8192 bytes are 1024
  // frames.
  engine->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kChannels));
}

static std::string ClipName(const AudioClip& c) { return c.name.empty() ? c.path : c.name; }

// The caller must hold mutex_, as both play methods do.
void AudioEngine::Record(const AudioSource& src, const AudioClip& clip, bool oneShot, float scale) {
  AudioPlayRecord r;
  if (Scene* s = Scene::Active()) r.time = s->time().time;
  r.object = src.gameObject().name;
  r.clip = ClipName(clip);
  r.path = clip.path;
  r.group = src.outputGroup;
  r.oneShot = oneShot;
  r.loop = !oneShot && src.loop;
  r.volumeScale = scale;
  r.volume = std::clamp(src.volume, 0.0f, 1.0f);
  // Neither ClearHistory nor Reset restarts the serial, so a number is not reused after the
  // history is emptied.
  r.serial = ++serial_;
  history_.push_back(std::move(r));
  while (history_.size() > kHistoryLength) history_.pop_front();
}

// Used both when a voice starts and in Sync, so the same limits apply throughout. A negative pitch
// becomes 0, which holds the position still, and an infinite or NaN pitch becomes 1.
static void CopySettings(const AudioSource& src, float& volume, float& pitch, bool& mute, std::string& group) {
  volume = std::clamp(src.volume, 0.0f, 1.0f);
  pitch = std::isfinite(src.pitch) ? std::max(0.0f, src.pitch) : 1.0f;
  mute = src.mute;
  group = src.outputGroup;
}

void AudioEngine::PlayMain(const AudioSource& src, std::shared_ptr<AudioClip> clip, float startSeconds) {
  std::lock_guard lock(mutex_);
  // A source has at most one main voice. The old one goes before the clip is checked, so a null or
  // empty clip acts as a stop; one-shots play on.
  std::erase_if(voices_, [&](const Voice& v) { return v.source == &src && !v.oneShot; });
  if (!clip || clip->samples() == 0) return;
  Voice v;
  v.source = &src;
  v.object = src.gameObject().name;
  // Positions count clip frames, not seconds: 0.5 s at 44100 Hz is frame 22050. A start past the
  // end is held at the end, where Mix finishes the voice or wraps it if it loops.
  v.position = std::clamp<double>(startSeconds, 0.0, clip->length()) * clip->frequency;
  v.loop = src.loop;
  v.ignorePause = src.ignoreListenerPause;
  CopySettings(src, v.volume, v.pitch, v.mute, v.group);
  // Must come before the move below, which empties `clip`.
  Record(src, *clip, false, 1.0f);
  v.clip = std::move(clip);
  voices_.push_back(std::move(v));
}

void AudioEngine::PlayOneShot(const AudioSource& src, std::shared_ptr<AudioClip> clip, float volumeScale) {
  // Empty clips get no voice, so the length Mix uses for wrapping is never zero.
  if (!clip || clip->samples() == 0) return;
  std::lock_guard lock(mutex_);
  Voice v;
  v.source = &src;
  v.object = src.gameObject().name;
  v.oneShot = true;
  v.scale = std::max(0.0f, volumeScale);
  v.ignorePause = src.ignoreListenerPause;
  CopySettings(src, v.volume, v.pitch, v.mute, v.group);
  Record(src, *clip, true, v.scale);
  v.clip = std::move(clip);
  voices_.push_back(std::move(v));
}

void AudioEngine::Stop(const AudioSource& src) {
  std::lock_guard lock(mutex_);
  // Takes one-shots as well, unlike the replacement in PlayMain.
  std::erase_if(voices_, [&](const Voice& v) { return v.source == &src; });
}

// Mix and Sync take the same lock, so after this returns neither can reach the source through a
// voice.
void AudioEngine::Forget(const AudioSource& src) { Stop(src); }

void AudioEngine::SetPaused(const AudioSource& src, bool paused) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.source == &src) v.paused = paused;
}

bool AudioEngine::HasMain(const AudioSource& src, bool* paused, std::shared_ptr<AudioClip>* clip) const {
  std::lock_guard lock(mutex_);
  for (const auto& v : voices_) {
    // A finished voice stays in the list until the next Sync, so it has to be skipped here.
    if (v.source != &src || v.oneShot || v.finished) continue;
    if (paused) *paused = v.paused;
    if (clip) *clip = v.clip;
    return true;
  }
  return false;
}

bool AudioEngine::HasAny(const AudioSource& src) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == &src && !v.finished; });
}

float AudioEngine::MainTime(const AudioSource& src) const {
  std::lock_guard lock(mutex_);
  for (const auto& v : voices_)
    if (v.source == &src && !v.oneShot) return static_cast<float>(v.position / v.clip->frequency);
  return 0.0f;
}

void AudioEngine::SetMainTime(const AudioSource& src, float seconds) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.source == &src && !v.oneShot)
      v.position = std::clamp<double>(seconds, 0.0, v.clip->length()) * v.clip->frequency;
}

void AudioEngine::Sync() {
  std::lock_guard lock(mutex_);
  listenerPause_ = AudioListener::pause;
  listenerVolume_ = std::clamp(AudioListener::volume, 0.0f, 1.0f);
  // Mix only marks voices as finished; they are removed here, before the loop below reads from
  // their sources.
  std::erase_if(voices_, [](const Voice& v) { return v.finished; });
  for (auto& v : voices_) {
    CopySettings(*v.source, v.volume, v.pitch, v.mute, v.group);
    v.ignorePause = v.source->ignoreListenerPause;
    // One-shots do not follow the source's loop flag, so they end even on a looping source.
    if (!v.oneShot) v.loop = v.source->loop;
  }
}

float AudioEngine::GainOf(const Voice& v) const {
  if (v.mute || v.paused || v.finished || (listenerPause_ && !v.ignorePause)) return 0.0f;
  // The factors multiply: volume 0.5, scale 0.5, listener 0.8 and group 1 give 0.2.
  return v.volume * v.scale * listenerVolume_ * AudioMixer::Main()->GroupGain(v.group);
}

void AudioEngine::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  // SDL's buffer may hold old data and voices are added onto it, so it must start at zero.
  if (out) std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
  for (auto& v : voices_) {
    // Paused voices keep their position, while muted ones pass this test and move on below.
    if (v.finished || v.paused || (listenerPause_ && !v.ignorePause)) continue;
    const AudioClip& c = *v.clip;
    const int64_t n = c.samples();
    // Clip frames per output frame: a clip at half of kSampleRate with pitch 1 steps by 0.5, and
    // pitch 2 makes that 1.
    const double step = static_cast<double>(c.frequency) * v.pitch / kSampleRate;
    const float gain = GainOf(v);
    if (!out || gain <= 0.0f) {
      // Silent voices still move on, so a muted clip ends when it would have.
      v.position += step * frames;
      if (v.loop) v.position = std::fmod(v.position, static_cast<double>(n));
      else if (v.position >= n) v.finished = true;
      continue;
    }
    for (int f = 0; f < frames; ++f) {
      // Tested before reading, because a seek or the previous step may have left the position at
      // or past the end.
      if (v.position >= n) {
        if (!v.loop) {
          v.finished = true;
          break;
        }
        // fmod keeps the overshoot, so the loop stays in time: position 100.5 in a clip of 100
        // frames becomes 0.5.
        v.position = std::fmod(v.position, static_cast<double>(n));
      }
      const int64_t i = static_cast<int64_t>(v.position);
      const float t = static_cast<float>(v.position - static_cast<double>(i));
      // Samples are blended linearly: position 10.25 takes three quarters of frame 10 and one
      // quarter of frame 11. After the last frame a loop blends into frame 0, while other voices
      // hold the last frame.
      const int64_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
      for (int ch = 0; ch < kChannels; ++ch) {
        const float a = c.Sample(i, ch), b = c.Sample(j, ch);
        out[f * kChannels + ch] += (a + (b - a) * t) * gain;
      }
      v.position += step;
    }
  }
  // Limits the sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
  if (out)
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioEngine::Advance(float seconds) {
  // With a device open the callback already moves the voices, and a second advance would run them
  // too fast. The negated test also turns away NaN.
  if (device_ || !(seconds > 0)) return;
  // The fraction of a frame carries over. Two steps of 100.6 frames mix 100 and then 101, leaving
  // 0.2, so short steps do not drift.
  advanceCarry_ += static_cast<double>(seconds) * kSampleRate;
  const int frames = static_cast<int>(advanceCarry_);
  advanceCarry_ -= frames;
  if (frames > 0) Mix(nullptr, frames);
}

std::vector<AudioVoiceInfo> AudioEngine::Voices() const {
  std::lock_guard lock(mutex_);
  std::vector<AudioVoiceInfo> out;
  for (const auto& v : voices_) {
    if (v.finished) continue;
    AudioVoiceInfo i;
    i.source = v.source;
    i.object = v.object;
    i.clip = ClipName(*v.clip);
    i.group = v.group;
    i.oneShot = v.oneShot;
    i.paused = v.paused;
    i.loop = v.loop;
    i.time = static_cast<float>(v.position / v.clip->frequency);
    i.gain = GainOf(v);
    out.push_back(std::move(i));
  }
  return out;
}

std::vector<AudioPlayRecord> AudioEngine::History() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it without the lock.
  return {history_.begin(), history_.end()};
}

void AudioEngine::ClearHistory() {
  std::lock_guard lock(mutex_);
  history_.clear();
}

// Drops voices, history and the carried fraction; an open device stays open.
void AudioEngine::Reset() {
  std::lock_guard lock(mutex_);
  voices_.clear();
  history_.clear();
  advanceCarry_ = 0;
}

// The scene's audio module: copies source settings into the voices and, headless, moves
// playback on with game time.
class AudioSystem : public SceneSystem {
public:
  int order() const override { return -50; }
  void PreUpdate(float dt) override {
    auto& e = AudioEngine::Get();
    // Sync goes first so that the time advanced next uses the current pitch, pause and loop
    // settings.
    e.Sync();
    e.Advance(dt);
  }
  // A second Sync passes on settings changed during the frame without waiting for the next
  // PreUpdate.
  void EndOfFrame() override { AudioEngine::Get().Sync(); }
};

void EnsureAudioSystem(Scene& scene) { scene.System<AudioSystem>(); }

// The engine holds its own copies of pause and volume, which take these defaults at the next Sync.
MIMBELU_STATIC_RESET(AudioListener) {
  AudioListener::pause = false;
  AudioListener::volume = 1.0f;
  AudioEngine::Get().Reset();
}

}  // namespace mimbelu
