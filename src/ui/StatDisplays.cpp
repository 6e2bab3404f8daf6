/*
 * Mirrors need values and the star balance on interface components. For the needs, a change event
 * reaches the handler that a display's constructor bound, and the handler sets a slider, tints an
 * image or picks a face, with the colours of bars and icons all going through one shared curve.
 * The star counter works in two stages: its event only records a target or jumps to the new
 * balance, and Update then moves the shown number towards that target frame by frame. The
 * reflection blocks at the top give the fields and handlers the names by which layouts reach them.
 */
#include "ui/StatDisplays.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Sonidos.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

// The strings are the keys a layout uses, as in the header's examples, so renaming a member must
// leave its string alone or existing layouts stop matching.
MIMBELU_REFLECT(DisplayBarraFelicidad) {
  using C = DisplayBarraFelicidad;
  r.Field("happiness", &C::happiness);
  r.Field("Fill", &C::Fill);
  r.Field("sinfelicidad", &C::sinfelicidad);
  r.Field("confelicidad", &C::confelicidad);
  r.Method("SetBarraFelicidad", &C::SetBarraFelicidad);
}
MIMBELU_REFLECT(DisplayBarraHambre) {
  using C = DisplayBarraHambre;
  r.Field("feeding", &C::feeding);
  r.Field("Fill", &C::Fill);
  r.Field("estomagovacio", &C::estomagovacio);
  r.Field("estomagolleno", &C::estomagolleno);
  r.Method("SetBarraEstomago", &C::SetBarraEstomago);
}
MIMBELU_REFLECT(DisplayBarraHigiene) {
  using C = DisplayBarraHigiene;
  r.Field("hygine", &C::hygine);
  r.Field("Fill", &C::Fill);
  r.Field("sinlimpieza", &C::sinlimpieza);
  r.Field("conlimpieza", &C::conlimpieza);
  r.Method("SetBarraLimpieza", &C::SetBarraLimpieza);
}
MIMBELU_REFLECT(DisplayBarraSalud) {
  using C = DisplayBarraSalud;
  r.Field("health", &C::health);
  r.Field("Fill", &C::Fill);
  r.Field("sinsalud", &C::sinsalud);
  r.Field("consalud", &C::consalud);
  r.Method("SetBarraSalud", &C::SetBarraSalud);
}
MIMBELU_REFLECT(DisplayFelicidad) {
  using C = DisplayFelicidad;
  r.Field("feliz", &C::feliz);
  r.Field("triste", &C::triste);
  r.Field("felicidad", &C::felicidad);
  r.Method("SetFelicidad", &C::SetFelicidad);
}
MIMBELU_REFLECT(DisplayHambre) {
  using C = DisplayHambre;
  r.Field("estomagovacio", &C::estomagovacio);
  r.Field("estomagolleno", &C::estomagolleno);
  r.Method("SetEstomago", &C::SetEstomago);
}
MIMBELU_REFLECT(DisplayHigiene) {
  using C = DisplayHigiene;
  r.Field("sinhigiene", &C::sinhigiene);
  r.Field("conhigiene", &C::conhigiene);
  r.Method("SetHigiene", &C::SetHigiene);
}
MIMBELU_REFLECT(DisplaySalud) {
  using C = DisplaySalud;
  r.Field("ColorSano", &C::ColorSano);
  r.Field("ColorEnfermo", &C::ColorEnfermo);
  r.Method("SetSalud", &C::SetSalud);
}
MIMBELU_REFLECT(PorcentajeAlimentacion) { r.Method("PorAlimentacion", &PorcentajeAlimentacion::PorAlimentacion); }
MIMBELU_REFLECT(PorcentajeFelicidad) { r.Method("PorFelicidad", &PorcentajeFelicidad::PorFelicidad); }
MIMBELU_REFLECT(PorcentajeHigiene) { r.Method("PorHigiene", &PorcentajeHigiene::PorHigiene); }
MIMBELU_REFLECT(PorcentajeSalud) { r.Method("PorSalud", &PorcentajeSalud::PorSalud); }
// The counter's running state is registered next to its settings; the subscription and the
// haveOriginal_ flag are not, so they stay internal.
MIMBELU_REFLECT(DisplayEstrellitas) {
  using C = DisplayEstrellitas;
  r.Field("target", &C::target);
  r.Field("current", &C::current);
  r.Field("stars", &C::stars);
  r.Field("lastvalue", &C::lastvalue);
  r.Field("lasttimesound", &C::lasttimesound);
  r.Field("delta", &C::delta);
  r.Field("ColorUno", &C::ColorUno);
  r.Field("ColorDos", &C::ColorDos);
  r.Field("ColorMix", &C::ColorMix);
  r.Field("seconds", &C::seconds);
  r.Field("value", &C::value);
  r.Field("outline", &C::outline);
  r.Field("originalone", &C::originalone);
  r.Method("SetEstrellitas", &C::SetEstrellitas);
  r.Method("SetEstrellitasInmediate", &C::SetEstrellitasInmediate);
  r.Method("SetEstrellitasSmooth", &C::SetEstrellitasSmooth);
}

