/*
 * Finds the star counter by its tag once, copies its x and hands the flight to a tween, so no
 * Update is needed. The tween's callbacks run after Start has returned, so both check that what
 * they touch still exists: the step through a Ref, the end through the object's alive flag. A star
 * that cannot fly is destroyed straight away.
 */
#include "ui/ParticulaEstrella.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace mimbelu {

MIMBELU_REFLECT(ParticulaEstrella) {
  using C = ParticulaEstrella;
  r.Field("target", &C::target);
  r.Field("targetx", &C::targetx);
  r.Field("targety", &C::targety);
}

void ParticulaEstrella::Start() {
  GameObject* counter = scene().FindWithTag("estrellitas");
  RectTransform* goal = counter ? counter->GetComponent<RectTransform>() : nullptr;
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  if (!goal || !own) {
    // A star with nowhere to fly would stay on screen for good.
    Log::Warning(goal ? "ParticulaEstrella: the star sprite has no RectTransform"
                      : "ParticulaEstrella: no object tagged \"estrellitas\"; the star sprite is removed");
    scene().Destroy(&gameObject());
    return;
  }
  target = Ref<RectTransform>(goal);
  // Read once: a counter that moves during the flight is not followed.
  targetx = goal->anchoredPosition.x;
  targety = -2;
  Ref<RectTransform> self(own);
  GameObject* go = &gameObject();
  Tween::Value(*go, own->anchoredPosition, glm::vec2(targetx, targety), kFlightSeconds,
               [self](glm::vec2 p) {
                 if (self) self->anchoredPosition = p;
               })
      .Ease(Ease::InOutQuad)
      .OnComplete([go, alive = go->AliveFlag()] {
        if (*alive) go->scene().Destroy(go);
      });
}

}  // namespace mimbelu
