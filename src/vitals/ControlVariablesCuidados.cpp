// Care effects of ControlVariables: feeding, happiness and health gains, the pointer speed and
// the five rubbing modes with their shared accumulator, the saturation of rubbed items and the
// clean diaper.
#include <algorithm>
#include <cmath>
#include <string>

#include "baby/Bebe.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

void ControlVariables::ReflejaCuidadosYEstrellas(ClassBuilder<ControlVariables>& r) {
  using C = ControlVariables;
  r.Method("incrementaNivel", &C::incrementaNivel);
  r.Method("sumaEstrella", &C::sumaEstrella);
  r.Method("SetEstrellas", &C::SetEstrellas);
  r.Method("restaEstrellitas", &C::restaEstrellitas);
  r.Method("RafagaDeEstrellitas", &C::RafagaDeEstrellitas);
  r.Method("AnuncioVistoNoStatic", &C::AnuncioVistoNoStatic);
  r.Method("DamePrecioEscenario", &C::DamePrecioEscenarioDeId);
  r.Method("DamePrecioEscenarioNoStatic", &C::DamePrecioEscenarioDeId);
  r.Method("alimentar", &C::alimentar);
  r.Method("incrementarFelicidad", &C::incrementarFelicidad);
  r.Method("SalvarFelicidad", &C::SalvarFelicidad);
  r.Method("incrementarSalud", &C::incrementarSalud);
  r.Method("SobreBebe", &C::SobreBebe);
  r.Method("limpiavariables", &C::limpiavariables);
  r.Method("PanialLimpito", &C::PanialLimpito);
  r.Method("PonEnStandBy", &C::PonEnStandBy);
}

namespace {
// How much rubbing (frame time x 1000 x pointer speed) makes one counted use.
constexpr float kRoceParaUnUso = 10.0f;
}  // namespace

bool ControlVariables::alimentar(float cantidad) {
  if (!EsFinito("alimentar", cantidad)) return false;
  float e = std::max(estomago + cantidad - 100.0f, 0.0f);  // what does not fit
  AlimentacionEfectiva += cantidad - e;
  estomago += cantidad;
  if (estomago > 100.0f) {
    e = estomago - 100.0f;
    Sobreestomago += e;
    estomago = 100.0f;
  }
  if (Sobreestomago > 100.0f) {
    // Food beyond a full overfill is lost and makes no fat.
    e -= Sobreestomago - 100.0f;
    Sobreestomago = 100.0f;
  }
  gordura += e * SobreAlimentacionAGordura;

  const std::string fecha = EncodeStoredDate(DateTime::Now());
  Preferences::SetString("AlimentacionEfectivafecha", fecha);
  Preferences::SetFloat("AlimentacionEfectivavalue", AlimentacionEfectiva);
  Preferences::SetString("Sobreestomagofecha", fecha);
  Preferences::SetFloat("Sobreestomagovalue", Sobreestomago);
  Preferences::SetString("estomagofecha", fecha);
  Preferences::SetFloat("estomagovalue", estomago);
  Preferences::SetString("gordurafecha", fecha);
  Preferences::SetFloat("gorduravalue", gordura);
  Preferences::Save();
  return false;
}

bool ControlVariables::incrementarFelicidad(float cantidad) {
  if (!EsFinito("incrementarFelicidad", cantidad)) return false;
  Log::Message("incrementarFelicidad " + FloatToText(cantidad));
  felicidad += cantidad;
  if (felicidad > 100.0f) felicidad = 100.0f;  // the tick restores the lower bound
  SalvarFelicidad();
  return true;
}

void ControlVariables::SalvarFelicidad() {
  Preferences::SetString("felicidadfecha", EncodeStoredDate(DateTime::Now()));
  Preferences::SetFloat("felicidadvalue", felicidad);
  Preferences::Save();
}

bool ControlVariables::incrementarSalud(float cantidad) {
  if (!EsFinito("incrementarSalud", cantidad)) return false;
  Log::Message("incrementarSalud " + FloatToText(cantidad));
  salud += cantidad;
  if (salud > 100.0f) salud = 100.0f;
  Preferences::SetString("saludfecha", EncodeStoredDate(DateTime::Now()));
  Preferences::SetFloat("saludvalue", salud);
  Preferences::Save();
  return true;
}

