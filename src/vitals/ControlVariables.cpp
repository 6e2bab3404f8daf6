/*
 * Keeps the baby's needs, stars and level, restores them from the preferences and turns them into
 * what the player sees. Start loads each stored value and applies the decay for the hours since
 * its date; from then on FixedUpdate moves the needs in small steps, derives hunger, size, dirt
 * and fatness from them, feeds meshes and animators, and raises the change events. Setters write
 * only the fields, and the next tick picks those writes up. The static functions forward to the
 * one instance, with a fallback or no effect when there is none.
 */
#include "vitals/ControlVariables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "audio/ControDeSonidos.h"
#include "baby/Bebe.h"
#include "baby/ClothsManager.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/ReflectGuarded.h"
#include "engine/time/DateTimeReflect.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "localization/LocalizationManager.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {

Event<float> ControlVariables::OnCambioEnSalud;
Event<float> ControlVariables::OnCambioEnEstomago;
Event<float> ControlVariables::OnCambioEnFelicidad;
Event<float> ControlVariables::OnCambioEnHigiene;
Event<int> ControlVariables::OnCambioEnEstrellitas;
Event<const DateTime&> ControlVariables::OnPonNacimiento;

// The events are static and outlive any one vitals object, so their subscribers have to be cleared
// with the rest of the static state.
MIMBELU_STATIC_RESET(ControlVariables) {
  ControlVariables::OnCambioEnSalud.Clear();
  ControlVariables::OnCambioEnEstomago.Clear();
  ControlVariables::OnCambioEnFelicidad.Clear();
  ControlVariables::OnCambioEnHigiene.Clear();
  ControlVariables::OnCambioEnEstrellitas.Clear();
  ControlVariables::OnPonNacimiento.Clear();
}

// The strings are the names by which data and messages reach these members, so they must keep
// their spelling even if a C++ member is renamed. The exact remainders of the needs are not listed
// here: they are rebuilt from the visible fields.
MIMBELU_REFLECT(ControlVariables) {
  using C = ControlVariables;
  r.Field("GUI", &C::GUI);
  r.Field("go", &C::go);
  r.Field("nacio", &C::nacio);
  r.Field("NombreBebe", &C::NombreBebe);
  r.Field("Estrellitas", &C::Estrellitas);
  r.Field("EstrellitasGanadas", &C::EstrellitasGanadas);
  r.Field("EstrellitasGastadas", &C::EstrellitasGastadas);
  r.Field("Level", &C::Level);
  r.Field("PorcentajeLevel", &C::PorcentajeLevel);
  r.Field("AlimentacionEfectiva", &C::AlimentacionEfectiva);
  r.Field("AlimentacionEfectivaTOPE", &C::AlimentacionEfectivaTOPE);
  r.Field("estomago", &C::estomago);
  r.Field("Sobreestomago", &C::Sobreestomago);
  r.Field("EstomagoVelocidadDescenso", &C::EstomagoVelocidadDescenso);
  r.Field("size", &C::size);
  r.Field("gordura", &C::gordura);
  r.Field("AdelgazamientoVelocidadDescenso", &C::AdelgazamientoVelocidadDescenso);
  r.Field("SobreAlimentacionAGordura", &C::SobreAlimentacionAGordura);
  r.Field("felicidad", &C::felicidad);
  r.Field("felicidadVelocidadDescenso", &C::felicidadVelocidadDescenso);
  r.Field("salud", &C::salud);
  r.Field("saludVelocidadDescenso", &C::saludVelocidadDescenso);
  r.Field("VelocidaDeEnsucie", &C::VelocidaDeEnsucie);
  r.Field("hambre", &C::hambre);
  r.Field("panialSucio", &C::panialSucio);
  r.Field("suciedad", &C::suciedad);
  r.Field("cabezon", &C::cabezon);
  r.Field("TamInicial", &C::TamInicial);
  r.Field("TamFinal", &C::TamFinal);
  r.Field("ImpuestoPorNivelEscenarios", &C::ImpuestoPorNivelEscenarios);
  r.Field("ImpuestoPorNivelTienda", &C::ImpuestoPorNivelTienda);
  r.Field("xanterior", &C::xanterior);
  r.Field("yanterior", &C::yanterior);
  r.Field("velocidad", &C::velocidad);
  r.Field("EstadosBebe", &C::EstadosBebe);
  r.Field("an", &C::an);
  r.Field("anCara", &C::anCara);
  r.Field("panial", &C::panial);
  r.Field("piel", &C::piel);
  r.Field("carota", &C::carota);
  r.Field("particulasPanialAtt", &C::particulasPanialAtt);
  r.Field("nacimiento", &C::nacimiento);
  r.Field("monedaacumulada", &C::monedaacumulada);
  r.Field("head", &C::head);
  r.Field("ultimoCambio", &C::ultimoCambio);
  r.Field("anunciosVistos", &C::anunciosVistos);
  r.Field("creado", &C::creado);
  r.Field("MaterialNormal", &C::MaterialNormal);
  r.Field("MaterialTransparente", &C::MaterialTransparente);
  r.Field("TexturasCara", &C::TexturasCara);
  r.Field("texturaCaraActual", &C::texturaCaraActual);
  r.Field("TexturasCuerpo", &C::TexturasCuerpo);
  r.Field("parteTransparente", &C::parteTransparente);
  r.Field("sesuperoelnivel", &C::sesuperoelnivel);

  r.Method("SetNameNoStatic", &C::SetNameNoStatic);
  r.Method("OcultarBrazosNoStatic", &C::OcultarBrazosNoStatic);
  r.Method("OcultarCuerpoNoStatic", &C::OcultarCuerpoNoStatic);
  r.Method("OcultarPiernasNoStatic", &C::OcultarPiernasNoStatic);
  r.Method("OcultarCaderaNoStatic", &C::OcultarCaderaNoStatic);
  r.Method("SetGordura", &C::SetGordura);
  r.Method("SetSuciedad", &C::SetSuciedad);
  r.Method("SetSalud", &C::SetSalud);
  r.Method("SetFelicidad", &C::SetFelicidad);
  r.Method("SetHambre", &C::SetHambre);
  r.Method("CambioDeIdioma", &C::CambioDeIdioma);
  r.Method("RefrescaSuciedad", &C::RefrescaSuciedad);
  r.Method("suenalloro", &C::suenalloro);
  r.Method("ArrancarNotificaciones", &C::ArrancarNotificaciones);
  r.Method("GUIswitch", &C::GUIswitch);
  r.Method("sumaEstrellas", &C::sumaEstrellas);
  r.Method("ActualizaContadorEstrellas", &C::ActualizaContadorEstrellas);
  r.Method("RecompensaConEstrellas", &C::RecompensaConEstrellas);
  r.Method("GetVelocidadNoStatic", &C::GetVelocidadNoStatic);
  C::ReflejaCuidadosYEstrellas(r);
}

