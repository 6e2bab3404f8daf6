/*
 * Checks how JSON prefabs become live object trees: loading through the resource cache or from a
 * string, instantiating, filling reflected component fields, resolving references, and cloning
 * trees that are already live. Two reflected components serve as probes, one with a wide range of
 * field kinds and the other as a target for references. Several cases build prefabs/cuna and
 * compare the tree with the expected values; broken input, from files or inline JSON, is judged by
 * the captured log. The asset root is set and the cache emptied before each test, because loads go
 * through both.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

// Target for typed component references. Its dueno field lets a nested prefab point at one of its
// own objects, so a test can tell which root a path was resolved from.
class PrefabTestSensor : public Component {
  MIMBELU_COMPONENT(PrefabTestSensor, Component)
  float radio = 1;
  Ref<GameObject> dueno;
};

class PrefabTestMotor : public Component {
  MIMBELU_COMPONENT(PrefabTestMotor, Component)
  float velocidad = 1;
  // The good field beside each bad one: it is valid in all the broken cases, so finding its value
  // proves that the rest of the component was still read.
  int cuantos = 0;
  // Takes the fractional and out-of-range whole numbers in the error cases, which leaves cuantos
  // free to stay valid next to it.
  int vidas = 0;
  bool activo = false;
  std::string texto;
  glm::vec3 punto{0.0f};
  // In JSON these references are object paths inside the prefab. The type of the Ref decides what
  // the path yields: the object itself, its transform, or a component on it, with an error if the
  // object lacks that component.
  Ref<GameObject> objetivo;
  Ref<Transform> hueso;
  Ref<PrefabTestSensor> sensor;
  std::vector<Ref<Transform>> huesos;
  // Asset fields are shared pointers: two instances of one prefab end up with the same material,
  // so changing it through one shows in the other.
  std::shared_ptr<Material> material;
  std::shared_ptr<Material> otroMaterial;
  std::shared_ptr<Texture> textura;
  std::shared_ptr<Mesh> malla;

  // What Awake saw: fields and references are in place before it runs.
  bool awoken = false;
  float velocidadEnAwake = 0;
  bool sensorEnAwake = false;
  // Counts the calls, so that a clone of a disabled component can be shown to get none.
  int enables = 0;
  // Takes a record at the moment Awake runs. Looking at the fields only after Instantiate could
  // not tell a value filled before Awake from one filled after it.
  void Awake() override {
    awoken = true;
    velocidadEnAwake = velocidad;
    sensorEnAwake = sensor != nullptr;
  }
  void OnEnable() override { ++enables; }
};

// The names given here are the keys JSON uses; a key with no registered field is reported as an
// error.
MIMBELU_REFLECT(PrefabTestSensor) {
  r.Field("radio", &PrefabTestSensor::radio);
  r.Field("dueno", &PrefabTestSensor::dueno);
}
// The Awake and OnEnable records are left out, so neither JSON nor a copy of the registered fields
// can set them. A clone therefore starts its own: the original's enables is 1, yet the clone of
// the disabled component must show 0.
MIMBELU_REFLECT(PrefabTestMotor) {
  r.Field("velocidad", &PrefabTestMotor::velocidad);
  r.Field("cuantos", &PrefabTestMotor::cuantos);
  r.Field("vidas", &PrefabTestMotor::vidas);
  r.Field("activo", &PrefabTestMotor::activo);
  r.Field("texto", &PrefabTestMotor::texto);
  r.Field("punto", &PrefabTestMotor::punto);
  r.Field("objetivo", &PrefabTestMotor::objetivo);
  r.Field("hueso", &PrefabTestMotor::hueso);
  r.Field("sensor", &PrefabTestMotor::sensor);
  r.Field("huesos", &PrefabTestMotor::huesos);
  r.Field("material", &PrefabTestMotor::material);
  r.Field("otroMaterial", &PrefabTestMotor::otroMaterial);
  r.Field("textura", &PrefabTestMotor::textura);
  r.Field("malla", &PrefabTestMotor::malla);
}

namespace {

// Allows 1e-4 on each axis, since rotations turned into Euler angles and positions passed through
// parents pick up float rounding that exact equality may reject.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class PrefabTest : public ::testing::Test {
protected:
  // The root and the empty cache must come before any load, or a prefab kept from another test
  // could be handed out again. Layer 4 gets a name because one object in the fixture prefab gives
  // its layer as text.
  void SetUp() override {
    AssetsDir::Set(MIMBELU_FIXTURES_DIR);
    Resources::ClearCache();
    ProjectSettings::Get().layerNames[4] = "Water";
  }
  // Runs while the scene member is still alive: the cache lets go first, and assets held by live
  // components last until the scene is destroyed.
  void TearDown() override { Resources::ClearCache(); }
  Scene scene;
};

TEST_F(PrefabTest, BuildsTheTreeWithPlacementTagsLayersAndActiveFlags) {
  Log::Capture log;
  auto cuna = Resources::Load<Prefab>("prefabs/cuna");
  ASSERT_TRUE(cuna);
  GameObject* root = Instantiate(*cuna);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);

  EXPECT_EQ(root->name, "Cuna");
  EXPECT_EQ(root->tag, "Respawn");
  EXPECT_EQ(root->layer, 8);
  EXPECT_TRUE(Near(root->transform().localPosition, {1, 2, 3}));
  EXPECT_TRUE(Near(root->transform().localScale, {2, 2, 2}));
  EXPECT_TRUE(Near(root->transform().localEulerAngles(), {0, 90, 0}));
  ASSERT_EQ(root->transform().childCount(), 2u);

  Transform* colchon = root->transform().Find("Colchon");
  ASSERT_NE(colchon, nullptr);
  EXPECT_FALSE(colchon->gameObject().activeSelf());
  Transform* almohada = root->transform().Find("Colchon/Almohada");
  ASSERT_NE(almohada, nullptr);
  EXPECT_EQ(almohada->gameObject().layer, 4);  // by layer name
  // Almohada's own flag stays true and it is inactive only through its parent Colchon. Pushing the
  // parent's flag down into the children would keep them off after Colchon is switched on again.
  EXPECT_TRUE(almohada->gameObject().activeSelf());
  EXPECT_FALSE(almohada->gameObject().activeInHierarchy());
}

TEST_F(PrefabTest, ResolvesObjectTransformAndComponentReferencesBeforeAwake) {
  GameObject* root = Instantiate(*Resources::Load<Prefab>("prefabs/cuna"));
  ASSERT_NE(root, nullptr);
  auto* m = root->GetComponent<PrefabTestMotor>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->velocidad, 3.5f);
  EXPECT_EQ(m->cuantos, 7);
  EXPECT_EQ(m->texto, "hola");
  EXPECT_TRUE(Near(m->punto, {1, 2, 3}));
  EXPECT_EQ(m->objetivo.Get(), &root->transform().Find("Colchon/Almohada")->gameObject());
  EXPECT_EQ(m->hueso.Get(), root->transform().Find("Colchon"));
  ASSERT_TRUE(m->sensor);
  // The reference crosses into a nested prefab: Juguete is built from another file, and the field
  // on the outer root still has to find the sensor there.
  EXPECT_EQ(&m->sensor->gameObject(), &root->transform().Find("Juguete")->gameObject());
  ASSERT_EQ(m->huesos.size(), 3u);
  EXPECT_EQ(m->huesos[0].Get(), &root->transform());
  EXPECT_EQ(m->huesos[2].Get(), root->transform().Find("Colchon/Almohada"));

  // The default velocidad is 1, so a recorded 3.5 can only come from the prefab, filled in before
  // Awake. The sensor sits on a child, so the whole tree must exist before the root's Awake runs
  // as well.
  EXPECT_TRUE(m->awoken);
  EXPECT_FLOAT_EQ(m->velocidadEnAwake, 3.5f);
  EXPECT_TRUE(m->sensorEnAwake);
  EXPECT_EQ(m->enables, 1);
}

TEST_F(PrefabTest, LoadsAssetsByPathAndInline) {
  GameObject* root = Instantiate(*Resources::Load<Prefab>("prefabs/cuna"));
  auto* m = root->GetComponent<PrefabTestMotor>();
  ASSERT_TRUE(m->material);
  EXPECT_EQ(m->material->shader, "unlit");
  EXPECT_EQ(m->material->path, "prefabs/materials/rojo");
  EXPECT_EQ(m->material->color(), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(m->material->GetFloat("_Blend"), 0.25f);
  EXPECT_EQ(m->material->GetTextureScale("_MainTex"), glm::vec2(4, 2));
  auto tex = m->material->mainTexture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 2);
  // The image's top row is red: our rows go bottom-up, so it is the last row.
  EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(tex->GetPixel(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(tex, Resources::Load<Texture>("prefabs/textures/franjas.png"));  // shared through the cache

  ASSERT_TRUE(m->textura);
  EXPECT_EQ(m->textura->width(), 2);
  EXPECT_EQ(m->textura->height(), 3);
  // In a texture 2 wide and 3 high, (1, 2) is the last texel, so a fill that stopped short would
  // show here.
  EXPECT_EQ(m->textura->GetPixel(1, 2), Color(0, 1, 0, 1));
  ASSERT_TRUE(m->otroMaterial);
  EXPECT_EQ(m->otroMaterial->blend, BlendMode::Transparent);
  EXPECT_FLOAT_EQ(m->otroMaterial->color().a, 0.5f);
}

TEST_F(PrefabTest, NestedPrefabTakesOverridesAndAddedComponents) {
  GameObject* root = Instantiate(*Resources::Load<Prefab>("prefabs/cuna"));
  Transform* juguete = root->transform().Find("Juguete");
  ASSERT_NE(juguete, nullptr);
  GameObject& j = juguete->gameObject();
  EXPECT_EQ(j.tag, "Player");  // not overridden: the nested prefab's own
  EXPECT_EQ(j.layer, 9);
  EXPECT_TRUE(Near(juguete->localPosition, {5, 0, 0}));
  auto* sensor = j.GetComponent<PrefabTestSensor>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_FLOAT_EQ(sensor->radio, 2.5f);
  // The nested prefab's own reference resolves from its own root.
  EXPECT_EQ(sensor->dueno.Get(), &juguete->Find("Bola")->gameObject());
  // The outer node's added component resolves from the outer root.
  auto* added = j.GetComponent<PrefabTestMotor>();
  ASSERT_NE(added, nullptr);
  EXPECT_FLOAT_EQ(added->velocidad, 9);
  // Both references end at the same Bola by different paths: the sensor's starts at Juguete, while
  // this one starts a level higher and has to pass through Juguete.
  EXPECT_EQ(added->objetivo.Get(), &juguete->Find("Bola")->gameObject());
}

TEST_F(PrefabTest, InstantiatingTwiceGivesIndependentTrees) {
  auto cuna = Resources::Load<Prefab>("prefabs/cuna");
  GameObject* a = Instantiate(*cuna);
  GameObject* b = Instantiate(*cuna);
  ASSERT_NE(a, b);
  auto* ma = a->GetComponent<PrefabTestMotor>();
  auto* mb = b->GetComponent<PrefabTestMotor>();
  EXPECT_NE(ma->objetivo.Get(), mb->objetivo.Get());
  EXPECT_EQ(mb->objetivo.Get(), &b->transform().Find("Colchon/Almohada")->gameObject());
  // Changes a field and a child's position in the first tree only. The second must keep the
  // prefab's 3.5 and (0, 1, 0); any shared state would show up as 100 or (9, 9, 9).
  ma->velocidad = 100;
  a->transform().Find("Colchon")->localPosition = {9, 9, 9};
  EXPECT_FLOAT_EQ(mb->velocidad, 3.5f);
  EXPECT_TRUE(Near(b->transform().Find("Colchon")->localPosition, {0, 1, 0}));
  // Assets are shared between instances (the cache), objects are not.
  EXPECT_EQ(ma->material, mb->material);
  // Had the second tree's objetivo been resolved into the first tree, it would go dead with this
  // call.
  scene.DestroyImmediate(a);
  EXPECT_TRUE(mb->objetivo);
}

TEST_F(PrefabTest, InstantiateUnderAParentAndAtAPlacement) {
  auto cuna = Resources::Load<Prefab>("prefabs/cuna");
  GameObject& holder = scene.CreateObject("Holder");
  holder.transform().localPosition = {10, 0, 0};
  GameObject* child = Instantiate(*cuna, &holder.transform());
  EXPECT_EQ(child->transform().parent(), &holder.transform());
  EXPECT_TRUE(Near(child->transform().localPosition, {1, 2, 3}));

  // The placement is given in world space. The holder stands at x = 10 without rotation or scale,
  // so world (0, 5, 0) becomes local (0 - 10, 5, 0) = (-10, 5, 0), and the prefab's own (1, 2, 3)
  // is replaced. The quaternion is the identity, with w written first.
  GameObject* placed = Instantiate(*cuna, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), &holder.transform());
  EXPECT_TRUE(Near(placed->transform().position(), {0, 5, 0}));
  EXPECT_TRUE(Near(placed->transform().localPosition, {-10, 5, 0}));
}

// One row of the table: label names the case in failure output, json is a complete prefab, and
// error is compared for equality. Changing a message's wording, its path or the way it prints a
// number means changing the rows here too.
struct BrokenCase {
  const char* label;
  const char* json;
  const char* error;  // the one line expected, whole
};

// Each prefab has one bad piece; the good "Resto" child and motor field must still load.
const BrokenCase kBroken[] = {
    {"wrong field type", R"({"components": [{"type": "PrefabTestMotor", "velocidad": "rapido", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/velocidad: expected a number, found a string"},
    {"unknown field", R"({"components": [{"type": "PrefabTestMotor", "velocida": 2, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/velocida: PrefabTestMotor has no field \"velocida\""},
    {"unknown component", R"({"components": [{"type": "Fantasma"}, {"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/type: unknown component type \"Fantasma\""},
    {"component without type", R"({"components": [{"velocidad": 1}, {"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0: a component needs a \"type\" with its class name"},
    {"unresolved object reference", R"({"components": [{"type": "PrefabTestMotor", "objetivo": "Nadie", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/objetivo: object \"Nadie\" not found in the prefab"},
    {"reference to a missing component", R"({"components": [{"type": "PrefabTestMotor", "sensor": "Resto", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/sensor: object \"Resto\" has no such component"},
    {"missing asset", R"({"components": [{"type": "PrefabTestMotor", "material": "materials/nada", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/material: asset \"materials/nada\" did not load: Material \"materials/nada\" not found under assets/"},
    {"asset path outside assets", R"({"components": [{"type": "PrefabTestMotor", "textura": "../secreto", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/textura: asset \"../secreto\" did not load: resource path \"../secreto\" leaves assets/ (\"..\")"},
    {"bad inline asset", R"({"components": [{"type": "PrefabTestMotor", "textura": {"solid": "rojo"}, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/textura: asset (inline) did not load: /solid: expected a list of numbers, found a string"},
    {"missing nested prefab", R"({"components": [{"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"prefab": "prefabs/no_hay"}, {"name": "Resto"}]})",
     "prefabs/caso.json: /children/0/prefab: Prefab \"prefabs/no_hay\" not found under assets/"},
    {"child that is not an object", R"({"components": [{"type": "PrefabTestMotor", "cuantos": 2}], "children": [3, {"name": "Resto"}]})",
     "prefabs/caso.json: /children/0: expected an object node, found a whole number"},
    {"unknown node key", R"({"compnents": [], "components": [{"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /compnents: unknown key \"compnents\""},
    {"unknown layer name", R"({"layer": "Lava", "components": [{"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /layer: unknown layer \"Lava\""},
    {"layer out of range", R"({"layer": 40, "components": [{"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /layer: layer 40 is outside 0..31"},
    {"bad position", R"({"transform": {"position": [1, 2]}, "components": [{"type": "PrefabTestMotor", "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /transform/position: expected 3 numbers, found 2"},
    {"whole number out of range", R"({"components": [{"type": "PrefabTestMotor", "vidas": 3000000000, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/vidas: the number 3000000000 is out of range"},
    {"huge float for a whole number", R"({"components": [{"type": "PrefabTestMotor", "vidas": 1e300, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/vidas: the number 1e+300 is out of range"},
    {"float beyond the float range", R"({"components": [{"type": "PrefabTestMotor", "velocidad": 1e300, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/velocidad: the number 1e+300 is out of range"},
    {"number for a boolean", R"({"components": [{"type": "PrefabTestMotor", "activo": 1, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/activo: expected true or false, found a whole number"},
    {"fraction for a whole number", R"({"components": [{"type": "PrefabTestMotor", "vidas": 1.5, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/vidas: expected a whole number, found a number"},
    {"reference of the wrong kind", R"({"components": [{"type": "PrefabTestMotor", "hueso": 5, "cuantos": 2}], "children": [{"name": "Resto"}]})",
     "prefabs/caso.json: /components/0/hueso: expected an object path, found a whole number"},
};

// Each row goes through the same two steps, FromJson and Instantiate, and neither may give up on
// the whole prefab. In the first row velocidad holds "rapido": that field is refused and logged as
// /components/0/velocidad, while cuantos still reads 2 and the Resto child is still created.
TEST_F(PrefabTest, ABrokenPieceGivesOneErrorLineAndTheRestLoads) {
  for (const auto& c : kBroken) {
    SCOPED_TRACE(c.label);
    // Opened before parsing, so the count of one covers both steps, whichever of them reports the
    // bad piece.
    Log::Capture log;
    auto p = Prefab::FromJson(std::string(c.json), "prefabs/caso.json");
    ASSERT_TRUE(p);
    GameObject* root = Instantiate(*p);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().back().text, c.error);
    EXPECT_NE(root->transform().Find("Resto"), nullptr);
    // Looked up by type and not by position, because in some rows the motor is the second
    // component, after the bad one.
    auto* m = root->GetComponent<PrefabTestMotor>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cuantos, 2);
    EXPECT_TRUE(m->awoken);
    // A second instance does not repeat the line.
    log.Clear();
    Instantiate(*p);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

// A prefab field and an animation file judge the same numbers the same way (both read through
// the shared reader): the edges of int32 and float, and a wrong type.
TEST_F(PrefabTest, PrefabFieldsAndAnimationFilesAgreeOnNumbers) {
  // The literal is spliced into the JSON text as it stands, which is why the string case carries
  // its own quotes.
  struct Case {
    const char* value;
    bool asFloat;  // refused or accepted as a float (else as a whole number)
    bool asInt;
  };
  // 3.4e38 lies just under the largest float, about 3.4028e38, and 1e300 far beyond it.
  // -2147483648 is the lowest int32 and passes, while 2147483648 is one past the highest and fits
  // only as a float. 2.0 has no fraction and counts as whole, 2.5 does not, and true is not taken
  // for 1.
  const Case cases[] = {
      {"1e300", false, false},
      {"3.4e38", true, false},
      {"-2147483648", true, true},
      {"2147483648", true, false},
      {"2.0", true, true},
      {"2.5", true, false},
      {"\"7\"", false, false},
      {"true", false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    const std::string v = k.value;
    Log::Capture log;
    auto p = Prefab::FromJson(R"({"components": [{"type": "PrefabTestMotor", "velocidad": )" + v + "}]}",
                              "prefabs/caso.json");
    ASSERT_TRUE(p);
    Instantiate(*p);
    // The value under test is the only field in the prefab, so no error after Instantiate means it
    // was accepted.
    const bool prefabFloat = log.Count(LogLevel::Error) == 0;
    // Without this, a literal refused as a float would count against the whole-number check too.
    log.Clear();
    p = Prefab::FromJson(R"({"components": [{"type": "PrefabTestMotor", "vidas": )" + v + "}]}", "prefabs/caso.json");
    ASSERT_TRUE(p);
    Instantiate(*p);
    const bool prefabInt = log.Count(LogLevel::Error) == 0;

    // The clip reader reports into this list, so here acceptance is an empty list. It is emptied
    // between the two reads for the same reason as the log.
    std::vector<std::string> errors;
    AnimationClip::FromJson(
        nlohmann::json::parse(R"({"events": [{"time": 0, "function": "F", "float": )" + v + "}]}"), "anim/caso.json",
        &errors);
    const bool clipFloat = errors.empty();
    errors.clear();
    AnimationClip::FromJson(
        nlohmann::json::parse(R"({"events": [{"time": 0, "function": "F", "int": )" + v + "}]}"), "anim/caso.json",
        &errors);
    const bool clipInt = errors.empty();

    // Both readers are held to the same expected column, so a limit changed on one side only makes
    // that side's line fail.
    EXPECT_EQ(prefabFloat, k.asFloat);
    EXPECT_EQ(clipFloat, k.asFloat);
    EXPECT_EQ(prefabInt, k.asInt);
    EXPECT_EQ(clipInt, k.asInt);
  }
}

TEST_F(PrefabTest, BrokenFileLoadsItsGoodPartsWithOneLinePerPiece) {
  Log::Capture log;
  auto p = Resources::Load<Prefab>("prefabs/rota");
  ASSERT_TRUE(p);
  GameObject* root = Instantiate(*p);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(log.Contains("prefabs/rota.json: /components/1/type: unknown component type \"NoExiste\""));
  // Matched only up to the path, leaving the reason for the nested prefab's failure open.
  EXPECT_TRUE(log.Contains("prefabs/rota.json: /children/1/prefab:"));
  EXPECT_TRUE(log.Contains("prefabs/rota.json: /components/0/velocidad: expected a number, found a string"));
  // Together with the three matches above this rules out extra lines, such as a second report of
  // the same piece while instantiating.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // The failed entry at index 1 leaves no empty object in its place, so the children are just Bien
  // and Tambien.
  EXPECT_EQ(root->transform().childCount(), 2u);
  EXPECT_NE(root->transform().Find("Bien"), nullptr);
  EXPECT_NE(root->transform().Find("Tambien"), nullptr);
  EXPECT_EQ(root->GetComponent<PrefabTestMotor>()->cuantos, 4);
}

// Unlike one bad piece, text that does not parse leaves nothing to build from, so the load gives
// null instead of a partial prefab.
TEST_F(PrefabTest, MalformedJsonFailsTheFileWithOneLine) {
  Log::Capture log;
  EXPECT_FALSE(Resources::Load<Prefab>("prefabs/malformada"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test; the parser's detail after the prefix is free to vary.
  EXPECT_EQ(log.Lines()[0].text.rfind("prefabs/malformada.json: malformed JSON", 0), 0u) << log.Lines()[0].text;
}

TEST_F(PrefabTest, APrefabThatIncludesItselfIsCut) {
  Log::Capture log;
  auto p = Resources::Load<Prefab>("prefabs/bucle");
  ASSERT_TRUE(p);
  // Checked before Instantiate: the loop has to be found while loading, since following it would
  // never end. Only the entry that closes the loop is dropped, and the other child remains.
  EXPECT_TRUE(log.Contains("prefabs/bucle.json: /children/1/prefab: prefab \"prefabs/bucle\" includes itself"));
  GameObject* root = Instantiate(*p);
  EXPECT_EQ(root->transform().childCount(), 1u);
}

// ---- cloning live objects ----

TEST_F(PrefabTest, CloningALiveTreeCopiesFieldsAndRemapsInnerReferences) {
  GameObject* original = Instantiate(*Resources::Load<Prefab>("prefabs/cuna"));
  GameObject& outside = scene.CreateObject("Fuera");
  auto* om = original->GetComponent<PrefabTestMotor>();
  // Changed after instantiation, so the clone has to copy the live values; building again from the
  // prefab would give 3.5 and "hola".
  om->velocidad = 42;
  om->texto = "cambiado";
  om->objetivo = &outside;  // outside the cloned tree: kept
  // Disabled before cloning to show that the flag is carried over: the clone's Awake still runs,
  // but its OnEnable must not.
  om->SetEnabled(false);

  GameObject& holder = scene.CreateObject("Holder");
  GameObject* copy = Instantiate(*original, &holder.transform());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  auto* cm = copy->GetComponent<PrefabTestMotor>();
  ASSERT_NE(cm, nullptr);
  EXPECT_NE(cm, om);
  EXPECT_FLOAT_EQ(cm->velocidad, 42);
  EXPECT_EQ(cm->texto, "cambiado");
  EXPECT_FALSE(cm->enabled());
  EXPECT_EQ(cm->enables, 0);
  EXPECT_EQ(cm->objetivo.Get(), &outside);
  // These references pointed inside the original tree, so each must land on the matching object in
  // the copy. A plain field copy would leave them on the original, and the clone would then act on
  // the wrong tree.
  EXPECT_EQ(cm->hueso.Get(), copy->transform().Find("Colchon"));
  ASSERT_TRUE(cm->sensor);
  EXPECT_EQ(&cm->sensor->gameObject(), &copy->transform().Find("Juguete")->gameObject());
  ASSERT_EQ(cm->huesos.size(), 3u);
  EXPECT_EQ(cm->huesos[0].Get(), &copy->transform());
  EXPECT_EQ(cm->material, om->material);  // assets are shared

  EXPECT_EQ(copy->tag, "Respawn");
  EXPECT_EQ(copy->layer, 8);
  EXPECT_FALSE(copy->transform().Find("Colchon")->gameObject().activeSelf());
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  EXPECT_TRUE(Near(copy->transform().localPosition, {1, 2, 3}));
  // This reference belongs to a component on a child, which shows that the remapping goes deeper
  // than the components of the root.
  auto* sensor = copy->transform().Find("Juguete")->gameObject().GetComponent<PrefabTestSensor>();
  EXPECT_EQ(sensor->dueno.Get(), &copy->transform().Find("Juguete/Bola")->gameObject());
  EXPECT_TRUE(cm->awoken);

  // Without a parent the clone keeps the original's world placement.
  original->transform().SetParent(&holder.transform(), true);
  // Moving the parent after attaching separates the two placements: the original's local position
  // stays (1, 2, 3) while its world position becomes (1, 12, 3). A loose clone that reused the
  // local value would end up 10 units too low.
  holder.transform().localPosition = {0, 10, 0};
  GameObject* loose = Instantiate(*original);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_TRUE(Near(loose->transform().position(), original->transform().position()));
}

}  // namespace
}  // namespace mimbelu
