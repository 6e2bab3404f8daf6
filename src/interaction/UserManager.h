#pragma once
// UserManager: turns the player's pointer into care. On the object tagged "UserManager", whose
// child "PosicionColision" is the carrying point (the scene keeps it on the marker `esfera`).
//
//   UserManager::instance->Clicked(item);  // Bebe, when a tile is dragged into the play area
//   UserManager::Liberar();                // a panel opens, an advert starts: drop the item
//   glm::vec3 p = UserManager::GetPosition();  // where the player touches (star particles)
//
// Every frame it casts the pointer ray: over the baby (layer 9) it hands the carried item to
// the vitals, which rub, shower, tickle or stroke with it; the marker slides over the baby or
// over the room (layer 8). In a crawling room it slides over the floor (layer 18) instead and
// drops a carried pet when the pointer lifts. Nothing is saved.
#include <memory>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

class AudioSource;
class Bebe;
class ControlVariables;
struct InterfazBaseItem;
struct Ray;

// Each new controller takes over the fronts (it records itself when created).
class UserManager : public Component, public SceneInstance<UserManager, InstanceRule::LastWins> {
  MIMBELU_COMPONENT(UserManager, Component)

  // Project layers the scene's colliders are authored on.
  static constexpr int kCapaBebe = 9;
  static constexpr int kCapaEscenario = 8;
  static constexpr int kCapaSueloGateo = 18;
  static constexpr float kAlcanceRayo = 1000.0f;
  // The care flags are cleared once the marker has been off the baby this long (wall clock).
  static constexpr double kSegundosSinRoce = 1.0;

  Ref<GameObject> ob;               // "ColisionUsuario"
  Ref<GameObject> camaraprincipal;  // tagged "MainCamera"
  Ref<GameObject> esfera;           // the pointer marker (authored)
  bool usuariorotacamara = false;   // authored; the orbit camera's own field is what counts
  glm::vec3 velocity{0.0f};
  std::shared_ptr<InterfazBaseItem> CurrentItemAtt;
  float smoothTime = 0.3f;
  Ref<Bebe> EstadosBebe;
  Ref<GameObject> bebe;             // tagged "BebeGeometria"
  Ref<ControlVariables> ControlVariablesAtt;
  DateTime ultimoTiempo;            // wall clock (UTC) of the last slide over the baby
  bool itemUsado = false;
  Ref<AudioSource> source;
  bool SobreBebe = false;

  // Makes `item` the carried one and puts its object on the pointer; ignored while the baby is
  // busy with a command.
  void Clicked(const std::shared_ptr<InterfazBaseItem>& item);
  void LiberaItem();
  static void Liberar();
  static void SobreZonaSeguridad();
  void SobreZonaSeguridadNoStatic();
  static glm::vec3 GetPosition();  // the origin without a controller or a marker
  glm::vec3 GetPositionNoStatic() const;
  static bool GetSobreBebe();
  bool GetSobreBebeNoStatic() const { return SobreBebe; }
  // `object` and every descendant, depth first; a null object does nothing.
  static void SetLayerRecursively(GameObject* object, int layer);
  // The crawling-room frame routine.
  void UpdateItemDropable();

  // The carrying point (child "PosicionColision"); null when the scene lacks it.
  Transform* PosicionColision() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  // Finds the baby, its vitals and the main camera (again, if they came after this object).
  void Enlaza();
  // The pointer ray through the main camera; false without a camera.
  bool RayoDelPuntero(Ray& ray) const;
  void DestruyeLoLlevado();
  void PermiteRotarCamara(bool permitir);
  void AcercaMarcador(const glm::vec3& destino);
  // The vitals' one-second rule; a wall clock set back counts as time gone by.
  void LimpiaSiPasoElTiempo();
};

}  // namespace mimbelu
