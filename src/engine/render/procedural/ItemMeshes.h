#pragma once
// The care items' procedural meshes: bottles, baby food, toys, cleaning things, hats, glasses and
// dummies, each one vertex-coloured mesh (draw it with a white material) built from a few
// primitives: lathed profiles, swept tubes, extruded outlines and the generators' basic shapes.
//
//   auto biberon = MakeItemMesh("biberon");            // null for an unknown name
//   "procedural/item/biberon"                          // the same, as a resource path
//
// Units are world units with the baby about 5 tall (one unit is some 14 cm of a real baby's
// world), Y up, the front towards +Z, the origin where a hand holds the item (or the middle of
// its base for things that stand). Head and eyes items are drawn around the head's centre with
// a head of radius 1 and the face towards +Z; dummies with the teat's tip at the origin, the
// shield at +Z (outside the mouth). Slots: every mesh draws its body in slot 0; glasses put the
// lenses in slot 1 (slot 0, the frame, is the one a colour tints); the cake's flames, the night
// light's bulb and the shower's water are in slot 1 so a prefab can draw them unlit.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace mimbelu {

// Every name MakeItemMesh knows, in a stable order (the contact sheet's order).
const std::vector<std::string>& ItemMeshNames();
std::shared_ptr<Mesh> MakeItemMesh(const std::string& name);

// Registers "procedural/item/<name>" for every name (idempotent; RegisterProceduralAssets calls it).
void RegisterItemMeshes();

}  // namespace mimbelu
