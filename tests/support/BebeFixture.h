#pragma once
// The booted game with the baby controller under test: its two animators swapped for bare ones
// (no state machine consumes a trigger, so a test sees what a command fired), items added to the
// catalogue by the test, a held object that always loads ("pruebas/sostenido") and a diaper of
// the test's own (three parts, a censor) so the change is timed against nothing but its code.
//
//   BebeTest: auto bibe = Item("bibe", Msg::TomaBiberon, [](auto& i) { i.satura = true; });
//             Apply(bibe);  EXPECT_TRUE(cuerpo->IsTriggerSet("TeEstanDandoUnBibe"));
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "baby/Bebe.h"
#include "baby/Panial.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "support/GameFixture.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

class BebeTest : public ::testing::Test {
protected:
  using Msg = InterfazBaseItem::MensajeParaBebe;
  static constexpr float kDt = 0.02f;

  static void SetUpTestSuite() {
    if (!Resources::HasGenerator("pruebas/sostenido"))
      Resources::RegisterGenerator("pruebas/sostenido", [](const GeneratorArgs&) -> std::shared_ptr<Asset> {
        return Prefab::FromJson(std::string(R"({"name": "sostenido"})"), "pruebas/sostenido");
      });
  }

  void SetUp() override {
    g = std::make_unique<GameFixture>(std::string("bebe_") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(g->Boot());
    ASSERT_NE(Bebe::instance, nullptr);
    ASSERT_NE(ControlVariables::instance, nullptr);
    ASSERT_NE(ItemsDatabase::instance, nullptr);
    bebe = Bebe::instance;
    cv = ControlVariables::instance;
    Scene& s = g->scene();
    cuerpo = s.CreateObject("cuerpo de prueba").AddComponent<Animator>();
    cara = s.CreateObject("cara de prueba").AddComponent<Animator>();
    bebe->BebeAnimator2 = cuerpo;
    bebe->CaraAnimator = cara;
    BuildDiaper();
    bebe->panial = diaper;
    // The tests count stars and happiness from here, whatever the start paid.
    Frames(1);
  }

  void TearDown() override { g.reset(); }

  // A game booted afresh (its own store), for tables whose every case starts anew.
  void Fresh() {
    TearDown();
    SetUp();
  }

  // A diaper under the baby: three parts (the second printed), its own censor.
  void BuildDiaper() {
    Scene& s = g->scene();
    GameObject& root = s.CreateObject("panial de prueba", &bebe->transform());
    diaper = root.AddComponent<Panial>();
    GameObject* parts[3];
    for (int i = 0; i < 3; ++i) {
      parts[i] = &s.CreateObject("parte" + std::to_string(i + 1), &root.transform());
      auto* r = parts[i]->AddComponent<MeshRenderer>();
      r->sharedMaterials = {std::make_shared<Material>()};
    }
    diaper->mesh1Att = parts[0];
    diaper->mesh2Att = parts[1];
    diaper->mesh3Att = parts[2];
    censor = &s.CreateObject("censor de prueba");
    auto* cr = censor->AddComponent<MeshRenderer>();
    cr->SetEnabled(false);
    diaper->CensuradorAtt = censor;
    diaper->ControlVariablesAtt = cv;
    diaper->bebe = bebe;
  }

  std::shared_ptr<InterfazBaseItem> Item(const std::string& id, Msg msg,
                                         const std::function<void(InterfazBaseItem&)>& author = {}) {
    // The catalogue's own record would be found first.
    EXPECT_EQ(ItemsDatabase::instance->FindByIDNoStatic(id), nullptr) << id << " is a catalogue id";
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = id;
    item->MsgBebe = msg;
    item->RutaGeometriaParaBebeAux1 = "pruebas/sostenido";
    if (author) author(*item);
    ItemsDatabase::instance->items.items.push_back(item);
    return item;
  }

  void Apply(const std::shared_ptr<InterfazBaseItem>& item) { Bebe::EjecutaOnClickItemStatic(item->id); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) g->scene().Frame(kDt);
  }
  void Run(double seconds) { g->scene().Run(seconds, kDt); }

  static size_t Held(const Ref<GameObject>& aux) {
    if (!aux) return 0;
    size_t alive = 0;
    for (size_t i = 0; i < aux->transform().childCount(); ++i)
      if (aux->transform().GetChild(i)->gameObject().IsAlive()) ++alive;
    return alive;
  }
  bool CensorOn() const { return censor->GetComponent<MeshRenderer>()->enabled(); }
  float Height() const { return bebe->transform().position().y; }
  bool Busy() const { return bebe->Estado == Bebe::state::ejecutando; }

  std::unique_ptr<GameFixture> g;
  Bebe* bebe = nullptr;
  ControlVariables* cv = nullptr;
  Animator* cuerpo = nullptr;
  Animator* cara = nullptr;
  Panial* diaper = nullptr;
  GameObject* censor = nullptr;
};

}  // namespace mimbelu