// ---- creation and teardown ------------------------------------------------------------------

void ControlVariables::Awake() {
  // Each tagged object is optional: when one is missing its reference keeps what it had, and the
  // later code checks before using it.
  if (GameObject* malla = scene().FindWithTag("mallabebe")) {
    go = malla;
    piel = malla->GetComponent<SkinnedMeshRenderer>();
  }
  if (GameObject* bebe = scene().FindWithTag("Bebe")) EstadosBebe = bebe->GetComponent<Bebe>();
  // Only the object whose claim succeeds is marked as created.
  if (ClaimInstance(this)) creado = true;
}

void ControlVariables::OnDestroy() { ReleaseInstance(this); }

// ---- start-up restore -------------------------------------------------------------------------

void ControlVariables::Start() {
  RestauraNombre();
  RestauraNacimiento();
  RestauraEstomago();
  RestauraSuciedad();
  RestauraPanial();
  MuestraOfertaAnuncio();
  RestauraEstrellas();
  MuestraNivel();
  RestauraFelicidadGorduraSalud();
  // Sent after every restore step, because the summary reads the birth date, stars and level that
  // those steps load.
  Services::Analytics().CustomEvent("Arranque", BabySummary());

  // The first birth date and the first diaper date are written without a Save of their own; this
  // one covers them.
  Preferences::Save();
  // Subscribed only now, since the texts were already composed above in the current language.
  LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdioma(); });
  scene().System<ImGuiOverlay>().AddDrawer(this, [this] { OnGUI(); });
}

void ControlVariables::RestauraNombre() {
  // SetNameNoStatic writes this flag along with the name; until it exists every start asks for a
  // name.
  if (!Preferences::HasKey("TieneNombre")) InterfaceManager::SacarPanelNombre();
  else NombreBebe = Preferences::GetString("Nombre");
}

void ControlVariables::RestauraNacimiento() {
  if (Preferences::HasKey("nacio")) {
    nacio = true;
    nacimiento = RecuperaFecha("naciofecha");
  } else {
    nacimiento = DateTime::Now();
    Preferences::SetBool("nacio", true);
    SalvaFecha("naciofecha", nacimiento);
    nacio = true;
  }
  // Raised for a restored date as well as a new one, so listeners get the birth date at every
  // start.
  OnPonNacimiento.Raise(nacimiento);
}

