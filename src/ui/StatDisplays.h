#pragma once
// The need displays and the star counter: interface components that mirror the vitals on screen.
// Each listens to one change event of ControlVariables and never reads or changes the vitals.
//
//   {"type": "DisplayBarraFelicidad", "Fill": "Fill Area/Fill", "sinfelicidad": [1,0,0,1], ...}
//   {"type": "DisplayFelicidad", "felicidad": ["procedural/icon?shape=face_cry", ...]}
//   {"type": "DisplayEstrellitas", "ColorUno": [1,0.8,0.2,1], "ColorDos": [1,0.5,0,1]}
//
// A display subscribes when it is first enabled and stays subscribed while hidden, so a panel
// shown again is already current; it leaves the event when destroyed, and never joins twice.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace mimbelu {

class Image;
class Outline;
class Slider;
class Text;
class Texture;

// One subscription to a need event, made once for the lifetime of its display.
class NeedSubscription {
public:
  ~NeedSubscription() { Release(); }
  template <class... Args, class Fn>
  void Once(Event<Args...>& event, const Object* owner, Fn&& fn) {
    if (release_) return;
    const EventToken token = event.Subscribe(owner, std::function<void(Args...)>(std::forward<Fn>(fn)));
    release_ = [&event, token] { event.Unsubscribe(token); };
  }
  void Release() {
    if (release_) release_();
    release_ = nullptr;
  }
  bool subscribed() const { return static_cast<bool>(release_); }

private:
  std::function<void()> release_;
};

// The linear blend of two colours, t clamped to 0..1.
Color BlendColor(const Color& a, const Color& b, float t);

// A component listening to one need event for its whole life: it joins on its first enable,
// stays joined while hidden, leaves when destroyed, and never joins twice. It has no entry
// in the class table, so the displays' entries lead straight to Component's.
class NeedListener : public Component {
public:
  bool subscribed() const { return sub_.subscribed(); }
  void OnEnable() override;
  void OnDestroy() override { sub_.Release(); }

protected:
  // The display's own handler, taken as a member of the base: `Handler(&Display::SetX)`.
  using Handler = void (NeedListener::*)(float);
  NeedListener(Event<float>& event, Handler handler) : event_(event), handler_(handler) {}

private:
  Event<float>& event_;
  Handler handler_;
  NeedSubscription sub_;
};

// ---- bars (on a Slider) ----

class DisplayBarraFelicidad : public NeedListener {
  MIMBELU_COMPONENT(DisplayBarraFelicidad, NeedListener)
  DisplayBarraFelicidad();
  Ref<Slider> happiness;
  Ref<Image> Fill;
  Color sinfelicidad{0.9f, 0.2f, 0.2f, 1.0f};
  Color confelicidad{0.2f, 0.8f, 0.3f, 1.0f};
  void SetBarraFelicidad(float v);
  void Awake() override;
};

class DisplayBarraHambre : public NeedListener {
  MIMBELU_COMPONENT(DisplayBarraHambre, NeedListener)
  DisplayBarraHambre();
  Ref<Slider> feeding;
  Ref<Image> Fill;
  Color estomagovacio{1.0f, 1.0f, 1.0f, 1.0f};
  Color estomagolleno{0.9f, 0.2f, 0.2f, 1.0f};
  void SetBarraEstomago(float v);
  void Awake() override;
};

class DisplayBarraHigiene : public NeedListener {
  MIMBELU_COMPONENT(DisplayBarraHigiene, NeedListener)
  DisplayBarraHigiene();
  Ref<Slider> hygine;
  Ref<Image> Fill;
  Color sinlimpieza{1.0f, 1.0f, 1.0f, 1.0f};
  Color conlimpieza{0.9f, 0.2f, 0.2f, 1.0f};
  void SetBarraLimpieza(float v);
  void Awake() override;
};

class DisplayBarraSalud : public NeedListener {
  MIMBELU_COMPONENT(DisplayBarraSalud, NeedListener)
  DisplayBarraSalud();
  Ref<Slider> health;
  Ref<Image> Fill;
  Color sinsalud{1.0f, 1.0f, 1.0f, 1.0f};
  Color consalud{0.9f, 0.2f, 0.2f, 1.0f};
  void SetBarraSalud(float v);
  void Awake() override;
};

