#pragma once
// ControlVariables: the baby's condition and progress (needs, fatness, dirt, size, name, birth,
// level, stars). One per game, on the object tagged "BebeGeometria".
//
//   Start        restores every value from the preference store, with the decay of the time
//                the game was closed (a clock set back counts as no time).
//   FixedUpdate  the vital tick: needs decay at per-hour rates, the body shows them (size,
//                fatness shapes, dirt textures, diaper flies) and the change events fire.
//   Update       a random parameter for the animators; the escape key reports "Cierre" and quits.
//   LateUpdate   the head scale, over whatever the animation set.
//
// Other code reaches it through static fronts that fall back when no instance exists:
//   ControlVariables::GetLevel();                       // 1 without an instance
//   ControlVariables::OnCambioEnSalud.Subscribe(this, [this](float s) { ... });
//   ControlVariables::OcultarBrazos(true);             // a sleeve covers the arms
// Numbers that a memory scanner could look for are Guarded; their arithmetic is plain 32-bit,
// except the needs that move at per-hour rates: those keep their rounding remainder between
// steps (see NecesidadExacta), so they move exactly by their rates and the public fields show
// them rounded, correct at every step.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Guarded.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/services/Analytics.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

class Animator;
class AudioClip;
struct EscenarioBaseItem;
struct InterfazBaseItem;
template <class C> class ClassBuilder;
class Bebe;
class Material;
class ParticleSystem;
class SkinnedMeshRenderer;
class Texture;

