#pragma once
// InterfaceManager: the heads-up display (level, banners, the three item bars, the home button,
// the scenario bar, the level-up poster, the reward particle and every sliding panel). Game code
// talks to it through static fronts, each forwarding to the single instance; without one a front
// does nothing (or returns its fallback), so headless tests of other subsystems need no interface:
//   InterfaceManager::SetLevel(3);  InterfaceManager::PopulateLeftBar(ids);
// It must be created before the vitals start: it listens to the birth-date event.
//
// The widgets are bound by the interface layout (prefabs/hud.json). Besides them the manager keeps
// what the level label, the poster, the birth-date line and the level bar were last told to show
// (LevelText, NivelSuperadoString, NacimientoString, PorcentajeNivel), so a bare manager without
// a layout still answers what it would display.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/time/DateTime.h"
#include "engine/tween/Ease.h"

namespace mimbelu {

class Button;
class Camera;
class GameObject;
class Image;
class InputField;
class Prefab;
class RectTransform;
class Slider;
class Text;
class Transform;
class PooledList;
struct BaseItemCommon;
struct EscenarioBaseItem;
struct InterfazBaseItem;

// The interface created last is the one the fronts use.
class InterfaceManager : public Component, public SceneInstance<InterfaceManager, InstanceRule::LastWins> {
  MIMBELU_COMPONENT(InterfaceManager, Component)

public:
  // The sliding panels that share one slide-in/slide-out machinery.
  enum class Panel { Config, Estadisticas, Desarrollo, Nombre, CompraDeItem, DesbloquearItem, ComprarEstrellas,
                     DesbloquearEscenario };

  // ---- authored by the layout ----
  Ref<GameObject> BotonDesarrollo;
  std::shared_ptr<Prefab> Particula;  // the reward particle template
  float TiempoTransicionBarras = 0.5f;
  Ease TipoDeTransicion = Ease::InOutSine;
  Ref<RectTransform> canvaspadre;  // reward particles are created under it
  Ref<PooledList> LeftBar, RightBar, BottonBar;
  Ref<Text> LevelTextAtt;
  Ref<Slider> barranivel;
  // Item purchase panel widgets (the item on show is the shop's current item).
  Ref<Transform> dumitiendaAtt;
  Ref<Text> descripcionentiendaAtt, nombretiendaAtt, preciotiendaAtt, leveltiendaAtt, UnlockItemTextAtt;
  Ref<Button> BuyButton;
  Ref<GameObject> Candado, RemovelockButton;
  Ref<Text> BuyNowTextAtt;
  Ref<RectTransform> BotonHomeRect;
  bool BotonHomeSacado = false;  // the home button is shown (public so the runner can read it)
  float TiempoTransicionBotonHome = 0.5f;
  Ease TipoDeTransicionBotonHome = Ease::InOutSine;
  Ref<RectTransform> BarraEscenariosRect;
  bool PanelBarraEscenarios = false;  // the scenario bar is shown
  Ref<GameObject> BarraEscenariosObjeto;
  Ref<RectTransform> LeftBarRect;
  bool LeftBarSacada = false;
  Ref<RectTransform> RightBarRect;
  bool RightBarSacada = false;
  float TiempoTransicionPaneles = 0.5f;
  Ease TipoDeTransicionPaneles = Ease::InOutSine;
  // Panels: rectangle, object (active while shown or sliding) and open flag.
  Ref<RectTransform> ConfigRect, EstadisticasRect, DesarrolloRect, NombreRect, CompraDeItemRect,
      DesbloquearItemRect, ComprarEstrellasRect, DesbloquearEscenarioRect, NivelSuperadoRect,
      AprobacionDeAnunciosRect;
  Ref<GameObject> ConfigObjeto, EstadisticasObjeto, DesarrolloObjeto, NombreObjeto, CompraDeItemObjeto,
      DesbloquearItemObjeto, ComprarEstrellasObjeto, DesbloquearEscenarioObjeto, NivelSuperadoObjeto,
      AprobacionDeAnunciosObjeto;
  bool PanelCompraDeItemSacado = false, PanelConfig = false, PanelDesarrollo = false, PanelEstadisticas = false,
       PanelComprarEstellas = false, PanelDesbloquearEscenarioSacado = false, PanelDesbloquearItem = false,
       PanelNombre = false;
  Ref<InputField> NameText;
  Ref<Text> NivelSuperadoCartel;
  Ref<Text> Banner;
  std::string BannerString;  // the last text put into the home-screen banner
  Ref<Text> BannerTienda;
  std::string BannerTiendaString;  // the last text put into the shop banner
  Ref<Text> TextoSubPantallitaAtt, TextoTiempoDesbloquearEscenario, TextoNombreDesbloquearEscenario,
      TextoBotonDesbloquearEscenario, TextoLevelDesbloquearEscenario;
  Ref<Text> textoNacimiento;
  bool AnunciosListos = true;  // the advert buttons are shown
  Ref<GameObject> BotonAnunciosInterfaz, BotonAnunciosTienda;
  Ref<Slider> MusicaSlider, EfectosSlider, InterfazSlider;
  float NivelMusica = 0, NivelEfectos = 0, NivelInterfaz = 0;  // volume levels (the mixer's decibels)
  Ref<Image> screenshotescenarios;