// ---- icons (on an Image) ----

class DisplayFelicidad : public NeedListener {
  MIMBELU_COMPONENT(DisplayFelicidad, NeedListener)
  DisplayFelicidad();
  Color feliz{0.2f, 0.8f, 0.3f, 1.0f};
  Color triste{0.9f, 0.2f, 0.2f, 1.0f};
  std::vector<std::shared_ptr<Texture>> felicidad;  // four faces, saddest first
  void SetFelicidad(float v);
};

class DisplayHambre : public NeedListener {
  MIMBELU_COMPONENT(DisplayHambre, NeedListener)
  DisplayHambre();
  Color estomagovacio{0.9f, 0.2f, 0.2f, 1.0f};
  Color estomagolleno{0.2f, 0.8f, 0.3f, 1.0f};
  void SetEstomago(float v);
};

class DisplayHigiene : public NeedListener {
  MIMBELU_COMPONENT(DisplayHigiene, NeedListener)
  DisplayHigiene();
  Color sinhigiene{1.0f, 1.0f, 1.0f, 1.0f};
  Color conhigiene{0.9f, 0.2f, 0.2f, 1.0f};
  void SetHigiene(float v);
};

class DisplaySalud : public NeedListener {
  MIMBELU_COMPONENT(DisplaySalud, NeedListener)
  DisplaySalud();
  Color ColorSano{1.0f, 1.0f, 1.0f, 1.0f};
  Color ColorEnfermo{0.9f, 0.2f, 0.2f, 1.0f};
  void SetSalud(float v);
};

// ---- the statistics panel's percentages: listeners without a visible effect yet ----

class PorcentajeAlimentacion : public NeedListener {
  MIMBELU_COMPONENT(PorcentajeAlimentacion, NeedListener)
  PorcentajeAlimentacion();
  void PorAlimentacion(float) {}
};

class PorcentajeFelicidad : public NeedListener {
  MIMBELU_COMPONENT(PorcentajeFelicidad, NeedListener)
  PorcentajeFelicidad();
  void PorFelicidad(float) {}
};

class PorcentajeHigiene : public NeedListener {
  MIMBELU_COMPONENT(PorcentajeHigiene, NeedListener)
  PorcentajeHigiene();
  void PorHigiene(float) {}
};

class PorcentajeSalud : public NeedListener {
  MIMBELU_COMPONENT(PorcentajeSalud, NeedListener)
  PorcentajeSalud();
  void PorSalud(float) {}
};

// ---- the star counter (on a Text with an Outline) ----
// A balance that rises counts up, in steps that shrink as the distance does; one that drops, or
// the first one, is shown at once. The outline pulses between two colours while counting.
class DisplayEstrellitas : public Component {
  MIMBELU_COMPONENT(DisplayEstrellitas, Component)
  int target = -1;   // balance to count to; -1 until something is shown
  int current = 0;   // last balance the counter settled on
  int stars = -1;    // value shown now
  int lastvalue = -1;
  float lasttimesound = 0;
  float delta = 0.15f;  // least seconds between two counting sounds
  Color ColorUno{1.0f, 0.85f, 0.2f, 1.0f};
  Color ColorDos{1.0f, 0.45f, 0.1f, 1.0f};
  Color ColorMix{0.0f};
  float seconds = 5;  // divisor of the pulse speed; <= 0: no pulse
  float value = 0;    // pulse phase of the last frame
  Ref<Outline> outline;
  Color originalone{0.0f, 0.0f, 0.0f, 0.5f};

  void SetEstrellitas(int level);
  void SetEstrellitasInmediate(int level);
  void SetEstrellitasSmooth(int level);
  bool subscribed() const { return sub_.subscribed(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override { sub_.Release(); }

private:
  void Show(int v);
  void RestoreOutline();
  NeedSubscription sub_;
  bool haveOriginal_ = false;
};

}  // namespace mimbelu
