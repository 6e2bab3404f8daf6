/*
 * Carries the chosen item on the pointer and reports to the vitals when that pointer touches the
 * baby. Clicked loads the item's prefab under the carrying point and holds the orbit camera still;
 * LiberaItem undoes both and clears the care flags. In between, Update casts the pointer ray each
 * frame, moves the marker to what it hits and notes in itemUsado that the item has been put to
 * use. That note decides whether the safety zone drops the item. Crawling rooms branch off to
 * UpdateItemDropable, which also lets a carried pet go.
 */
#include "interaction/UserManager.h"

#include <vector>

#include "baby/Bebe.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/DateTimeReflect.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/MascotaArrastrable.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(UserManager) {
  using U = UserManager;
  r.Field("ob", &U::ob);
  r.Field("camaraprincipal", &U::camaraprincipal);
  r.Field("esfera", &U::esfera);
  r.Field("usuariorotacamara", &U::usuariorotacamara);
  r.Field("velocity", &U::velocity);
  r.Field("smoothTime", &U::smoothTime);
  r.Field("EstadosBebe", &U::EstadosBebe);
  r.Field("bebe", &U::bebe);
  r.Field("ControlVariablesAtt", &U::ControlVariablesAtt);
  r.Field("ultimoTiempo", &U::ultimoTiempo);
  r.Field("itemUsado", &U::itemUsado);
  r.Field("SobreBebe", &U::SobreBebe);
  r.Method("LiberaItem", &U::LiberaItem);
  r.Method("SobreZonaSeguridadNoStatic", &U::SobreZonaSeguridadNoStatic);
  r.Method("UpdateItemDropable", &U::UpdateItemDropable);
}

namespace {

using Msg = InterfazBaseItem::MensajeParaUsuario;

// The orbit camera is reached by name, so this controller does not depend on its code.
constexpr const char* kOrbitCamera = "OrbitCamera3";

// Unity-style normalised lerp along the shorter arc.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  // q and -q are the same rotation, but blending towards the one with a negative dot product goes
  // the long way round. A dot of -0.9 becomes 0.9 once b is negated.
  if (glm::dot(a, b) < 0.0f) b = -b;
  // A weighted sum of two unit quaternions is shorter than one unless they are equal, so it must
  // be normalised to be a rotation again.
  return glm::normalize(a * (1.0f - t) + b * t);
}

}  // namespace

void UserManager::Awake() {
  source = GetComponent<AudioSource>();
  Enlaza();
  ob = scene().Find("ColisionUsuario");
  PermiteRotarCamara(true);
  ClaimInstance(this);
}

void UserManager::OnDestroy() { ReleaseInstance(this); }

void UserManager::Enlaza() {
  // Each lookup runs only while its reference is empty, so calling this every frame costs little
  // once all are found, and references set beforehand are kept. The baby comes before the vitals
  // because they are read from it.
  if (!bebe) bebe = scene().FindWithTag("BebeGeometria");
  if (!ControlVariablesAtt && bebe) ControlVariablesAtt = bebe->GetComponent<ControlVariables>();
  if (!EstadosBebe)
    if (GameObject* b = scene().FindWithTag("Bebe")) EstadosBebe = b->GetComponent<Bebe>();
  if (!camaraprincipal) camaraprincipal = scene().FindWithTag("MainCamera");
}

Transform* UserManager::PosicionColision() const { return transform().Find("PosicionColision"); }

void UserManager::PermiteRotarCamara(bool permitir) {
  if (!camaraprincipal) return;
  Component* orbit = camaraprincipal->GetComponent(kOrbitCamera);
  if (!orbit) return;
  // Set through reflection, by the field's name. If the component or the field is renamed, this
  // does nothing and the camera simply keeps its own setting.
  if (const FieldInfo* f = orbit->GetClass().FindField("usuariorotacamara")) f->fromValue(*orbit, Value{permitir});
}

void UserManager::DestruyeLoLlevado() {
  Transform* punto = PosicionColision();
  if (!punto) return;
  for (Transform* hijo : punto->children()) scene().Destroy(&hijo->gameObject());
}

void UserManager::SetLayerRecursively(GameObject* object, int layer) {
  if (!object) return;
  object->layer = layer;
  for (Transform* hijo : object->transform().children()) SetLayerRecursively(&hijo->gameObject(), layer);
}

// ---- choosing and releasing --------------------------------------------------------------

