// The unlock notification of a room: what the scenario manager hands the notification service
// when a free timed unlock starts (identifier, title, text, instant), what it stores, and the
// cancelling when the room becomes bought. The service is the recording double.
#include <gtest/gtest.h>

#include <climits>

#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/NotificationsRecorder.h"
#include "engine/time/Clock.h"
#include "localization/LocalizationManager.h"
#include "support/GameFixture.h"
#include "support/LanguageFixture.h"

namespace mimbelu {
namespace {

// Each test gets an empty in-memory preference store, a fake clock set to a known instant, a fresh
// recording service and a scene holding a manager. Idnueva is static and one test sets it by hand,
// so the tests that expect number 0 rely on the manager of the new scene beginning from the
// emptied store.
class NotificacionesTest : public ::testing::Test {
protected:
  // Order matters: the store is emptied, and clock and service are registered, before the manager
  // exists. The language table awakes earlier too, because the notification title and text are
  // asserted word for word.
  void SetUp() override {
    Preferences::ResetInMemory();
    clock = std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc));
    WallClock::Set(clock);
    Services::SetNotifications(rec);
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    GameObject& idiomas = scene->CreateObject("LocalizationManager");
    auto owned = std::make_unique<LocalizationManager>();
    // Just two rooms have a name here; the bare-text test depends on "trona" having no entry.
    owned->languageFiles = {FixtureText("en", R"(<?xml version="1.0" encoding="UTF-8"?>
<Language ID="0" LANG="English">
  <Text key="cuna_name">Cradle</Text>
  <Text key="banio_name">Bath</Text>
</Language>)")};
    idiomas.AddComponentDeferred(std::move(owned));
    scene->AwakeTree(idiomas);
    // Only the manager's fronts are needed: it claims the instance when it is created.
    GameObject& go = scene->CreateObject("SistemaEscenarios");
    go.tag = "SistemaEscenarios";
    go.AddComponent<EscenarioDatabase>();
    ASSERT_NE(EscenarioDatabase::instance, nullptr);
  }
  // The scene goes first, so its components are destroyed while the service and clock are still
  // registered. Both globals are then cleared so that the next test can't inherit them. A test
  // that has already reset the scene is fine, as resetting an empty pointer does nothing.
  void TearDown() override {
    scene.reset();
    Services::SetNotifications(nullptr);
    WallClock::Set(nullptr);
    Preferences::ResetInMemory();
  }

