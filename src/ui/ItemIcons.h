#pragma once
// ItemIcons: the pictures the catalogue's records name by path, made loadable as textures:
//   items  `iconitoSprite` "sprites/iconos/<id>"               the item's own 3D model, photographed
//   rooms  `iconitoSprite` "sprites/escenarios/<id>_icono"     the room set from its camera spot
//          `pantallita`    "sprites/escenarios/<id>"           the same, wider
// An item without a model gets a coloured drawing (the tongue, the dummy, a crossed-out shirt);
// a room whose set does not exist yet gets a drawn room in its colour.
//
//   ItemIcons::Register(items);  ItemIcons::Register(rooms);   // where the records are loaded
//   auto tex = Resources::Load<Texture>(record.iconitoSprite);   // the same texture every time
//
// Headless (no GL) a photographed picture starts as a stand-in tile; when a window opens the
// stand-ins are photographed into the same textures, so whatever holds them shows the picture.
// The textures outlive Resources::ClearCache (a new game start finds them ready).
#include <memory>
#include <string>
#include <vector>

namespace mimbelu {

struct InterfazBaseItem;
struct EscenarioBaseItem;
class Texture;

class ItemIcons {
public:
  static constexpr int kIconSize = 128;
  static constexpr int kPictureWidth = 320, kPictureHeight = 180;

  // The model an item's icon shows: the shop's, else the player's, else the baby's hand's; ""
  // for none, and for the few garments whose model alone reads as a blob (they are drawn).
  static std::string ModelOf(const InterfazBaseItem& item);
  // The drawing for an item without a model ("" when the id has none of its own).
  static std::string DrawingOf(const std::string& itemId);

  // Makes the records' picture paths load; a record seen again with another model is redone.
  static void Register(const std::vector<std::shared_ptr<InterfazBaseItem>>& items);
  static void Register(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms);

  // The texture behind a registered path (made on first use); null for any other path.
  static std::shared_ptr<Texture> Get(const std::string& path);
  // Whether the path shows its final picture (a photograph or its drawing), not a stand-in.
  static bool IsFinal(const std::string& path);
  // Photographs every picture still showing a stand-in; the number done. Needs GL.
  static int RenderPending();
  // The pass at window start: registers the shipped catalogue and makes every picture.
  static void PrepareAll();
  // Registered paths, in registration order (the contact sheet, the tests).
  static std::vector<std::string> Paths();
};

}  // namespace mimbelu