// Restores one need from its stored value and date, then applies the change for the hours between.
// porHora is signed: a stored 80 with -5 per hour and 4 hours gives 60, then the bounds apply.
// Returns false, leaving the field alone, when the value is missing or not finite, or when
// conFecha asks for a date that is not there; the callers then store a fresh pair.
bool ControlVariables::RestauraPar(std::string_view nombre, Guarded<float>& campo, NecesidadExacta& exacta,
                                   double porHora, double minimo, double maximo, bool conFecha) {
  // For "salud" the keys are "saludvalue" and "saludfecha"; GuardaParNuevo builds the same ones,
  // so the two must change together.
  const std::string valor = std::string(nombre) + "value", fecha = std::string(nombre) + "fecha";
  if (!Preferences::HasKey(valor) || (conFecha && !Preferences::HasKey(fecha))) return false;
  const float guardado = Preferences::GetFloat(valor);
  if (!std::isfinite(guardado)) {
    Log::Error(fmt::format("the stored {} is {}, not a finite number; it starts again from {}", valor,
                           FloatToText(guardado), FloatToText(campo)));
    return false;
  }
  // In double, as the tick runs: a restart shows what the running game would have shown.
  double restaurado = std::clamp(guardado + porHora * HoursSinceStoredDate(fecha), minimo, maximo);
  // Only a rate authored as infinite gets here (the tick says so): keep the stored value.
  if (!std::isfinite(restaurado)) restaurado = std::clamp(static_cast<double>(guardado), minimo, maximo);
  // Goes through Fija rather than a plain assignment, so the first tick continues from the exact
  // double.
  Fija(campo, exacta, restaurado);
  return true;
}

void ControlVariables::GuardaParNuevo(std::string_view nombre, float valor) {
  // The date is written with the value because the next start counts the decay from it.
  SalvaFecha(std::string(nombre) + "fecha", DateTime::Now());
  Preferences::SetFloat(std::string(nombre) + "value", valor);
  Preferences::Save();
}

namespace {
// Stands for an open end in the bounds given to RestauraPar and Mueve.
constexpr double kSinLimite = std::numeric_limits<double>::infinity();
}  // namespace

// The effective food is a lifetime total and does not decay. A stomach value without its date
// restores as empty (the missing date is the year 1).
void ControlVariables::RestauraEstomago() {
  if (Preferences::HasKey("AlimentacionEfectivavalue")) {
    const float total = Preferences::GetFloat("AlimentacionEfectivavalue");
    if (std::isfinite(total)) AlimentacionEfectiva = total;
    else Log::Error("the stored AlimentacionEfectivavalue is not a finite number; it is left at " +
                    FloatToText(AlimentacionEfectiva));
  }
  // Negated because RestauraPar adds its rate. Both stomach values drain at this one speed.
  const double digestion = -static_cast<double>(EstomagoVelocidadDescenso);
  if (!RestauraPar("estomago", estomago, estomagoExacta_, digestion, 0.0, kSinLimite, false))
    GuardaParNuevo("estomago", estomago);
  if (!RestauraPar("Sobreestomago", Sobreestomago, sobreestomagoExacta_, digestion, 0.0, kSinLimite, false))
    GuardaParNuevo("Sobreestomago", Sobreestomago);
}

// No lower bound here: the tick does not lower dirt either. A fresh pair stores 0 while the
// authored dirt stays in memory.
void ControlVariables::RestauraSuciedad() {
  // The rate is positive here: dirt grows while the game is closed and stops at 100.
  if (!RestauraPar("suciedad", suciedad, suciedadExacta_, VelocidaDeEnsucie, -kSinLimite, 100.0, false))
    GuardaParNuevo("suciedad", 0.0f);
}

// Whether the diaper is soiled is the tick's business.
void ControlVariables::RestauraPanial() {
  if (!Preferences::HasKey("ultimocambiofecha")) {
    // With no stored change the 8 hours counted by RevisaPanial start now.
    ultimoCambio = DateTime::Now();
    SalvaFecha("ultimocambiofecha", ultimoCambio);
  } else {
    ultimoCambio = RecuperaFecha("ultimocambiofecha");
  }
}