  // ---- what the displays were last told to show ----
  std::string LevelText;            // "Level 3"
  float PorcentajeNivel = 0;        // the level bar's value
  std::string NivelSuperadoString;  // the level-up poster's caption
  bool NivelSuperadoVisible = false;
  std::string NacimientoString;     // the birth-date line
  int particulasEmitidas = 0;       // reward particles asked for (one per EmiteParticulas call)
  // What the bars were last asked to show: the ids given to PopulateLeftBar / PopulateRightBar,
  // and the rooms taken into the scenario bar; the room the unlock panel was last opened for.
  std::vector<std::string> LeftBarIds, RightBarIds, BottonBarIds;
  std::shared_ptr<EscenarioBaseItem> EscenarioDesbloquear;
  // The model on show in the shop's 3D preview (under dumitiendaAtt); null when there is none.
  Ref<GameObject> VistaPrevia;

  // ---- static fronts ----
  static void SetLevel(int n);
  static void SetPorcentaje(float v);
  static void SeSuperoElNivel(int lev);
  static void ponStringEnBanner(const std::string& s);
  static void ponStringEnTienda(const std::string& s);
  static void EmiteParticulas(int numero);
  static void SacaLeftBar();
  static void SacaRightBar();
  static void SacaBotonHome();
  static void GuardaLeftBar();
  static void GuardaRightBar();
  static void SacaBarraEscenariosStatic();
  static void GuardaBarraEscenarios();
  static void PopulateLeftBar(const std::vector<std::string>& ids);
  static void PopulateRightBar(const std::vector<std::string>& ids);
  static void PopulateBottonBar(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);
  static void RePopulateBottonBar(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);
  static void EscenarioDesbloqueado();
  static void SacarPanelDesbloquearEscenario(const std::shared_ptr<EscenarioBaseItem>& room);
  static void CierraPanelDesbloquearEscenario();
  static void SacarPanelComprarEstrellas();
  static void ActualizaCantidad(const std::shared_ptr<InterfazBaseItem>& item);
  static void PanelTiendaVacio();
  static void SetSfxLvl(float v);
  static void SetMusicLvl(float v);
  static void SetInterfaceLvl(float v);
  static void SacarPanelNombre();
  static void DesplegarPanelAprobacionDeAnuncios();
  // Sets the layer of obj and of every descendant, depth first; nothing for null.
  static void SetLayerRecursively(GameObject* obj, int layer);

  // ---- instance twins and actions bound by the layout ----
  void SetLevelNoStatic(int n);
  void SetPorcentajeNoStatic(float v);
  void SeSuperoElNivelNoStatic(int lev);
  void ponStringEnBannerNoStatic(std::string s);  // by value: also called by name
  void ponStringEnTiendaNoStatic(std::string s);
  void EmiteParticulasNoStatic(int numero);
  void SacaLeftBarNoStatic();
  void SacaRightBarNoStatic();
  void SacaBotonHomeNoStatic();
  void GuardaLeftBarNoStatic();
  void GuardaRightBarNoStatic();
  void GuardaBotonHome();
  void SacaBarraEscenarios();
  void meteBarraEscenarios();
  void BotonCerrarEscenarios();
  void PopulateLeftBarNoStatic(const std::vector<std::string>& ids);
  void PopulateRightBarNoStatic(const std::vector<std::string>& ids);
  void PopulateBottonBarNoStatic(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);
  void RePopulateBottonBarNoStatic(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);
  void EscenarioDesbloqueadoNoStatic();
  void SacarPanelDesbloquearEscenarioNoStatic(const std::shared_ptr<EscenarioBaseItem>& room);
  void CierraPanelDesbloquearEscenarioNoStatic();
  void SacarPanelComprarEstrellasNoStatic();
  void ActualizaCantidadNoStatic(const std::shared_ptr<InterfazBaseItem>& item);
  void PanelTiendaVacioNoStatic();
  void SetSfxLvlNoStatic(float v);
  void SetMusicLvlNoStatic(float v);
  void SetInterfaceLvlNoStatic(float v);
  void SacarPanelNombreNoStatic();
  void DesplegarPanelAprobacionDeAnunciosNoStatic();
  void CerrarNivelSuperado();  // the poster's own close control
  // Settings, statistics, name and development panels (InterfaceManagerPaneles.cpp).
  void BotonSacarConfiguracion();
  void BotonCerrarConfiguracion();
  void BotonEstadisticas();
  void BotonCerrarEstadisticas();
  void BotonSacarDesarrollo();
  void BotonCerrarDesarrollo();
  void BotonNameOK();
  void BotonCerrarNombre();
  // The shop's panels: their slides.
  void SacarPanelCompraDeItem();
  void CerrarPanelCompraDeItem();
  void SacarPanelDesbloquearItem();
  void CerrarPanelDesbloquearItem();
  void CerrarPanelComprarEstrellas();
  void BotonComprarEstrellas();
  void BotonRemoveLockOK();
  void BotonRemoveLockCANCEL();
  // The shop's panels: what they show and their buttons (InterfaceManagerTienda.cpp).
  // A shop tile's tap: the item with that id on the item purchase panel (an unknown id: a log
  // line, and the panel keeps what it shows).
  void itemParaTienda(std::string id);
  void EjecutaOnClickItemParaPanelTienda(const std::shared_ptr<InterfazBaseItem>& item);
  void BotonComprarItem();
  void BotonBuyNow();
  void BotonRemoveLock();
  void BotonBuyEscenario();
  // The room unlock panel for the room with that id (the runner's way in); unknown: a log line.
  void SacarPanelDesbloquearEscenarioDeId(const std::string& id);
  // A wait as the room unlock panel shows it, in total hours: 90 minutes "1h:30m:00s", 1500
  // minutes "25h:00m:00s" (a negative wait shows as none).
  static std::string TextoEspera(int64_t segundos);
  // The item panel's effects: one line "<Health text>:     5" per positive rating, in the order
  // Health, Nutrition, Fun, Hygiene, Quality; empty with none.
  static std::string TextoEfectos(const BaseItemCommon& item);
  void CambioDeIdioma();
  // A scenario-bar tile's tap, passed on to the scenario manager (outside the interface prefab).
  void Siguiente(std::string id);
  // The birth-date line, on the vitals' birth-date event.
  void rellenatexto(const DateTime& nacimiento);

