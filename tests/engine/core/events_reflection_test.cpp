// Class-wide events, the reflection table, transforms and the random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

// Four listeners subscribe in the order first, second, self, last, and two of them change the list
// while the event is being raised. Raise must cope with its list shrinking and growing under it,
// without skipping a listener that is still subscribed or running one that has just left.
TEST(EventTest, ListenersLeavingDuringARaiseNeverSkipTheOthers) {
  Event<int> ev;
  std::vector<std::string> calls;
  // Declared ahead of the first listener so its lambda can capture the token by reference; the
  // real value is filled in before the first Raise.
  EventToken second = 0;
  const EventToken first = ev.Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    ev.Unsubscribe(second);  // removes a later listener: it must not run
  });
  second = ev.Subscribe([&](int) { calls.push_back("second"); });
  EventToken self = 0;
  // The token is captured by reference for the same reason: Subscribe returns it only after the
  // lambda has been built.
  self = ev.Subscribe([&](int) {
    calls.push_back("self");
    ev.Unsubscribe(self);
  });
  ev.Subscribe([&](int) {
    calls.push_back("last");
    // A listener added during a raise waits for the next one, so "added" is missing from the first
    // list of calls.
    ev.Subscribe([&](int) { calls.push_back("added"); });
  });
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "self", "last"}));
  calls.clear();
  ev.Unsubscribe(first);
  ev.Raise(2);
  // By now first, second and self are gone, leaving last and the "added" listener from the first
  // raise. This raise subscribes another "added", which again has to wait, so the word appears
  // once and not twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
}

TEST(EventTest, OwnerBoundListenerGoesWithItsOwner) {
  Event<float> ev;
  int called = 0;
  {
    Scene s;
    auto& go = s.CreateObject("owner");
    // No token is kept here: passing the owner ties the subscription to the object's lifetime, so
    // destroying it is the only way this listener leaves.
    ev.Subscribe(&go, [&](float) { ++called; });
    ev.Raise(1.0f);
    s.DestroyImmediate(&go);
    // The owner is already destroyed, so this raise must not reach the lambda and the count stays
    // at 1.
    ev.Raise(2.0f);
  }
  EXPECT_EQ(called, 1);
  EXPECT_EQ(ev.Count(), 0u);
  Event<> empty;
  empty.Raise();  // nobody listening: nothing happens
}

namespace {
// The numbers are spelled out because JSON stores an enum as its number: 2 loads as Tres, while
// the text "Dos" is refused.
enum class Modo { Uno = 0, Dos = 1, Tres = 2 };
// Carries one member for each kind of value the tests convert, plus two methods to call by name.
// The defaults differ from the values loaded later, so a load that did nothing would be noticed.
class Fields : public Component {
  MIMBELU_COMPONENT(Fields, Component)
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  glm::vec3 v{0};
  Color c{0};
  Modo modo = Modo::Uno;
  std::vector<int> lista;
  // Unlike lista, which takes whatever length it is given, this one has a fixed size, so a JSON
  // list of one element is refused.
  std::array<bool, 3> partes{};
  Ref<GameObject> otro;
  Ref<Transform> hueso;
  int Suma(int a, int b2) { return a + b2; }
  std::string Eco(const std::string& t) { return t + "!"; }
};

// Adds one field of its own so the tests can check that lookups through the child class also find
// what Fields registered.
class FieldsChild : public Fields {
  MIMBELU_COMPONENT(FieldsChild, Fields)
  float extra = 1;
};

// Stands in for a real loader: reference paths are looked up in a map the test fills. An unknown
// path gives null, which the field's conversion turns into a "not found" refusal.
struct Ctx : LoadContext {
  std::map<std::string, GameObject*> objects;
  GameObject* ResolveObject(const std::string& p) override {
    auto it = objects.find(p);
    return it == objects.end() ? nullptr : it->second;
  }
  std::shared_ptr<Asset> LoadAsset(const std::type_info&, const nlohmann::json&) override { return nullptr; }
};
}  // namespace

