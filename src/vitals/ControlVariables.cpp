#include "vitals/ControlVariables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

ControlVariables* ControlVariables::instance = nullptr;
Event<float> ControlVariables::OnCambioEnSalud;
Event<float> ControlVariables::OnCambioEnEstomago;
Event<float> ControlVariables::OnCambioEnFelicidad;
Event<float> ControlVariables::OnCambioEnHigiene;
Event<int> ControlVariables::OnCambioEnEstrellitas;
Event<const DateTime&> ControlVariables::OnPonNacimiento;

MIMBELU_STATIC_RESET(ControlVariables) {
  ControlVariables::instance = nullptr;
  ControlVariables::OnCambioEnSalud.Clear();
  ControlVariables::OnCambioEnEstomago.Clear();
  ControlVariables::OnCambioEnFelicidad.Clear();
  ControlVariables::OnCambioEnHigiene.Clear();
  ControlVariables::OnCambioEnEstrellitas.Clear();
  ControlVariables::OnPonNacimiento.Clear();
}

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
  r.Method("sumaEstrellas", &C::sumaEstrellas);
  r.Method("ActualizaContadorEstrellas", &C::ActualizaContadorEstrellas);
  r.Method("RecompensaConEstrellas", &C::RecompensaConEstrellas);
  r.Method("GetVelocidadNoStatic", &C::GetVelocidadNoStatic);
  C::ReflejaCuidadosYEstrellas(r);
}

// ---- creation and teardown ------------------------------------------------------------------

void ControlVariables::Awake() {
  if (GameObject* malla = scene().FindWithTag("mallabebe")) {
    go = malla;
    piel = malla->GetComponent<SkinnedMeshRenderer>();
  }
  if (GameObject* bebe = scene().FindWithTag("Bebe")) EstadosBebe = bebe->GetComponent<Bebe>();
  // A second vitals object is left alone: every front keeps using the first.
  if (!instance) {
    instance = this;
    creado = true;
  }
}

void ControlVariables::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- start-up restore -------------------------------------------------------------------------

float ControlVariables::HorasDesde(std::string_view key) {
  const double seconds = (DateTime::Now() - LoadDate(key)).TotalSeconds();
  // A clock moved back would otherwise raise every need above its stored value.
  return seconds > 0 ? static_cast<float>(seconds / 3600.0) : 0.0f;
}