// The counter hears about the 1000 first stars before they are written.
void ControlVariables::RestauraEstrellas() {
  // Taken before anything is written, as it decides both the starting amount and whether to store
  // it.
  const bool primeraVez = !Preferences::HasKey("estrellitas");
  Estrellitas = primeraVez ? 1000 : Preferences::GetInt("estrellitas");
  ActualizaContadorEstrellas();
  if (primeraVez) {
    Preferences::SetInt("estrellitas", 1000);
    Preferences::Save();
  }
  if (Preferences::HasKey("estrellitasganadas")) {
    // The earned and spent totals are kept apart from the balance; a missing one is stored with
    // its in-memory value.
    EstrellitasGanadas = Preferences::GetInt("estrellitasganadas");
  } else {
    Preferences::SetInt("estrellitasganadas", EstrellitasGanadas);
    Preferences::Save();
  }
  if (Preferences::HasKey("estrellitasgastadas")) {
    EstrellitasGastadas = Preferences::GetInt("estrellitasgastadas");
  } else {
    Preferences::SetInt("estrellitasgastadas", EstrellitasGastadas);
    Preferences::Save();
  }
}

// These decay only from a complete pair; half a pair is replaced by the in-memory value with the
// current date.
void ControlVariables::RestauraFelicidadGorduraSalud() {
  if (!RestauraPar("felicidad", felicidad, felicidadExacta_, -felicidadVelocidadDescenso, 0.0, kSinLimite, true))
    GuardaParNuevo("felicidad", felicidad);
  // Fatness is the one value here that may go below zero, hence the bounds on both sides.
  if (!RestauraPar("gordura", gordura, gorduraExacta_, -AdelgazamientoVelocidadDescenso, -100.0, 100.0, true))
    GuardaParNuevo("gordura", gordura);
  if (!RestauraPar("salud", salud, saludExacta_, -saludVelocidadDescenso, 0.0, kSinLimite, true))
    GuardaParNuevo("salud", salud);
}

void ControlVariables::MuestraOfertaAnuncio() {
  // The offer grows by one star with each ad seen: none seen offers 20, five seen offer 25.
  int n = 20;
  if (Preferences::HasKey("anunciosVistos")) {
    anunciosVistos = Preferences::GetInt("anunciosVistos");
    n = anunciosVistos + 20;
  }
  const std::string estrellas = LocalizationManager::GetText("stars");
  InterfaceManager::ponStringEnBanner(LocalizationManager::GetText("Watch_a_trailer_1") + "\n+" +
                                      std::to_string(n) + " " + estrellas + " !!!!!");
  InterfaceManager::ponStringEnTienda(LocalizationManager::GetText("Buy_some_stars") + " " +
                                      std::to_string(n) + "  " + estrellas + "!!");
}

void ControlVariables::MuestraNivel() {
  // Without a stored level the interface shows 1 and the Level field is left as it was.
  int mostrado = 1;
  if (Preferences::HasKey("Level")) {
    Level = Preferences::GetInt("Level");
    mostrado = Level;
  }
  InterfaceManager::SetLevel(mostrado);
  if (Preferences::HasKey("PorcentajeLevel")) {
    PorcentajeLevel = Preferences::GetFloat("PorcentajeLevel");
    InterfaceManager::SetPorcentaje(PorcentajeLevel);
  }
}

void ControlVariables::CambioDeIdioma() {
  // Both calls compose their output anew from the stored numbers, which also reloads
  // anunciosVistos, Level and PorcentajeLevel. A change to those fields that was not stored is
  // replaced by the stored value here.
  MuestraOfertaAnuncio();
  MuestraNivel();
}

namespace {
// Whole units, fraction dropped. A birth date edited from outside (or a clock set far off) can
// put the age beyond 32 bits of minutes: report the bound instead of an arbitrary number.
int32_t EdadEntera(double unidades) {
  // The clamp has to come before the cast, since converting a double outside the int32 range is
  // undefined behaviour. 1.9 becomes 1 and -1.9 becomes -1.
  return static_cast<int32_t>(std::clamp(std::trunc(unidades), double{INT32_MIN}, double{INT32_MAX}));
}
}  // namespace

AnalyticsParams ControlVariables::BabySummary() const {
  const TimeSpan edad = DateTime::Now() - nacimiento;
  return {
      {"EdadEnDias", EdadEntera(edad.TotalDays())},
      {"EdadEnMinutos", EdadEntera(edad.TotalMinutes())},
      {"EstrellasHucha", Estrellitas.Get()},
      {"EstrellasGanadas", EstrellitasGanadas.Get()},
      {"EstrellasGastadas", EstrellitasGastadas.Get()},
      {"anunciosVistos", static_cast<int32_t>(anunciosVistos)},
      {"Level", Level.Get()},
      {"Size", size.Get()},
  };
}

