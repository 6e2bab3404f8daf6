// The prefabs the catalogue names for carried, held and worn items: each loads cleanly, draws a
// real mesh at a size that reads right beside the baby, and carries what the wardrobe expects.
#include <gtest/gtest.h>

#include <set>
#include <glm/geometric.hpp>

#include "catalogue/CatalogueFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

class ItemPrefabs : public ::testing::Test {
protected:
  void SetUp() override {
    scene = std::make_unique<Scene>();
    scene->MakeActive();
  }
  std::unique_ptr<Scene> scene;

  // Every mesh renderer of the instance, with its mesh's corners in the root's space.
  struct Drawn {
    int renderers = 0;
    glm::vec3 lo{1e9f}, hi{-1e9f};
    float nearest = 1e9f;      // the vertex nearest the root's origin
    float lowestFront = 1e9f;  // the lowest vertex before the face (z > 0.6)
  };
  static Drawn Measure(GameObject& root) {
    Drawn d;
    const glm::mat4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
    for (auto* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
      auto* filter = r->gameObject().GetComponent<MeshFilter>();
      if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
      ++d.renderers;
      const glm::mat4 m = toRoot * r->transform().localToWorldMatrix();
      for (const auto& v : filter->sharedMesh->vertices) {
        const glm::vec3 p(m * glm::vec4(v, 1.0f));
        d.lo = glm::min(d.lo, p);
        d.hi = glm::max(d.hi, p);
        d.nearest = std::min(d.nearest, glm::length(p));
        if (p.z > 0.6f) d.lowestFront = std::min(d.lowestFront, p.y);
      }
    }
    return d;
  }
};

std::vector<std::pair<std::string, std::string>> ItemPaths() {
  const Catalogue c = LoadCatalogueFile("catalogue");
  std::vector<std::pair<std::string, std::string>> paths;  // (field, path)
  std::set<std::string> seen;
  for (const auto& item : c.items) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"RutaGeometriaParaUsuario", &item->RutaGeometriaParaUsuario},
        {"RutaGeometriaParaBebeAux1", &item->RutaGeometriaParaBebeAux1},
        {"RutaGeometriaParaBebeAux2", &item->RutaGeometriaParaBebeAux2},
        {"RutaGeometriaParaBebeAux3", &item->RutaGeometriaParaBebeAux3},
        {"RutaGeometriaParaCabeza", &item->RutaGeometriaParaCabeza},
        {"RutaGeometriaParaOjos", &item->RutaGeometriaParaOjos},
        {"GeometriaParaChupete", &item->GeometriaParaChupete},
    };
    // A pet is an animal on its own skinned skeleton, not a thing a hand holds:
    // tests/interaction/pet_content_test.cpp checks those.
    for (const auto& [field, path] : fields)
      if (!path->empty() && !path->starts_with("prefabs/mascotas/") && seen.insert(*path).second) paths.emplace_back(field, *path);
  }
  return paths;
}

TEST_F(ItemPrefabs, EveryPathTheCatalogueNamesLoadsAndDraws) {
  const auto paths = ItemPaths();
  ASSERT_GE(paths.size(), 30u);
  for (const auto& [field, path] : paths) {
    SCOPED_TRACE(field + " " + path);
    Log::Capture log;
    auto prefab = Resources::Load<Prefab>(path);
    ASSERT_NE(prefab, nullptr);
    GameObject* go = Instantiate(*prefab);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    const Drawn d = Measure(*go);
    EXPECT_GE(d.renderers, 1);
    // Something a hand holds or a pointer carries: neither a speck nor a wall.
    const glm::vec3 size = d.hi - d.lo;
    const float biggest = std::max({size.x, size.y, size.z});
    EXPECT_GT(biggest, 0.3f);
    EXPECT_LT(biggest, 3.0f);
    scene->DestroyImmediate(go);
  }
}

// In the head anchor's units: the head ball has a radius of about 1.14 round the anchor.
TEST_F(ItemPrefabs, HatsSitOnTheHeadAndGlassesBeforeTheEyes) {
  for (const char* hat : {"prefabs/ropa/gorro_lana", "prefabs/ropa/coronita"}) {
    SCOPED_TRACE(hat);
    GameObject* go = Instantiate(*Resources::Load<Prefab>(hat));
    const Drawn d = Measure(*go);
    EXPECT_GE(d.nearest, 1.1f);  // nothing sinks into the head
    EXPECT_GT(d.hi.y, 1.14f);    // it rises above the crown of the head
    EXPECT_GT(d.lowestFront, 0.3f);  // and leaves the eyes (about 0.05 above the centre) free
    EXPECT_LT(d.hi.y, 2.5f);
  }
  for (const char* glasses : {"prefabs/ropa/gafas_sol", "prefabs/ropa/gafas_corazon"}) {
    SCOPED_TRACE(glasses);
    GameObject* go = Instantiate(*Resources::Load<Prefab>(glasses));
    const Drawn d = Measure(*go);
    EXPECT_GT(d.hi.z, 1.14f);                          // in front of the face
    EXPECT_NEAR((d.lo.y + d.hi.y) * 0.5f, 0.05f, 0.3f);  // at the eyes' height
  }
}

// The wardrobe tints glasses through their gafasController: the frame (slot 0) takes the
// item's colour exactly, the lenses keep theirs.
TEST_F(ItemPrefabs, GlassesTakeTheirColourOnTheFrame) {
  const Catalogue c = LoadCatalogueFile("catalogue");
  for (const auto& item : c.items) {
    if (item->RutaGeometriaParaOjos.empty()) continue;
    SCOPED_TRACE(item->id);
    GameObject* go = Instantiate(*Resources::Load<Prefab>(item->RutaGeometriaParaOjos));
    auto* frame = go->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->sharedMaterials.size(), 2u);
    const Color lens = frame->sharedMaterials[1]->color();
    go->SendMessage("poncolor", Value(item->colorOjos), true);
    EXPECT_EQ(frame->material()->color(), item->colorOjos);
    EXPECT_EQ(frame->materials()[1]->color(), lens);
  }
}

TEST_F(ItemPrefabs, DummiesFollowTheMouthThroughTheirChupete) {
  for (const char* dummy : {"prefabs/ropa/chupete", "prefabs/ropa/chupete_estrella"}) {
    SCOPED_TRACE(dummy);
    GameObject* go = Instantiate(*Resources::Load<Prefab>(dummy));
    Component* chupete = go->GetComponent("Chupete");
    ASSERT_NE(chupete, nullptr);
    const Drawn d = Measure(*go);
    EXPECT_NEAR(d.lo.z, 0.0f, 0.02f);  // the teat's tip at the mouth
    EXPECT_NEAR(d.hi.x - d.lo.x, 0.5f, 0.1f);
  }
}

}  // namespace
}  // namespace mimbelu