// The first vitals object created stays the one the fronts use.
class ControlVariables : public Component, public SceneInstance<ControlVariables, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(ControlVariables, Component)

  // ---- authored and saved state ----
  bool GUI = false;
  Ref<GameObject> go;  // the body mesh object (tag "mallabebe")
  bool nacio = false;
  std::string NombreBebe;
  Guarded<int32_t> Estrellitas = 0;
  Guarded<int32_t> EstrellitasGanadas = 0;
  Guarded<int32_t> EstrellitasGastadas = 0;
  Guarded<int32_t> Level = 1;
  Guarded<float> PorcentajeLevel = 0.0f;
  Guarded<float> AlimentacionEfectiva = 0.0f;
  Guarded<float> AlimentacionEfectivaTOPE = 109500.0f;
  Guarded<float> estomago = 0.0f;
  Guarded<float> Sobreestomago = 0.0f;
  Guarded<float> EstomagoVelocidadDescenso = 10.0f;
  Guarded<float> size = 0.0f;
  Guarded<float> gordura = 0.0f;
  Guarded<float> AdelgazamientoVelocidadDescenso = 1.0f;
  Guarded<float> SobreAlimentacionAGordura = 0.2f;
  Guarded<float> felicidad = 0.0f;
  Guarded<float> felicidadVelocidadDescenso = 1.0f;
  Guarded<float> salud = 100.0f;
  Guarded<float> saludVelocidadDescenso = 1.0f;
  Guarded<float> VelocidaDeEnsucie = 1.0f;
  Guarded<float> hambre = 0.0f;
  Guarded<bool> panialSucio = false;
  Guarded<float> suciedad = 0.0f;
  Guarded<float> cabezon = 1.0f;
  Guarded<float> TamInicial = 0.75f;
  Guarded<float> TamFinal = 1.5f;
  Guarded<int32_t> ImpuestoPorNivelEscenarios = 200;
  Guarded<int32_t> ImpuestoPorNivelTienda = 100;
  float xanterior = 0, yanterior = 0;
  float velocidad = 0;
  Ref<Bebe> EstadosBebe;
  Ref<Animator> an, anCara, panial;  // body, face, diaper
  Ref<SkinnedMeshRenderer> piel;     // taken from `go`
  Ref<SkinnedMeshRenderer> carota;   // the face
  Ref<ParticleSystem> particulasPanialAtt;
  DateTime nacimiento;
  float monedaacumulada = 0;
  Ref<Transform> head;
  DateTime ultimoCambio;
  int anunciosVistos = 0;
  bool creado = false;  // this object became the instance
  std::shared_ptr<Material> MaterialNormal, MaterialTransparente;
  std::vector<std::shared_ptr<Texture>> TexturasCara;    // dirt stages, cleanest first
  int texturaCaraActual = -1;
  std::vector<std::shared_ptr<Texture>> TexturasCuerpo;  // same stages for the body
  std::array<bool, 7> parteTransparente{};
  bool sesuperoelnivel = false;

  // ---- class-wide ----
  static Event<float> OnCambioEnSalud;
  static Event<float> OnCambioEnEstomago;    // passes the stomach fill, not the hunger
  static Event<float> OnCambioEnFelicidad;
  static Event<float> OnCambioEnHigiene;     // passes 100 − dirt
  static Event<int> OnCambioEnEstrellitas;
  static Event<const DateTime&> OnPonNacimiento;

  // ---- static fronts ----
  static int GetLevel();      // 1 without an instance
  static int GetStars();      // 1 without an instance
  static int GetLevelTax();   // 200 without an instance
  static int GetTiendaTax();  // 100 without an instance
  static float GetVelocidad();        // needs an instance
  static DateTime GetNacimiento();    // needs an instance
  static void SetName(const std::string& nombre);  // needs an instance; flushes the store
  static void OcultarBrazos(bool ocultar);
  static void OcultarCuerpo(bool ocultar);
  static void OcultarPiernas(bool ocultar);
  static void OcultarCadera(bool ocultar);
  static void PonClip(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto);

  float GetVelocidadNoStatic() const { return velocidad; }
  DateTime GetNacimientoNoStatic() const { return nacimiento; }
  void SetNameNoStatic(std::string nombre);  // by value: also called by name
  void OcultarBrazosNoStatic(bool ocultar) { OcultarParte(1, ocultar); }
  void OcultarCuerpoNoStatic(bool ocultar) { OcultarParte(3, ocultar); }
  void OcultarPiernasNoStatic(bool ocultar) { OcultarParte(4, ocultar); }
  void OcultarCaderaNoStatic(bool ocultar) { OcultarParte(5, ocultar); }
  void PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto);

  // Direct setters for authored controls: whole numbers, no clamp, no save, no event. A value
  // that is not finite is refused with an error line.
  void SetGordura(float value);
  void SetSuciedad(float value);
  void SetSalud(float value);
  void SetFelicidad(float value);
  void SetHambre(float value);

  // Rebuilds the advert offer texts and the level display in the new language.
  void CambioDeIdioma();
  // Applies the dirt stage's textures; only on a stage change unless `siosi`.
  void RefrescaSuciedad(bool siosi);
  // The crying sound (an animation event may call it).
  void suenalloro();
  // Kept as an entry point by name; the rooms schedule their own unlock notifications
  // (EscenarioDatabase::ArrancaNotificaciones), so there is nothing for the vitals to do.
  void ArrancarNotificaciones() {}

  // ---- debug overlay (ControlVariablesGui.cpp) ----
  // Opens or closes the developer overlay (gordura, size and cabezon with their sliders, four
  // test animations). Nothing in the game calls it; a control of the scene may (F3: AtajoGUI).
  void GUIswitch();
  // The overlay pass, once a frame: draws and acts only while GUI is set and this is active.
  void OnGUI();

  // ---- stars ----
  void sumaEstrellas(int cantidad);
  void ActualizaContadorEstrellas();
  // Shows the reward particles now and pays the stars half a second later.
  void RecompensaConEstrellas(int estrellas);
  Routine SumaConDesfase(float desfase, int cuantas);

  // ---- levels and stars (ControlVariablesEstrellas.cpp) ----
  // Adds p / 1.4^Level percent (32-bit float); above 100 % one level is gained per call.
  bool incrementaNivel(int puntosNivelAIncrementar);
  void sumaEstrella();
  static void sumaEstrellasStatic(int cantidad);  // nothing without an instance
  void SetEstrellas(int cantidad);
  // Spends the stars if the balance covers them; otherwise only refreshes the counter. A
  // negative amount is refused with an error line: spending it would mint stars.
  bool restaEstrellitas(int estrellitasvalue);
  static bool restaEstrellas(int estrellitasvalue);  // false without an instance
  void RafagaDeEstrellitas(int cantidad);
  // A rewarded advert was watched to the end: pays anunciosVistos + 20 and offers one more.
  static void AnuncioVisto();
  void AnuncioVistoNoStatic();
  static int DamePrecioEscenario(const EscenarioBaseItem& escenarioval);  // 20000 without an instance
  // The stars to buy a room: the room rate for each level up to one past its minimum, never
  // below 0 (a player far above the room's level finishes its unlock for nothing, never for a payment).
  int DamePrecioEscenarioNoStatic(const EscenarioBaseItem& escenarioval) const;
  // The same for the room with that id (what the runner calls by name); 20000 for an unknown id.
  int DamePrecioEscenarioDeId(const std::string& id) const;

  // ---- care effects (ControlVariablesCuidados.cpp) ----
  // An amount that is not finite is refused with an error line (and false).
  bool alimentar(float cantidad);             // otherwise always false
  bool incrementarFelicidad(float cantidad);  // otherwise always true
  void SalvarFelicidad();
  bool incrementarSalud(float cantidad);      // otherwise always true
  // Every frame the carried item is over the baby: pointer speed, then the item's rubbing mode.
  void esteItemEstaSobreTi(const InterfazBaseItem& CurrentItem);
  // The three rubbing modes: one step, with a small table of how they differ.
  struct ModoDeFrotar;
  void limpinadocon(const InterfazBaseItem& CurrentItem);
  void duchandocon(const InterfazBaseItem& CurrentItem);
  void cosquillascon(const InterfazBaseItem& CurrentItem);
  void tocandocon(const InterfazBaseItem& CurrentItem);
  void tocandoconPeluche(const InterfazBaseItem& CurrentItem);
  void SobreBebe(bool estaSobreBebe);
  void limpiavariables();
  // A diaper was put on: a soiled one counts as changed and pays 5 stars.
  void PanialLimpito();
  void PonEnStandBy();
  // Care effects and levels register their by-name methods here (called from the reflect block).
  static void ReflejaCuidadosYEstrellas(ClassBuilder<ControlVariables>& r);

  // The record sent with "Arranque", "sesuperoelnivel" and "Cierre".
  AnalyticsParams BabySummary() const;

  // Stored dates (one implementation behind every owner's pair).
  static void SalvaFecha(std::string_view key, const DateTime& valor);
  static DateTime RecuperaFecha(std::string_view key);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