// ---- the vital tick ---------------------------------------------------------------------------

void ControlVariables::FixedUpdate() {
  // The order matters from here on: the needs decay first, then hunger and the visuals are derived
  // from the new values, and the listeners hear of them last.
  CelebraNivelPendiente();
  PonCansancio();
  RevisaPanial();
  DecaeNecesidades(Time::deltaTime());
  // Hunger is only the mirror of the stomach: 30 gives 70, and a stomach of 100 or more gives 0.
  // It is recomputed each tick, so a value written to hambre alone does not last.
  hambre = std::clamp(100.0f - estomago, 0.0f, 100.0f);
  PonTamano();
  PonSuciedad();
  PonGordura();
  PonAnimo();
  AvisaCambios();
}

// A level-up is celebrated once the baby is idle (no baby controller: nothing to wait for).
void ControlVariables::CelebraNivelPendiente() {
  // While the baby is busy the flag stays up and the next tick tries again.
  if (!sesuperoelnivel || (EstadosBebe && EstadosBebe->Estado != Bebe::state::standby)) return;
  // The reward follows the level already reached: level 3 pays 20 stars, level 1 pays none.
  RecompensaConEstrellas(Level * 10 - 10);
  // Lowered in the same call that pays, so one level-up is rewarded once.
  sesuperoelnivel = false;
  EscenarioDatabase::RefrescaStatic();
  InterfaceManager::SeSuperoElNivel(Level);
  Services::Analytics().CustomEvent("sesuperoelnivel", BabySummary());
}

void ControlVariables::PonCansancio() {
  // Body and face get the same tiredness: 0 with the lamp on, 9 with it off.
  const float cansancio = EscenarioDatabase::bombillaEncendida ? 0.0f : 9.0f;
  if (an) an->SetFloat("Cansancio", cansancio);
  if (anCara) anCara->SetFloat("Cansancio", cansancio);
}

// Soiled strictly more than 8 hours after the change; only a change cleans it.
void ControlVariables::RevisaPanial() {
  // The flag is only ever raised here, never lowered, so a soiled diaper stays soiled however
  // often this runs.
  if (HoursSince(ultimoCambio) > 8.0) panialSucio = true;
  if (particulasPanialAtt) particulasPanialAtt->SetEmission(panialSucio);
}

// Stores a need as the float others see plus the part that float cannot hold. For 0.1 the field
// shows 0.1f and the remainder is about -1.5e-9; the two together give the double back. Every
// exact write goes through here, so field and remainder stay in step.
void ControlVariables::Fija(Guarded<float>& campo, NecesidadExacta& exacta, double valor) {
  const float mostrado = static_cast<float>(valor);
  exacta.mostrado = mostrado;
  exacta.resto = valor - static_cast<double>(mostrado);
  exacta.tomada = true;
  campo = mostrado;
}

// Moves one need by one tick without losing small steps. At 0.5 per hour a 0.02 s tick lowers 80
// by about 2.8e-6, less than half the gap between floats there (about 3.8e-6), so a plain float
// would never move. Instead the change is added to the exact double, and Fija shows its nearest
// float.
void ControlVariables::Mueve(Guarded<float>& campo, NecesidadExacta& exacta, double cambio, double minimo,
                             double maximo, const char* nombre) {
  const float visto = campo;
  // A field that differs from the last value shown was written by someone else, such as a setter.
  // That value becomes the new base and the old remainder is dropped.
  if (!exacta.tomada || visto != exacta.mostrado) {
    if (std::isfinite(visto)) {
      Fija(campo, exacta, visto);
    } else {
      Log::Error(fmt::format("ControlVariables.{} was set to {}; it keeps {}", nombre, FloatToText(visto),
                             FloatToText(exacta.mostrado)));
      // Nothing earlier exists to fall back on, so the need starts at 0, or at the bound nearest
      // to it. Otherwise the last exact value still stands, and the final Fija writes it back over
      // the bad one.
      if (!exacta.tomada) Fija(campo, exacta, std::clamp(0.0, minimo, maximo));
    }
  }
  double valor = exacta.Valor() + cambio;
  // Plain comparisons let a NaN through, as it fails both, so it reaches the finite check below.
  if (valor < minimo) valor = minimo;
  if (valor > maximo) valor = maximo;
  if (!std::isfinite(valor)) {
    // Only an authored rate that is not finite gets here: the need stays where it was.
    if (!exacta.avisadaNoFinita)
      Log::Error(fmt::format("ControlVariables.{}: its rate is not finite; it stays at {}", nombre,
                             FloatToText(exacta.mostrado)));
    // Logged once per need, since the same rate would fail again at every tick.
    exacta.avisadaNoFinita = true;
    valor = exacta.Valor();
  }
  Fija(campo, exacta, valor);
}