void ControlVariables::Start() {
  // 1. Name.
  if (!Preferences::HasKey("TieneNombre")) InterfaceManager::SacarPanelNombre();
  else NombreBebe = Preferences::GetString("Nombre");

  // 2. Birth.
  if (Preferences::HasKey("nacio")) {
    nacio = true;
    nacimiento = RecuperaFecha("naciofecha");
  } else {
    nacimiento = DateTime::Now();
    Preferences::SetBool("nacio", true);
    SalvaFecha("naciofecha", nacimiento);
    nacio = true;
  }
  OnPonNacimiento.Raise(nacimiento);

  // 3. Stomach.
  if (Preferences::HasKey("AlimentacionEfectivavalue"))
    AlimentacionEfectiva = Preferences::GetFloat("AlimentacionEfectivavalue");
  if (Preferences::HasKey("estomagovalue")) {
    estomago = Preferences::GetFloat("estomagovalue") - EstomagoVelocidadDescenso * HorasDesde("estomagofecha");
    if (estomago < 0.0f) estomago = 0.0f;
  } else {
    SalvaFecha("estomagofecha", DateTime::Now());
    Preferences::SetFloat("estomagovalue", estomago);
    Preferences::Save();
  }
  if (Preferences::HasKey("Sobreestomagovalue")) {
    Sobreestomago = Preferences::GetFloat("Sobreestomagovalue") -
                    EstomagoVelocidadDescenso * HorasDesde("Sobreestomagofecha");
    if (Sobreestomago < 0.0f) Sobreestomago = 0.0f;
  } else {
    SalvaFecha("Sobreestomagofecha", DateTime::Now());
    Preferences::SetFloat("Sobreestomagovalue", Sobreestomago);
    Preferences::Save();
  }

  // 4. Dirt (no lower bound here: the tick does not lower dirt either).
  if (Preferences::HasKey("suciedadvalue")) {
    suciedad = Preferences::GetFloat("suciedadvalue") + VelocidaDeEnsucie * HorasDesde("suciedadfecha");
    if (suciedad > 100.0f) suciedad = 100.0f;
  } else {
    SalvaFecha("suciedadfecha", DateTime::Now());
    Preferences::SetFloat("suciedadvalue", 0.0f);
    Preferences::Save();
  }

  // 5. Diaper: whether it is soiled is the tick's business.
  if (!Preferences::HasKey("ultimocambiofecha")) {
    ultimoCambio = DateTime::Now();
    SalvaFecha("ultimocambiofecha", ultimoCambio);
  } else {
    ultimoCambio = RecuperaFecha("ultimocambiofecha");
  }

  // 6. Advert offer.
  MuestraOfertaAnuncio();

  // 7. Stars.
  const bool primeraVez = !Preferences::HasKey("estrellitas");
  Estrellitas = primeraVez ? 1000 : Preferences::GetInt("estrellitas");
  ActualizaContadorEstrellas();
  if (primeraVez) {
    Preferences::SetInt("estrellitas", 1000);
    Preferences::Save();
  }
  if (Preferences::HasKey("estrellitasganadas")) {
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

  // 8. Level.
  MuestraNivel();

  // 9-11. Happiness, fatness, health: decay only from a complete pair; half a pair is replaced
  // by the in-memory value with the current date.
  const auto restauraPar = [](const std::string& nombre, Guarded<float>& campo, float porHora, float minimo,
                              float maximo) {
    const std::string valor = nombre + "value", fecha = nombre + "fecha";
    if (Preferences::HasKey(fecha) && Preferences::HasKey(valor)) {
      campo = std::clamp(Preferences::GetFloat(valor) - porHora * HorasDesde(fecha), minimo, maximo);
    } else {
      SalvaFecha(fecha, DateTime::Now());
      Preferences::SetFloat(valor, campo);
      Preferences::Save();
    }
  };
  constexpr float kSinTope = std::numeric_limits<float>::max();
  restauraPar("felicidad", felicidad, felicidadVelocidadDescenso, 0.0f, kSinTope);
  restauraPar("gordura", gordura, AdelgazamientoVelocidadDescenso, -100.0f, 100.0f);
  restauraPar("salud", salud, saludVelocidadDescenso, 0.0f, kSinTope);

  // 12. Analytics.
  Services::Analytics().CustomEvent("Arranque", BabySummary());

  Preferences::Save();
  LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdioma(); });
}

void ControlVariables::MuestraOfertaAnuncio() {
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
  MuestraOfertaAnuncio();
  MuestraNivel();
}