void UserManager::Clicked(const std::shared_ptr<InterfazBaseItem>& item) {
  Enlaza();
  // Leaves before anything changes, so an item already carried stays in hand while the baby is
  // busy.
  if (EstadosBebe && EstadosBebe->Estado == Bebe::state::ejecutando) return;
  CurrentItemAtt = item;
  itemUsado = false;
  Log::Message("Mensajepara user manager");
  // The previous object goes even when the new item is null or has no geometry, so the carrying
  // point doesn't keep an object that no longer matches CurrentItemAtt.
  DestruyeLoLlevado();
  if (!item || item->RutaGeometriaParaUsuario.empty()) return;

  if (item->MsgUser == Msg::ModoPeluches && item->objetoEnElJuego) {
    // A plush toy already out is taken away by choosing it again.
    scene().Destroy(item->objetoEnElJuego.Get());
    item->objetoEnElJuego = nullptr;
    return;
  }
  const auto prefab = Resources::Load<Prefab>(item->RutaGeometriaParaUsuario);
  Transform* punto = PosicionColision();
  if (!prefab) return;  // Resources logged why
  if (!punto) {
    Log::Warning("UserManager: no \"PosicionColision\" child to carry " + item->id + " on", this);
    return;
  }
  GameObject* objeto = Instantiate(*prefab, punto->position(), punto->rotation(), punto);
  if (!objeto) return;
  // A pet hanging on the pointer must not walk off it, and gets its own layers back when dropped.
  if (auto* mascota = objeto->GetComponent<MascotaArrastrable>()) mascota->SeLleva();
  // Everything but plush toys moves to the layer "top", children included, as each object has a
  // layer of its own. NameToLayer gives a negative number for an unknown name, and the object then
  // keeps its authored layers.
  if (item->MsgUser != Msg::ModoPeluches) {
    const int top = LayerMask::NameToLayer("top");
    if (top >= 0) SetLayerRecursively(objeto, top);
    else Log::Warning("UserManager: the project has no layer \"top\"; " + item->id + " draws in the scene", this);
  }
  // Kept on the item itself, because the plush toy test above reads it the next time the same item
  // is chosen.
  item->objetoEnElJuego = objeto;
  // Reached only once an object really hangs on the pointer; the early returns above leave the
  // camera as it was. LiberaItem gives the rotation back.
  PermiteRotarCamara(false);
}

// Works with nothing carried too: it then just frees the camera and clears the vitals' flags. It
// leaves itemUsado alone, which SobreZonaSeguridadNoStatic and Clicked reset themselves.
void UserManager::LiberaItem() {
  DestruyeLoLlevado();
  CurrentItemAtt = nullptr;
  PermiteRotarCamara(true);
  if (ControlVariablesAtt) ControlVariablesAtt->limpiavariables();
}

void UserManager::Liberar() {
  if (instance) instance->LiberaItem();
}

void UserManager::SobreZonaSeguridad() {
  if (instance) instance->SobreZonaSeguridadNoStatic();
}

void UserManager::SobreZonaSeguridadNoStatic() {
  // An item fresh from the bar has not been used yet, since Clicked sets itemUsado to false, so it
  // can cross the zone without being dropped. Once the pointer has met the baby, or the floor of a
  // crawling room, the same crossing lets it go.
  if (!itemUsado) return;
  LiberaItem();
  itemUsado = false;
}

glm::vec3 UserManager::GetPosition() { return instance ? instance->GetPositionNoStatic() : glm::vec3(0.0f); }

glm::vec3 UserManager::GetPositionNoStatic() const { return esfera ? esfera->transform().position() : glm::vec3(0.0f); }

bool UserManager::GetSobreBebe() { return instance && instance->SobreBebe; }

// ---- the frame ---------------------------------------------------------------------------

bool UserManager::RayoDelPuntero(Ray& ray) const {
  const Camera* cam = camaraprincipal ? camaraprincipal->GetComponent<Camera>() : nullptr;
  if (!cam) cam = Camera::main();
  if (!cam) return false;
  ray = cam->ScreenPointToRay(Input::pointerPosition());
  return true;
}

void UserManager::AcercaMarcador(const glm::vec3& destino) {
  if (!esfera) return;
  Transform& t = esfera->transform();
  // The velocity member carries over from frame to frame and is shared by every surface, so the
  // marker glides on smoothly when the pointer passes from the room to the baby.
  t.SetPosition(SmoothDamp(t.position(), destino, velocity, smoothTime, Time::deltaTime()));
}

