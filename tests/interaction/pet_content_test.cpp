// The pets as content: the puppy's and the kitten's meshes read as four-legged animals skinned
// to their skeleton; each prefab loads cleanly and carries what its drag and its behaviour need;
// the sight and reach volumes sit on a layer no pointer, ground or camera ray looks at and count
// the tags the baby and the toys really carry; the controller walks, plays, dangles, lands and
// (the kitten) scratches; and the catalogue sells both in the garden, where they can be put down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "audio/SonidoParaEstado.h"
#include "catalogue/CatalogueFile.h"
#include "engine/audio/SynthClips.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/procedural/PetMeshes.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/Arrastre.h"
#include "interaction/CharacterMotor.h"
#include "interaction/EnemyAI.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/OrbitCamera3.h"
#include "interaction/TriggerParent.h"
#include "interaction/UserManager.h"

namespace mimbelu {
namespace {

const std::filesystem::path kAssets(MIMBELU_ASSETS_DIR);

struct Pet {
  const char* id;
  PetKind kind;
  bool scratches;
};
const Pet kPets[] = {{"perrito", PetKind::Perrito, false}, {"gatito", PetKind::Gatito, true}};
void PrintTo(const Pet& pet, std::ostream* out) { *out << pet.id; }

nlohmann::json ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in);
}

class PetContent : public ::testing::TestWithParam<Pet> {
protected:
  void SetUp() override {
    ProjectSettings::Load(kAssets / "project.json");
    AssetsDir::Set(kAssets);
    Resources::ClearCache();
    scene = std::make_unique<Scene>();
    scene->MakeActive();
  }
  const Pet& pet() const { return GetParam(); }
  std::string PrefabPath() const { return std::string("prefabs/mascotas/") + pet().id; }

  std::unique_ptr<Scene> scene;
};

std::string Name(const ::testing::TestParamInfo<Pet>& info) { return info.param.id; }

// ---- the mesh -------------------------------------------------------------------------------

TEST_P(PetContent, TheMeshStandsOnFourLegsWithAHeadInFrontAndATailBehind) {
  auto mesh = MakePetMesh(pet().kind);
  const auto& bones = PetBones(pet().kind);
  ASSERT_EQ(mesh->boneNames.size(), bones.size());
  ASSERT_EQ(mesh->bindPoses.size(), bones.size());
  ASSERT_EQ(mesh->boneWeights.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->submeshes.size(), 2u);

  // Per bone: the vertices bound to it, and where they reach.
  struct Reach {
    int count = 0;
    glm::vec3 lo{1e9f}, hi{-1e9f};
  };
  std::vector<Reach> reach(bones.size());
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const int b = mesh->boneWeights[i].bone[0];
    ASSERT_GE(b, 0);
    ASSERT_LT(b, static_cast<int>(bones.size()));
    EXPECT_FLOAT_EQ(mesh->boneWeights[i].weight[0], 1.0f);
    Reach& r = reach[static_cast<size_t>(b)];
    ++r.count;
    r.lo = glm::min(r.lo, mesh->vertices[i]);
    r.hi = glm::max(r.hi, mesh->vertices[i]);
  }
  for (size_t b = 0; b < bones.size(); ++b) {
    SCOPED_TRACE(bones[b].name);
    EXPECT_EQ(mesh->boneNames[b], bones[b].name);
    EXPECT_GT(reach[b].count, 0) << "a bone that moves nothing";
  }
  const Reach &body = reach[0], &head = reach[1], &tail = reach[2];
  // Each leg reaches the ground under its own corner of the body.
  for (int leg = 3; leg < 7; ++leg) {
    SCOPED_TRACE(bones[static_cast<size_t>(leg)].name);
    const Reach& r = reach[static_cast<size_t>(leg)];
    EXPECT_NEAR(r.lo.y, 0.0f, 0.03f);
    EXPECT_GT(r.hi.y, bones[static_cast<size_t>(leg)].rest.y - 0.3f);  // from the body down
    const glm::vec3 rest = bones[static_cast<size_t>(leg)].rest;
    EXPECT_NEAR((r.lo.x + r.hi.x) * 0.5f, rest.x, 0.05f);
    EXPECT_NEAR((r.lo.z + r.hi.z) * 0.5f, rest.z, 0.1f);
  }
  EXPECT_GT(reach[3].lo.x, 0.0f);  // left legs on +X, right on -X
  EXPECT_LT(reach[4].hi.x, 0.0f);
  EXPECT_GT(reach[3].lo.z, 0.0f);  // front legs before the middle, hind legs behind it
  EXPECT_LT(reach[5].hi.z, 0.0f);
  // The head rises above and before the body; the tail leaves it at the back.
  EXPECT_GT(head.hi.z, body.hi.z);
  EXPECT_GT(head.hi.y, body.hi.y);
  EXPECT_LT(tail.lo.z, body.lo.z);
  // Beside a newborn 4.5 units tall: a small animal, longer than it is tall.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  for (const Reach& r : reach) {
    lo = glm::min(lo, r.lo);
    hi = glm::max(hi, r.hi);
  }
  const glm::vec3 size = hi - lo;
  EXPECT_GT(size.y, 1.6f);
  EXPECT_LT(size.y, 3.0f);
  EXPECT_GT(size.z, size.y);
  EXPECT_LT(size.z, 4.0f);
  EXPECT_LT(size.x, 1.3f);
  // Eyes and nose in their own slot, at the front of the head.
  ASSERT_FALSE(mesh->submeshes[1].empty());
  for (uint32_t i : mesh->submeshes[1]) EXPECT_GT(mesh->vertices[i].z, head.lo.z + 0.3f * (head.hi.z - head.lo.z));
}

