#pragma once
// Procedural interface icons: white shapes on transparent pixels, tinted by the Image colour.
//
//   "sprite": "procedural/icon?shape=star&size=64"
//   auto t = MakeIcon("padlock", 48);
// Shapes: circle, ring, rounded (a rounded square, for panels and buttons: use Sliced with a
// border of size/4), star, heart, padlock, cross, check, triangle, arrow. An unknown shape
// gives a filled square (and an error line when loaded by path).
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace mimbelu {

std::shared_ptr<Texture> MakeIcon(const std::string& shape, int size);
bool IsIconShape(const std::string& shape);

}  // namespace mimbelu
