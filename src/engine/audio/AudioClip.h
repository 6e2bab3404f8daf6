#pragma once
// AudioClip: decoded sound, float samples in -1..1, interleaved by channel (1 or 2 channels).
//
//   auto llanto = Resources::Load<AudioClip>("sounds/llanto");     // assets/sounds/llanto.wav|.ogg
//   auto bip = Resources::Load<AudioClip>("audio/synth/boton");    // a synthesized clip
//   auto c = AudioClip::FromSamples("tono", 48000, 1, samples);
// WAV files go through SDL_LoadWAV_RW (any format SDL converts), OGG through stb_vorbis. A file
// that does not decode gives null and a reason; the content then plays nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace mimbelu {

class AudioClip : public Asset {
public:
  std::string name;
  int frequency = 48000;  // frames per second
  int channels = 1;       // 1 or 2
  std::vector<float> data;  // interleaved samples

  int64_t samples() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
  float length() const { return frequency > 0 ? static_cast<float>(samples()) / frequency : 0.0f; }
  // The sample of one channel at a frame; a mono clip answers the same for both channels.
  float Sample(int64_t frame, int channel) const;

  static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                std::vector<float> data);
  // Decoders of whole files held in memory; null with a one-line reason in `error`.
  static std::shared_ptr<AudioClip> DecodeWav(const void* bytes, size_t size, std::string& error);
  static std::shared_ptr<AudioClip> DecodeOgg(const void* bytes, size_t size, std::string& error);
};

}  // namespace mimbelu