// The quoted names are the keys that FindField, the JSON loader and CallMethod look up, so
// renaming one here breaks data that uses it even though the C++ still compiles.
MIMBELU_REFLECT(Fields) {
  r.Field("b", &Fields::b);
  r.Field("i", &Fields::i);
  r.Field("f", &Fields::f);
  r.Field("s", &Fields::s);
  r.Field("v", &Fields::v);
  r.Field("c", &Fields::c);
  r.Field("modo", &Fields::modo);
  r.Field("lista", &Fields::lista);
  r.Field("partes", &Fields::partes);
  r.Field("otro", &Fields::otro);
  r.Field("hueso", &Fields::hueso);
  r.Method("Suma", &Fields::Suma);
  r.Method("Eco", &Fields::Eco);
}
MIMBELU_REFLECT(FieldsChild) { r.Field("extra", &FieldsChild::extra); }

TEST(ReflectionTest, FieldsLoadFromJsonAndReadAsText) {
  Scene s;
  auto& go = s.CreateObject("go");
  auto& other = s.CreateObject("bone");
  auto* f = go.AddComponent<FieldsChild>();
  Ctx ctx;
  ctx.objects["Huesos/cabeza"] = &other;
  const ClassInfo* cls = ClassRegistry::Find("FieldsChild");
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->IsA(Fields::StaticClass()));
  const auto j = nlohmann::json::parse(R"({
    "b": true, "i": 7, "f": 2.5, "s": "hola", "v": [1, 2, 3], "c": {"r": 1, "g": 0.5, "b": 0},
    "modo": 2, "lista": [3, 4], "partes": [true, false, true], "otro": "Huesos/cabeza",
    "hueso": "Huesos/cabeza", "extra": 4, "enabled": false})");
  for (auto& [k, val] : j.items()) {
    // The key "enabled" is in neither reflection block above, so its lookup must be answered from
    // beyond these two classes.
    const FieldInfo* fi = cls->FindField(k);
    ASSERT_NE(fi, nullptr) << k;
    std::string err;
    EXPECT_TRUE(fi->fromJson(*f, val, ctx, err)) << k << ": " << err;
  }
  EXPECT_TRUE(f->b);
  EXPECT_EQ(f->i, 7);
  EXPECT_EQ(f->s, "hola");
  EXPECT_EQ(f->v, glm::vec3(1, 2, 3));
  EXPECT_EQ(f->c, Color(1, 0.5f, 0, 1));  // alpha defaults to opaque
  EXPECT_EQ(f->modo, Modo::Tres);
  EXPECT_EQ(f->lista, (std::vector<int>{3, 4}));
  EXPECT_EQ(f->otro.Get(), &other);
  // The path names a game object, but the field wants a Transform, so loading has to go from the
  // object to its component.
  EXPECT_EQ(f->hueso.Get(), &other.transform());
  EXPECT_FLOAT_EQ(f->extra, 4);
  EXPECT_FALSE(f->enabled());
  EXPECT_EQ(cls->FindField("f")->toText(*f), "2.5");
  EXPECT_EQ(cls->FindField("partes")->toText(*f), "[true, false, true]");
  EXPECT_EQ(cls->FindField("otro")->toText(*f), "bone");
  EXPECT_EQ(cls->FindField("hueso")->toText(*f), "bone");  // a component shows its object's name
}