// ---- rubbing ------------------------------------------------------------------------------

void ControlVariables::SetEnAmbos(const char* parametro, float valor) {
  if (an) an->SetFloat(parametro, valor);
  if (anCara) anCara->SetFloat(parametro, valor);
}

void ControlVariables::SetEnAmbos(const char* parametro, bool valor) {
  if (an) an->SetBool(parametro, valor);
  if (anCara) anCara->SetBool(parametro, valor);
}

void ControlVariables::esteItemEstaSobreTi(const InterfazBaseItem& CurrentItem) {
  // The primary pointer: a finger just lifted stays where it was, so lifting it is no movement.
  const glm::vec2 p = Input::pointerPosition();
  if (xanterior == 0.0f) xanterior = p.x;
  if (yanterior == 0.0f) yanterior = p.y;
  const float ancho = static_cast<float>(Screen::width());
  // A window with no width yet measures no movement rather than an infinite one.
  velocidad = ancho > 0.0f ? std::hypot(p.x - xanterior, p.y - yanterior) / ancho : 0.0f;
  xanterior = p.x;
  yanterior = p.y;
  SetEnAmbos("VelocidadUsuario", velocidad * 1000.0f);

  using M = InterfazBaseItem::MensajeParaUsuario;
  switch (CurrentItem.MsgUser) {
    case M::ModoLimpiar: limpinadocon(CurrentItem); break;
    case M::ModoDuchar: duchandocon(CurrentItem); break;
    case M::ModoCosquillas: cosquillascon(CurrentItem); break;
    case M::ModoTocar: tocandocon(CurrentItem); break;
    case M::ModoPeluches: tocandoconPeluche(CurrentItem); break;
    default: break;
  }
}

bool ControlVariables::AcumulaRoce() {
  if (monedaacumulada <= kRoceParaUnUso) {
    monedaacumulada += Time::deltaTime() * 1000.0f * velocidad;
    return false;
  }
  return true;
}

void ControlVariables::QuitaSuciedad() {
  suciedad -= 1.0f;
  if (suciedad < 0.0f) suciedad = 0.0f;
}

void ControlVariables::SalvaSuciedad() {
  Preferences::SetString("suciedadfecha", EncodeStoredDate(DateTime::Now()));
  Preferences::SetFloat("suciedadvalue", suciedad);
  Preferences::Save();
}

// The three rubbing modes share one step and differ only in this.
struct ControlVariables::ModoDeFrotar {
  const char* parametro;  // the animator flag held while rubbing
  bool limpia;            // each counted use removes a point of dirt, and saves it
  bool saludPrimero;      // the full gain adds health before happiness
  bool pagaDosVeces;      // the stars are paid again after the gain (a saturating item pays twice)
  bool saludSaturado;     // a saturated item still gives a fifth of its health too
};

namespace {
constexpr ControlVariables::ModoDeFrotar kLimpiar{"TeEstanLimpiando", true, false, true, true};
constexpr ControlVariables::ModoDeFrotar kDuchar{"TeEstanLimpiando", true, true, false, true};
constexpr ControlVariables::ModoDeFrotar kCosquillas{"TeEstanHaciendoCosquillas", false, false, true, false};
}  // namespace

void ControlVariables::Frota(const InterfazBaseItem& CurrentItem, const ModoDeFrotar& modo) {
  SetEnAmbos("VelocidadUsuario", velocidad * 100.0f);
  if (AcumulaRoce()) {
    if (modo.limpia) QuitaSuciedad();
    if (DameVistoBuenoItemSatura(CurrentItem)) {
      if (CurrentItem.satura) {
        RecompensaConEstrellas(CurrentItem.aportaEstrellasAlUsarse);
        incrementaNivel(CurrentItem.PuntosDeNivel);
      }
      if (modo.saludPrimero) incrementarSalud(static_cast<float>(CurrentItem.salud));
      incrementarFelicidad(static_cast<float>(CurrentItem.felicidad));
      if (!modo.saludPrimero) incrementarSalud(static_cast<float>(CurrentItem.salud));
      monedaacumulada = 0;
      if (modo.pagaDosVeces) RecompensaConEstrellas(CurrentItem.aportaEstrellasAlUsarse);
    } else {
      // Saturated: the accumulator stays full, so every further frame counts and gives a fifth.
      incrementarFelicidad(static_cast<float>(CurrentItem.felicidad / 5));
      if (modo.saludSaturado) incrementarSalud(static_cast<float>(CurrentItem.salud / 5));
    }
    if (modo.limpia) SalvaSuciedad();
  }
  SetEnAmbos(modo.parametro, true);
}

