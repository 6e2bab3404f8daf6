/*
 * Drives the game's interface through one instance: sliding bars and panels, level and advert
 * texts, reward particles and the item and room lists. Static fronts forward to that instance,
 * whose methods check a flag, change it and start a tween. Panels share one table, Slot, read by
 * SlidePanelIn and SlidePanelOut; their flag stays on until the closing slide ends, whereas the
 * side bars and the home button flip theirs at once. Lists are filtered from ids or rooms first
 * and then handed to a PooledList. Start hides the panels, so it has to run before anything is
 * opened.
 */
#include "ui/InterfaceManager.h"

#include <fmt/format.h>

#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "audio/Sonidos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interaction/UserManager.h"
#include "localization/LocalizationManager.h"
#include "services/AdsManager.h"
#include "ui/PooledList.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

// The names given here are the ones data and the runner use, so renaming a member must leave its
// string alone. Methods are bound to the member versions, not to the static fronts: "SetLevel"
// reaches SetLevelNoStatic on the object addressed, without going through instance.
MIMBELU_REFLECT(InterfaceManager) {
  r.Field("BotonDesarrollo", &InterfaceManager::BotonDesarrollo);
  r.Field("Particula", &InterfaceManager::Particula);
  r.Field("TiempoTransicionBarras", &InterfaceManager::TiempoTransicionBarras);
  r.Field("TipoDeTransicion", &InterfaceManager::TipoDeTransicion);
  r.Field("canvaspadre", &InterfaceManager::canvaspadre);
  r.Field("LeftBar", &InterfaceManager::LeftBar);
  r.Field("RightBar", &InterfaceManager::RightBar);
  r.Field("BottonBar", &InterfaceManager::BottonBar);
  r.Field("LevelTextAtt", &InterfaceManager::LevelTextAtt);
  r.Field("barranivel", &InterfaceManager::barranivel);
  r.Field("dumitiendaAtt", &InterfaceManager::dumitiendaAtt);
  r.Field("descripcionentiendaAtt", &InterfaceManager::descripcionentiendaAtt);
  r.Field("nombretiendaAtt", &InterfaceManager::nombretiendaAtt);
  r.Field("preciotiendaAtt", &InterfaceManager::preciotiendaAtt);
  r.Field("leveltiendaAtt", &InterfaceManager::leveltiendaAtt);
  r.Field("UnlockItemTextAtt", &InterfaceManager::UnlockItemTextAtt);
  r.Field("BuyButton", &InterfaceManager::BuyButton);
  r.Field("Candado", &InterfaceManager::Candado);
  r.Field("RemovelockButton", &InterfaceManager::RemovelockButton);
  r.Field("BuyNowTextAtt", &InterfaceManager::BuyNowTextAtt);
  r.Field("BotonHomeRect", &InterfaceManager::BotonHomeRect);
  r.Field("BotonHomeSacado", &InterfaceManager::BotonHomeSacado);
  r.Field("TiempoTransicionBotonHome", &InterfaceManager::TiempoTransicionBotonHome);
  r.Field("TipoDeTransicionBotonHome", &InterfaceManager::TipoDeTransicionBotonHome);
  r.Field("BarraEscenariosRect", &InterfaceManager::BarraEscenariosRect);
  r.Field("PanelBarraEscenarios", &InterfaceManager::PanelBarraEscenarios);
  r.Field("BarraEscenariosObjeto", &InterfaceManager::BarraEscenariosObjeto);
  r.Field("LeftBarRect", &InterfaceManager::LeftBarRect);
  r.Field("LeftBarSacada", &InterfaceManager::LeftBarSacada);
  r.Field("RightBarRect", &InterfaceManager::RightBarRect);
  r.Field("RightBarSacada", &InterfaceManager::RightBarSacada);
  r.Field("TiempoTransicionPaneles", &InterfaceManager::TiempoTransicionPaneles);
  r.Field("TipoDeTransicionPaneles", &InterfaceManager::TipoDeTransicionPaneles);
  r.Field("ConfigRect", &InterfaceManager::ConfigRect);
  r.Field("ConfigObjeto", &InterfaceManager::ConfigObjeto);
  r.Field("EstadisticasRect", &InterfaceManager::EstadisticasRect);
  r.Field("EstadisticasObjeto", &InterfaceManager::EstadisticasObjeto);
  r.Field("DesarrolloRect", &InterfaceManager::DesarrolloRect);
  r.Field("DesarrolloObjeto", &InterfaceManager::DesarrolloObjeto);
  r.Field("NombreRect", &InterfaceManager::NombreRect);
  r.Field("NombreObjeto", &InterfaceManager::NombreObjeto);
  r.Field("CompraDeItemRect", &InterfaceManager::CompraDeItemRect);
  r.Field("CompraDeItemObjeto", &InterfaceManager::CompraDeItemObjeto);
  r.Field("DesbloquearItemRect", &InterfaceManager::DesbloquearItemRect);
  r.Field("DesbloquearItemObjeto", &InterfaceManager::DesbloquearItemObjeto);
  r.Field("ComprarEstrellasRect", &InterfaceManager::ComprarEstrellasRect);
  r.Field("ComprarEstrellasObjeto", &InterfaceManager::ComprarEstrellasObjeto);
  r.Field("DesbloquearEscenarioRect", &InterfaceManager::DesbloquearEscenarioRect);
  r.Field("DesbloquearEscenarioObjeto", &InterfaceManager::DesbloquearEscenarioObjeto);
  r.Field("NivelSuperadoRect", &InterfaceManager::NivelSuperadoRect);
  r.Field("NivelSuperadoObjeto", &InterfaceManager::NivelSuperadoObjeto);
  r.Field("AprobacionDeAnunciosRect", &InterfaceManager::AprobacionDeAnunciosRect);
  r.Field("AprobacionDeAnunciosObjeto", &InterfaceManager::AprobacionDeAnunciosObjeto);
  r.Field("PanelCompraDeItemSacado", &InterfaceManager::PanelCompraDeItemSacado);
  r.Field("PanelConfig", &InterfaceManager::PanelConfig);
  r.Field("PanelDesarrollo", &InterfaceManager::PanelDesarrollo);
  r.Field("PanelEstadisticas", &InterfaceManager::PanelEstadisticas);
  r.Field("PanelComprarEstellas", &InterfaceManager::PanelComprarEstellas);
  r.Field("PanelDesbloquearEscenarioSacado", &InterfaceManager::PanelDesbloquearEscenarioSacado);
  r.Field("PanelDesbloquearItem", &InterfaceManager::PanelDesbloquearItem);
  r.Field("PanelNombre", &InterfaceManager::PanelNombre);
  r.Field("NameText", &InterfaceManager::NameText);
  r.Field("NivelSuperadoCartel", &InterfaceManager::NivelSuperadoCartel);
  r.Field("Banner", &InterfaceManager::Banner);
  r.Field("BannerString", &InterfaceManager::BannerString);
  r.Field("BannerTienda", &InterfaceManager::BannerTienda);
  r.Field("BannerTiendaString", &InterfaceManager::BannerTiendaString);
  r.Field("TextoSubPantallitaAtt", &InterfaceManager::TextoSubPantallitaAtt);
  r.Field("TextoTiempoDesbloquearEscenario", &InterfaceManager::TextoTiempoDesbloquearEscenario);
  r.Field("TextoNombreDesbloquearEscenario", &InterfaceManager::TextoNombreDesbloquearEscenario);
  r.Field("TextoBotonDesbloquearEscenario", &InterfaceManager::TextoBotonDesbloquearEscenario);
  r.Field("TextoLevelDesbloquearEscenario", &InterfaceManager::TextoLevelDesbloquearEscenario);
  r.Field("textoNacimiento", &InterfaceManager::textoNacimiento);
  r.Field("AnunciosListos", &InterfaceManager::AnunciosListos);
  r.Field("BotonAnunciosInterfaz", &InterfaceManager::BotonAnunciosInterfaz);
  r.Field("BotonAnunciosTienda", &InterfaceManager::BotonAnunciosTienda);
  r.Field("MusicaSlider", &InterfaceManager::MusicaSlider);
  r.Field("EfectosSlider", &InterfaceManager::EfectosSlider);
  r.Field("InterfazSlider", &InterfaceManager::InterfazSlider);
  r.Field("NivelMusica", &InterfaceManager::NivelMusica);
  r.Field("NivelEfectos", &InterfaceManager::NivelEfectos);
  r.Field("NivelInterfaz", &InterfaceManager::NivelInterfaz);
  r.Field("screenshotescenarios", &InterfaceManager::screenshotescenarios);
  r.Field("LevelText", &InterfaceManager::LevelText);
  r.Field("PorcentajeNivel", &InterfaceManager::PorcentajeNivel);
  r.Field("NivelSuperadoString", &InterfaceManager::NivelSuperadoString);
  r.Field("NivelSuperadoVisible", &InterfaceManager::NivelSuperadoVisible);
  r.Field("NacimientoString", &InterfaceManager::NacimientoString);
  r.Field("particulasEmitidas", &InterfaceManager::particulasEmitidas);
  r.Field("LeftBarIds", &InterfaceManager::LeftBarIds);
  r.Field("RightBarIds", &InterfaceManager::RightBarIds);
  r.Field("BottonBarIds", &InterfaceManager::BottonBarIds);
  r.Field("VistaPrevia", &InterfaceManager::VistaPrevia);

  r.Method("SetLevel", &InterfaceManager::SetLevelNoStatic);
  r.Method("SetPorcentaje", &InterfaceManager::SetPorcentajeNoStatic);
  r.Method("SeSuperoElNivel", &InterfaceManager::SeSuperoElNivelNoStatic);
  r.Method("ponStringEnBanner", &InterfaceManager::ponStringEnBannerNoStatic);
  r.Method("ponStringEnTienda", &InterfaceManager::ponStringEnTiendaNoStatic);
  r.Method("EmiteParticulas", &InterfaceManager::EmiteParticulasNoStatic);
  r.Method("SacaLeftBar", &InterfaceManager::SacaLeftBarNoStatic);
  r.Method("SacaRightBar", &InterfaceManager::SacaRightBarNoStatic);
  r.Method("SacaBotonHome", &InterfaceManager::SacaBotonHomeNoStatic);
  r.Method("GuardaLeftBar", &InterfaceManager::GuardaLeftBarNoStatic);
  r.Method("GuardaRightBar", &InterfaceManager::GuardaRightBarNoStatic);
  r.Method("GuardaBotonHome", &InterfaceManager::GuardaBotonHome);
  r.Method("SacaBarraEscenarios", &InterfaceManager::SacaBarraEscenarios);
  r.Method("meteBarraEscenarios", &InterfaceManager::meteBarraEscenarios);
  r.Method("BotonCerrarEscenarios", &InterfaceManager::BotonCerrarEscenarios);
  r.Method("EscenarioDesbloqueado", &InterfaceManager::EscenarioDesbloqueadoNoStatic);
  r.Method("CierraPanelDesbloquearEscenario", &InterfaceManager::CierraPanelDesbloquearEscenarioNoStatic);
  r.Method("SacarPanelComprarEstrellas", &InterfaceManager::SacarPanelComprarEstrellasNoStatic);
  r.Method("PanelTiendaVacio", &InterfaceManager::PanelTiendaVacioNoStatic);
  r.Method("SetSfxLvl", &InterfaceManager::SetSfxLvlNoStatic);
  r.Method("SetMusicLvl", &InterfaceManager::SetMusicLvlNoStatic);
  r.Method("SetInterfaceLvl", &InterfaceManager::SetInterfaceLvlNoStatic);
  r.Method("SacarPanelNombre", &InterfaceManager::SacarPanelNombreNoStatic);
  r.Method("DesplegarPanelAprobacionDeAnuncios", &InterfaceManager::DesplegarPanelAprobacionDeAnunciosNoStatic);
  r.Method("CerrarNivelSuperado", &InterfaceManager::CerrarNivelSuperado);
  // A second name for the method already bound as "CierraPanelDesbloquearEscenario"; both strings
  // reach the same code.
  r.Method("CierraPanelDesbloquearEscenarioNoStatic", &InterfaceManager::CierraPanelDesbloquearEscenarioNoStatic);
  r.Method("BotonSacarConfiguracion", &InterfaceManager::BotonSacarConfiguracion);
  r.Method("BotonCerrarConfiguracion", &InterfaceManager::BotonCerrarConfiguracion);
  r.Method("BotonEstadisticas", &InterfaceManager::BotonEstadisticas);
  r.Method("BotonCerrarEstadisticas", &InterfaceManager::BotonCerrarEstadisticas);
  r.Method("BotonSacarDesarrollo", &InterfaceManager::BotonSacarDesarrollo);
  r.Method("BotonCerrarDesarrollo", &InterfaceManager::BotonCerrarDesarrollo);
  r.Method("BotonNameOK", &InterfaceManager::BotonNameOK);
  r.Method("BotonCerrarNombre", &InterfaceManager::BotonCerrarNombre);
  r.Method("SacarPanelCompraDeItem", &InterfaceManager::SacarPanelCompraDeItem);
  r.Method("CerrarPanelCompraDeItem", &InterfaceManager::CerrarPanelCompraDeItem);
  r.Method("SacarPanelDesbloquearItem", &InterfaceManager::SacarPanelDesbloquearItem);
  r.Method("CerrarPanelDesbloquearItem", &InterfaceManager::CerrarPanelDesbloquearItem);
  r.Method("CerrarPanelComprarEstrellas", &InterfaceManager::CerrarPanelComprarEstrellas);
  r.Method("BotonComprarEstrellas", &InterfaceManager::BotonComprarEstrellas);
  r.Method("BotonRemoveLockOK", &InterfaceManager::BotonRemoveLockOK);
  r.Method("BotonRemoveLockCANCEL", &InterfaceManager::BotonRemoveLockCANCEL);
  r.Method("itemParaTienda", &InterfaceManager::itemParaTienda);
  // By record id where the method takes a record (the runner's call).
  r.Method("EjecutaOnClickItemParaPanelTienda", &InterfaceManager::itemParaTienda);
  r.Method("SacarPanelDesbloquearEscenario", &InterfaceManager::SacarPanelDesbloquearEscenarioDeId);
  r.Method("BotonComprarItem", &InterfaceManager::BotonComprarItem);
  r.Method("BotonBuyNow", &InterfaceManager::BotonBuyNow);
  r.Method("BotonRemoveLock", &InterfaceManager::BotonRemoveLock);
  r.Method("BotonBuyEscenario", &InterfaceManager::BotonBuyEscenario);
  r.Method("CambioDeIdioma", &InterfaceManager::CambioDeIdioma);
  r.Method("Siguiente", &InterfaceManager::Siguiente);
}

