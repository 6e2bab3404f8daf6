/*
 * Gives each wardrobe test its own assets root and a scene that is built on demand. SetUp
 * redirects asset loading to a fresh folder and writes the templates there, so the item paths
 * filled in by Build have something to load. Build creates the items and the tagged objects first
 * and the baby last, because placing the baby already uses them. SetUp builds no scene: a test
 * calls Build itself, may prepare preferences or more templates beforehand, and finds the object
 * pointers null until then.
 */
#pragma once
// A small scene for the wardrobe built in code: the item list, the baby's skinned body with two
// bones, the head, mouth and flight anchors, and a wardrobe; garment, hat, glasses and dummy
// templates written to an assets folder of the test's own. Build() again is a restart: the
// store survives, the scene does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "baby/Bebe.h"
#include "baby/ClothsManager.h"
#include "baby/Panial.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

// Which anchors the scene tags (an untagged anchor is one the wardrobe cannot find).
struct WardrobeAnchors {
  // Clearing a flag leaves out only the tag. The object is still created, so `head` and `mouth`
  // are set either way.
  bool cabeza = true;
  bool boca = true;
  bool salida = true;
};

class WardrobeTest : public ::testing::Test {
protected:
  using Anchors = WardrobeAnchors;

  void SetUp() override {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and afterwards
    // `pattern` holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "wardrobe_assets_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previous_ = AssetsDir::Get();
    AssetsDir::Set(root_);
    // The cache outlives a test; an asset loaded earlier under the same relative path could
    // otherwise be served instead of this folder's file.
    Resources::ClearCache();
    Preferences::ResetInMemory();
    // SetUp runs for each test but the generator stays registered for the whole process, hence the
    // check.
    if (!Resources::HasGenerator("test/estampado"))
      Resources::RegisterGenerator("test/estampado", [](const GeneratorArgs&) { return Texture::Solid(4, 4, Color(1, 0, 0, 1)); });
    // A skinned garment bound by bone name; the sleeve bone "cola" is not in the baby's skeleton.
    const char* skinned = R"({"components": [{"type": "Ropa"}, {"type": "RopaGordura"},
        {"type": "SkinnedMeshRenderer", "bones": [%BONES%]}],
      "children": [{"name": "pelvis"}, {"name": "spine"}, {"name": "cola"}]})";
    auto garment = [&](const std::string& name, const std::string& bones) {
      std::string text = skinned;
      // 7 is the length of "%BONES%". For "rayas" the list becomes "bones": ["pelvis", "spine"].
      text.replace(text.find("%BONES%"), 7, bones);
      Write("prefabs/ropa/" + name + ".json", text);
    };
    garment("rayas", R"("pelvis", "spine")");
    garment("pijama_camiseta", R"("pelvis", "spine")");
    garment("pijama_pantalon", R"("pelvis", "spine")");
    garment("pijama_patucos", R"("pelvis")");
    // The unknown bone sits in the middle on purpose: "spine" is index 2 here but index 1 in the
    // body, so matching bones by position would give a wrong result.
    garment("vaquero", R"("pelvis", "cola", "spine")");
    Write("prefabs/ropa/gorro.json", R"({})");
    Write("prefabs/ropa/gafas.json", R"({"components": [{"type": "gafasController", "gafas": "montura"}],
      "children": [{"name": "montura", "components": [{"type": "MeshRenderer",
                     "materials": [{"color": [1, 1, 1, 1]}]}]}]})");
    Write("prefabs/ropa/chupete.json", R"({"components": [{"type": "Chupete", "smoothTime": 0.3, "smooth": 0.3}]})");
  }

  void TearDown() override {
    // The scene goes first, while the preferences, the cache and the assets root its objects were
    // using are still in place.
    scene.reset();
    Preferences::ResetInMemory();
    Resources::ClearCache();
    AssetsDir::Set(previous_);
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Writing the same path again replaces its text.
    std::ofstream(root_ / rel) << text;
  }

  static std::shared_ptr<InterfazBaseItem> Item(const std::string& id) {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = id;
    return item;
  }

  // `room`: the room the game starts in (none: a normal room).
  void Build(Anchors anchors = {}, std::shared_ptr<EscenarioBaseItem> room = nullptr) {
    // Assigning the new scene directly would construct it while the old one was still alive.
    // Pointers a test kept from an earlier Build dangle from here on.
    scene.reset();
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    if (room) {
      GameObject& escenarios = scene->CreateObject("SistemaEscenarios");
      escenarios.tag = "SistemaEscenarios";
      escenarios.AddComponent<EscenarioDatabase>()->item = room;
    }

    GameObject& sistema = scene->CreateObject("SistemaItems");
    sistema.tag = "SistemaItems";
    db = sistema.AddComponent<ItemsDatabase>();
    auto pijama = Item("pijama");
    pijama->GeometriaParaCamiseta = "prefabs/ropa/pijama_camiseta";
    pijama->GeometriaParaPantalones = "prefabs/ropa/pijama_pantalon";
    pijama->GeometriaParaCalzado = "prefabs/ropa/pijama_patucos";
    auto rayas = Item("camisetarayas");
    rayas->GeometriaParaCamiseta = "prefabs/ropa/rayas";
    rayas->MuestraCuerpo = false;
    auto vaquero = Item("pantalonvaquero");
    vaquero->GeometriaParaPantalones = "prefabs/ropa/vaquero";
    vaquero->MuestraPiernas = false;
    vaquero->MuestraCadera = false;
    // None of these paths is written by SetUp, so shirt, head, eyes and dummy each meet a template
    // that fails to load.
    auto roto = Item("roto");
    roto->GeometriaParaCamiseta = "prefabs/ropa/no_existe";
    roto->RutaGeometriaParaCabeza = "prefabs/ropa/no_existe";
    roto->RutaGeometriaParaOjos = "prefabs/ropa/no_existe";
    roto->GeometriaParaChupete = "prefabs/ropa/no_existe";
    auto gorro = Item("gorro");
    gorro->RutaGeometriaParaCabeza = "prefabs/ropa/gorro";
    auto gafas = Item("gafas");
    gafas->RutaGeometriaParaOjos = "prefabs/ropa/gafas";
    gafas->colorOjos = Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto estrellas = Item("panialestrellas");
    estrellas->TexturaParaElPanial = "test/estampado";
    // Different counts for X and Y, so swapped axes would show.
    estrellas->TileXParaElPanial = 2;
    estrellas->TileYParaElPanial = 3;
    auto chupete = Item("chupete");
    chupete->GeometriaParaChupete = "prefabs/ropa/chupete";
    db->items.items = {pijama, rayas, vaquero, roto, gorro, gafas, estrellas, chupete};

    GameObject& malla = scene->CreateObject("mallabebe");
    malla.tag = "mallabebe";
    GameObject& pelvis = scene->CreateObject("pelvis");
    pelvis.tag = "pelvisbebe";
    GameObject& spine = scene->CreateObject("spine", &pelvis.transform());
    auto* body = malla.AddComponent<SkinnedMeshRenderer>();
    body->bones = {&pelvis.transform(), &spine.transform()};
    // A copy in the body's own order, pelvis then spine, to compare a garment's bones with.
    bodyBones = {&pelvis.transform(), &spine.transform()};

    GameObject& cabeza = scene->CreateObject("cabeza", &spine.transform());
    cabeza.transform().localPosition = {0, 5, 0};
    if (anchors.cabeza) cabeza.tag = "cabeza";
    GameObject& boca = scene->CreateObject("chupeteposition", &cabeza.transform());
    // Offsets add up along the parents: the mouth is at (0, 4.7, 1) from the spine. The flight
    // anchor below has no parent, so its position is already in world space.
    boca.transform().localPosition = {0, -0.3f, 1};
    if (anchors.boca) boca.tag = "chupeteposition";
    GameObject& salida = scene->CreateObject("salida");
    salida.transform().localPosition = {1.5f, 5.5f, 3};
    if (anchors.salida) salida.tag = "salida";
    head = &cabeza.transform();
    mouth = &boca.transform();

    // The vitals hide the body parts under clothes.
    GameObject& geometria = scene->CreateObject("BebeGeometria");
    vitals = geometria.AddComponent<ControlVariables>();

    GameObject& diaper = scene->CreateObject("panial");
    GameObject& malla2 = scene->CreateObject("malla2", &diaper.transform());
    malla2.AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>()};
    panial = diaper.AddComponent<Panial>();
    panial->mesh2Att = &malla2;

    GameObject& censor = scene->CreateObject("Censurador");
    censor.tag = "Censurador";
    censura = censor.AddComponent<MeshRenderer>();
    // Starts disabled, so finding it enabled means something switched it on.
    censura->SetEnabled(false);

    GameObject& wardrobe = scene->CreateObject("ClothsManager");
    wardrobe.tag = "ClothsManager";
    cm = wardrobe.AddComponent<ClothsManager>();
    // As at start: the baby controller is placed in the room and dresses the baby for it.
    GameObject& bebe = scene->CreateObject("Bebe");
    bebe.tag = "Bebe";
    GameObject& marcador = scene->CreateObject("bebe position");
    // The same room object goes to the database above and to the placement here. Without one, the
    // database object is left out and a default room is used.
    bebe.AddComponent<Bebe>()->ColocateEnEscenario(&marcador.transform(),
                                                   room ? room : std::make_shared<EscenarioBaseItem>());
    scene->Frame(0.02f);
  }

  // The garment worn in a slot, by its template's name; "" for none.
  static std::string Worn(const Ref<GameObject>& slot) { return slot ? slot->name : std::string(); }

  // The id must be one of those listed in Build, since the result is dereferenced directly.
  const InterfazBaseItem& item(const std::string& id) { return *db->FindByIDNoStatic(id); }

  // Owns every object the raw pointers below refer to; they hold until the next Build or TearDown.
  std::unique_ptr<Scene> scene;
  ClothsManager* cm = nullptr;
  ItemsDatabase* db = nullptr;
  MeshRenderer* censura = nullptr;
  Panial* panial = nullptr;
  ControlVariables* vitals = nullptr;
  Transform* head = nullptr;
  Transform* mouth = nullptr;
  std::vector<Transform*> bodyBones;

private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace mimbelu
