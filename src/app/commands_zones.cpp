// Runner commands of the interface zones, the sponge and its foam: what the pointer is over
// (the engine's pointer-over-collider object) and whether the reset zones are armed, the
// carried sponge's bubbles and sound, and which foam patches show on the baby. Star bursts are
// emitted with `call Estrellas:ParticulaChoca.EmiteParticulas 3`.
#include <fmt/format.h>
#include <string>

#include "app/ScenarioCommand.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/MouseEvents.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "interaction/Esponja.h"
#include "interaction/Zonas.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(zones, "zones", "zones",
                         "the object under the pointer (pointer-over callbacks) and each zone: zones = "
                         "under=<path|none> <ZonaJuego> over|off, <reset zone> armed|disarmed, ...") {
  if (!args.empty()) return ctx.Fail("usage: zones");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  const MouseEvents* mouse = scene->FindSystem<MouseEvents>();
  // A scene without the MouseEvents system and a pointer over nothing both end as null, so both
  // print under=none.
  const GameObject* under = mouse ? mouse->hovered() : nullptr;
  std::string out = "under=" + (under ? under->transform().Path() : std::string("none"));
  // Every entry ends in a comma, play zones first and reset zones after them. One of each gives
  // `under=none A off, B armed` once the last comma is gone.
  for (const ZonaJuego* z : scene->FindObjectsOfType<ZonaJuego>())
    out += " " + z->gameObject().name + (z->encima ? " over" : " off") + ",";
  for (const OnHoverReset* z : scene->FindObjectsOfType<OnHoverReset>())
    out += " " + z->gameObject().name + (z->activada ? " armed" : " disarmed") + ",";
  // Drops the comma after the last zone. back() is valid because the text starts with "under=" and
  // so is never empty.
  if (out.back() == ',') out.pop_back();
  ctx.Result(out);
}

MIMBELU_SCENARIO_COMMAND(sponge, "sponge", "sponge",
                         "the carried sponge: sponge = sounding=<bool> emission=on|off rate=<per s> "
                         "volume=<0..1> bubbles=<live particles>, or none") {
  if (!args.empty()) return ctx.Fail("usage: sponge");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  const esponja* e = scene->FindObjectOfType<esponja>();
  if (!e) return ctx.Result("none");
  // Either pointer may be null, so every value has a fallback: with no particle system, emission
  // is off and rate and bubbles are 0; with no audio source, sounding is false and volume is 0.
  const ParticleSystem* p = e->p.Get();
  const AudioSource* s = e->source.Get();
  // The g format drops trailing zeros, so a rate of 10 prints as 10 and a volume of 0.5 as 0.5.
  ctx.Result(fmt::format("sounding={} emission={} rate={:g} volume={:g} bubbles={}",
                         s && s->isPlaying() ? "true" : "false", p && p->emission() ? "on" : "off",
                         p ? p->rateOverTime : 0.0f, s ? s->volume : 0.0f, p ? p->particleCount() : 0));
}

MIMBELU_SCENARIO_COMMAND(foam, "foam", "foam",
                         "the foam patches that show on the baby, by name in scene order, or none") {
  if (!args.empty()) return ctx.Fail("usage: foam");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  std::string shown;
  for (const EspumaController* f : scene->FindObjectsOfType<EspumaController>()) {
    const Renderer* r = f->GetComponent<Renderer>();
    // A patch counts as showing when its renderer is enabled; one without a renderer is left out.
    // With two patches and one renderer enabled, just that one's name is answered.
    if (r && r->enabled()) shown += (shown.empty() ? "" : ", ") + f->gameObject().name;
  }
  ctx.Result(shown.empty() ? "none" : shown);
}

}  // namespace mimbelu