Color BlendColor(const Color& a, const Color& b, float t) {
  // std::clamp passes NaN through because every comparison with it is false, so a t that isn't
  // finite is turned into 0 first. Infinity therefore gives colour a, not b.
  t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
  return a + (b - a) * t;
}

// The handler was cast to a member pointer of the base; calling it on this is valid because the
// object is of the display class that named it. Enabling again is harmless, since Once returns
// early while a subscription is held.
void NeedListener::OnEnable() {
  sub_.Once(event_, this, [this](float v) { (this->*handler_)(v); });
}

namespace {

// Every need colour moves along t² of the need's fraction f, so it changes late and then fast.
// A need outside 0..100 is shown as the nearer end: squaring first would turn -20 into 4%.
Color NeedColor(const Color& at0, const Color& at1, float f) {
  // After the clamp, a need of 50 gives f = 0.5 and moves the colour 25% of the way; a need of 90
  // moves it 81%.
  f = std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f);
  return BlendColor(at0, at1, f * f);
}

// The bar's slider is its own object's unless the layout names another; the fill is the
// slider's fill image unless the layout names one.
void TakeSlider(const Component& bar, Ref<Slider>& slider, Ref<Image>& fill) {
  // The slider has to be settled first, because the fallback for the fill is read from it. If
  // neither is found, both stay null and SetNeedBar skips them.
  if (!slider) slider = Ref<Slider>(bar.GetComponent<Slider>());
  if (!fill && slider) fill = Ref<Image>(slider->fillImage());
}

// The shared step of the four bars: the slider shows v, the fill takes the need colour.
void SetNeedBar(Slider* slider, Image* fill, const Color& at0, const Color& at100, float v) {
  // The slider gets the raw value while the colour needs a fraction, hence the division by 100
  // only for the fill.
  if (slider) slider->SetValue(v);
  if (fill) fill->color = NeedColor(at0, at100, v / 100.0f);
}

void TintImage(const Component& c, const Color& color) {
  if (auto* image = c.GetComponent<Image>()) image->color = color;
}

}  // namespace

// ---- bars ----

DisplayBarraFelicidad::DisplayBarraFelicidad()
    : NeedListener(ControlVariables::OnCambioEnFelicidad, Handler(&DisplayBarraFelicidad::SetBarraFelicidad)) {}
void DisplayBarraFelicidad::Awake() { TakeSlider(*this, happiness, Fill); }
void DisplayBarraFelicidad::SetBarraFelicidad(float v) { SetNeedBar(happiness, Fill, sinfelicidad, confelicidad, v); }

// Construction only binds the event and the handler; the display joins the event in OnEnable.
DisplayBarraHambre::DisplayBarraHambre()
    : NeedListener(ControlVariables::OnCambioEnEstomago, Handler(&DisplayBarraHambre::SetBarraEstomago)) {}
void DisplayBarraHambre::Awake() { TakeSlider(*this, feeding, Fill); }
void DisplayBarraHambre::SetBarraEstomago(float v) { SetNeedBar(feeding, Fill, estomagovacio, estomagolleno, v); }

