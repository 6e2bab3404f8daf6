/*
 * Maps sound names to clip fields through one sorted table, and plays the result on the voice
 * source or the effects source. The same table registers the clip fields for reflection, so a new
 * sound needs a member and a row here. An unset source or an unset clip makes a call quietly play
 * nothing.
 */
#include "audio/ControDeSonidos.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

namespace {
using C = ControDeSonidos;
// Sorted by sound name, so a lookup is a binary search over fixed strings.
constexpr std::array<C::NamedSound, 19> kByName = [] {
  // The array size must equal the number of rows: a spare element would have an empty name and a
  // null member pointer, which suenaEfecto with an empty name would then find and follow.
  std::array<C::NamedSound, 19> a{{
      {"lloro", "llorar", &C::llorar},
      {"caricias", "caricias", &C::caricias},
      {"panial", "panial", &C::panial},
      {"cosquillas", "cosquillas", &C::cosquillas},
      {"susto", "susto", &C::susto},
      {"burla", "burla", &C::burla},
      {"encabronado", "encabronado", &C::encabronado},
      {"saturado", "saturado", &C::saturado},
      {"normal", "normal", &C::normal},
      {"volando", "volando", &C::volando},
      {"burbujas", "burbujas", &C::burbujas},
      {"mudo", "mudo", &C::mudo},
      {"bahido", "bahido", &C::bahido},
      {"tos1", "tos1", &C::tos1},
      {"tos2", "tos2", &C::tos2},
      {"tos3", "tos3", &C::tos3},
      {"dedoarriba", "dedoarriba", &C::dedoarriba},
      {"noquierojugar", "noquierojugar", &C::noquierojugar},
      {"comer", "comer", &C::comer},
  }};
  std::sort(a.begin(), a.end(), [](const auto& x, const auto& y) { return x.sonido < y.sonido; });
  return a;
}();
}  // namespace

MIMBELU_REFLECT(ControDeSonidos) {
  // data() can serve as a C string here because each field name views a whole string literal.
  for (const auto& s : ControDeSonidos::Sounds()) r.Field(s.field.data(), s.clip);
  r.Field("bebe", &ControDeSonidos::bebe);
  r.Field("efectos", &ControDeSonidos::efectos);
  r.Method("suena", &ControDeSonidos::suena);
  r.Method("suenaEfecto", &ControDeSonidos::suenaEfecto);
}

std::span<const ControDeSonidos::NamedSound> ControDeSonidos::Sounds() { return kByName; }

std::shared_ptr<AudioClip> ControDeSonidos::ClipFor(std::string_view sonido) const {
  // The search gives the first name not less than the one asked for, so equality is checked next:
  // "llorar" lands on "lloro" and yields null.
  const auto it = std::lower_bound(kByName.begin(), kByName.end(), sonido,
                                   [](const NamedSound& s, std::string_view n) { return s.sonido < n; });
  if (it == kByName.end() || it->sonido != sonido) return nullptr;
  return this->*(it->clip);
}

void ControDeSonidos::suena(std::string sonido) {
  if (!bebe) return;
  // Cleared before the lookup, so even an unknown name ends the looping of the current voice clip.
  bebe->loop = false;
  if (sonido.empty()) {
    bebe->Stop();
    return;
  }
  if (auto c = ClipFor(sonido)) {
    bebe->clip = std::move(c);
    bebe->Play();
  }
}

void ControDeSonidos::suenaEfecto(std::string sonido) {
  if (!efectos) return;
  efectos->loop = false;
  if (auto c = ClipFor(sonido)) efectos->PlayOneShot(c);
}

void ControDeSonidos::PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto) {
  if (efecto) {
    if (efectos && Sonido) efectos->PlayOneShot(Sonido);
    return;
  }
  if (!bebe) return;
  // Stops before looking at the clip, so a null Sonido silences the voice, whereas an unknown name
  // in suena leaves it playing.
  bebe->Stop();
  bebe->loop = loop;
  if (Sonido) {
    bebe->clip = std::move(Sonido);
    bebe->Play();
  }
}

}  // namespace mimbelu