// ---- the prefab -----------------------------------------------------------------------------

TEST_P(PetContent, ThePrefabLoadsCleanlyAndCarriesItsBodyDragAndBehaviour) {
  Log::Capture log;
  auto prefab = Resources::Load<Prefab>(PrefabPath());
  ASSERT_NE(prefab, nullptr);
  GameObject* go = Instantiate(*prefab);
  ASSERT_NE(go, nullptr);
  scene->Run(0.1, 0.02f);
  for (const auto& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;

  EXPECT_EQ(go->tag, "Enemy");
  EXPECT_EQ(go->layer, LayerMask::NameToLayer("Arrastrables"));
  auto* rb = go->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_GT(rb->mass, 0.0f);
  EXPECT_GT(rb->drag, 0.0f);
  // It turns about its height only, so bumping into the fence or the baby never tips it over.
  EXPECT_EQ(rb->constraints & RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationX);
  EXPECT_EQ(rb->constraints & RigidbodyConstraints::FreezeRotationZ, RigidbodyConstraints::FreezeRotationZ);
  EXPECT_EQ(rb->constraints & RigidbodyConstraints::FreezeRotationY, 0);

  // A solid collider on the picking layer, above the floor: the pet walks with its height
  // frozen, and a body touching the floor would drag on it.
  const Collider* body = nullptr;
  for (auto* c : go->GetComponents<Collider>())
    if (!c->isTrigger) body = c;
  ASSERT_NE(body, nullptr);
  auto* box = dynamic_cast<const BoxCollider*>(body);
  ASSERT_NE(box, nullptr);
  EXPECT_GT(box->center.y - box->size.y * 0.5f, 0.2f);

  auto* drag = go->GetComponent<MascotaArrastrable>();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->rb.Get(), rb);
  auto* animator = go->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->controller(), nullptr);
  EXPECT_EQ(drag->animatorController.Get(), animator);

  auto* ai = go->GetComponent<EnemyAI>();
  ASSERT_NE(ai, nullptr);
  EXPECT_GT(ai->speed, 0.0f);
  EXPECT_GT(ai->delay, 0.0f);
  EXPECT_EQ(ai->animatorController.Get(), animator);
  ASSERT_TRUE(ai->sightTrigger);
  ASSERT_TRUE(ai->attackTrigger);
  EXPECT_NE(ai->sightTrigger.Get(), ai->attackTrigger.Get());
  EXPECT_EQ(ai->characterMotor.Get(), go->GetComponent<CharacterMotor>());
  ASSERT_NE(ai->characterMotor.Get(), nullptr);
  EXPECT_EQ(ai->characterMotor->rigid.Get(), rb);
  EXPECT_EQ(ai->rigid.Get(), rb);

  // The skinned mesh binds to the prefab's bone transforms, placed where the mesh was modelled.
  auto* skin = go->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->sharedMesh, nullptr);
  ASSERT_EQ(skin->bones.size(), skin->sharedMesh->boneNames.size());
  for (size_t b = 0; b < skin->bones.size(); ++b) {
    SCOPED_TRACE(skin->sharedMesh->boneNames[b]);
    ASSERT_TRUE(skin->bones[b]);
    EXPECT_EQ(skin->bones[b]->gameObject().name, skin->sharedMesh->boneNames[b]);
    const glm::vec3 at = skin->bones[b]->localPosition;
    EXPECT_LT(glm::length(at - PetBoneLocal(pet().kind, static_cast<int>(b))), 1e-3f);
  }
  EXPECT_EQ(skin->sharedMaterials.size(), 2u);
}