private:
  // True when `valor` is finite; otherwise an error line names the operation.
  static bool EsFinito(const char* operacion, float valor);

  // A need that moves at a per-hour rate. At the physics rate its change per step is below one
  // float step once it passes 32, so the running value is kept in double and the public field
  // shows it rounded. A write to the field from elsewhere (care, setters, the runner) is taken
  // up at the next step.
  // Only the rounding remainder is kept in the clear; the value itself stays guarded.
  struct NecesidadExacta {
    Guarded<float> mostrado = 0.0f;  // what the field was given at the last step
    double resto = 0;                // exact value − `mostrado`, below half a float step
    bool tomada = false;
    bool avisadaNoFinita = false;
    double Valor() const { return static_cast<double>(mostrado.Get()) + resto; }
  };

  // Start-up restore, in this order.
  void RestauraNombre();
  void RestauraNacimiento();
  void RestauraEstomago();
  void RestauraSuciedad();
  void RestauraPanial();
  void RestauraEstrellas();
  void RestauraFelicidadGorduraSalud();
  // The need from its stored pair moved by `porHora` for each hour since the date, kept within
  // the bounds; false when there is no usable stored value (`conFecha`: the date is required).
  bool RestauraPar(std::string_view nombre, Guarded<float>& campo, NecesidadExacta& exacta, double porHora,
                   double minimo, double maximo, bool conFecha);
  // Starts the need afresh: the in-memory value (or `valor`) and the current date are stored.
  void GuardaParNuevo(std::string_view nombre, float valor);

  // The vital tick, in this order.
  void CelebraNivelPendiente();
  void PonCansancio();
  void RevisaPanial();
  void DecaeNecesidades(float dt);
  void PonTamano();
  void PonSuciedad();
  void PonGordura();
  void PonAnimo();
  void AvisaCambios();
  // Moves the need by `cambio` in double, within the bounds, and shows it in its field.
  void Mueve(Guarded<float>& campo, NecesidadExacta& exacta, double cambio, double minimo, double maximo,
             const char* nombre);
  static void Fija(Guarded<float>& campo, NecesidadExacta& exacta, double valor);

  void OcultarParte(int slot, bool ocultar);
  void MuestraOfertaAnuncio();
  void MuestraNivel();

  NecesidadExacta gorduraExacta_, felicidadExacta_, saludExacta_, estomagoExacta_, sobreestomagoExacta_,
      suciedadExacta_;

  // The rubbed item's use counts (saturation); writes its use record without a flush.
  bool DameVistoBuenoItemSatura(const InterfazBaseItem& CurrentItem);
  bool AcumulaRoce();  // true once the accumulator is past the threshold
  void QuitaSuciedad();
  void SalvaSuciedad();
  void Acaricia(const InterfazBaseItem& CurrentItem, const char* parametro);
  void Frota(const InterfazBaseItem& CurrentItem, const ModoDeFrotar& modo);
  void SetEnAmbos(const char* parametro, float valor);
  void SetEnAmbos(const char* parametro, bool valor);

  // The overlay's test buttons act on what was found; the first time one misses a controller
  // or the audio source, one warning says so.
  void AvisaFaltaEnOverlay(bool conSonido);
  bool avisadaFaltaEnOverlay_ = false;
};

}  // namespace mimbelu