namespace {
// Layout references are optional. This helper and Show take an empty one without complaint, so
// callers can update their state and skip the check for the widget.
void Activate(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void Show(const Ref<Text>& t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

// ---- creation and start ----------------------------------------------------------------------

void InterfaceManager::Awake() {
  // The static fronts at the end of the file act through instance, so they do nothing until this
  // has run.
  ClaimInstance(this);
  // Subscribed here rather than in Start, so a birth date announced before this manager starts
  // still reaches the text.
  ControlVariables::OnPonNacimiento.Subscribe(this, [this](const DateTime& d) { rellenatexto(d); });
}

// Authored panels may be left visible in the layout; they are all switched off here, except the
// name panel, which is not in the list and keeps its authored state. Only the objects are touched:
// the open flags are not reset.
void InterfaceManager::Start() {
  for (Ref<GameObject>* go : {&EstadisticasObjeto, &ConfigObjeto, &CompraDeItemObjeto, &DesbloquearEscenarioObjeto,
                              &ComprarEstrellasObjeto, &BarraEscenariosObjeto, &DesbloquearItemObjeto,
                              &NivelSuperadoObjeto, &DesarrolloObjeto, &AprobacionDeAnunciosObjeto, &BotonDesarrollo})
    Activate(*go, false);
  // These two are shown in place instead of sliding in, so wherever the layout parked them they
  // are moved to their anchor point now.
  if (NivelSuperadoRect) NivelSuperadoRect->anchoredPosition = {0, 0};
  if (AprobacionDeAnunciosRect) AprobacionDeAnunciosRect->anchoredPosition = {0, 0};
  // If no camera carries the tag, camaraprincipal stays empty and EmiteParticulasNoStatic falls
  // back on Camera::main().
  if (GameObject* cam = GameObject::FindWithTag("MainCamera")) camaraprincipal = cam->GetComponent<Camera>();
  // The shop's preview holder stands in the 3D world, outside the interface's own layout.
  if (!dumitiendaAtt)
    if (GameObject* dumi = GameObject::FindWithTag("dumitienda")) dumitiendaAtt = &dumi->transform();
  // The preview's camera stands beside the holder; it draws only while the item panel shows.
  if (dumitiendaAtt && dumitiendaAtt->parent())
    for (Transform* t : dumitiendaAtt->parent()->children())
      if (auto* cam = t->gameObject().GetComponent<Camera>(); cam && cam->targetTexture) camaraTienda = cam;
  // Must follow the search above, which is what finds the camera. The flag is a reflected field,
  // so it is read here and not assumed to be false.
  EnciendeCamaraTienda(PanelCompraDeItemSacado);
  LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdioma(); });
}

void InterfaceManager::OnDestroy() { ReleaseInstance(this); }

void InterfaceManager::rellenatexto(const DateTime& d) {
  // Day first, with zeros filled in: 5 March 2024 gives "05/03/2024" after the translated phrase
  // and two spaces.
  NacimientoString = fmt::format("{}  {:02}/{:02}/{:04}", LocalizationManager::GetText("Baby_was_born_on"), d.Day(),
                                 d.Month(), d.Year());
  Show(textoNacimiento, NacimientoString);
}

// ---- advert watch ----------------------------------------------------------------------------

void InterfaceManager::Update() {
  // Comes before the advert check because that one returns early on every frame in which adverts
  // were already available; placed below it, the countdown would stand still.
  if (PanelDesbloquearEscenarioSacado) RefrescaCuentaAtras();
  if (AdsManager::AnunciosDisponibles()) {
    // AnunciosListos remembers the last answer, so the buttons and banners are touched only on the
    // frame where availability changes. Repeating the work each frame would keep overwriting the
    // banner texts.
    if (AnunciosListos) return;
    AnunciosListos = true;
    Activate(BotonAnunciosInterfaz, true);
    Activate(BotonAnunciosTienda, true);
    // The parameter is taken by value, so the method works on a copy of BannerString and can move
    // it back into the same member. With a reference parameter this call would move the string
    // onto itself.
    ponStringEnBannerNoStatic(BannerString);
    ponStringEnTiendaNoStatic(BannerTiendaString);
  } else if (AnunciosListos) {
    AnunciosListos = false;
    Activate(BotonAnunciosInterfaz, false);
    Activate(BotonAnunciosTienda, false);
    // The title stands in the banner; BannerString keeps the offer for when an advert is back.
    Show(Banner, "Mimbelu");
  }
}

// ---- level, poster, banners, volumes ---------------------------------------------------------

void InterfaceManager::SetLevelNoStatic(int n) {
  // The text is put together at the call: 7 gives the translated word for "Level", a space and
  // "7". LevelText keeps it even when the layout has no level label.
  LevelText = LocalizationManager::GetText("Level") + " " + std::to_string(n);
  Show(LevelTextAtt, LevelText);
}

// The value is stored and passed on as it comes; no range is enforced here, so PorcentajeNivel can
// differ from what the slider ends up showing.
void InterfaceManager::SetPorcentajeNoStatic(float v) {
  PorcentajeNivel = v;
  if (barranivel) barranivel->SetValue(v);
}

// lev is the level just reached: a call with 5 writes "Level 4" in the current language. The
// poster stays up until CerrarNivelSuperado, and a second call before that replaces the text,
// since nothing is queued.
void InterfaceManager::SeSuperoElNivelNoStatic(int lev) {
  // The poster names the level just completed.
  NivelSuperadoString = LocalizationManager::GetText("Level") + " " + std::to_string(lev - 1);
  Show(NivelSuperadoCartel, NivelSuperadoString);
  NivelSuperadoVisible = true;
  Activate(NivelSuperadoObjeto, true);
}

void InterfaceManager::CerrarNivelSuperado() {
  NivelSuperadoVisible = false;
  Activate(NivelSuperadoObjeto, false);
}

void InterfaceManager::ponStringEnBannerNoStatic(std::string s) {
  // Shown before the move on the next line, which leaves s without its content.
  Show(Banner, s);
  BannerString = std::move(s);
}

void InterfaceManager::ponStringEnTiendaNoStatic(std::string s) {
  Show(BannerTienda, s);
  BannerTiendaString = std::move(s);
}

// ---- reward particle -------------------------------------------------------------------------

bool InterfaceManager::ParticlePlace(glm::vec3 s, const RectTransform* particle, glm::vec2& anchored) {
  // Without a screen area there is nothing to convert against, so the caller is told to emit no
  // particle. On this and the other failures anchored is left untouched.
  if (Screen::width() <= 0 || Screen::height() <= 0) return false;
  if (s.z <= 0) return false;  // behind the camera: its projection is mirrored
  if (!canvaspadre) return false;
  RectTransform& parent = *canvaspadre;
  // The holder's own screen-to-local conversion (screen origin bottom-left, any canvas scale);
  // the anchored position then counts from the particle's anchor point inside the holder.
  const glm::vec2 local = parent.ScreenToLocal({s.x, s.y});
  // With no particle yet, a centred anchor and pivot stand in, so the function can be called just
  // to learn whether the point can be placed.
  glm::vec2 aMin{0.5f}, aMax{0.5f}, pivot{0.5f};
  if (particle) {
    aMin = particle->anchorMin;
    aMax = particle->anchorMax;
    pivot = particle->pivot;
  }
  const Rect r = parent.rect();
  // The bracket is the particle's anchor point in the holder's local space; with stretched anchors
  // the pivot chooses the spot between them. For a holder from (-400, -300) of size 800 by 600 and
  // both anchors at (0, 0), that point is (-400, -300), so local (100, 50) becomes (500, 350).
  // With centred anchors the point is (0, 0) and local is used unchanged.
  anchored = local - (r.min() + r.size() * (aMin + (aMax - aMin) * pivot));
  return true;
}

void InterfaceManager::EmiteParticulasNoStatic(int) {
  // Every call asks for exactly one particle, whatever the amount.
  ++particulasEmitidas;
  // The counter has gone up already, so particulasEmitidas counts requests, including those that
  // end without a particle on screen.
  if (!Particula || !canvaspadre) return;
  Camera* cam = camaraprincipal ? camaraprincipal.Get() : Camera::main();
  if (!cam) return;
  const glm::vec3 s = cam->WorldToScreenPoint(UserManager::GetPosition());
  glm::vec2 anchored;
  // Tried once before instantiating, so a point that cannot be placed leaves no stray object under
  // the canvas. The position worked out here is thrown away, because it assumes centred anchors.
  if (!ParticlePlace(s, nullptr, anchored)) return;  // no screen, or the point is behind the camera
  GameObject* p = Instantiate(*Particula, canvaspadre.Get());
  if (!p) return;
  // Scale and position are set explicitly, so whatever the new object carries after being parented
  // does not count.
  p->transform().localScale = glm::vec3(1.0f);
  p->transform().localPosition = glm::vec3(0.0f);
  // Now that the particle exists, the place is computed again with its own anchors and pivot. A
  // prefab without a RectTransform has no anchored position and stays at the canvas's local
  // origin.
  if (auto* rt = dynamic_cast<RectTransform*>(&p->transform())) {
    ParticlePlace(s, rt, anchored);
    rt->anchoredPosition = anchored;
  }
}

// ---- slides ----------------------------------------------------------------------------------

void InterfaceManager::SlideAnchored(RectTransform& rt, glm::vec2 from, glm::vec2 to, float seconds, Ease ease,
                                     std::function<void()> done) {
  // The element jumps to the start at once, without waiting for the first tween step. Callers pass
  // fixed end points, so a slide begun while another is halfway starts from the full end position
  // and not from where the element stood.
  rt.anchoredPosition = from;
  // The callback can outlive this call's reference, so it holds a Ref and tests it at each step
  // instead of capturing rt.
  Ref<RectTransform> target(&rt);
  auto h = Tween::Value(rt.gameObject(), from, to, seconds, [target](glm::vec2 v) {
             if (target) target->anchoredPosition = v;
           }).Ease(ease);
  // An empty done is never attached; most bar slides have nothing to do at the end.
  if (done) h.OnComplete(std::move(done));
}

// The flag turns a repeated call into nothing, so callers need not know whether the bar is out. It
// is set before the rectangle is checked, which keeps the state right when there is no layout. A
// bar 200 wide travels from x = -200 to 0 and keeps its own y.
void InterfaceManager::SacaLeftBarNoStatic() {
  if (LeftBarSacada) return;
  LeftBarSacada = true;
  if (!LeftBarRect) return;
  const float w = LeftBarRect->rect().width, y = LeftBarRect->anchoredPosition.y;
  SlideAnchored(*LeftBarRect, {-w, y}, {0, y}, TiempoTransicionBarras, TipoDeTransicion);
}

void InterfaceManager::GuardaLeftBarNoStatic() {
  if (!LeftBarSacada) return;
  // Cleared as the slide starts, not when it ends, so SacaLeftBarNoStatic is accepted again
  // straight away.
  LeftBarSacada = false;
  if (!LeftBarRect) return;
  const float w = LeftBarRect->rect().width, y = LeftBarRect->anchoredPosition.y;
  SlideAnchored(*LeftBarRect, {0, y}, {-w, y}, TiempoTransicionBarras, TipoDeTransicion);
}

// Mirror of the left bar: the hidden position is one width to the right, so a bar 200 wide comes
// in from x = 200 to 0.
void InterfaceManager::SacaRightBarNoStatic() {
  if (RightBarSacada) return;
  RightBarSacada = true;
  if (!RightBarRect) return;
  const float w = RightBarRect->rect().width, y = RightBarRect->anchoredPosition.y;
  SlideAnchored(*RightBarRect, {w, y}, {0, y}, TiempoTransicionBarras, TipoDeTransicion);
}

void InterfaceManager::GuardaRightBarNoStatic() {
  if (!RightBarSacada) return;
  RightBarSacada = false;
  if (!RightBarRect) return;
  const float w = RightBarRect->rect().width, y = RightBarRect->anchoredPosition.y;
  SlideAnchored(*RightBarRect, {0, y}, {w, y}, TiempoTransicionBarras, TipoDeTransicion);
}

void InterfaceManager::SacaBotonHomeNoStatic() {
  if (BotonHomeSacado) return;
  BotonHomeSacado = true;
  if (!BotonHomeRect) return;
  const float h = BotonHomeRect->rect().height;
  // Starts one full height below its anchor and rests at y = 65; a button 120 high goes from -120
  // to 65. GuardaBotonHome slides back from the same 65, so the two numbers must change together
  // or the button will jump.
  SlideAnchored(*BotonHomeRect, {0, -h}, {0, 65}, TiempoTransicionBotonHome, TipoDeTransicionBotonHome);
}

void InterfaceManager::GuardaBotonHome() {
  if (!BotonHomeSacado) return;
  BotonHomeSacado = false;
  if (!BotonHomeRect) return;
  const float h = BotonHomeRect->rect().height;
  SlideAnchored(*BotonHomeRect, {0, 65}, {0, -h}, TiempoTransicionBotonHome, TipoDeTransicionBotonHome);
}

void InterfaceManager::SacaBarraEscenarios() {
  if (PanelBarraEscenarios) return;
  UserManager::Liberar();
  Sonidos::SonidoAbrirPanel();
  PanelBarraEscenarios = true;
  // Activated before the slide so that the bar is visible on the way in; meteBarraEscenarios
  // switches the object off only after its slide out.
  Activate(BarraEscenariosObjeto, true);
  if (BarraEscenariosRect) {
    const float h = BarraEscenariosRect->rect().height;
    SlideAnchored(*BarraEscenariosRect, {0, -h}, {0, 0}, TiempoTransicionBotonHome, TipoDeTransicionBotonHome);
  }
  // The home button and both side bars make room for the scenario bar. Each call is a no-op if its
  // element is already away. Only BotonCerrarEscenarios brings them back; meteBarraEscenarios
  // alone does not.
  GuardaBotonHome();
  GuardaLeftBarNoStatic();
  GuardaRightBarNoStatic();
}

void InterfaceManager::meteBarraEscenarios() {
  if (!PanelBarraEscenarios) return;
  Sonidos::SonidoCerrarPanel();
  Ref<InterfaceManager> self(this);
  // Runs at the end of the slide, when the manager may be gone, hence the check on self.
  // PanelBarraEscenarios stays true until then, so SacaBarraEscenarios is refused while the bar is
  // still moving out.
  auto done = [self] {
    if (!self) return;
    Activate(self->BarraEscenariosObjeto, false);
    self->PanelBarraEscenarios = false;
  };
  if (BarraEscenariosRect) {
    const float h = BarraEscenariosRect->rect().height;
    SlideAnchored(*BarraEscenariosRect, {0, 0}, {0, -h}, TiempoTransicionBotonHome, TipoDeTransicionBotonHome, done);
  } else {
    done();  // nothing to slide: the bar is hidden at once
  }
  // The scenario unlock panel is asked to close along with the bar, so it is not left standing
  // over a bar that has gone.
  CierraPanelDesbloquearEscenarioNoStatic();
}

// Does the reverse of SacaBarraEscenarios. If the bar is closed already the first call returns
// early, but the home button and side bars are still brought out if they were away.
void InterfaceManager::BotonCerrarEscenarios() {
  meteBarraEscenarios();
  SacaBotonHomeNoStatic();
  SacaLeftBarNoStatic();
  SacaRightBarNoStatic();
}

// ---- the panels' shared slides ---------------------------------------------------------------

InterfaceManager::PanelSlot InterfaceManager::Slot(Panel p) {
  // One row per panel. The rows hold pointers to the members, not copies, so writing through flag
  // changes the manager's own state. The single number is the y at which the panel slides, and the
  // pair is the sizeDelta it keeps: the scenario unlock panel runs at y = 225 with (0, -367), the
  // others at y = 0.
  switch (p) {
    case Panel::Config: return {&ConfigRect, &ConfigObjeto, &PanelConfig, 0, {0, -142}, false, false};
    case Panel::Estadisticas:
      return {&EstadisticasRect, &EstadisticasObjeto, &PanelEstadisticas, 0, {0, -142}, false, false};
    case Panel::Desarrollo: return {&DesarrolloRect, &DesarrolloObjeto, &PanelDesarrollo, 0, {0, -142}, false, false};
    case Panel::Nombre: return {&NombreRect, &NombreObjeto, &PanelNombre, 0, {0, -142}, false, false};
    case Panel::CompraDeItem:
      return {&CompraDeItemRect, &CompraDeItemObjeto, &PanelCompraDeItemSacado, 0, {-244, -142}, false, true};
    case Panel::DesbloquearItem:
      return {&DesbloquearItemRect, &DesbloquearItemObjeto, &PanelDesbloquearItem, 0, {-244, 0}, true, false};
    case Panel::ComprarEstrellas:
      return {&ComprarEstrellasRect, &ComprarEstrellasObjeto, &PanelComprarEstellas, 0, {0, -142}, false, true};
    case Panel::DesbloquearEscenario:
      return {&DesbloquearEscenarioRect, &DesbloquearEscenarioObjeto, &PanelDesbloquearEscenarioSacado, 225,
              {0, -367}, false, true};
  }
  // Reached only by a value with no case above. A panel added to the enum without a row would
  // therefore open and close the configuration panel.
  return {&ConfigRect, &ConfigObjeto, &PanelConfig, 0, {0, -142}, false, false};
}

// The PanelSlot is a temporary, but its pointer leads to a member of the manager, so the returned
// reference remains valid after it is gone.
bool& InterfaceManager::OpenFlag(Panel p) { return *Slot(p).flag; }

void InterfaceManager::SlidePanelIn(Panel p, const std::function<void()>& prep) {
  const PanelSlot s = Slot(p);
  // The flag is still on during a closing slide, so a request to open in that time is dropped, not
  // queued.
  if (*s.flag) return;
  // prep runs before the object is activated, so contents it fills in are ready when the panel
  // appears. It is skipped when the panel was open already.
  if (prep) prep();
  Sonidos::SonidoAbrirPanel();
  // Numbers this opening. SlideOutNow remembers the number, which lets a late completion tell that
  // it belongs to an earlier opening.
  ++aperturas_[static_cast<int>(p)];
  Activate(*s.objeto, true);
  const float seconds = s.halfTime ? TiempoTransicionPaneles * 0.5f : TiempoTransicionPaneles;
  // A panel without a rectangle has nothing to slide; it is shown at once and still marked as
  // open.
  if (RectTransform* rt = s.rect->Get()) {
    const float w = rt->rect().width;
    SlideAnchored(*rt, {-w, s.y}, {0, s.y}, seconds, TipoDeTransicionPaneles);
    // The size delta rides along from S to S: the panel keeps the size the table gives it.
    rt->sizeDelta = s.size;
    Ref<RectTransform> target(rt);
    Tween::Value(rt->gameObject(), s.size, s.size, seconds, [target](glm::vec2 v) {
      if (target) target->sizeDelta = v;
    }).Ease(TipoDeTransicionPaneles);
  }
  *s.flag = true;
}

void InterfaceManager::SlidePanelOut(Panel p, const std::function<void()>& prep) {
  const PanelSlot s = Slot(p);
  // Panels with outOnlyWhenOpen ignore a close when they are not open. For the rest prep, sound
  // and slide run regardless of the flag.
  if (s.outOnlyWhenOpen && !*s.flag) return;
  if (prep) prep();
  Sonidos::SonidoCerrarPanel();
  SlideOutNow(p);
}

// The closing slide alone, with no sound, no prep and no check of the flag; SlidePanelOut adds
// those.
void InterfaceManager::SlideOutNow(Panel p) {
  const PanelSlot s = Slot(p);
  Ref<InterfaceManager> self(this);
  Ref<GameObject> objeto = *s.objeto;
  // The flag is reached through the manager, so a completion after its death touches nothing.
  const int apertura = aperturas_[static_cast<int>(p)];
  // Suppose a panel on opening 1 is closed twice in a row. The first completion hides it and
  // clears the flag, and the player opens it again as opening 2. The second completion still holds
  // 1, sees 2 in aperturas_ and leaves the reopened panel alone.
  auto done = [self, objeto, p, apertura] {
    if (!self || self->aperturas_[static_cast<int>(p)] != apertura) return;  // reopened meanwhile
    Activate(objeto, false);
    self->OpenFlag(p) = false;
    // The shop camera is switched off only now, so the preview goes on being drawn while its panel
    // slides out.
    if (p == Panel::CompraDeItem) self->EnciendeCamaraTienda(false);
  };
  const float seconds = s.halfTime ? TiempoTransicionPaneles * 0.5f : TiempoTransicionPaneles;
  RectTransform* rt = s.rect->Get();
  // No rectangle means no tween to wait for, so the panel is hidden and its flag cleared
  // immediately.
  if (!rt) return done();
  const float w = rt->rect().width;
  // Passes no completion. done hangs on the size tween below, which lasts the same time, so each
  // closing finishes once and not twice.
  SlideAnchored(*rt, {0, s.y}, {-w, s.y}, seconds, TipoDeTransicionPaneles);
  rt->sizeDelta = s.size;
  Ref<RectTransform> target(rt);
  Tween::Value(rt->gameObject(), s.size, s.size, seconds, [target](glm::vec2 v) {
    if (target) target->sizeDelta = v;
  }).Ease(TipoDeTransicionPaneles).OnComplete(done);
}

void InterfaceManager::SacarPanelComprarEstrellasNoStatic() { SlidePanelIn(Panel::ComprarEstrellas); }

// What the shop's panels show and their buttons: InterfaceManagerTienda.cpp.

// ---- filling the bars ------------------------------------------------------------------------

namespace {
// Looks the list up by tag at each call and keeps no pointer, so a list that is replaced between
// fills is picked up. Gives null when either the object or its component is absent.
ItemsDatabase* ItemList() {
  GameObject* go = GameObject::FindWithTag("SistemaItems");
  return go ? go->GetComponent<ItemsDatabase>() : nullptr;
}
}  // namespace

// Turns ids into items in the order given and keeps the usable ones. A repeated id gives a
// repeated entry.
std::vector<std::shared_ptr<BaseItemCommon>> InterfaceManager::ItemsForLeftBar(const std::vector<std::string>& ids) const {
  std::vector<std::shared_ptr<BaseItemCommon>> out;
  ItemsDatabase* db = ItemList();
  if (!db) {
    // Clearing the bar with an empty id list needs no database, so only a list with something in
    // it earns the warning.
    if (!ids.empty()) Log::Warning("PopulateLeftBar: no item list (tagged \"SistemaItems\")");
    return out;
  }
  for (const auto& id : ids) {
    auto item = db->FindByIDNoStatic(id);
    if (!item) {
      Log::Warning("PopulateLeftBar: unknown item \"" + id + "\" skipped");
      // One bad id costs one tile; the remaining ids are still looked up.
      continue;
    }
    if (item->Usable()) out.push_back(item);
  }
  return out;
}

// The same lookup as for the left bar, but it keeps items that are on sale and then shuffles them,
// so the order of ids has no effect on the order shown.
std::vector<std::shared_ptr<BaseItemCommon>> InterfaceManager::ItemsForRightBar(const std::vector<std::string>& ids) const {
  std::vector<std::shared_ptr<BaseItemCommon>> out;
  ItemsDatabase* db = ItemList();
  if (!db) {
    if (!ids.empty()) Log::Warning("PopulateRightBar: no item list (tagged \"SistemaItems\")");
    return out;
  }
  for (const auto& id : ids) {
    auto item = db->FindByIDNoStatic(id);
    if (!item) {
      Log::Warning("PopulateRightBar: unknown item \"" + id + "\" skipped");
      continue;
    }
    if (item->EnTienda()) out.push_back(item);
  }
  // A new order at every fill: each place swaps with itself or a later one.
  const int n = static_cast<int>(out.size());
  // With three items, place 0 draws from 0 to 2, place 1 from 1 to 2, and place 2 swaps with
  // itself. The upper bound has to be exclusive, since out[n] lies past the end. An empty list
  // skips the loop.
  for (int i = 0; i < n; ++i) std::swap(out[i], out[Random::Range(i, n)]);
  return out;
}

// The room the player is in is left out, compared by pointer and not by id, so it must be the same
// record the database holds. Null entries are dropped too, which is why FillBottonBar can read
// r->id without a check.
std::vector<std::shared_ptr<BaseItemCommon>> InterfaceManager::RoomsForBottonBar(
    const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  const auto current = EscenarioDatabase::GetCurrent();
  std::vector<std::shared_ptr<BaseItemCommon>> out;
  for (const auto& room : rooms)
    if (room && room != current) out.push_back(room);
  return out;
}

void InterfaceManager::Fill(Ref<PooledList>& bar, const std::vector<std::shared_ptr<BaseItemCommon>>& items) {
  // A manager without a layout (tests of other subsystems) has no bars to fill.
  if (!bar) return;
  try {
    // Only PooledListException is caught; anything else thrown while filling goes on to the
    // caller.
    bar->Populate(items);
  } catch (const PooledListException& e) {
    // A bar authored wrongly (a flexible grid, a pool too small) stays empty; the game goes on.
    Log::Error(fmt::format("{}: {}", bar->gameObject().name, e.what()), this);
  }
}

void InterfaceManager::PopulateLeftBarNoStatic(const std::vector<std::string>& ids) {
  // Keeps the ids as requested, including unknown and unusable ones. BottonBarIds differs: it
  // holds only the rooms that passed the filter.
  LeftBarIds = ids;
  Fill(LeftBar, ItemsForLeftBar(ids));
}

void InterfaceManager::PopulateRightBarNoStatic(const std::vector<std::string>& ids) {
  // Stored in the requested order; the shuffled order on screen is not recorded here.
  RightBarIds = ids;
  Fill(RightBar, ItemsForRightBar(ids));
}

void InterfaceManager::PopulateBottonBarNoStatic(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  // The bar's object is active while the list lays out its tiles, then hidden again.
  Activate(BarraEscenariosObjeto, true);
  // The bar is hidden afterwards whatever its state was before, so this suits a first fill.
  // RePopulateBottonBarNoStatic is the one for refreshing a bar that may be open.
  FillBottonBar(rooms);
  Activate(BarraEscenariosObjeto, false);
}

void InterfaceManager::FillBottonBar(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  const auto taken = RoomsForBottonBar(rooms);
  BottonBarIds.clear();
  // Recorded before the fill, so the ids are there even if there is no bar or the list rejects the
  // tiles.
  for (const auto& r : taken) BottonBarIds.push_back(r->id);
  Fill(BottonBar, taken);
}

void InterfaceManager::RePopulateBottonBarNoStatic(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  // Leaves the object active on return; a caller that needs it hidden has to restore that itself,
  // as CambioDeIdioma does.
  Activate(BarraEscenariosObjeto, true);
  FillBottonBar(rooms);
}

void InterfaceManager::EscenarioDesbloqueadoNoStatic() {
  // The panel offering the room is closed before the bar is rebuilt with the room's new state.
  CierraPanelDesbloquearEscenarioNoStatic();
  EscenarioDatabase::ActualizaBarraEscenarios();
}

void InterfaceManager::CambioDeIdioma() {
  // The scenario bar's tiles are rebuilt with the new texts. The refill goes through
  // RePopulateBottonBar, which leaves the bar's object active: put back what the player saw.
  const bool wasActive = BarraEscenariosObjeto && BarraEscenariosObjeto->activeSelf();
  EscenarioDatabase::ActualizaBarraEscenarios();
  Activate(BarraEscenariosObjeto, wasActive);
  CambioDeIdiomaTienda();
}

void InterfaceManager::Siguiente(std::string id) {
  if (EscenarioDatabase::instance) EscenarioDatabase::instance->Siguiente(id);
}

// Sets the layer on the object and then on every descendant, depth first. A null object ends the
// walk quietly.
void InterfaceManager::SetLayerRecursively(GameObject* obj, int layer) {
  if (!obj) return;
  obj->layer = layer;
  for (Transform* child : obj->transform().children()) SetLayerRecursively(&child->gameObject(), layer);
}

// ---- static fronts: each forwards to the instance, or does nothing without one ---------------

void InterfaceManager::SetLevel(int n) { if (instance) instance->SetLevelNoStatic(n); }
void InterfaceManager::SetPorcentaje(float v) { if (instance) instance->SetPorcentajeNoStatic(v); }
void InterfaceManager::SeSuperoElNivel(int lev) { if (instance) instance->SeSuperoElNivelNoStatic(lev); }
// The string is copied into the by-value parameter, so the caller's own text survives the move
// inside the method.
void InterfaceManager::ponStringEnBanner(const std::string& s) { if (instance) instance->ponStringEnBannerNoStatic(s); }
void InterfaceManager::ponStringEnTienda(const std::string& s) { if (instance) instance->ponStringEnTiendaNoStatic(s); }
// numero is handed on but does not affect how many particles appear: one call gives at most one.
void InterfaceManager::EmiteParticulas(int numero) { if (instance) instance->EmiteParticulasNoStatic(numero); }
void InterfaceManager::SacaLeftBar() { if (instance) instance->SacaLeftBarNoStatic(); }
void InterfaceManager::SacaRightBar() { if (instance) instance->SacaRightBarNoStatic(); }
void InterfaceManager::SacaBotonHome() { if (instance) instance->SacaBotonHomeNoStatic(); }
void InterfaceManager::GuardaLeftBar() { if (instance) instance->GuardaLeftBarNoStatic(); }
void InterfaceManager::GuardaRightBar() { if (instance) instance->GuardaRightBarNoStatic(); }
// C++ does not allow a static and a non-static member function with the same name and parameters,
// hence a separate name for the front here and the NoStatic suffix on the member versions
// elsewhere.
void InterfaceManager::SacaBarraEscenariosStatic() { if (instance) instance->SacaBarraEscenarios(); }
void InterfaceManager::GuardaBarraEscenarios() { if (instance) instance->meteBarraEscenarios(); }
void InterfaceManager::PopulateLeftBar(const std::vector<std::string>& ids) {
  if (instance) instance->PopulateLeftBarNoStatic(ids);
}
void InterfaceManager::PopulateRightBar(const std::vector<std::string>& ids) {
  if (instance) instance->PopulateRightBarNoStatic(ids);
}
void InterfaceManager::PopulateBottonBar(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  if (instance) instance->PopulateBottonBarNoStatic(rooms);
}
void InterfaceManager::RePopulateBottonBar(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  if (instance) instance->RePopulateBottonBarNoStatic(rooms);
}
void InterfaceManager::EscenarioDesbloqueado() { if (instance) instance->EscenarioDesbloqueadoNoStatic(); }
// Takes the record itself; the reflected method of the same name goes to
// SacarPanelDesbloquearEscenarioDeId, which takes an id.
void InterfaceManager::SacarPanelDesbloquearEscenario(const std::shared_ptr<EscenarioBaseItem>& room) {
  if (instance) instance->SacarPanelDesbloquearEscenarioNoStatic(room);
}
void InterfaceManager::CierraPanelDesbloquearEscenario() {
  if (instance) instance->CierraPanelDesbloquearEscenarioNoStatic();
}
void InterfaceManager::SacarPanelComprarEstrellas() { if (instance) instance->SacarPanelComprarEstrellasNoStatic(); }
void InterfaceManager::ActualizaCantidad(const std::shared_ptr<InterfazBaseItem>& item) {
  if (instance) instance->ActualizaCantidadNoStatic(item);
}
void InterfaceManager::PanelTiendaVacio() { if (instance) instance->PanelTiendaVacioNoStatic(); }
void InterfaceManager::SetSfxLvl(float v) { if (instance) instance->SetSfxLvlNoStatic(v); }
void InterfaceManager::SetMusicLvl(float v) { if (instance) instance->SetMusicLvlNoStatic(v); }
void InterfaceManager::SetInterfaceLvl(float v) { if (instance) instance->SetInterfaceLvlNoStatic(v); }
void InterfaceManager::SacarPanelNombre() { if (instance) instance->SacarPanelNombreNoStatic(); }
void InterfaceManager::DesplegarPanelAprobacionDeAnuncios() {
  if (instance) instance->DesplegarPanelAprobacionDeAnunciosNoStatic();
}

}  // namespace mimbelu
