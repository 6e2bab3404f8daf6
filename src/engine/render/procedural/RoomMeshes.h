#pragma once
// The rooms' procedural furniture: crib, changing table, wardrobe, clothes rack, high chair,
// kitchen, bath tub, sofa, garden fence, trees and flowers, each one vertex-coloured mesh (draw it
// with a white material; the bath water is slot 1, for a transparent material) built from the
// generators' basic shapes.
//
//   auto cuna = MakeRoomMesh("cuna");                 // null for an unknown name
//   "procedural/room/cuna"                            // the same, as a resource path
//   "procedural/texture/tiles?a=&b=&grout=&count=&size=" // square tiles with grout lines
//
// World units (the baby stands 4.5 to 9 tall), Y up, the origin on the floor under the middle of
// the piece, its front towards +X: the rooms open towards +X, where the orbit camera stands.
// The heights the room sets rest the baby on are the constants below.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace mimbelu {

// Surfaces the baby is put on (top of the crib mattress, of the changing mat, of the high
// chair's seat, of the sofa's seat cushion, the bath tub's inner floor) and the bath water.
struct RoomHeights {
  static constexpr float kColchonCuna = 6.2f;
  static constexpr float kColchonetaCambiador = 8.0f;
  static constexpr float kAsientoTrona = 7.3f;
  static constexpr float kAsientoSofa = 5.0f;
  static constexpr float kFondoBanera = 1.0f;
  static constexpr float kAguaBanera = 2.1f;
};

// Every name MakeRoomMesh knows, in a stable order.
const std::vector<std::string>& RoomMeshNames();
std::shared_ptr<Mesh> MakeRoomMesh(const std::string& name);

// Square tiles of colour `a` (every other one `b`) between grout lines, `count` tiles a side.
std::shared_ptr<Texture> MakeTilesTexture(int size, const Color& a, const Color& b, const Color& grout, int count);

// Registers "procedural/room/<name>" for every name and "procedural/texture/tiles" (idempotent;
// RegisterProceduralAssets calls it).
void RegisterRoomMeshes();

}  // namespace mimbelu