  // The record is handed straight to the manager and belongs to no catalogue; the default of 14
  // minutes gives the 840 seconds expected below.
  static std::shared_ptr<EscenarioBaseItem> Room(const std::string& id, int minutes = 14) {
    auto r = std::make_shared<EscenarioBaseItem>();
    r->id = id;
    r->AutomaticUnlockMinutes = minutes;
    return r;
  }
  // Whole seconds from the fake clock's present instant to the notification's. The tests leave
  // that clock alone between the start and this reading, so the difference is the exact wait.
  int64_t SecondsAfterNow(const Notification& n) const {
    return (n.fireUtcTicks - clock->UtcNowTicks()) / DateTime::TicksPerSecond;
  }

  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<RecordingNotifications> rec = std::make_shared<RecordingNotifications>();
  std::unique_ptr<Scene> scene;
};

// The number handed out is the counter's value before it goes up: the room gets 0, and 1 is stored
// for the next room.
TEST_F(NotificacionesTest, TheFirstUnlockOfAFreshInstallIsNotificationZero) {
  auto cuna = Room("cuna");
  Log::Capture log;
  EscenarioDatabase::ArrancaNotificaciones(cuna);
  ASSERT_EQ(rec->Pending().size(), 1u);
  const Notification& n = rec->Pending()[0];
  EXPECT_EQ(n.id, 0);
  EXPECT_EQ(n.title, "Mimbelu");
  EXPECT_EQ(n.text, "Cradle Unlocked !!!");
  EXPECT_EQ(SecondsAfterNow(n), 840);  // 14 minutes
  EXPECT_TRUE(log.Contains("ArrancaNotificacionesNoEstaticid:cuna"));

  EXPECT_EQ(EscenarioDatabase::Idnueva, 1);
  // The default of -1 tells a missing key from a stored number, which matters most for the room's
  // own key below, where 0 is the right value.
  EXPECT_EQ(Preferences::GetInt("Idnueva", -1), 1);
  EXPECT_TRUE(cuna->notificado);
  EXPECT_EQ(cuna->notificationid, 0);
  EXPECT_EQ(Preferences::GetInt("cunanotificationid", -1), 0);
  EXPECT_TRUE(Preferences::GetBool("cunanotificationbool"));
  EXPECT_EQ(Preferences::Store().PendingChanges(), 0u);  // flushed
}

TEST_F(NotificacionesTest, TwoRoomsGetNAndNPlusOneAndBuyingTheFirstCancelsOnlyN) {
  // Beginning at 6 rather than 0 shows that numbers come from the counter: cuna takes 6, banio
  // takes 7, and 8 is left stored.
  EscenarioDatabase::Idnueva = 6;
  auto cuna = Room("cuna"), banio = Room("banio", 12);
  EscenarioDatabase::ArrancaNotificaciones(cuna);
  EscenarioDatabase::ArrancaNotificaciones(banio);
  EXPECT_EQ(cuna->notificationid, 6);
  EXPECT_EQ(banio->notificationid, 7);
  EXPECT_EQ(Preferences::GetInt("Idnueva"), 8);

  EscenarioDatabase::CompruebaNotificacionDesbloqueo(cuna);
  EXPECT_EQ(rec->Cancelled(), std::vector<int32_t>{6});
  ASSERT_EQ(rec->Pending().size(), 1u);
  EXPECT_EQ(rec->Pending()[0].id, 7);
  EXPECT_EQ(rec->Pending()[0].text, "Bath Unlocked !!!");
  EXPECT_FALSE(cuna->notificado);
  // The default is true, so only a false that was really written passes; a missing key would fail.
  EXPECT_FALSE(Preferences::GetBool("cunanotificationbool", true));
  EXPECT_TRUE(Preferences::GetBool("banionotificationbool"));
  EXPECT_EQ(Preferences::Store().PendingChanges(), 0u);

  // Seen bought again (the bar tile looks every frame): nothing more is cancelled.
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(cuna);
  EXPECT_EQ(rec->Cancelled().size(), 1u);
}

// The text is the translated name followed by " Unlocked !!!", so an empty name leaves the leading
// space in place.
TEST_F(NotificacionesTest, ARoomWithoutANameIsAnnouncedWithTheBareText) {
  EscenarioDatabase::ArrancaNotificaciones(Room("trona"));
  ASSERT_EQ(rec->Pending().size(), 1u);
  EXPECT_EQ(rec->Pending()[0].text, " Unlocked !!!");
}

// The wait is minutes times 60 in 64 bits: a product over 2^31 seconds must not wrap round to
// an instant in the past, and a negative wait announces the room at once, never before now.
TEST_F(NotificacionesTest, TheDelayIsTheWaitInSecondsNeverWrappedNorNegative) {
  struct Case { int minutes; int64_t seconds; };
  // 40,000,000 minutes are 2,400,000,000 seconds, above the 32-bit limit of 2,147,483,647; INT_MAX
  // does the same at the far end of the range. INT_MIN checks that even the lowest wait is clamped
  // to 0.
  for (const Case c : {Case{14, 840}, Case{0, 0}, Case{-5, 0}, Case{INT_MIN, 0}, Case{40'000'000, 2'400'000'000},
                       Case{INT_MAX, int64_t{INT_MAX} * 60}}) {
    // Each round clears the recorder and uses a new room, so the single pending entry belongs to
    // this case and isn't a replacement for the one before.
    rec->Clear();
    auto room = Room("cuna", c.minutes);
    EXPECT_EQ(EscenarioDatabase::SegundosHastaNotificacion(*room), c.seconds) << c.minutes;
    EscenarioDatabase::ArrancaNotificaciones(room);
    ASSERT_EQ(rec->Pending().size(), 1u);
    EXPECT_EQ(SecondsAfterNow(rec->Pending()[0]), c.seconds) << c.minutes;
  }
}

// A room whose notificado was never set, and a null room, both return early: no cancel is sent and
// no key is written.
TEST_F(NotificacionesTest, NothingIsCancelledForARoomWithoutAPendingNotification) {
  auto cuna = Room("cuna");
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(cuna);
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(nullptr);
  EXPECT_TRUE(rec->Cancelled().empty());
  EXPECT_FALSE(Preferences::HasKey("cunanotificationbool"));
}

// A room has one unlock: starting it again must not leave the first notification behind with
// nothing left to cancel it.
TEST_F(NotificacionesTest, AStartWhileOneIsPendingReplacesIt) {
  auto cuna = Room("cuna");
  EscenarioDatabase::ArrancaNotificaciones(cuna);
  // The second start cancels number 0 and takes the next one, 1, instead of using 0 again, so the
  // room's notificationid points at the one still pending.
  EscenarioDatabase::ArrancaNotificaciones(cuna);
  EXPECT_EQ(rec->Cancelled(), std::vector<int32_t>{0});
  ASSERT_EQ(rec->Pending().size(), 1u);
  EXPECT_EQ(rec->Pending()[0].id, 1);
  EXPECT_EQ(cuna->notificationid, 1);
}

TEST_F(NotificacionesTest, WithoutAManagerTheFrontsDoNothing) {
  scene.reset();
  ASSERT_EQ(EscenarioDatabase::instance, nullptr);
  auto cuna = Room("cuna");
  EscenarioDatabase::ArrancaNotificaciones(cuna);
  // Set by hand so that the room looks as if it had something to cancel; otherwise the empty
  // cancel list would prove nothing about the missing manager.
  cuna->notificado = true;
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(cuna);
  EXPECT_TRUE(rec->Pending().empty());
  EXPECT_TRUE(rec->Cancelled().empty());
  EXPECT_FALSE(Preferences::HasKey("Idnueva"));
}

// Runs the booted game instead of the bare manager. The recorder is created outside the game
// fixture and stays registered over both boots, so it keeps its pending entries while the game
// stops, as a device keeps its alarms.
TEST(NotificacionesJuegoTest, ThePendingOneAndTheCounterSurviveARestartAndTheNextRoomGetsTheNextId) {
  auto rec = std::make_shared<RecordingNotifications>();
  Services::SetNotifications(rec);
  GameFixture g("notificaciones");
  ASSERT_TRUE(g.Boot());
  g.scene().Run(0.1, 0.02f);
  ASSERT_NE(EscenarioDatabase::instance, nullptr);
  EscenarioDatabase::ArrancaNotificaciones(EscenarioDatabase::Find("cambiador"));
  g.Shutdown();
  ASSERT_TRUE(g.Boot());
  g.scene().Run(0.1, 0.02f);
  // Looked up again after the second boot, so the flag and number checked are those the restarted
  // game holds, not a record kept from before the shutdown.
  const auto cambiador = EscenarioDatabase::Find("cambiador");
  ASSERT_NE(cambiador, nullptr);
  EXPECT_TRUE(cambiador->notificado);
  EXPECT_EQ(cambiador->notificationid, 0);
  EXPECT_EQ(EscenarioDatabase::Idnueva, 1);
  // The restored counter is 1, so this room gets 1. Had it gone back to 0, both rooms would share
  // a number and cancelling one would hit the other.
  EscenarioDatabase::ArrancaNotificaciones(EscenarioDatabase::Find("vestidor"));
  ASSERT_EQ(rec->Pending().size(), 2u);  // the first kept its alarm over the restart
  EXPECT_EQ(rec->Pending()[1].id, 1);
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(cambiador);
  EXPECT_EQ(rec->Cancelled(), std::vector<int32_t>{0});
  g.Shutdown();
  Services::SetNotifications(nullptr);
}

}  // namespace
}  // namespace mimbelu
