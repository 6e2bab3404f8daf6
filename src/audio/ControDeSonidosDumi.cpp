/*
 * Accepts the suena call and discards the sound name, so nothing plays.
 */
#include "audio/ControDeSonidosDumi.h"

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(ControDeSonidosDumi) { r.Method("suena", &ControDeSonidosDumi::suena); }

void ControDeSonidosDumi::suena(std::string) {}

}  // namespace mimbelu