// Ray casts hit trigger volumes: a sight sphere on a layer a ray looks at would stop the pointer
// on empty grass metres from the pet, or take the drop of a toy for the ground.
TEST_P(PetContent, SightAndReachAreTriggersOnALayerNoPointerGroundOrCameraRaySees) {
  GameObject* go = Instantiate(*Resources::Load<Prefab>(PrefabPath()));
  ASSERT_NE(go, nullptr);
  const int sensores = LayerMask::NameToLayer("Sensores");
  ASSERT_GE(sensores, 0);
  const uint32_t bit = LayerMask::Bit(sensores);
  const uint32_t rays[] = {
      LayerMask::Bit(UserManager::kCapaBebe), LayerMask::Bit(UserManager::kCapaEscenario),
      LayerMask::Bit(UserManager::kCapaSueloGateo), LayerMask::Bit(Arrastre::kCapaSuperficie),
      LayerMask::Bit(OrbitCamera3::kCapaBloqueaCamara),
      LayerMask::GetMask({"Ground", "Arrastrables", "ColisionUsuario", "Bebe", "Escenario", "top"}),
  };
  for (uint32_t mask : rays) EXPECT_EQ(mask & bit, 0u) << std::hex << mask;
  // Nor any camera of the main scene (the pointer-over callbacks cast through each of them).
  int cameras = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    for (const auto& c : n.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "Camera") {
        ++cameras;
        EXPECT_EQ(c.value("cullingMask", 0xFFFFFFFFu) & bit, 0u) << n.value("name", "");
      }
    for (const auto& ch : n.value("children", nlohmann::json::array())) walk(ch);
  };
  walk(ReadJson(kAssets / "prefabs" / "main.json"));
  EXPECT_GE(cameras, 2);

  auto* ai = go->GetComponent<EnemyAI>();
  ASSERT_NE(ai, nullptr);
  for (TriggerParent* t : {ai->sightTrigger.Get(), ai->attackTrigger.Get()}) {
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(t->gameObject().name);
    EXPECT_EQ(t->gameObject().layer, sensores);
    auto* volume = t->gameObject().GetComponent<SphereCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_FALSE(t->tagsToCheck.empty());
  }
  // The sight reaches well past the reach, and the reach past the pet's own body.
  const float sight = ai->sightTrigger->gameObject().GetComponent<SphereCollider>()->radius;
  const float reach = ai->attackTrigger->gameObject().GetComponent<SphereCollider>()->radius;
  EXPECT_GT(sight, 3 * reach);
  EXPECT_GT(reach, 1.0f);
  EXPECT_GT(sight, 8.0f);
}

// A tag nothing in the game carries would leave the pet blind: the baby's colliders are
// otherwise untagged, so its pick capsule carries the tag the pets look for.
TEST_P(PetContent, TheTagsThePetCountsAreProjectTagsAndTheBabysColliderCarriesOne) {
  GameObject* go = Instantiate(*Resources::Load<Prefab>(PrefabPath()));
  auto* ai = go->GetComponent<EnemyAI>();
  ASSERT_NE(ai, nullptr);
  const auto& tags = ProjectSettings::Get().tags;
  std::vector<std::string> counted;
  for (TriggerParent* t : {ai->sightTrigger.Get(), ai->attackTrigger.Get()})
    for (const auto& tag : t->tagsToCheck) {
      EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
      counted.push_back(tag);
    }
  bool babyCounts = false;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    bool collider = false;
    for (const auto& c : n.value("components", nlohmann::json::array()))
      collider = collider || c.value("type", "").find("Collider") != std::string::npos;
    if (collider && std::find(counted.begin(), counted.end(), n.value("tag", "Untagged")) != counted.end()) babyCounts = true;
    for (const auto& ch : n.value("children", nlohmann::json::array())) walk(ch);
  };
  walk(ReadJson(kAssets / "prefabs" / "bebe.json"));
  EXPECT_TRUE(babyCounts) << "no collider of the baby carries a tag the pet counts";
}

// ---- the controller -------------------------------------------------------------------------

