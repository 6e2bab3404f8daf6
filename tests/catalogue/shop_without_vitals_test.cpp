// The shop and the room purchase in a scene with no vitals object: no star can be taken, so
// every purchase ends in the not-enough-stars answer and nothing is bought or started.
#include <gtest/gtest.h>

#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/NotificationsRecorder.h"

namespace mimbelu {
namespace {

TEST(ShopWithoutVitals, EveryPurchaseEndsInTheNotEnoughStarsAnswer) {
  Preferences::ResetInMemory();
  auto notifications = std::make_shared<RecordingNotifications>();
  Services::SetNotifications(notifications);
  {
    Scene scene;
    // A manager with no rooms of its own stays idle; the purchase needs only the offered room.
    auto* rooms = scene.CreateObject("SistemaEscenarios").AddComponent<EscenarioDatabase>();
    auto* shop = scene.CreateObject("ShopManager").AddComponent<ShopManager>();
    scene.Frame(0.02f);
    ASSERT_EQ(ShopManager::instance, shop);

    auto arriba = std::make_shared<EscenarioBaseItem>();  // above the level 1 the fronts report
    arriba->id = "arriba";
    arriba->MinimumLevel = 4;
    auto alcanzada = std::make_shared<EscenarioBaseItem>();  // level reached: the free unlock
    alcanzada->id = "alcanzada";
    alcanzada->MinimumLevel = 1;
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = "gorro";
    item->Comprable = true;
    item->precioEstrellas = 0;  // even a free item needs the vitals to take its 0 stars

    Log::Capture log;
    for (const auto& room : {arriba, alcanzada}) {
      rooms->currentItem = room;
      EscenarioDatabase::BuyEscenario();
      EXPECT_FALSE(room->Comprado) << room->id;
      EXPECT_FALSE(room->Desbloqueandose) << room->id;
      EXPECT_FALSE(Preferences::HasKey(room->id + "comprado")) << room->id;
    }
    ShopManager::SetCurrentItem(item);
    ShopManager::ComprarConEstrellas();
    ShopManager::ComprarConPasoDeNivel();
    EXPECT_FALSE(item->Comprado);
    int answers = 0;
    for (const LogLine& l : log.Lines()) answers += l.text == "InterfaceManager.SacarPanelComprarEstrellas();";
    EXPECT_EQ(answers, 4);
    EXPECT_TRUE(notifications->Pending().empty());
  }
  Services::SetNotifications(nullptr);
}

}  // namespace
}  // namespace mimbelu