void ControlVariables::DecaeNecesidades(float dt) {
  // Rates are per hour and dt is in seconds: at 36 per hour a 0.02 s tick moves a need by 0.0002.
  const double horas = static_cast<double>(dt) / 3600.0;
  // Fatness falls through 0 and on to -100, so an unfed baby goes from fat to thin.
  Mueve(gordura, gorduraExacta_, -horas * AdelgazamientoVelocidadDescenso, -100.0, kSinLimite, "gordura");
  Mueve(felicidad, felicidadExacta_, -horas * felicidadVelocidadDescenso, 0.0, kSinLimite, "felicidad");
  Mueve(salud, saludExacta_, -horas * saludVelocidadDescenso, 0.0, kSinLimite, "salud");
  const double digerido = horas * EstomagoVelocidadDescenso;
  Mueve(estomago, estomagoExacta_, -digerido, 0.0, kSinLimite, "estomago");
  Mueve(Sobreestomago, sobreestomagoExacta_, -digerido, 0.0, kSinLimite, "Sobreestomago");
  // The only need that rises on its own, so its limit is the upper one.
  Mueve(suciedad, suciedadExacta_, horas * VelocidaDeEnsucie, -kSinLimite, 100.0, "suciedad");
}

// The body grows with the food that fitted; once fully grown it shows the final size.
void ControlVariables::PonTamano() {
  // Linear in the food eaten: from 1 to 2, with half of the needed food, the scale is 1.5.
  float s = TamInicial + (TamFinal - TamInicial) * AlimentacionEfectiva / AlimentacionEfectivaTOPE;
  if (!(s < TamFinal)) s = TamFinal;  // also when no food is needed to grow (0 / 0)
  // The transform is written only when the size differs, not at every tick.
  if (transform().localScale != glm::vec3(s)) transform().localScale = glm::vec3(s);
}

void ControlVariables::PonSuciedad() {
  if (go)
    if (auto* r = go->GetComponent<Renderer>())
      if (auto m = r->material()) m->SetFloat("_Blend", suciedad / 100.0f);
  // Without forcing, textures are swapped only when the dirt reaches another stage.
  RefrescaSuciedad(false);
}

// Fatness shapes (index 0 fat, 1 thin), on the clothes and the diaper too.
void ControlVariables::PonGordura() {
  ClothsManager::SetGordura(gordura);
  if (panial) panial->SetFloat("Blend", gordura);
  // One signed value feeds two shapes that are never both active: 30 gives fat 30 and thin 0,
  // while -40 gives fat 0 and thin 40.
  const float gordo = gordura > 0.0f ? gordura.Get() : 0.0f;
  const float flaco = gordura > 0.0f ? 0.0f : -gordura;
  for (SkinnedMeshRenderer* malla : {piel.Get(), carota.Get()}) {
    if (!malla) continue;
    malla->SetBlendShapeWeight(0, gordo);
    malla->SetBlendShapeWeight(1, flaco);
  }
}

void ControlVariables::PonAnimo() {
  for (Animator* a : {an.Get(), anCara.Get()}) {
    if (!a) continue;
    a->SetFloat("Salud", salud);
    a->SetFloat("Felicidad", felicidad);
  }
}

void ControlVariables::AvisaCambios() {
  // Raised at every tick, changed or not, so a listener that joins late is up to date after one
  // tick.
  OnCambioEnSalud.Raise(salud);
  OnCambioEnEstomago.Raise(estomago);
  OnCambioEnFelicidad.Raise(felicidad);
  // Listeners get cleanliness, the reverse of dirt: dirt 30 is reported as 70.
  OnCambioEnHigiene.Raise(100.0f - suciedad);
}

void ControlVariables::Update() {
  // One draw serves both animators, so face and body see the same number in a frame. The division
  // leaves whole numbers: a draw of 1234 gives 12.
  const float r = static_cast<float>(Random::Range(0, 10000) / 100);
  if (anCara) anCara->SetFloat("random", r);
  if (an) an->SetFloat("random", r);

  if (Input::GetKeyDown(Key::Escape)) {
    // The closing event goes out before the quit is asked for.
    Services::Analytics().CustomEvent("Cierre", BabySummary());
    Application::Quit();
  }
}

void ControlVariables::LateUpdate() {
  if (head) head->localScale = glm::vec3(cabezon.Get());
}