class PetAnimation : public PetContent {
protected:
  void SetUp() override {
    PetContent::SetUp();
    // The shop's copy carries the skeleton without the behaviour, so the test alone drives
    // the parameters.
    Log::Capture log;
    root = Instantiate(*Resources::Load<Prefab>(PrefabPath() + "_tienda"));
    ASSERT_NE(root, nullptr);
    root->transform().localRotation = glm::quat(1, 0, 0, 0);
    an = root->AddComponent<Animator>();
    controller = Resources::Load<AnimatorController>("anim/mascota_" + std::string(pet().id));
    ASSERT_NE(controller, nullptr);
    an->SetController(controller);
    scene->Frame(0.05f);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
  }
  void For(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) scene->Frame(0.05f);
  }
  glm::quat Rot(const char* path) const { return root->transform().Find(path)->localRotation; }
  static float Angle(const glm::quat& a, const glm::quat& b) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

  GameObject* root = nullptr;
  Animator* an = nullptr;
  std::shared_ptr<AnimatorController> controller;
};

TEST_P(PetAnimation, TheControllerHasTheParametersAndStatesThePetsBehaviourUses) {
  const std::pair<const char*, AnimatorParameterType> params[] = {
      {"Moving", AnimatorParameterType::Bool},      {"Velocity", AnimatorParameterType::Float},
      {"interactua", AnimatorParameterType::Trigger}, {"interactuando", AnimatorParameterType::Bool},
      {"arrastrado", AnimatorParameterType::Trigger}, {"activado", AnimatorParameterType::Trigger},
  };
  for (const auto& [name, type] : params) {
    const AnimatorParameterDef* p = controller->FindParameter(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->initial.type, type) << name;
  }
  ASSERT_FALSE(controller->layers.empty());
  for (const char* state : {"A_nail_pole_end", "A_nail_pole_idle", "Idle", "Camina", "Juega", "Arrastrado", "Aterriza"})
    EXPECT_GE(controller->layers[0].FindState(state), 0) << state;
  EXPECT_TRUE(an->IsInState("Idle"));
  // Play starts with the pet's own voice, a synthesized clip rather than the missing-sound beep.
  const AnimatorState& juega = controller->layers[0].states[static_cast<size_t>(controller->layers[0].FindState("Juega"))];
  ASSERT_EQ(juega.behaviours.size(), 1u);
  const auto* voz = dynamic_cast<const SonidoParaEstado*>(juega.behaviours[0].get());
  ASSERT_NE(voz, nullptr);
  ASSERT_NE(voz->Sonido, nullptr);
  EXPECT_TRUE(IsSynthClip(voz->Sonido->name)) << voz->Sonido->name;
  EXPECT_TRUE(voz->EsEfecto);  // over the baby's voice, not instead of it
}

TEST_P(PetAnimation, WalkingMovesTheLegsInDiagonalPairsAndWagsTheTail) {
  an->SetBool("Moving", true);
  an->SetFloat("Velocity", 4.0f);
  For(0.5f);
  ASSERT_TRUE(an->IsInState("Camina"));
  // Over a cycle the diagonal pairs move together and swing against each other.
  float swing = 0, wag = 0;
  const glm::quat tail0 = Rot("cuerpo/cola");
  for (int k = 0; k < 16; ++k) {
    For(0.05f);
    const glm::quat di = Rot("cuerpo/pata.DI"), dd = Rot("cuerpo/pata.DD"), ti = Rot("cuerpo/pata.TI"), td = Rot("cuerpo/pata.TD");
    EXPECT_LT(Angle(di, td), 3.0f);  // front left with hind right
    EXPECT_LT(Angle(dd, ti), 3.0f);
    swing = std::max(swing, Angle(di, dd));
    wag = std::max(wag, Angle(tail0, Rot("cuerpo/cola")));
  }
  EXPECT_GT(wag, 10.0f);
  EXPECT_GT(swing, 20.0f);
  // Without speed the cycle stands still; stopping returns to idle.
  an->SetFloat("Velocity", 0.0f);
  const glm::quat still = Rot("cuerpo/pata.DI");
  For(0.3f);
  EXPECT_LT(Angle(still, Rot("cuerpo/pata.DI")), 0.5f);
  an->SetBool("Moving", false);
  For(0.5f);
  EXPECT_TRUE(an->IsInState("Idle"));
}

