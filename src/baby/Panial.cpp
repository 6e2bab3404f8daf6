/*
 * Runs a diaper change as a timed chain and keeps enough state to finish one that was cut off.
 * CambiaPanial opens the diaper and starts moverparafuera, whose slide ends in PonPanial; that
 * prints, closes and slides back, then puesto starts decirlistoabebe, which tells the baby. With
 * two waits and two slides of 0.5 s each, a change takes about 2 s. Estado returns to Puesto when
 * the slide back begins, while enCurso_ stays set until the baby is told, so the two must not be
 * used for one another.
 */
#include "baby/Panial.h"

#include "baby/Bebe.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(Panial) {
  r.Field("pon", &Panial::pon);
  r.Field("quita", &Panial::quita);
  r.Field("Estado", &Panial::Estado);
  r.Field("animador", &Panial::animador);
  r.Field("CensuradorAtt", &Panial::CensuradorAtt);
  r.Field("mesh1Att", &Panial::mesh1Att);
  r.Field("mesh2Att", &Panial::mesh2Att);
  r.Field("mesh3Att", &Panial::mesh3Att);
  r.Field("Tex", &Panial::Tex);
  r.Field("nuevoTile", &Panial::nuevoTile);
  r.Method("PonPanial", &Panial::PonPanial);
  r.Method("visible", &Panial::visible);
  r.Method("invisible", &Panial::invisible);
  r.Method("quitado", &Panial::quitado);
  r.Method("puesto", &Panial::puesto);
}

namespace {
constexpr float kDeslizamiento = 200.0f;  // the slide, in the diaper's parent's local units
constexpr float kDuracion = 0.5f;
}  // namespace

void Panial::Awake() {
  Estado = state::Puesto;
  Scene& s = scene();
  if (!animador) animador = GetComponent<Animator>();
  if (!bebe)
    if (GameObject* g = s.FindWithTag("Bebe")) bebe = g->GetComponent<Bebe>();
  if (!CensuradorAtt) CensuradorAtt = s.FindWithTag("Censurador");
  if (!ControlVariablesAtt)
    if (GameObject* g = s.FindWithTag("BebeGeometria")) ControlVariablesAtt = g->GetComponent<ControlVariables>();
}

void Panial::Update() {
  if (pon) {
    PonPanial();
    pon = false;
  }
  if (quita) {
    Log::Message("Update Quita");
    CambiaPanial(Tex, nuevoTile);
    quita = false;
  }
}

void Panial::Censura(bool on) {
  if (!CensuradorAtt) return;
  if (auto* r = CensuradorAtt->GetComponent<Renderer>()) r->SetEnabled(on);
}

void Panial::Imprime() {
  if (!mesh2Att) return;
  auto* r = mesh2Att->GetComponent<Renderer>();
  if (!r) return;
  std::shared_ptr<Material> m = r->material();
  if (!m) return;
  m->SetTexture("_MainTex", Tex);
  // A null print is still handed to the material, but the tiling is then left as it was.
  if (Tex) m->SetTextureScale("_MainTex", nuevoTile);
}

void Panial::CambiaPanial(std::shared_ptr<Texture> nuevaTex, glm::vec2 tile) {
  // Stored before the state check because Imprime reads these two members only when PonPanial
  // runs. If a second print is asked for during the slide out, the change goes on once and comes
  // back with the second one.
  Tex = std::move(nuevaTex);
  nuevoTile = tile;
  Log::Message("QuitaPañal 1");
  // While the diaper is off only the print changes: the change under way puts it on.
  if (Estado == state::Quitado) return;
  if (animador) animador->SetTrigger("abrete");
  Censura(true);
  Estado = state::Quitado;
  enCurso_ = true;
  StartRoutine(moverparafuera(kDuracion));
}

Routine Panial::moverparafuera(float aWaitTime) {
  co_await WaitForSeconds{aWaitTime};
  // Read only now, just before the slide, so it is the resting place to return to: from x = 10 the
  // diaper slides to 210 and later back to 10. The flag goes up before the tween so that a cut
  // during the slide also restores x.
  xDentro_ = transform().localPosition.x;
  fuera_ = true;
  Tween::MoveLocalX(gameObject(), xDentro_ + kDeslizamiento, kDuracion).Ease(Ease::InOutSine).OnComplete([this] {
    PonPanial();
  });
}

void Panial::PonPanial() {
  // A diaper that is already on is left alone, so a stray call neither resets the vitals' diaper
  // state nor tells the baby twice.
  if (Estado == state::Puesto) return;
  Imprime();
  if (ControlVariablesAtt) ControlVariablesAtt->PanialLimpito();
  if (animador) animador->SetTrigger("cierrate");
  // Back to where the slide started; a diaper put on before it slid out stays where it is.
  const float destino = fuera_ ? xDentro_ : transform().localPosition.x;
  Tween::MoveLocalX(gameObject(), destino, kDuracion).Ease(Ease::InOutSine).OnComplete([this] { puesto(); });
  Estado = state::Puesto;
}

void Panial::puesto() {
  fuera_ = false;
  StartRoutine(decirlistoabebe(kDuracion));
}

Routine Panial::decirlistoabebe(float aWaitTime) {
  co_await WaitForSeconds{aWaitTime};
  // The censor is held for the closing time after the slide back. The flag drops before the
  // callback, so CambioEnCurso() is already false when the baby's code runs.
  Censura(false);
  enCurso_ = false;
  if (bebe) bebe->paniallisto();
}

void Panial::SetPanial(std::shared_ptr<Texture> nuevaTex, glm::vec2 tile) {
  Tex = std::move(nuevaTex);
  nuevoTile = tile;
  Imprime();
}

void Panial::visible() {
  for (GameObject* parte : {mesh1Att.Get(), mesh2Att.Get(), mesh3Att.Get()})
    if (parte) parte->SetActive(true);
  // With no print set, the middle mesh keeps the texture it has; Imprime would replace it with
  // null.
  if (Tex) Imprime();
  if (cortado_) TerminaCambioCortado();
}

void Panial::invisible() {
  for (GameObject* parte : {mesh1Att.Get(), mesh2Att.Get(), mesh3Att.Get()})
    if (parte) parte->SetActive(false);
}

void Panial::quitado() {
  if (animador) animador->SetTrigger("abrete");
}

void Panial::OnDisable() {
  // The routines of the change stop with the object; its tweens are dropped with them, and the
  // change is finished when the diaper is shown again.
  if (!enCurso_) return;
  cortado_ = true;
  Tween::Cancel(gameObject());
}

void Panial::OnEnable() {
  // Both this and visible() look at the cut-off mark, and whichever runs first clears it, so the
  // change is finished once.
  if (cortado_) TerminaCambioCortado();
}

void Panial::TerminaCambioCortado() {
  // Cleared first, so that a visible() call made from inside paniallisto cannot enter here again.
  cortado_ = false;
  Log::Message("a diaper change cut off halfway is finished now");
  // Still Quitado means the cut came before PonPanial, so print, vitals and closing are all due.
  // If it came during the slide back they are already done, and just the position, the censor and
  // the callback remain.
  if (Estado == state::Quitado) {
    Imprime();
    if (ControlVariablesAtt) ControlVariablesAtt->PanialLimpito();
    if (animador) animador->SetTrigger("cierrate");
    Estado = state::Puesto;
  }
  if (fuera_) transform().localPosition.x = xDentro_;
  fuera_ = false;
  Censura(false);
  enCurso_ = false;
  if (bebe) bebe->paniallisto();
}

}  // namespace mimbelu