namespace {
// Whole units, fraction dropped. A birth date edited from outside (or a clock set far off) can
// put the age beyond 32 bits of minutes: report the bound instead of an arbitrary number.
int32_t EdadEntera(double unidades) {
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
  const float dt = Time::deltaTime();

  // 1. A level-up is celebrated once the baby is idle (no baby controller: nothing to wait for).
  if (sesuperoelnivel && (!EstadosBebe || EstadosBebe->Estado == Bebe::state::standby)) {
    RecompensaConEstrellas(Level * 10 - 10);
    sesuperoelnivel = false;
    EscenarioDatabase::RefrescaStatic();
    InterfaceManager::SeSuperoElNivel(Level);
    Services::Analytics().CustomEvent("sesuperoelnivel", BabySummary());
  }

  // 2. Tiredness.
  const float cansancio = EscenarioDatabase::bombillaEncendida ? 0.0f : 9.0f;
  if (an) an->SetFloat("Cansancio", cansancio);
  if (anCara) anCara->SetFloat("Cansancio", cansancio);

  // 3. Diaper: soiled strictly more than 8 hours after the change; only a change cleans it.
  if ((DateTime::Now() - ultimoCambio).TotalHours() > 8.0) panialSucio = true;
  if (particulasPanialAtt) particulasPanialAtt->SetEmission(panialSucio);

  // 4-7. Decay.
  gordura -= dt * AdelgazamientoVelocidadDescenso / 3600.0f;
  if (gordura < -100.0f) gordura = -100.0f;
  felicidad -= felicidadVelocidadDescenso * dt / 3600.0f;
  if (felicidad < 0.0f) felicidad = 0.0f;
  salud -= saludVelocidadDescenso * dt / 3600.0f;
  if (salud < 0.0f) salud = 0.0f;
  estomago -= dt * EstomagoVelocidadDescenso / 3600.0f;
  Sobreestomago -= dt * EstomagoVelocidadDescenso / 3600.0f;
  if (estomago < 0.0f) estomago = 0.0f;
  if (Sobreestomago < 0.0f) Sobreestomago = 0.0f;

  // 8. Hunger.
  hambre = std::clamp(100.0f - estomago, 0.0f, 100.0f);

  // 9. Body size; a fully grown baby keeps whatever scale it has.
  float s = TamInicial + (TamFinal - TamInicial) * AlimentacionEfectiva / AlimentacionEfectivaTOPE;
  if (s > TamFinal) s = TamFinal;
  if (s < TamFinal) transform().localScale = glm::vec3(s);

  // 10-12. Dirt.
  suciedad += dt / 3600.0f * VelocidaDeEnsucie;
  if (suciedad > 100.0f) suciedad = 100.0f;
  if (go)
    if (auto* r = go->GetComponent<Renderer>())
      if (auto m = r->material()) m->SetFloat("_Blend", suciedad / 100.0f);
  RefrescaSuciedad(false);

  // 13. Fatness shapes (index 0 fat, 1 thin), on the clothes too.
  ClothsManager::SetGordura(gordura);
  if (panial) panial->SetFloat("Blend", gordura);
  const float gordo = gordura > 0.0f ? gordura.Get() : 0.0f;
  const float flaco = gordura > 0.0f ? 0.0f : -gordura;
  for (SkinnedMeshRenderer* malla : {piel.Get(), carota.Get()}) {
    if (!malla) continue;
    malla->SetBlendShapeWeight(0, gordo);
    malla->SetBlendShapeWeight(1, flaco);
  }

  // 14. Mood.
  for (Animator* a : {an.Get(), anCara.Get()}) {
    if (!a) continue;
    a->SetFloat("Salud", salud);
    a->SetFloat("Felicidad", felicidad);
  }

  // 15. Events.
  OnCambioEnSalud.Raise(salud);
  OnCambioEnEstomago.Raise(estomago);
  OnCambioEnFelicidad.Raise(felicidad);
  OnCambioEnHigiene.Raise(100.0f - suciedad);
}

void ControlVariables::Update() {
  const float r = static_cast<float>(Random::Range(0, 10000) / 100);
  if (anCara) anCara->SetFloat("random", r);
  if (an) an->SetFloat("random", r);

  if (Input::GetKeyDown(Key::Escape)) {
    Services::Analytics().CustomEvent("Cierre", BabySummary());
    Application::Quit();
  }
}

void ControlVariables::LateUpdate() {
  if (head) head->localScale = glm::vec3(cabezon.Get());
}

// ---- body appearance ----------------------------------------------------------------------------

void ControlVariables::RefrescaSuciedad(bool siosi) {
  const int n = static_cast<int>(std::min(TexturasCara.size(), TexturasCuerpo.size()));
  if (n == 0) return;
  // Dirt is kept within 0..100 by the tick, but the direct setters don't clamp: keep the
  // product (and so its conversion and the stage) in range whatever they stored.
  const float etapas = static_cast<float>(TexturasCara.size() - 1);
  float sucio = suciedad * etapas;
  if (!(sucio >= 0.0f)) sucio = 0.0f;  // negative, or not a number
  if (sucio > 100.0f * etapas) sucio = 100.0f * etapas;
  const int c = static_cast<int>(sucio);  // truncated toward zero
  const int stage = std::min(c / 100, n - 1);
  if (stage == texturaCaraActual && !siosi) return;

  if (carota) {
    auto& cara = carota->materials();
    if (cara.size() > 4 && cara[4]) cara[4]->SetTexture("_MainTex", TexturasCara[stage]);
  }
  if (piel) {
    auto& cuerpo = piel->materials();
    for (size_t i = 0; i < parteTransparente.size() && i < cuerpo.size(); ++i)
      if (!parteTransparente[i] && cuerpo[i]) cuerpo[i]->SetTexture("_MainTex", TexturasCuerpo[stage]);
  }
  texturaCaraActual = stage;
}

void ControlVariables::OcultarParte(int slot, bool ocultar) {
  if (!piel) return;
  auto mats = piel->materials();
  if (static_cast<size_t>(slot) >= mats.size()) mats.resize(static_cast<size_t>(slot) + 1);
  mats[static_cast<size_t>(slot)] = ocultar ? MaterialTransparente : MaterialNormal;
  parteTransparente[static_cast<size_t>(slot)] = ocultar;
  piel->SetMaterials(std::move(mats));
  RefrescaSuciedad(true);
}

void ControlVariables::OcultarBrazos(bool o) { if (instance) instance->OcultarBrazosNoStatic(o); }
void ControlVariables::OcultarCuerpo(bool o) { if (instance) instance->OcultarCuerpoNoStatic(o); }
void ControlVariables::OcultarPiernas(bool o) { if (instance) instance->OcultarPiernasNoStatic(o); }
void ControlVariables::OcultarCadera(bool o) { if (instance) instance->OcultarCaderaNoStatic(o); }

// ---- sound ------------------------------------------------------------------------------------

void ControlVariables::PonClip(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto) {
  if (instance) instance->PonClipNoStatic(std::move(Sonido), loop, efecto);
}

void ControlVariables::PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto) {
  if (auto* sonidos = GetComponent<ControDeSonidos>()) sonidos->PonClipNoStatic(std::move(Sonido), loop, efecto);
}