void UserManager::LimpiaSiPasoElTiempo() {
  // With the limit at 1.0, a gap of 1.2 seconds clears the flags and 0.4 leaves them. The clearing
  // repeats every frame until the marker slides over the baby again.
  const double pasado = (DateTime::UtcNow() - ultimoTiempo).TotalSeconds();
  // Negative when the clock was set back (by hand, or a local clock at the autumn change):
  // waiting for it to catch up would leave the care flags set for as long as it went back.
  if ((pasado > kSegundosSinRoce || pasado < 0.0) && ControlVariablesAtt) ControlVariablesAtt->limpiavariables();
}

void UserManager::Update() {
  Enlaza();
  const auto escenario = EscenarioDatabase::GetCurrent();
  // A crawling room skips the baby test, the report to the vitals and the timed clearing further
  // down.
  if (escenario && escenario->posicion == EscenarioBaseItem::Posicion::Gateando) {
    UpdateItemDropable();
    return;
  }
  Ray ray;
  const bool conRayo = RayoDelPuntero(ray);
  // A shower pours from above: its marker stays on the room rather than on the baby.
  const bool deslizaSobreBebe = !CurrentItemAtt || CurrentItemAtt->MsgUser != Msg::ModoDuchar;

  RaycastHit hit;
  // Without a camera the ray is never filled in, so conRayo has to be tested before the cast;
  // SobreBebe is then false.
  SobreBebe = conRayo && Physics::Raycast(ray, hit, kAlcanceRayo, LayerMask::Bit(kCapaBebe));
  if (SobreBebe) {
    if (CurrentItemAtt && ControlVariablesAtt) ControlVariablesAtt->esteItemEstaSobreTi(*CurrentItemAtt);
    itemUsado = true;
  }
  // Told every frame, false included, so the vitals also learn that the pointer has left the baby.
  if (ControlVariablesAtt) ControlVariablesAtt->SobreBebe(SobreBebe);

  // The rubbing above may have moved things; cast again as the frame stands now.
  if (conRayo && deslizaSobreBebe && Physics::Raycast(ray, hit, kAlcanceRayo, LayerMask::Bit(kCapaBebe))) {
    AcercaMarcador(hit.point);
    if (esfera) {
      Transform& t = esfera->transform();
      // Turns a fiftieth of the remaining way per frame: 50 degrees off the surface normal, the
      // marker moves 1 degree, then a little less each time. The step doesn't depend on the frame
      // time.
      t.SetRotation(glm::slerp(t.rotation(), LookRotation(hit.normal), 0.02f));
    }
    // Stamped before LimpiaSiPasoElTiempo runs below, so the gap it measures in this frame is
    // close to zero. Sliding over the room doesn't stamp it, which is what lets the time run out.
    ultimoTiempo = DateTime::UtcNow();
    itemUsado = true;
  } else if (conRayo && Physics::Raycast(ray, hit, kAlcanceRayo, LayerMask::Bit(kCapaEscenario))) {
    AcercaMarcador(hit.point);
    if (esfera) {
      Transform& t = esfera->transform();
      t.SetRotation(Nlerp(t.rotation(), LookRotation(hit.normal), 0.1f));
    }
  }
  LimpiaSiPasoElTiempo();
}

void UserManager::UpdateItemDropable() {
  Ray ray;
  // With nothing carried the marker stays where it is in a crawling room.
  if (!RayoDelPuntero(ray) || !CurrentItemAtt) return;
  RaycastHit hit;
  if (Physics::Raycast(ray, hit, kAlcanceRayo, LayerMask::Bit(kCapaSueloGateo))) {
    itemUsado = true;
    AcercaMarcador(hit.point);
  }
  // The release is checked whether or not the ray met the floor, so a pet is also let go off the
  // edge of it.
  if (!Input::GetPointerUp()) return;
  Transform* punto = PosicionColision();
  if (!punto) return;
  const std::vector<Transform*> hijos = punto->children();  // detaching changes the list
  for (Transform* hijo : hijos) {
    auto* mascota = hijo->gameObject().GetComponent<MascotaArrastrable>();
    // Only pets are dropped here; another kind of item stays on the pointer when it lifts.
    if (!mascota) continue;
    // Must come before LiberaItem, which destroys whatever still hangs from the carrying point and
    // would take the pet with it.
    hijo->SetParent(nullptr, true);
    mascota->Sueltalo();
    LiberaItem();
  }
}

}  // namespace mimbelu
