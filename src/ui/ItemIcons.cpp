#include "ui/ItemIcons.h"

#include <map>
#include <set>

#include "catalogue/CatalogueFile.h"
#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Log.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Icons.h"

namespace mimbelu {

namespace {

enum class Kind { Item, RoomIcon, RoomPicture };

struct Entry {
  Kind kind = Kind::Item;
  std::string id;
  std::string model;    // prefab to photograph ("" for none)
  std::string drawing;  // drawing for an item without a model, or when the model fails
  Color tint{1.0f};     // a room's wall in its drawn picture
  std::shared_ptr<Texture> tex;
  bool final = false;
};

struct Registry {
  std::map<std::string, Entry> entries;
  std::vector<std::string> order;
};

Registry& Reg() {
  static Registry r;
  return r;
}

Color Rgb(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

// The wall colour of each room's drawn picture; another room gets a warm cream.
Color RoomTint(const std::string& id) {
  static const std::map<std::string, uint32_t> tints = {
      {"cuna", 0xF8DCE8},  {"cambiador", 0xD6ECF8}, {"vestidor", 0xEADDF6}, {"trona", 0xFFF0C4},
      {"banio", 0xCDEFF0}, {"sofa", 0xF3DFCB},      {"jardin", 0xBFE3F5}};
  auto it = tints.find(id);
  return Rgb(it != tints.end() ? it->second : 0xF6E3C8);
}

void CopyInto(Texture& dst, const Texture& src) {
  dst.Resize(src.width(), src.height());
  dst.pixels() = src.pixels();
  dst.repeat = false;
  dst.Apply();
}

// Garments and the dummy face the camera (they are worn facing +Z); a towel is seen more from
// above; everything else from the usual three-quarter view from the front left.
glm::vec3 ViewDirection(const std::string& model) {
  if (model == "prefabs/items/toallita") return {0.4f, 1.0f, -0.8f};
  if (model.rfind("prefabs/ropa/", 0) == 0) return {0.3f, 0.2f, 1.0f};
  return SnapshotView{}.direction;
}

SnapshotView ViewFor(Kind kind, const std::string& model) {
  SnapshotView v;
  if (kind == Kind::Item) {
    v.width = v.height = ItemIcons::kIconSize;
    v.direction = ViewDirection(model);
    return v;
  }
  // A room as the player first sees it: from its camera spot towards where the baby sits.
  v.viewFrom = "Camera001";
  v.lookAt = "bebe position";
  v.lookAtOffset = {0, 3, 0};
  v.requireViewFrom = true;
  v.background = {0.78f, 0.88f, 0.97f, 1.0f};
  // The play camera stands close to the baby; a picture of the room steps back to show it.
  v.pullBack = 1.7f;
  if (kind == Kind::RoomIcon) {
    v.width = v.height = ItemIcons::kIconSize;
    v.fieldOfView = 55;
  } else {
    v.width = ItemIcons::kPictureWidth;
    v.height = ItemIcons::kPictureHeight;
    v.fieldOfView = 45;
  }
  return v;
}

// The picture shown until (or instead of) a photograph.
std::shared_ptr<Texture> DrawnPicture(const Entry& e) {
  switch (e.kind) {
    case Kind::Item:
      // An item waiting for its photograph shows a small plain tile (an unknown drawing name).
      return MakeDrawing(e.drawing, e.drawing.empty() ? 32 : ItemIcons::kIconSize);
    case Kind::RoomIcon:
      return MakeRoomPicture(e.tint, ItemIcons::kIconSize, ItemIcons::kIconSize);
    case Kind::RoomPicture:
      return MakeRoomPicture(e.tint, ItemIcons::kPictureWidth, ItemIcons::kPictureHeight);
  }
  return nullptr;
}

// Paints the entry's texture: a photograph when GL is there, else its drawing or a stand-in.
void Make(Entry& e, PrefabSnapshot* shots) {
  if (!e.tex) e.tex = std::make_shared<Texture>(1, 1);
  if (!e.model.empty() && shots && PrefabSnapshot::Available()) {
    std::string why;
    if (auto photo = shots->Render(e.model, ViewFor(e.kind, e.model), &why)) {
      CopyInto(*e.tex, *photo);
      e.final = true;
      return;
    }
    // An item whose model is missing keeps a drawing; a room set not built yet is no fault.
    if (e.kind == Kind::Item) Log::Warning("icon of \"" + e.id + "\": " + why + "; drawn instead");
    CopyInto(*e.tex, *DrawnPicture(e));
    e.final = true;
    return;
  }
  CopyInto(*e.tex, *DrawnPicture(e));
  e.final = e.model.empty();
}

// Registers the generator of one path; a real picture file at that path is left to win.
void Add(const std::string& path, Entry entry) {
  if (path.empty()) return;
  auto& reg = Reg();
  std::string norm, error;
  if (!Resources::NormalizePath(path, norm, error)) return;
  auto it = reg.entries.find(norm);
  if (it != reg.entries.end()) {
    Entry& old = it->second;
    if (old.model == entry.model && old.drawing == entry.drawing && old.kind == entry.kind) return;
    entry.tex = old.tex;  // holders keep their texture; it is repainted
    old = std::move(entry);
    if (old.tex) {
      std::unique_ptr<PrefabSnapshot> shots;
      if (PrefabSnapshot::Available()) shots = std::make_unique<PrefabSnapshot>();
      Make(old, shots.get());
    }
    return;
  }
  // A path that already loads (a picture file, a generator's query) is the content's choice.
  AssetSource file;
  if (norm.find('?') != std::string::npos || Resources::HasGenerator(norm) ||
      Resources::ResolveFile(typeid(Texture), norm, file, error))
    return;
  reg.entries.emplace(norm, std::move(entry));
  reg.order.push_back(norm);
  Resources::RegisterGenerator(norm, [norm](const GeneratorArgs&) -> std::shared_ptr<Asset> { return ItemIcons::Get(norm); });
}

std::shared_ptr<Texture> GetWith(const std::string& path, PrefabSnapshot* shots) {
  auto& reg = Reg();
  std::string norm, error;
  if (!Resources::NormalizePath(path, norm, error)) return nullptr;
  auto it = reg.entries.find(norm);
  if (it == reg.entries.end()) return nullptr;
  Entry& e = it->second;
  if (!e.tex) {
    std::unique_ptr<PrefabSnapshot> own;
    if (!shots && !e.model.empty() && PrefabSnapshot::Available()) {
      own = std::make_unique<PrefabSnapshot>();
      shots = own.get();
    }
    Make(e, shots);
  }
  return e.tex;
}

const bool kPhotographWhenAWindowOpens = [] {
  PrefabSnapshot::WhenAvailable([] { ItemIcons::RenderPending(); });
  return true;
}();

}  // namespace

std::string ItemIcons::ModelOf(const InterfazBaseItem& item) {
  // Garments whose model is a shell shaped to the baby's body: alone, the jeans, the shoes and
  // the pyjamas are shapeless blobs at 64 px, so they are drawn.
  static const std::set<std::string> drawnInstead = {"pantalonvaquero", "zapatitos", "pijama"};
  if (drawnInstead.count(item.id)) return {};
  if (!item.RutaGeometriaParaTienda.empty()) return item.RutaGeometriaParaTienda;
  if (!item.RutaGeometriaParaUsuario.empty()) return item.RutaGeometriaParaUsuario;
  return item.RutaGeometriaParaBebeAux1;
}

std::string ItemIcons::DrawingOf(const std::string& itemId) {
  static const std::map<std::string, std::string> drawings = {
      {"lengua", "tongue"},          {"pedorretas", "raspberry"},    {"chupete", "dummy"},
      {"quitachupete", "dummy_off"}, {"quitacamiseta", "shirt_off"}, {"quitapantalon", "trousers_off"},
      {"quitazapatos", "shoes_off"}, {"lamparita", "lamp"},          {"girar", "turn"},
      {"mano", "hand"},              {"pluma", "feather"},           {"camisetarayas", "shirt"},
      {"pantalonvaquero", "trousers"}, {"zapatitos", "shoes"},     {"pijama", "pyjamas"}};
  auto it = drawings.find(itemId);
  return it != drawings.end() ? it->second : std::string();
}

void ItemIcons::Register(const std::vector<std::shared_ptr<InterfazBaseItem>>& items) {
  for (const auto& item : items) {
    if (!item) continue;
    Entry e;
    e.kind = Kind::Item;
    e.id = item->id;
    e.model = ModelOf(*item);
    e.drawing = DrawingOf(item->id);
    Add(item->iconitoSprite, std::move(e));
  }
}

void ItemIcons::Register(const std::vector<std::shared_ptr<EscenarioBaseItem>>& rooms) {
  for (const auto& room : rooms) {
    if (!room) continue;
    Entry e;
    e.id = room->id;
    e.model = room->attachmentRuta;
    e.tint = RoomTint(room->id);
    e.kind = Kind::RoomIcon;
    Add(room->iconitoSprite, e);
    e.kind = Kind::RoomPicture;
    Add(room->pantallita, std::move(e));
  }
}

std::shared_ptr<Texture> ItemIcons::Get(const std::string& path) { return GetWith(path, nullptr); }

bool ItemIcons::IsFinal(const std::string& path) {
  std::string norm, error;
  if (!Resources::NormalizePath(path, norm, error)) return false;
  auto it = Reg().entries.find(norm);
  return it != Reg().entries.end() && it->second.tex && it->second.final;
}

int ItemIcons::RenderPending() {
  if (!PrefabSnapshot::Available()) return 0;
  std::unique_ptr<PrefabSnapshot> shots;
  int done = 0;
  for (const auto& path : Reg().order) {
    Entry& e = Reg().entries[path];
    if (!e.tex || e.final) continue;
    if (!shots) shots = std::make_unique<PrefabSnapshot>();
    Make(e, shots.get());
    ++done;
  }
  return done;
}

void ItemIcons::PrepareAll() {
  const Catalogue c = LoadCatalogueFile("catalogue");
  Register(c.items);
  Register(c.rooms);
  std::unique_ptr<PrefabSnapshot> shots;
  if (PrefabSnapshot::Available()) shots = std::make_unique<PrefabSnapshot>();
  for (const auto& path : Reg().order) GetWith(path, shots.get());
  RenderPending();
}

std::vector<std::string> ItemIcons::Paths() { return Reg().order; }

}  // namespace mimbelu