void ControlVariables::limpinadocon(const InterfazBaseItem& CurrentItem) { Frota(CurrentItem, kLimpiar); }
void ControlVariables::duchandocon(const InterfazBaseItem& CurrentItem) { Frota(CurrentItem, kDuchar); }
void ControlVariables::cosquillascon(const InterfazBaseItem& CurrentItem) { Frota(CurrentItem, kCosquillas); }

void ControlVariables::Acaricia(const InterfazBaseItem& CurrentItem, const char* parametro) {
  SetEnAmbos("VelocidadUsuario", velocidad * 100.0f);
  SetEnAmbos(parametro, true);
  Log::Message("incrementarFelicidad " + FloatToText(monedaacumulada));
  if (!AcumulaRoce()) return;
  if (DameVistoBuenoItemSatura(CurrentItem)) {
    incrementarFelicidad(static_cast<float>(CurrentItem.felicidad));
    incrementarSalud(static_cast<float>(CurrentItem.salud));
    if (CurrentItem.satura) {
      incrementaNivel(CurrentItem.PuntosDeNivel);
      RecompensaConEstrellas(CurrentItem.aportaEstrellasAlUsarse);
    }
    monedaacumulada = 0;
  } else {
    incrementarFelicidad(static_cast<float>(CurrentItem.felicidad / 5));
  }
}

void ControlVariables::tocandocon(const InterfazBaseItem& CurrentItem) { Acaricia(CurrentItem, "TeEstanTocando"); }

void ControlVariables::tocandoconPeluche(const InterfazBaseItem& CurrentItem) {
  Acaricia(CurrentItem, "TeEstanTocandoPeluche");
}

bool ControlVariables::DameVistoBuenoItemSatura(const InterfazBaseItem& CurrentItem) {
  if (!CurrentItem.satura) return true;
  const std::string& id = CurrentItem.id;
  float nuevo = 1.0f;
  if (Preferences::HasKey(id)) {
    // The count loses limite uses every horaslimite hours, also while the game is closed.
    const float decayed = CurrentItem.CuentaDrenada();
    if (decayed > static_cast<float>(CurrentItem.limite)) return false;
    nuevo = decayed + 1.0f;
  }
  // No flush here: the happiness gain that follows in the same step flushes.
  Preferences::SetString(id, EncodeStoredDate(DateTime::Now()));
  Preferences::SetFloat(id + "value", nuevo);
  return true;
}

void ControlVariables::SobreBebe(bool estaSobreBebe) {
  if (an) an->SetBool("SobreBebe", estaSobreBebe);
  if (anCara) anCara->SetBool("SobreBebe", estaSobreBebe);
}

void ControlVariables::limpiavariables() {
  if (an) {
    an->SetBool("TeEstanTocando", false);
    an->SetBool("TeEstanHaciendoCosquillas", false);
    an->SetBool("TeEstanLimpiando", false);
    an->SetFloat("VelocidadUsuario", 0.0f);
    an->SetBool("TeEstanTocandoPeluche", false);
  }
  if (anCara) {
    anCara->SetBool("TeEstanTocandoPeluche", false);
    anCara->SetBool("TeEstanTocando", false);
    anCara->SetBool("TeEstanHaciendoCosquillas", false);
    anCara->SetBool("TeEstanLimpiando", false);
    anCara->SetFloat("VelocidadUsuario", 0.0f);
  }
}

void ControlVariables::PanialLimpito() {
  if (!panialSucio) return;  // a fresh diaper on a clean baby changes nothing
  panialSucio = false;
  ultimoCambio = DateTime::Now();
  Preferences::SetString("ultimocambiofecha", EncodeStoredDate(ultimoCambio));
  Preferences::Save();
  RecompensaConEstrellas(5);
}

void ControlVariables::PonEnStandBy() {
  if (EstadosBebe) EstadosBebe->PonerEnStandby();
}

}  // namespace mimbelu
