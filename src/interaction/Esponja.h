#pragma once
// The sponge and the foam it leaves on the baby.
//
//   esponja          on a carried rubbing item (the sponge): while the pointer is over the baby
//                    its particles flow and its looping rub sounds, both following how fast the
//                    player rubs (ControlVariables::GetVelocidad); off the baby both stop at once.
//   DisableMesh      hides its object's renderer at start (a foam patch starts unseen).
//   EspumaController on a foam patch's trigger: a sponge entering it shows the patch. A sponge is
//                    a collider on the layer "esponjas", or one whose object or an ancestor
//                    carries `esponja` (carried items are moved to the layer "top"). With a
//                    `duracion` the foam goes again that long after the sponge last touched it.
#include <memory>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class AudioClip;
class AudioSource;
class ParticleSystem;
struct InterfazBaseItem;

class esponja : public Component {
  MIMBELU_COMPONENT(esponja, Component)

  static constexpr int kCapaBebe = 9;
  static constexpr float kAlcance = 1000.0f;
  // The authored rate and volume are for a rub of 1/50 of the screen width per frame.
  static constexpr float kEscalaVelocidad = 50.0f;

  bool AtenuaConLaVelocidad = true;
  Ref<ParticleSystem> p;
  Ref<AudioSource> source;
  Ref<GameObject> bebe;             // tagged "BebeGeometria"
  Ref<GameObject> camaraprincipal;  // tagged "MainCamera"
  bool sonando = false;
  float acumulado = 0;
  float emisionrateoriginal = 0;
  float volumenoriginal = 0;
  // Authored or set up, but nothing depends on them.
  Ref<GameObject> esfera;
  bool usuariorotacamara = false;
  glm::vec3 velocity{0.0f};
  std::shared_ptr<InterfazBaseItem> CurrentItemAtt;
  float smoothTime = 0.3f;
  std::shared_ptr<AudioClip> sonido;

  void Awake() override;
  // The bubbles belong on the baby, in the scene: carried items are moved to the layer "top",
  // whose camera draws no particles, so the bubbles go back to the default layer.
  void Start() override;
  void Update() override;
};

class DisableMesh : public Component {
  MIMBELU_COMPONENT(DisableMesh, Component)
  void Start() override;
};

class EspumaController : public Component {
  MIMBELU_COMPONENT(EspumaController, Component)

  int esponjalayer = -1;  // the layer "esponjas"; -1 when the project has none
  // Seconds the foam stays once no sponge touches it any more (0: it stays until the patch is
  // hidden by other means), so a baby washed hours ago is not still covered in soap.
  float duracion = 0;

  // True for a collider that foams: on the sponges' layer, or part of an object with `esponja`.
  bool EsEsponja(const Collider& other) const;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

private:
  double ultimoToque_ = 0;  // game time of the last sponge contact
};

}  // namespace mimbelu