DisplayBarraHigiene::DisplayBarraHigiene()
    : NeedListener(ControlVariables::OnCambioEnHigiene, Handler(&DisplayBarraHigiene::SetBarraLimpieza)) {}
void DisplayBarraHigiene::Awake() { TakeSlider(*this, hygine, Fill); }
void DisplayBarraHigiene::SetBarraLimpieza(float v) { SetNeedBar(hygine, Fill, sinlimpieza, conlimpieza, v); }

DisplayBarraSalud::DisplayBarraSalud()
    : NeedListener(ControlVariables::OnCambioEnSalud, Handler(&DisplayBarraSalud::SetBarraSalud)) {}
void DisplayBarraSalud::Awake() { TakeSlider(*this, health, Fill); }
void DisplayBarraSalud::SetBarraSalud(float v) { SetNeedBar(health, Fill, sinsalud, consalud, v); }

// ---- icons ----

DisplayFelicidad::DisplayFelicidad()
    : NeedListener(ControlVariables::OnCambioEnFelicidad, Handler(&DisplayFelicidad::SetFelicidad)) {}
void DisplayFelicidad::SetFelicidad(float v) {
  // The fraction is reversed and feliz is the starting colour, so the squared curve stays near
  // feliz for high values: 50 is only 25% of the way to triste, and 0 is all the way.
  TintImage(*this, NeedColor(feliz, triste, 1.0f - v / 100.0f));
  // The faces come in four bands; a shorter list (an authoring slip) keeps the face shown.
  if (felicidad.size() < 4) return;
  // The limits are strict, so exactly 75 falls in band 2 and exactly 25 in band 0. Values outside
  // 0..100 land in the end bands and need no clamp.
  const size_t band = v > 75 ? 3 : v > 50 ? 2 : v > 25 ? 1 : 0;
  if (auto* image = GetComponent<Image>()) image->sprite = felicidad[band];
}

DisplayHambre::DisplayHambre()
    : NeedListener(ControlVariables::OnCambioEnEstomago, Handler(&DisplayHambre::SetEstomago)) {}
// Here the curve starts from the empty colour, so a half-full stomach still shows 75% of
// estomagovacio.
void DisplayHambre::SetEstomago(float v) { TintImage(*this, NeedColor(estomagovacio, estomagolleno, v / 100.0f)); }

DisplayHigiene::DisplayHigiene()
    : NeedListener(ControlVariables::OnCambioEnHigiene, Handler(&DisplayHigiene::SetHigiene)) {}
void DisplayHigiene::SetHigiene(float v) { TintImage(*this, NeedColor(sinhigiene, conhigiene, v / 100.0f)); }

DisplaySalud::DisplaySalud()
    : NeedListener(ControlVariables::OnCambioEnSalud, Handler(&DisplaySalud::SetSalud)) {}
// Health is measured as distance from 100: at 80 the fraction is 0.2 and the tint only 4% ill, at
// 0 it is fully ill.
void DisplaySalud::SetSalud(float v) {
  // Negative health is as ill as it gets: the blend stops at the ill colour.
  TintImage(*this, NeedColor(ColorSano, ColorEnfermo, 1.0f - v / 100.0f));
}

// ---- percentages ----

PorcentajeAlimentacion::PorcentajeAlimentacion()
    : NeedListener(ControlVariables::OnCambioEnEstomago, Handler(&PorcentajeAlimentacion::PorAlimentacion)) {}
PorcentajeFelicidad::PorcentajeFelicidad()
    : NeedListener(ControlVariables::OnCambioEnFelicidad, Handler(&PorcentajeFelicidad::PorFelicidad)) {}
PorcentajeHigiene::PorcentajeHigiene()
    : NeedListener(ControlVariables::OnCambioEnHigiene, Handler(&PorcentajeHigiene::PorHigiene)) {}
PorcentajeSalud::PorcentajeSalud()
    : NeedListener(ControlVariables::OnCambioEnSalud, Handler(&PorcentajeSalud::PorSalud)) {}

// ---- star counter ----

void DisplayEstrellitas::Awake() {
  // An outline named by the layout wins over the one on this object. Start and the pulse both use
  // the reference settled here.
  if (!outline) outline = Ref<Outline>(GetComponent<Outline>());
}