// ---- body appearance ----------------------------------------------------------------------------

void ControlVariables::RefrescaSuciedad(bool siosi) {
  // The shorter list sets the number of stages, so one index is valid for both face and body. With
  // either list empty there is nothing to show.
  const int n = static_cast<int>(std::min(TexturasCara.size(), TexturasCuerpo.size()));
  if (n == 0) return;
  // Dirt is kept within 0..100 by the tick, but the direct setters don't clamp: keep the
  // product (and so its conversion and the stage) in range whatever they stored.
  const float etapas = static_cast<float>(TexturasCara.size() - 1);
  // Scaled so that stages fall at whole hundreds. With five face textures dirt 60 gives 60 * 4 =
  // 240, stage 2; the last stage needs the full 100.
  float sucio = suciedad * etapas;
  if (!(sucio >= 0.0f)) sucio = 0.0f;  // negative, or not a number
  if (sucio > 100.0f * etapas) sucio = 100.0f * etapas;
  const int c = static_cast<int>(sucio);  // truncated toward zero
  // The cap matters when the body list is shorter than the face list, which alone set the scale.
  const int stage = std::min(c / 100, n - 1);
  // siosi forces the textures on again even when the stage is the same, which OcultarParte needs
  // after swapping a material.
  if (stage == texturaCaraActual && !siosi) return;

  if (carota) {
    auto& cara = carota->materials();
    if (cara.size() > 4 && cara[4]) cara[4]->SetTexture("_MainTex", TexturasCara[stage]);
  }
  if (piel) {
    auto& cuerpo = piel->materials();
    // Hidden parts are skipped so that the skin texture is not put on their transparent material.
    for (size_t i = 0; i < parteTransparente.size() && i < cuerpo.size(); ++i)
      if (!parteTransparente[i] && cuerpo[i]) cuerpo[i]->SetTexture("_MainTex", TexturasCuerpo[stage]);
  }
  texturaCaraActual = stage;
}

// Hides or shows one body part by swapping the material in its slot. slot must be a valid index of
// parteTransparente, which is not resized here, unlike the material list.
void ControlVariables::OcultarParte(int slot, bool ocultar) {
  if (!piel) return;
  auto mats = piel->materials();
  if (static_cast<size_t>(slot) >= mats.size()) mats.resize(static_cast<size_t>(slot) + 1);
  mats[static_cast<size_t>(slot)] = ocultar ? MaterialTransparente : MaterialNormal;
  // Marked before the refresh below, which reads it to decide which parts get the skin texture.
  parteTransparente[static_cast<size_t>(slot)] = ocultar;
  piel->SetMaterials(std::move(mats));
  // Forced because the stage has not changed, yet a part shown again needs the texture of the
  // current dirt.
  RefrescaSuciedad(true);
}

// These fronts do nothing while there is no vitals object.
void ControlVariables::OcultarBrazos(bool o) { if (instance) instance->OcultarBrazosNoStatic(o); }
void ControlVariables::OcultarCuerpo(bool o) { if (instance) instance->OcultarCuerpoNoStatic(o); }
void ControlVariables::OcultarPiernas(bool o) { if (instance) instance->OcultarPiernasNoStatic(o); }
void ControlVariables::OcultarCadera(bool o) { if (instance) instance->OcultarCaderaNoStatic(o); }

// ---- sound ------------------------------------------------------------------------------------

void ControlVariables::PonClip(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto) {
  if (instance) instance->PonClipNoStatic(std::move(Sonido), loop, efecto);
}

void ControlVariables::PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto) {
  // The clip is played by the sound component on this same object; without one the call has no
  // effect.
  if (auto* sonidos = GetComponent<ControDeSonidos>()) sonidos->PonClipNoStatic(std::move(Sonido), loop, efecto);
}

void ControlVariables::suenalloro() {
  Log::Message("muahaaaaaahhhhh ");
  if (auto* fuente = GetComponent<AudioSource>()) fuente->Play();
}

// ---- fronts and setters -------------------------------------------------------------------------

int ControlVariables::GetLevel() { return instance ? instance->Level.Get() : 1; }
// With no vitals object these getters answer fixed numbers, like GetLevel above: 1 star here, and
// 200 and 100 for the two taxes.
int ControlVariables::GetStars() { return instance ? instance->Estrellitas.Get() : 1; }
int ControlVariables::GetLevelTax() { return instance ? instance->ImpuestoPorNivelEscenarios.Get() : 200; }
int ControlVariables::GetTiendaTax() { return instance ? instance->ImpuestoPorNivelTienda.Get() : 100; }