TEST_P(PetAnimation, PlayHopsWhileInteractingAndHeldPetsDangleUntilPutDown) {
  const float rest = root->transform().Find("cuerpo")->localPosition.y;
  an->SetTrigger("interactua");
  an->SetBool("interactuando", true);
  float top = rest;
  for (int i = 0; i < 30; ++i) {
    For(0.05f);
    top = std::max(top, root->transform().Find("cuerpo")->localPosition.y);
  }
  EXPECT_TRUE(an->IsInState("Juega"));
  EXPECT_GT(top - rest, 0.25f);  // a hop
  an->SetBool("interactuando", false);
  For(1.5f);
  EXPECT_TRUE(an->IsInState("Idle"));

  an->SetTrigger("arrastrado");
  For(0.3f);
  EXPECT_TRUE(an->IsInState("Arrastrado"));
  For(3.0f);
  EXPECT_TRUE(an->IsInState("Arrastrado")) << "held until put down";
  an->SetTrigger("activado");
  For(0.2f);
  EXPECT_TRUE(an->IsInState("Aterriza"));
  For(0.8f);
  EXPECT_TRUE(an->IsInState("Idle"));
}

TEST_P(PetAnimation, AtRestTheKittenGoesToTheScratchingPostAndThePuppySitsAndWalkingEndsEither) {
  bool scratched = false, sat = false;
  for (int i = 0; i < 300 && !scratched && !sat; ++i) {  // 15 s at rest
    For(0.05f);
    scratched = an->IsInState("A_nail_pole_idle");
    sat = an->IsInState("Sentado");
  }
  EXPECT_EQ(scratched, pet().scratches);
  EXPECT_EQ(sat, !pet().scratches);
  if (sat) {
    // Sitting: lower, on the hind legs, until it walks off.
    EXPECT_LT(root->transform().Find("cuerpo")->localPosition.y, PetBoneLocal(pet().kind, 0).y - 0.1f);
    an->SetBool("Moving", true);
    For(0.5f);
    EXPECT_TRUE(an->IsInState("Camina"));
    return;
  }
  if (!scratched) return;
  an->SetBool("Moving", true);
  For(0.2f);
  EXPECT_TRUE(an->IsInState("A_nail_pole_end"));
  For(1.0f);
  EXPECT_TRUE(an->IsInState("Camina"));
}

INSTANTIATE_TEST_SUITE_P(Pets, PetContent, ::testing::ValuesIn(kPets), Name);
INSTANTIATE_TEST_SUITE_P(Pets, PetAnimation, ::testing::ValuesIn(kPets), Name);

// ---- the catalogue --------------------------------------------------------------------------

// A pet is put down only where the pointer drops what it carries, in a crawling room: the garden.
TEST(PetCatalogue, BothPetsAreSoldInTheGardensShopAndOnlyInCrawlingRooms) {
  ProjectSettings::Load(kAssets / "project.json");
  AssetsDir::Set(kAssets);
  const Catalogue c = LoadCatalogueFile("catalogue");
  ASSERT_TRUE(c.errors.empty());
  for (const Pet& pet : kPets) {
    SCOPED_TRACE(pet.id);
    const auto item = std::find_if(c.items.begin(), c.items.end(), [&](const auto& i) { return i->id == pet.id; });
    ASSERT_NE(item, c.items.end());
    const InterfazBaseItem& rec = **item;
    EXPECT_TRUE(rec.Comprable);
    EXPECT_GT(rec.precioEstrellas, 0);
    EXPECT_EQ(rec.RutaGeometriaParaUsuario, std::string("prefabs/mascotas/") + pet.id);
    EXPECT_EQ(rec.RutaGeometriaParaTienda, std::string("prefabs/mascotas/") + pet.id + "_tienda");
    // Carried on the pointer's "top" layer until dropped, and no command for the baby.
    EXPECT_NE(rec.MsgUser, InterfazBaseItem::MensajeParaUsuario::ModoPeluches);
    EXPECT_EQ(rec.MsgBebe, InterfazBaseItem::MensajeParaBebe::Ninguno);
    EXPECT_FALSE(rec.satura);  // a pet pays no stars for being put down
    int gardens = 0;
    for (const auto& room : c.rooms) {
      const auto& offered = room->presenteIZ.presenteIZ;
      if (std::find(offered.begin(), offered.end(), pet.id) == offered.end()) continue;
      EXPECT_EQ(room->posicion, EscenarioBaseItem::Posicion::Gateando) << room->id;
      gardens += room->id == "jardin";
    }
    EXPECT_EQ(gardens, 1);
  }
}

// The prefabs and the controllers are what tools/gen_pets.py writes.
TEST(PetCatalogue, TheCommittedPetFilesAreWhatTheGeneratorWrites) {
  const auto tool = kAssets.parent_path() / "tools" / "gen_pets.py";
  EXPECT_EQ(std::system(("python3 '" + tool.string() + "' --check").c_str()), 0) << "run tools/gen_pets.py";
}

}  // namespace
}  // namespace mimbelu