void DisplayEstrellitas::OnEnable() {
  // This event carries an int, so the counter holds its own subscription instead of deriving from
  // NeedListener.
  sub_.Once(ControlVariables::OnCambioEnEstrellitas, this, [this](int level) { SetEstrellitas(level); });
}

void DisplayEstrellitas::Start() {
  // The resting colour must be saved before Update's pulse overwrites effectColor. The flag keeps
  // a later call from saving a pulse colour as the original.
  if (outline && !haveOriginal_) {
    originalone = outline->effectColor;
    haveOriginal_ = true;
  }
}

void DisplayEstrellitas::Show(int v) {
  if (auto* text = GetComponent<Text>()) text->text = std::to_string(v);
}

void DisplayEstrellitas::SetEstrellitas(int level) {
  // The new level is compared with the number shown, not with the old target. While counting from
  // 10 to 50 with 30 on screen, a level of 40 just moves the target, but 20 is shown at once.
  if (target == -1 || level < stars) SetEstrellitasInmediate(level);
  else target = level;
}

void DisplayEstrellitas::SetEstrellitasInmediate(int level) {
  // Making all three equal ends any count in progress; the next Update sees nothing left to do and
  // puts the outline back to rest.
  stars = target = current = level;
  Show(level);
}

void DisplayEstrellitas::SetEstrellitasSmooth(int level) {
  // Counting down would take as long as counting up for no gain: a lower balance is shown at once.
  if (stars < 0 || level < stars) SetEstrellitasInmediate(level);
  else target = level;
}

void DisplayEstrellitas::RestoreOutline() {
  // A horizontal distance of 2 marks the outline as already at rest, so idle frames write nothing.
  if (!outline || outline->effectDistance.x == 2.0f) return;
  outline->effectColor = originalone;
  outline->effectDistance = {2.0f, 2.0f};
}

void DisplayEstrellitas::Update() {
  // This also covers the time before the first balance, when both are still -1 and no number is
  // written.
  if (stars == target) {
    RestoreOutline();
    return;
  }
  if (stars < 0 || target < stars) {
    // Nothing counts from "nothing shown" or downwards; SetEstrellitas never leaves it so.
    SetEstrellitasInmediate(target);
    RestoreOutline();
    return;
  }
  // The step is 1 below a distance of 100, then a tenth of the distance's power of ten.
  const int d = target - stars;
  int step = 1;
  // A distance of 2500 leaves 25, then 2, so the step becomes 100; a distance of 99 leaves 0 and
  // the step stays 1. The step never exceeds the distance, so the count can't overshoot. It is
  // taken once per frame, whatever the frame's length.
  for (int rest = d / 100; rest > 0; rest /= 10) step *= 10;
  stars += step;
  Show(stars);

  const double now = scene().time().time;
  // Steps come every frame, but sounds are spaced by more than delta seconds: at 0.15 and 60
  // frames a second, roughly one step in ten is heard.
  if (now - lasttimesound > delta && stars != lastvalue) {
    Sonidos::SonidoIncrementoEstrellas();
    lasttimesound = static_cast<float>(now);
    lastvalue = stars;
  }
  // The test also keeps the division below from dividing by zero.
  if (seconds > 0 && outline) {
    // With seconds at 5 the phase grows by about 64 radians a second, some ten colour cycles; a
    // larger value slows the pulse.
    value = static_cast<float>(now * 1000.0 / seconds / 3.14159265358979);
    ColorMix = BlendColor(ColorUno, ColorDos, std::sin(value) * 0.5f + 0.5f);
    outline->effectColor = ColorMix;
    // Half the phase makes the width swing at half the colour's rate, between 0 and 3.
    const float dist = (std::sin(value / 2) * 0.5f + 0.5f) * 3.0f;
    outline->effectDistance = {dist, dist};
  }
  // The last unit is closed in the same frame: on reaching 41 with a target of 42, the text goes
  // straight to 42. The restore then undoes the pulse written just above.
  if (std::abs(stars - target) <= 1) {
    stars = current = target;
    Show(stars);
    RestoreOutline();
  }
}

}  // namespace mimbelu
