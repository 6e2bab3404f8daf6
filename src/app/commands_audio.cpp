// Runner commands of the sound: what was started since the last look, and the mixer's levels.
#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "app/ScenarioCommand.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Value.h"

namespace mimbelu {
namespace {

// The engine numbers every Play and PlayOneShot; `sounds` shows those after the last it showed.
uint64_t& LastShown() {
  static uint64_t serial = 0;
  return serial;
}

const char* KindOf(const AudioPlayRecord& r) {
  if (r.oneShot) return "one-shot";
  return r.loop ? "loop" : "play";
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(sounds, "sounds", "sounds",
                         "every clip started since the last sounds, oldest first: sounds <n> = <object> <clip> "
                         "<mixer group> <one-shot|loop|play> gain=<volume scale x source volume>; or none") {
  int n = 0;
  for (const AudioPlayRecord& r : AudioEngine::Get().History()) {
    if (r.serial <= LastShown()) continue;
    LastShown() = r.serial;
    ctx.Print(fmt::format("sounds {}", ++n),
              fmt::format("{} {} {} {} gain={}", r.object, r.path.empty() ? r.clip : r.path,
                          r.group.empty() ? "-" : r.group, KindOf(r), FloatToText(r.volumeScale * r.volume)));
  }
  if (n == 0) ctx.Result("none");
}

MIMBELU_SCENARIO_COMMAND(mixer, "mixer", "mixer", "the mixer's three levels in dB: musicVol, sfxVol, InterfaceVol") {
  std::string out;
  for (const char* parameter : {"musicVol", "sfxVol", "InterfaceVol"}) {
    float dB = 0;
    if (!AudioMixer::Main()->GetFloat(parameter, dB)) return ctx.Fail(fmt::format("the mixer has no {}", parameter));
    out += fmt::format("{}{} {}", out.empty() ? "" : " ", parameter, FloatToText(dB));
  }
  ctx.Result(out);
}

}  // namespace mimbelu
