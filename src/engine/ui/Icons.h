#pragma once
// Procedural interface icons: white shapes on transparent pixels, tinted by the Image colour.
//
//   "sprite": "procedural/icon?shape=star&size=64"
//   auto t = MakeIcon("padlock", 48);
// Shapes: circle, ring, rounded (a rounded square, for panels and buttons: use Sliced with a
// border of size/4), star, heart, padlock (or lock), cross, check, triangle, arrow, crossout
// (a ring with a slash), house, gear, chart, play, film, wrench, bottle, drop, heartcross, and
// the faces face_cry, face_sad, face_smile, face_laugh (features cut out). An unknown shape
// gives a filled square (and an error line when loaded by path).
//
// Coloured drawings, for things that have no 3D model to photograph:
//   "sprite": "procedural/drawing?name=tongue&size=128"
//   "sprite": "procedural/drawing?name=room&tint=f6e3c8&width=320&height=180"
// Names: shirt, trousers, shoes, pyjamas, dummy (and shirt_off, trousers_off, shoes_off, dummy_off,
// crossed out), tongue, raspberry, lamp, turn, hand, feather; "room" is a room seen from inside,
// its wall in `tint`.
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/render/Texture.h"

namespace mimbelu {

std::shared_ptr<Texture> MakeIcon(const std::string& shape, int size);
bool IsIconShape(const std::string& shape);

std::shared_ptr<Texture> MakeDrawing(const std::string& name, int size);
bool IsDrawing(const std::string& name);
std::shared_ptr<Texture> MakeRoomPicture(const Color& wall, int width, int height);

}  // namespace mimbelu