// These three are only called while the vitals exist; without them, log and fall back rather
// than crash.
float ControlVariables::GetVelocidad() {
  if (instance) return instance->GetVelocidadNoStatic();
  Log::Error("ControlVariables.GetVelocidad without a vitals object");
  return 0.0f;
}
DateTime ControlVariables::GetNacimiento() {
  if (instance) return instance->GetNacimientoNoStatic();
  Log::Error("ControlVariables.GetNacimiento without a vitals object");
  return DateTime::Now();
}
void ControlVariables::SetName(const std::string& nombre) {
  if (instance) instance->SetNameNoStatic(nombre);
  else Log::Error("ControlVariables.SetName without a vitals object; the name is not stored");
}

void ControlVariables::SetNameNoStatic(std::string nombre) {
  NombreBebe = nombre;
  // Flushed at once: a game killed before the next save would ask for the name again.
  Preferences::SetString("Nombre", nombre);
  // This flag, not the name itself, is what RestauraNombre looks for at the next start.
  Preferences::SetBool("TieneNombre", true);
  Preferences::Save();
}

// Guards the setters: a NaN or an infinity is logged under the setter's name and the field keeps
// its value.
bool ControlVariables::EsFinito(const char* operacion, float valor) {
  if (std::isfinite(valor)) return true;
  Log::Error(fmt::format("ControlVariables.{}: {} is not a finite number; nothing changes", operacion,
                         FloatToText(valor)));
  return false;
}

void ControlVariables::SetGordura(float value) {
  // Fractions are dropped toward zero: 12.9 becomes 12 and -3.7 becomes -3. No bound is applied
  // here; the next tick's Mueve takes the value over and applies the limits it has for that need.
  if (EsFinito("SetGordura", value)) gordura = std::trunc(value);
}
void ControlVariables::SetSuciedad(float value) {
  // A value above 100 is brought back to 100 by the next tick.
  if (EsFinito("SetSuciedad", value)) suciedad = std::trunc(value);
}
void ControlVariables::SetSalud(float value) {
  if (EsFinito("SetSalud", value)) salud = std::trunc(value);
}
void ControlVariables::SetFelicidad(float value) {
  if (EsFinito("SetFelicidad", value)) felicidad = std::trunc(value);
}
void ControlVariables::SetHambre(float value) {
  if (!EsFinito("SetHambre", value)) return;
  hambre = std::trunc(value);
  // The stomach has to be set too, because the tick derives hunger from it. Hunger 30 sets the
  // stomach to 70; hunger 120 sets it to -20, which the next tick raises to 0, giving hunger 100.
  estomago = 100.0f - hambre;
}

// ---- stars ------------------------------------------------------------------------------------

void ControlVariables::ActualizaContadorEstrellas() { OnCambioEnEstrellitas.Raise(Estrellitas); }

void ControlVariables::sumaEstrellas(int cantidad) {
  // Re-read first, so delayed payments finishing in any order all count.
  if (Preferences::HasKey("estrellitas")) {
    // The stored balance replaces the one in memory, so a change to Estrellitas that was not
    // stored is lost here. From a stored 1000, payments of 20 and 30 give 1020 and then 1050.
    Estrellitas = Preferences::GetInt("estrellitas");
    ActualizaContadorEstrellas();
  }
  Estrellitas += cantidad;
  ActualizaContadorEstrellas();
  Preferences::SetInt("estrellitas", Estrellitas);
  Preferences::Save();
  // The amount also counts toward the lifetime total of stars earned; the spent total is not
  // touched.
  EstrellitasGanadas += cantidad;
  Preferences::SetInt("estrellitasganadas", EstrellitasGanadas);
  Preferences::Save();
}

void ControlVariables::RecompensaConEstrellas(int estrellas) {
  // The particles start at once and the stars are added half a second later.
  InterfaceManager::EmiteParticulas(estrellas);
  StartRoutine(SumaConDesfase(0.5f, estrellas));
}

Routine ControlVariables::SumaConDesfase(float desfase, int cuantas) {
  co_await WaitForSeconds{desfase};
  // The balance is read after the wait, not before, so stars stored in the meantime are kept.
  sumaEstrellas(cuantas);
}

// ---- stored dates -------------------------------------------------------------------------------

void ControlVariables::SalvaFecha(std::string_view key, const DateTime& valor) { SaveDate(key, valor); }
DateTime ControlVariables::RecuperaFecha(std::string_view key) { return LoadDate(key); }

}  // namespace mimbelu