  // The shared panel slides. `prep` is the panel's own preparation (its contents), run first.
  // Slide in does nothing while the panel's open flag is set; slide out does nothing for a
  // closed panel only where the panel asks for that (item purchase, buy stars, room unlock).
  void SlidePanelIn(Panel p, const std::function<void()>& prep = {});
  void SlidePanelOut(Panel p, const std::function<void()>& prep = {});
  bool& OpenFlag(Panel p);

  // The bar fills, split out so a test can look at what was chosen without a pooled list.
  std::vector<std::shared_ptr<BaseItemCommon>> ItemsForLeftBar(const std::vector<std::string>& ids) const;
  std::vector<std::shared_ptr<BaseItemCommon>> ItemsForRightBar(const std::vector<std::string>& ids) const;
  static std::vector<std::shared_ptr<BaseItemCommon>> RoomsForBottonBar(
      const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);

  // The anchored position a reward particle gets for a screen point, with the canvas's own
  // screen-to-local conversion; false when there is no usable screen or the point is behind.
  // `particle` gives the anchors (null: centred anchors).
  bool ParticlePlace(glm::vec3 screenPoint, const RectTransform* particle, glm::vec2& anchored);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  struct PanelSlot {
    Ref<RectTransform>* rect;
    Ref<GameObject>* objeto;
    bool* flag;
    float y;
    glm::vec2 size;
    bool halfTime;
    bool outOnlyWhenOpen;
  };
  PanelSlot Slot(Panel p);
  // The slide out itself: no check, no preparation, no sound.
  void SlideOutNow(Panel p);
  // Sets the rectangle's anchored position to `from` at once and slides it to `to`.
  void SlideAnchored(RectTransform& rt, glm::vec2 from, glm::vec2 to, float seconds, Ease ease,
                     std::function<void()> done = {});
  void FillBottonBar(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);
  void Fill(Ref<PooledList>& bar, const std::vector<std::shared_ptr<BaseItemCommon>>& items);

  // The shop's preview: every model under the holder removed / a display copy of the item's.
  void VaciaVistaPrevia();
  void PonVistaPrevia(const InterfazBaseItem& item);
  // The item panel's texts, lock and price for an item / the room panel's texts for a room.
  void RellenaPanelTienda(const InterfazBaseItem& item);
  void RellenaPanelEscenario(const EscenarioBaseItem& room);
  // After a language change: the open shop panels' texts again.
  void CambioDeIdiomaTienda();
  // The shop preview's camera on or off (nothing without one).
  void EnciendeCamaraTienda(bool on);
  // The room unlock panel's remaining wait for a room counting down.
  void RefrescaCuentaAtras();

  Ref<Camera> camaraprincipal;
  Ref<Camera> camaraTienda;  // the shop preview's camera, found beside the preview holder
  int64_t cuentaAtras_ = -1;  // the seconds the room unlock panel shows now
  // Counts the slide-ins of each panel: a slide out's end hides the panel only if no slide in
  // started meanwhile (the item purchase panel may reopen while it is still sliding out).
  int aperturas_[8] = {};
};

}  // namespace mimbelu
