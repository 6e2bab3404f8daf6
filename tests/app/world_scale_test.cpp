// The main scene at its world scale: the distances the game code moves things by (camera 10
// from its target, a room change's apex of 30, an arrival radius of 3, the diaper change's lift
// of 10 and slide of 200 in the diaper's parent's units) read right against the authored baby,
// its anchors sit on the right bones, its colliders follow the bones, and the catalogue's
// garments and diaper prints exist and fit the skeleton.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "baby/Bebe.h"
#include "catalogue/EscenarioBaseItem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "support/GameFixture.h"

namespace mimbelu {
namespace {

class WorldScaleTest : public ::testing::Test {
protected:
  GameFixture g{"worldscale"};
  GameObject* geometria = nullptr;
  void SetUp() override {
    ASSERT_TRUE(g.Boot());
    g.scene().Run(0.1, 0.02f);
    // The measures are of the standing baby; the first room lays it down in the crib.
    ASSERT_NE(Bebe::instance, nullptr);
    auto dePie = std::make_shared<EscenarioBaseItem>();
    dePie->posicion = EscenarioBaseItem::Posicion::DePie;
    Bebe::instance->ColocateEnEscenario(Bebe::instance->destino.Get(), dePie);
    g.scene().Run(0.1, 0.02f);
    geometria = g.scene().FindWithTag("BebeGeometria");
    ASSERT_NE(geometria, nullptr);
  }
  Transform* Under(const char* path) { return geometria->transform().Find(path); }
  // The baby's height in world units: from its feet to the top of its head mesh.
  float BabyHeight() {
    Transform* cara = Under("pelvis/head/cara");
    const auto* face = cara->gameObject().GetComponent<SkinnedMeshRenderer>();
    const glm::vec3 top = cara->TransformPoint({0, face->sharedMesh->boundsMax().y, 0});
    return top.y - geometria->transform().position().y;
  }
};

nlohmann::json Catalogue() {
  std::ifstream in(std::string(MIMBELU_ASSETS_DIR) + "/catalogue.json");
  return nlohmann::json::parse(in);
}

TEST_F(WorldScaleTest, TheGameCodesDistancesFitTheBabyAndTheRoom) {
  const float height = BabyHeight();
  EXPECT_GT(height, 4.0f);
  EXPECT_LT(height, 5.5f);

  // The camera stands 10 from the point an orbit camera looks at, and the whole baby is in view.
  GameObject* target = g.scene().FindWithTag("targetcamara");
  ASSERT_NE(target, nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_NEAR(glm::distance(cam->transform().position(), target->transform().position()), 10.0f, 0.2f);
  const glm::vec3 feet = geometria->transform().position();
  for (const glm::vec3& p : {feet, feet + glm::vec3(0, height, 0), target->transform().position()}) {
    const glm::vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_GT(v.z, 0) << "behind the camera";
    EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.02f && v.y < 0.98f) << v.x << " " << v.y;
  }

  // Waypoints are reached within 3: under the baby's own size, well inside the room. The room
  // holds a flight 30 up on the camera's far side of it.
  EXPECT_LT(3.0f, height);
  GameObject* floor = g.scene().Find("Suelo");
  ASSERT_NE(floor, nullptr);
  const auto* suelo = floor->GetComponent<BoxCollider>();
  ASSERT_NE(suelo, nullptr);
  EXPECT_GE(suelo->size.x, 30.0f);
  EXPECT_LE(suelo->size.x, 60.0f);
  EXPECT_GT(cam->farClipPlane, 30.0f + 10.0f);

  // The diaper slides 200 of its parent's units: out from under the baby (more than its half
  // width) without leaving the picture's neighbourhood (under three baby widths).
  Transform* panial = Under("pelvis/cadera/panial");
  ASSERT_NE(panial, nullptr);
  const float slide = 200.0f * panial->parent()->lossyScale().x;
  EXPECT_GT(slide, 0.2f * height);
  EXPECT_LT(slide, 1.0f * height);
  // The lift of 10 clears the baby's own height, so the change happens in the air.
  EXPECT_GT(10.0f, height);
}

TEST_F(WorldScaleTest, AnchorsSitOnTheirBones) {
  struct Case {
    const char* tag;
    const char* parent;  // the object the anchor hangs from
  };
  const Case cases[] = {{"cabeza", "head"},      {"chupeteposition", "head"}, {"salida", "BebeGeometria"},
                        {"Aux1", "Arm.L"},       {"Aux2", "Arm.R"},          {"targetcamara", "BebeGeometria"},
                        {"Censurador", "pelvis"}, {"mallabebe", "BebeGeometria"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const auto found = GameObject::FindGameObjectsWithTag(c.tag);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_NE(found[0]->transform().parent(), nullptr);
    EXPECT_EQ(found[0]->transform().parent()->gameObject().name, c.parent);
  }
  EXPECT_EQ(g.scene().FindWithTag("pelvisbebe"), &Under("pelvis")->gameObject());
  // The mouth is in front of the head's centre and below it; the dummy flies from outside the head.
  const glm::vec3 head = g.scene().FindWithTag("cabeza")->transform().position();
  const glm::vec3 mouth = g.scene().FindWithTag("chupeteposition")->transform().position();
  EXPECT_GT(glm::dot(mouth - head, geometria->transform().forward()), 0.5f);
  EXPECT_LT(mouth.y, head.y);
  EXPECT_GT(glm::distance(g.scene().FindWithTag("salida")->transform().position(), head), 1.5f);
  // The censor starts hidden.
  EXPECT_FALSE(g.scene().FindWithTag("Censurador")->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(WorldScaleTest, CollidersFollowTheBonesAndThePickColliderCoversTheBaby) {
  const auto* piel = g.scene().FindWithTag("mallabebe")->GetComponent<SkinnedMeshRenderer>();
  const int bebe = LayerMask::NameToLayer("Bebe");
  ASSERT_EQ(bebe, 9);
  for (const auto& bone : piel->bones) {
    SCOPED_TRACE(bone->gameObject().name);
    Transform* col = bone->Find("colision");
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->gameObject().layer, bebe);
    EXPECT_NE(col->gameObject().GetComponent<Collider>(), nullptr);
  }
  GameObject* pick = g.scene().Find("ColisionUsuario");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->layer, LayerMask::NameToLayer("ColisionUsuario"));

  // From the camera, the baby's chest is hit on both layers; the pick collider also covers the
  // head and the legs, and neither layer is hit beside the baby.
  Camera* cam = Camera::main();
  const glm::vec3 chest = g.scene().FindWithTag("targetcamara")->transform().position();
  const float height = BabyHeight();
  struct Aim {
    glm::vec3 at;
    bool hits;
  };
  const Aim aims[] = {{chest, true},
                      {geometria->transform().position() + glm::vec3(0, 0.8f * height, 0), true},
                      {geometria->transform().position() + glm::vec3(0, 0.15f * height, 0) +
                           0.3f * geometria->transform().right(), true},
                      {chest + 0.6f * height * geometria->transform().right(), false}};
  for (const auto& a : aims) {
    const Ray ray{cam->transform().position(), glm::normalize(a.at - cam->transform().position())};
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast(ray, hit, 1000, LayerMask::Bit(LayerMask::NameToLayer("ColisionUsuario"))), a.hits)
        << a.at.x << " " << a.at.y;
    EXPECT_EQ(Physics::Raycast(ray, hit, 1000, LayerMask::Bit(bebe)), a.hits) << a.at.x << " " << a.at.y;
  }
}

TEST_F(WorldScaleTest, EveryGarmentOfTheCatalogueBindsToTheSkeletonAndGetsFatter) {
  const auto* piel = g.scene().FindWithTag("mallabebe")->GetComponent<SkinnedMeshRenderer>();
  std::set<std::string> bones;
  for (const auto& b : piel->bones) bones.insert(b->gameObject().name);
  float bodyFat = 0;
  for (const auto& d : piel->sharedMesh->blendShapes.at(0).deltaPositions) bodyFat = std::max(bodyFat, glm::length(d));
  int garments = 0;
  const nlohmann::json catalogue = Catalogue();
  for (const auto& item : catalogue["items"]) {
    for (const char* key : {"GeometriaParaCamiseta", "GeometriaParaPantalones", "GeometriaParaCalzado"}) {
      const std::string path = item.value(key, std::string());
      if (path.empty()) continue;
      SCOPED_TRACE(path);
      ++garments;
      auto tpl = Resources::Load<Prefab>(path);
      ASSERT_NE(tpl, nullptr);
      GameObject* go = Instantiate(*tpl);
      ASSERT_NE(go, nullptr);
      auto* tela = go->GetComponentInChildren<SkinnedMeshRenderer>();
      ASSERT_TRUE(tela && tela->sharedMesh);
      const Mesh& m = *tela->sharedMesh;
      ASSERT_FALSE(m.boneNames.empty());
      for (const auto& name : m.boneNames) EXPECT_TRUE(bones.count(name)) << name;
      ASSERT_GE(m.blendShapeCount(), 1);
      EXPECT_EQ(m.blendShapes[0].name, "gordo");
      float most = 0;
      for (const auto& d : m.blendShapes[0].deltaPositions) most = std::max(most, glm::length(d));
      // It swells with the body (feet least, hips most) and never past it, so it stays a fit.
      EXPECT_GT(most, 0.25f * bodyFat) << "the garment hardly follows the fatness";
      EXPECT_LE(most, bodyFat * 1.001f) << "the garment swells more than the body";
      g.scene().Run(0.04, 0.02f);  // Ropa binds at start
      for (const auto& b : tela->bones) EXPECT_TRUE(b) << "a bone left unmapped";
      EXPECT_EQ(tela->bones.size(), m.boneNames.size());
      g.scene().DestroyImmediate(go);
    }
  }
  EXPECT_GE(garments, 6);
}

TEST_F(WorldScaleTest, TheDiaperHasItsThreeMeshesItsControllerAndThePrints) {
  Transform* panial = Under("pelvis/cadera/panial");
  ASSERT_NE(panial, nullptr);
  for (const char* part : {"malla1", "malla2", "malla3"}) {
    SCOPED_TRACE(part);
    Transform* t = panial->Find(part);
    ASSERT_NE(t, nullptr);
    const auto* filter = t->gameObject().GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    EXPECT_FALSE(filter->sharedMesh->vertices.empty());
  }
  auto* an = panial->gameObject().GetComponent<Animator>();
  ASSERT_NE(an, nullptr);
  const struct {
    const char* name;
    AnimatorParameterType type;
  } params[] = {{"abrete", AnimatorParameterType::Trigger},
                {"cierrate", AnimatorParameterType::Trigger},
                {"Blend", AnimatorParameterType::Float}};
  for (const auto& p : params) {
    ASSERT_TRUE(an->HasParameter(p.name)) << p.name;
    EXPECT_EQ(an->parameters().at(p.name).type, p.type) << p.name;
  }
  // Opening folds the printed front away; closing brings it back.
  Transform* front = panial->Find("malla2");
  an->SetTrigger("abrete");
  g.scene().Run(0.6, 0.02f);
  EXPECT_GT(std::abs(front->localEulerAngles().x), 20.0f);
  an->SetTrigger("cierrate");
  g.scene().Run(0.6, 0.02f);
  EXPECT_LT(std::abs(front->localEulerAngles().x), 1.0f);

  // Each diaper item's print is a texture, and the three differ.
  std::vector<std::shared_ptr<Texture>> prints;
  const nlohmann::json catalogue = Catalogue();
  for (const auto& item : catalogue["items"]) {
    const std::string path = item.value("TexturaParaElPanial", std::string());
    if (path.empty()) continue;
    auto t = Resources::Load<Texture>(path);
    ASSERT_NE(t, nullptr) << path;
    for (const auto& other : prints) EXPECT_NE(other->pixels(), t->pixels()) << path;
    // A tiled print must wrap, or every tile past the first shows its edge texels.
    if (item.value("TileXParaElPanial", 1.0) > 1 || item.value("TileYParaElPanial", 1.0) > 1) {
      EXPECT_TRUE(t->repeat) << path;
    }
    prints.push_back(t);
  }
  EXPECT_EQ(prints.size(), 3u);
}

}  // namespace
}  // namespace mimbelu
