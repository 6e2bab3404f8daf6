/*
 * Decodes WAV and Ogg Vorbis bytes into interleaved float clips and registers the resource loader
 * for both extensions. The loader reads the whole file and picks a decoder by extension. Both
 * decoders end in FromSamples, which brings rate, channel count and data length into range.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/resources/Resources.h"

namespace mimbelu {

float AudioClip::Sample(int64_t frame, int channel) const {
  // Frames outside the clip read as silence.
  if (frame < 0 || frame >= samples()) return 0.0f;
  const int c = channels == 1 ? 0 : std::min(channel, channels - 1);
  return data[static_cast<size_t>(frame * channels + c)];
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> data) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  // A rate of at least 1 keeps later divisions by the frequency valid.
  c->frequency = std::max(1, frequency);
  c->channels = std::clamp(channels, 1, 2);
  c->data = std::move(data);
  // samples() rounds down, so this cuts an incomplete last frame: 5 stereo values make 2 frames
  // and 4 values stay.
  c->data.resize(static_cast<size_t>(c->samples() * c->channels));
  return c;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const void* bytes, size_t size, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The 1 makes SDL close `rw`, on failure too, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    error = std::string("not a WAV file SDL can read: ") + SDL_GetError();
    return nullptr;
  }
  // Convert whatever the file holds to float samples at its own rate and channel count.
  const int channels = std::clamp<int>(spec.channels, 1, 2);
  SDL_AudioCVT cvt;
  // The rate is the same on both sides, so only sample format and channel count change; a file
  // with more than two channels is mixed down to two.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, channels, spec.freq) < 0) {
    SDL_FreeWAV(buf);
    error = std::string("unsupported WAV sample format: ") + SDL_GetError();
    return nullptr;
  }
  // SDL converts in place and the data may grow on the way: 8-bit samples become four bytes each.
  // The buffer therefore needs room for len_mult times the input.
  std::vector<uint8_t> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy(buf, buf + len, work.begin());
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("WAV conversion failed: ") + SDL_GetError();
    return nullptr;
  }
  // len_cvt is only meaningful after a conversion; otherwise the input already was float and keeps
  // its length.
  const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
  std::vector<float> samples(outBytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return FromSamples({}, spec.freq, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(const void* bytes, size_t size, std::string& error) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  const int frames = stb_vorbis_decode_memory(static_cast<const unsigned char*>(bytes), static_cast<int>(size),
                                              &channels, &rate, &out);
  if (frames < 0 || !out || channels < 1) {
    std::free(out);
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  // Keep at most two channels: the mixer is stereo.
  const int kept = std::min(channels, 2);
  std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(kept));
  // The two indexes use different strides. With 6 source channels, frame 1 is read from index 6
  // and written to index 2. Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < kept; ++c)
      samples[static_cast<size_t>(f * kept + c)] = out[f * channels + c] / 32768.0f;
  std::free(out);
  return FromSamples({}, rate, kept, std::move(samples));
}

namespace {
// The constant exists for its initializer, which registers the loader during static
// initialization.
const bool kClipLoader = [] {
  Resources::RegisterLoader<AudioClip>(
      {".wav", ".ogg"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<AudioClip> {
        std::ifstream in(src.full, std::ios::binary);
        if (!in) {
          error = "cannot be read";
          return nullptr;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool ogg = src.full.extension() == ".ogg";
        auto clip = ogg ? AudioClip::DecodeOgg(bytes.data(), bytes.size(), error)
                        : AudioClip::DecodeWav(bytes.data(), bytes.size(), error);
        // The decoders leave the name empty, so the file's stem is filled in here.
        if (clip) clip->name = src.full.stem().string();
        return clip;
      });
  return true;
}();
}  // namespace

}  // namespace mimbelu