void ControlVariables::suenalloro() {
  Log::Message("muahaaaaaahhhhh ");
  if (auto* fuente = GetComponent<AudioSource>()) fuente->Play();
}

// ---- fronts and setters -------------------------------------------------------------------------

int ControlVariables::GetLevel() { return instance ? instance->Level.Get() : 1; }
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
  // Flushed by the next save of anything else.
  Preferences::SetString("Nombre", nombre);
  Preferences::SetBool("TieneNombre", true);
}

void ControlVariables::SetGordura(float value) { gordura = std::trunc(value); }
void ControlVariables::SetSuciedad(float value) { suciedad = std::trunc(value); }
void ControlVariables::SetSalud(float value) { salud = std::trunc(value); }
void ControlVariables::SetFelicidad(float value) { felicidad = std::trunc(value); }
void ControlVariables::SetHambre(float value) {
  hambre = std::trunc(value);
  estomago = 100.0f - hambre;
}

// ---- stars ------------------------------------------------------------------------------------

void ControlVariables::ActualizaContadorEstrellas() { OnCambioEnEstrellitas.Raise(Estrellitas); }

void ControlVariables::sumaEstrellas(int cantidad) {
  // Re-read first, so delayed payments finishing in any order all count.
  if (Preferences::HasKey("estrellitas")) {
    Estrellitas = Preferences::GetInt("estrellitas");
    ActualizaContadorEstrellas();
  }
  Estrellitas += cantidad;
  ActualizaContadorEstrellas();
  Preferences::SetInt("estrellitas", Estrellitas);
  Preferences::Save();
  EstrellitasGanadas += cantidad;
  Preferences::SetInt("estrellitasganadas", EstrellitasGanadas);
  Preferences::Save();
}

void ControlVariables::RecompensaConEstrellas(int estrellas) {
  InterfaceManager::EmiteParticulas(estrellas);
  StartRoutine(SumaConDesfase(0.5f, estrellas));
}

Routine ControlVariables::SumaConDesfase(float desfase, int cuantas) {
  co_await WaitForSeconds{desfase};
  sumaEstrellas(cuantas);
}

// ---- stored dates -------------------------------------------------------------------------------

void ControlVariables::SalvaFecha(std::string_view key, const DateTime& valor) { SaveDate(key, valor); }
DateTime ControlVariables::RecuperaFecha(std::string_view key) { return LoadDate(key); }

}  // namespace mimbelu
