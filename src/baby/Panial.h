#pragma once
// Panial: the baby's diaper (three meshes, the middle one printed). The baby controller starts a
// change and the diaper calls it back when the new one is on; the wardrobe shows, hides and
// prints it without any sequence.
//
//   panial->CambiaPanial(estrellas, {2, 2});   // open, slide away, come back printed, close
//   panial->SetPanial(rayas, {1, 1});          // the print at once (restoring what was worn)
//   panial->invisible();  panial->visible();    // the three parts off and on
//
// A change is a short chain of routines and tweens. If the diaper's object is deactivated
// midway the chain stops; showing the diaper again finishes the change, so the censor never
// stays on and the baby is never left waiting for its new diaper.
#include <memory>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Animator;
class Bebe;
class ControlVariables;
class Texture;

class Panial : public Component {
  MIMBELU_COMPONENT(Panial, Component)

  enum class state : int32_t { Puesto = 0, Quitado = 1 };

  bool pon = false;    // authored switch: the next frame puts the diaper back on
  bool quita = false;  // authored switch: the next frame starts a change
  state Estado = state::Puesto;
  Ref<Animator> animador;
  Ref<Bebe> bebe;
  Ref<GameObject> CensuradorAtt;
  Ref<ControlVariables> ControlVariablesAtt;
  Ref<GameObject> mesh1Att, mesh2Att, mesh3Att;
  std::shared_ptr<Texture> Tex;
  glm::vec2 nuevoTile{1.0f, 1.0f};

  // Takes the diaper off and puts one with this print on (only the print changes while off).
  void CambiaPanial(std::shared_ptr<Texture> nuevaTex, glm::vec2 tile);
  // Second half of the change: the new diaper comes back, printed and closed.
  void PonPanial();
  // Stores and shows the print at once.
  void SetPanial(std::shared_ptr<Texture> nuevaTex, glm::vec2 tile);
  void visible();
  void invisible();
  void quitado();  // "abrete" only; for the animation content
  void puesto();   // completion of the slide back

  Routine moverparafuera(float aWaitTime);
  Routine decirlistoabebe(float aWaitTime);

  // True from the start of a change until the baby has been told its new diaper is on.
  bool CambioEnCurso() const { return enCurso_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void Imprime();
  void Censura(bool on);
  // Finishes a change that stopped halfway: diaper on and printed, back in place, censor off.
  void TerminaCambioCortado();

  bool enCurso_ = false;
  bool cortado_ = false;
  bool fuera_ = false;   // slid out (or sliding): the local x to come back to is `xDentro_`
  float xDentro_ = 0;
};

}  // namespace mimbelu