TEST(ReflectionTest, WrongTypesAndMissingReferencesAreRefusedWithAReason) {
  Scene s;
  auto* f = s.CreateObject("go").AddComponent<Fields>();
  Ctx ctx;
  struct Case {
    const char* field;
    const char* json;
    const char* reason;
  } cases[] = {
      {"i", "\"siete\"", "whole number"}, {"i", "2.5", "whole number"},  {"f", "true", "number"},
      {"s", "3", "string"},               {"v", "[1, 2]", "3 numbers"},  {"partes", "[true]", "list of 3"},
      {"otro", "\"nadie\"", "not found"}, {"modo", "\"Dos\"", "enum number"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(Fields::StaticClass().FindField(c.field)->fromJson(*f, nlohmann::json::parse(c.json), ctx, err))
        << c.field << " " << c.json;
    // The reason is matched as a fragment, leaving the rest of the wording free to change.
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  EXPECT_EQ(f->i, 0);  // a refused value leaves the field alone
}

TEST(ReflectionTest, MethodsAreCalledByNameWithConvertedArguments) {
  Scene s;
  auto* f = s.CreateObject("go").AddComponent<FieldsChild>();
  Value r;
  // Suma takes two ints: the text "2" is converted and added to 3, giving 5.
  const Value args[] = {Value(std::string("2")), Value(3)};
  ASSERT_TRUE(CallMethod(*f, "Suma", args, &r));  // inherited, strings convert
  EXPECT_EQ(std::get<int>(r), 5);
  const Value eco[] = {Value(std::string("hola"))};
  ASSERT_TRUE(CallMethod(*f, "Eco", eco, &r));
  EXPECT_EQ(ValueToText(r), "hola!");
  EXPECT_FALSE(CallMethod(*f, "NoExiste", {}, &r));
  const FieldInfo* fi = f->GetClass().FindField("f");
  EXPECT_TRUE(fi->fromValue(*f, Value(std::string("1.25"))));
  EXPECT_FLOAT_EQ(f->f, 1.25f);
  // Text that can't be read as a number is reported by returning false.
  EXPECT_FALSE(fi->fromValue(*f, Value(std::string("abc"))));
}

TEST(TransformTest, SetParentKeepsOrResetsTheWorldPlacement) {
  Scene s;
  auto& parent = s.CreateObject("parent");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().localScale = glm::vec3(2.0f);
  auto& a = s.CreateObject("a");
  a.transform().localPosition = {10, 0, 2};
  // Keeping the world placement means recomputing the local one. The offset from the parent is (0,
  // 0, 2); undoing the 90° yaw gives (-2, 0, 0), and dividing by the scale of 2 gives the local
  // (-1, 0, 0) checked below.
  a.transform().SetParent(&parent.transform(), true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a.transform().position(), glm::vec3(10, 0, 2), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a.transform().lossyScale(), glm::vec3(1.0f), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a.transform().localPosition, glm::vec3(-1, 0, 0), 1e-4f)));
  auto& b = s.CreateObject("b");
  b.transform().localPosition = {0, 0, 1};
  // Here the local values are kept instead: (0, 0, 1) is doubled by the scale, turned to (2, 0, 0)
  // by the yaw and moved by 10 to (12, 0, 0).
  b.transform().SetParent(&parent.transform(), false);
  // Yawing +90° turns the parent's forward (+Z) to +X.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(b.transform().position(), glm::vec3(12, 0, 0), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(parent.transform().forward(), glm::vec3(1, 0, 0), 1e-5f)));
  EXPECT_EQ(parent.transform().Find("b"), &b.transform());
  // No cycles.
  parent.transform().SetParent(&b.transform());
  // b is already a child of parent, so the request is ignored and parent stays at the root.
  EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTripInZXYOrder) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(80, 270, 5), glm::vec3(0, 0, 0), glm::vec3(345, 15, 200)}) {
    const glm::vec3 back = Transform::ToEuler(Transform::Euler(e));
    const glm::quat q1 = Transform::Euler(e), q2 = Transform::Euler(back);
    // Different angle triples can describe the same rotation, so the rotations are compared and
    // not the angles. A quaternion and its negative are also the same rotation, hence the absolute
    // value: a dot product of 1 or -1 is a match.
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(RandomTest, SeededSequencesRepeatAndRangesHoldTheirBounds) {
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 10000));
  Random::InitState(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 10000), first[static_cast<size_t>(i)]);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = Random::Range(1, 4);  // the top is exclusive
    EXPECT_GE(r, 1);
    EXPECT_LT(r, 4);
    seen.insert(r);
    const float f = Random::Range(5.0f, 15.0f);
    EXPECT_GE(f, 5.0f);
    EXPECT_LE(f, 15.0f);
  }
  // With the top excluded, Range(1, 4) can give 1, 2 and 3, and 2000 draws are plenty to see them
  // all.
  EXPECT_EQ(seen.size(), 3u);
  // An empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(3, 3), 3);
}

}  // namespace mimbelu
