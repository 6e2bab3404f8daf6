/*
 * Each Update turns the object about y by 30 times deltaTime: 0.6 for 0.02 s.
 */
#include "catalogue/DummyTienda.h"

#include <glm/vec3.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace mimbelu {

MIMBELU_REFLECT(DummyTienda) {}

void DummyTienda::Update() { transform().Rotate(glm::vec3(0.0f, kGradosPorSegundo * Time::deltaTime(), 0.0f)); }

}  // namespace mimbelu
