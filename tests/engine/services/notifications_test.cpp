// The notification service: the process-wide current one, its recording double, and the pieces
// of the desktop backend that run without a desktop (unit names, the timer commands, the store
// of pending ones, the catch-up at start, the fallback without a bus or timer service, the
// helper-program runner).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/core/Log.h"
#include "engine/services/Notifications.h"
#include "engine/services/NotificationsDesktop.h"
#include "engine/services/NotificationsRecorder.h"
#include "engine/services/NotificationsSpawn.h"
#include "engine/services/NotificationsStore.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "support/Files.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

// Drives the notification code with a fake clock set to 2021-03-01T11:00:00Z, a temporary data
// directory and, in most backend tests, callbacks in place of the helper programs and the display.
// Scheduling stores a notification, then asks for a timer or, if it is due, shows it at once; a
// later ShowDue or ShowStored works from the same store and marks what it showed. Several backends
// over one directory therefore stand for successive runs of the program. The clock and the current
// service are process-wide, so the fixture resets them after each test.
int64_t At(const char* iso) { return DateTime::ParseIso8601(iso)->Ticks(); }

class NotificationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "notifications_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    clock->SetUtcTicks(At("2021-03-01T11:00:00Z"));
    WallClock::Set(clock);
  }
  void TearDown() override {
    WallClock::Set(nullptr);
    Services::SetNotifications(nullptr);
    fs::remove_all(dir);
  }

  // A desktop backend whose helper programs and display are the test's.
  std::shared_ptr<DesktopNotifications> Desktop(int timerExit = 0, bool displays = true) {
    // Both callbacks hold a pointer to the fixture, so a backend must not outlive its test. The
    // directory is the same on each call, so a second backend finds what the first one stored.
    return std::make_shared<DesktopNotifications>(
        dir, "/usr/games/mimbelu",
        [this, timerExit](const std::vector<std::string>& argv) {
          runs.push_back(argv);
          // Only systemd-run gets the chosen exit code; a systemctl stop still succeeds, so a test
          // can make the timer alone fail.
          return argv[0] == "systemd-run" ? timerExit : 0;
        },
        [this, displays](const Notification& n, std::string& why) {
          if (!displays) {
            why = "no session bus";
            return false;
          }
          // Reached only when the display works, so the list holds what was really shown and not
          // what was tried.
          shown.push_back(n);
          return true;
        });
  }

  fs::path dir;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  // Argument lists in the order they were run, collected over all the backends a test makes with
  // Desktop().
  std::vector<std::vector<std::string>> runs;
  std::vector<Notification> shown;
};

// Its fire instant is 0 ticks, far before the fake clock; tests that need a real instant pass it
// through In().
const Notification kCuna{0, "Mimbelu", "Cradle Unlocked !!!", 0};

// Works on a copy and counts from the fixture's start instant, not from the clock as it stands, so
// the result stays the same after AdvanceSeconds. In(kCuna, 840) fires at 11:14:00.
Notification In(Notification n, int64_t seconds) {
  n.fireUtcTicks = At("2021-03-01T11:00:00Z") + seconds * DateTime::TicksPerSecond;
  return n;
}

// ---- the current service and the double ----

TEST_F(NotificationsTest, TheDefaultServiceRecordsAndANullServiceGivesAFreshOne) {
  // The cast gives null if the current service is of another kind, so this also fails when
  // something else was left in place.
  auto* rec = dynamic_cast<RecordingNotifications*>(&Services::Notifications());
  ASSERT_NE(rec, nullptr);
  rec->Schedule(kCuna);
  Services::SetNotifications(nullptr);
  auto* fresh = dynamic_cast<RecordingNotifications*>(&Services::Notifications());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Pending().empty());
}

TEST_F(NotificationsTest, TheDoubleReplacesAnIdScheduledAgainAndCancelsOnlyTheOneNamed) {
  RecordingNotifications rec;
  rec.Schedule(In(kCuna, 60));
  rec.Schedule(In({1, "Mimbelu", "Bath Unlocked !!!"}, 120));
  // Scheduling id 0 again removes its old entry and adds the new one at the end, so id 1 moves to
  // the front and the instant of 840 seconds replaces that of 60.
  rec.Schedule(In(kCuna, 840));
  ASSERT_EQ(rec.Pending().size(), 2u);
  EXPECT_EQ(rec.Pending()[0].id, 1);
  EXPECT_EQ(rec.FindPending(0)->fireUtcTicks, In(kCuna, 840).fireUtcTicks);
  rec.Cancel(1);
  rec.Cancel(7);  // unknown: recorded, harmless
  EXPECT_EQ(rec.Cancelled(), (std::vector<int32_t>{1, 7}));
  ASSERT_EQ(rec.Pending().size(), 1u);
  EXPECT_EQ(rec.Pending()[0].id, 0);
}

TEST_F(NotificationsTest, FireInstantsAreNeverInThePastAndStayInTheCalendar) {
  const int64_t now = clock->UtcNowTicks();
  struct Case { int64_t delay; int64_t expected; };
  // The delay is in seconds and the result is held between now and the calendar's last tick. A
  // wait of 2147483647 minutes is about 4083 years, which from 2021 ends near 6104 and still fits.
  // INT64_MAX seconds would overflow when turned into ticks, so it has to end at MaxTicks.
  for (const Case c : {Case{840, now + 840 * DateTime::TicksPerSecond}, Case{0, now}, Case{-60, now},
                       Case{int64_t{2147483647} * 60, now + int64_t{2147483647} * 60 * DateTime::TicksPerSecond},
                       Case{INT64_MAX, DateTime::MaxTicks}})
    EXPECT_EQ(NotificationFireTicks(c.delay), c.expected) << c.delay;
}

TEST_F(NotificationsTest, TheRunnerListsEachWithItsInstantTitleAndText) {
  EXPECT_EQ(NotificationListText({}), "none");
  // 840 and 90 seconds after 11:00:00 are 11:14:00 and 11:01:30; the entries keep the order given
  // and are not sorted by time.
  EXPECT_EQ(NotificationListText({In(kCuna, 840), In({1, "Mimbelu", " Unlocked !!!"}, 90)}),
            "0 at 2021-03-01T11:14:00Z \"Mimbelu\" \"Cradle Unlocked !!!\"; "
            "1 at 2021-03-01T11:01:30Z \"Mimbelu\" \" Unlocked !!!\"");
}

// ---- unit names and the timer commands ----

TEST_F(NotificationsTest, UnitNamesAreStablePerDirectoryAndNeverShared) {
  // The name has to come out the same in every run, because the cancel command is built from the
  // directory and the id alone.
  const std::string a = NotificationUnitName("/home/ana/.local/share/mimbelu", 3);
  EXPECT_EQ(a, NotificationUnitName("/home/ana/.local/share/mimbelu", 3));
  EXPECT_NE(a, NotificationUnitName("/home/ana/.local/share/mimbelu", 4));
  EXPECT_NE(a, NotificationUnitName("/home/ana/.local/share/mimbelu2", 3));
  EXPECT_NE(a, NotificationUnitName("/home/bea/.local/share/mimbelu", 3));
  // What systemd accepts in a unit name, whatever the directory holds.
  const std::regex unit("mimbelu-notify-[0-9a-f]{16}-[0-9-]+");
  // Spaces, quotes, shell signs and letters outside ASCII must all disappear into the sixteen hex
  // digits. The last part allows a minus sign because ids are signed, as with -2.
  for (const auto& [d, id] : std::vector<std::pair<std::string, int32_t>>{
           {"/home/ana/.local/share/mimbelu", 3}, {"/tmp/a b;$(rm -rf x)/\"q\"", -2}, {"/home/ñandú", 2147483647}})
    EXPECT_TRUE(std::regex_match(NotificationUnitName(d, id), unit)) << NotificationUnitName(d, id);
}

TEST_F(NotificationsTest, TheTimerStartsThisProgramForTheIdAtTheInstantRoundedUp) {
  Notification n = In(kCuna, 840);
  n.fireUtcTicks += 1;  // a tick past the second: never early
  const fs::path data = "/home/ana/.local/share/mi mbelu";
  const std::string unit = NotificationUnitName(data, 0);
  // The calendar entry holds whole seconds, so 11:14:00 plus one tick becomes 11:14:01. What
  // follows the bare -- is the program to start, and the data directory stays one argument despite
  // its space.
  EXPECT_EQ(NotificationTimerCommand(data, "/usr/games/mimbelu", n),
            (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                                      "--description=Mimbelu notification 0",
                                      "--on-calendar=2021-03-01 11:14:01 UTC", "--timer-property=AccuracySec=1s", "--",
                                      "/usr/games/mimbelu", "--data-dir", "/home/ana/.local/share/mi mbelu",
                                      "--notify", "0"}));
  // An instant on a whole second is not moved; only a fraction rounds up.
  EXPECT_EQ(NotificationCalendarTime(At("2021-03-01T11:14:00Z")), "2021-03-01 11:14:00 UTC");
  // Given a calendar time, systemd-run makes a timer and a service under the unit name; stopping
  // the .timer one takes back the pending start.
  EXPECT_EQ(NotificationCancelCommand(data, 0),
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", unit + ".timer"}));
}

// ---- the store ----

TEST_F(NotificationsTest, TheStoreKeepsEveryFieldPrivatelyAndSetsADamagedFileAside) {
  NotificationStore store(dir / "notifications.json");
  EXPECT_TRUE(store.Load().empty());  // no file yet
  ASSERT_TRUE(store.Update([](std::vector<StoredNotification>& all) {
    // After the notification come two flags: whether it has a timer, then whether it was shown.
    // The two entries use opposite values so that swapped flags would be noticed.
    all.push_back({In(kCuna, 840), true, false});
    all.push_back({In({5, "Mimbelu", "Jardín <b> & \"co\""}, 60), false, true});
  }));
  const auto back = store.Load();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].n.id, 0);
  EXPECT_EQ(back[0].n.fireUtcTicks, In(kCuna, 840).fireUtcTicks);
  EXPECT_TRUE(back[0].timer);
  EXPECT_FALSE(back[0].shown);
  EXPECT_EQ(back[1].n.text, "Jardín <b> & \"co\"");
  EXPECT_TRUE(back[1].shown);
  struct stat st{};
  ASSERT_EQ(::stat((dir / "notifications.json").c_str(), &st), 0);
  // The mask drops the file type bits; what remains must let only the owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The array is cut short, so the file cannot be parsed. Load must answer with an empty list,
  // keep the content under the .damaged name and log no error.
  std::ofstream(dir / "notifications.json") << "{\"notifications\": [";
  Log::Capture log;
  EXPECT_TRUE(store.Load().empty());
  EXPECT_TRUE(fs::exists(dir / "notifications.json.damaged"));
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(NotificationsTest, ADamagedEntryIsSkippedAndTheOthersKept) {
  std::ofstream(dir / "notifications.json")
      << R"({"notifications": [{"id": "x"}, 3, {"id": 9, "title": "Mimbelu", "text": "t", "fire": "yesterday"},
            {"id": 4294967296, "title": "Mimbelu", "text": "t", "fire": "2021-03-01T11:14:00Z"},
            {"id": 2, "title": "Mimbelu", "text": "Bath Unlocked !!!", "fire": "2021-03-01T11:14:00Z"}]})";
  // Four of the five entries are bad: an id that is text, a bare number, a fire time that is no
  // date, and an id of 4294967296, which does not fit in 32 bits. Each costs one warning.
  Log::Capture log;
  const auto all = NotificationStore(dir / "notifications.json").Load();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].n.id, 2);
  // The entry has no timer field, which reads as false.
  EXPECT_FALSE(all[0].timer);
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(NotificationsTest, TheStoreIsNeverWrittenThroughALink) {
  const fs::path elsewhere = dir / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep";
  // The link waits at the .tmp name beside the store's file: a save that opened that name and
  // followed it would overwrite elsewhere.txt. The update below must still succeed.
  fs::create_symlink(elsewhere, dir / "notifications.json.tmp");
  NotificationStore store(dir / "notifications.json");
  ASSERT_TRUE(store.Update([](std::vector<StoredNotification>& all) { all.push_back({kCuna}); }));
  EXPECT_EQ(testing::Slurp(elsewhere), "keep");
  EXPECT_EQ(store.Load().size(), 1u);
}

// ---- the desktop backend ----

TEST_F(NotificationsTest, ScheduledOnesGetATimerAndAreStoredBeforeIt) {
  // Built by hand instead of with Desktop(), because the check has to run inside the helper call,
  // at the moment the timer is asked for.
  auto desktop = std::make_shared<DesktopNotifications>(
      dir, "/usr/games/mimbelu",
      [&](const std::vector<std::string>& argv) {
        // The `--notify` the timer runs must find it, even at once.
        EXPECT_EQ(NotificationStore(dir / "notifications.json").Load().size(), 1u);
        runs.push_back(argv);
        return 0;
      },
      [](const Notification&, std::string&) { return true; });
  desktop->Schedule(In(kCuna, 840));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], NotificationTimerCommand(dir, "/usr/games/mimbelu", In(kCuna, 840)));
  const auto stored = desktop->store().Load();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0].timer);
  EXPECT_FALSE(stored[0].shown);
}

TEST_F(NotificationsTest, CancellingStopsTheTimerOfThatIdOnly) {
  auto desktop = Desktop();
  desktop->Schedule(In(kCuna, 840));
  desktop->Schedule(In({1, "Mimbelu", "Bath Unlocked !!!"}, 900));
  // Drops the two start commands, so that what Cancel runs can be compared alone.
  runs.clear();
  desktop->Cancel(0);
  EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{NotificationCancelCommand(dir, 0)}));
  const auto stored = desktop->store().Load();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].n.id, 1);
  runs.clear();
  desktop->Cancel(0);  // again: nothing left to stop
  EXPECT_TRUE(runs.empty());
}

TEST_F(NotificationsTest, SchedulingAnIdAgainStopsItsOldTimer) {
  auto desktop = Desktop();
  desktop->Schedule(In(kCuna, 840));
  runs.clear();
  // Both timers would have the same unit name, as directory and id are equal, and systemd-run
  // refuses a name still in use. The stop therefore has to come before the new start.
  desktop->Schedule(In(kCuna, 60));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], NotificationCancelCommand(dir, 0));
  // Index 6 is the calendar argument in the list NotificationTimerCommand builds; 60 seconds after
  // 11:00:00 is 11:01:00.
  EXPECT_EQ(runs[1][6], "--on-calendar=2021-03-01 11:01:00 UTC");
  EXPECT_EQ(desktop->store().Load().size(), 1u);
}

TEST_F(NotificationsTest, WithoutATimerServiceOneLineAndThePendingOnesComeAtTheNextStart) {
  auto desktop = Desktop(/*timerExit=*/1);
  Log::Capture log;
  desktop->Schedule(In(kCuna, 840));
  desktop->Schedule(In({1, "Mimbelu", "Bath Unlocked !!!"}, 1800));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("no per-user timer service"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(shown.empty());

  // The next start, after the first instant only.
  clock->AdvanceSeconds(900);
  // It is now 11:15:00, past id 0 at 11:14:00 but before id 1 at 11:30:00, so one notification is
  // due.
  auto next = Desktop(1);
  EXPECT_EQ(next->ShowDue(), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Cradle Unlocked !!!");
  EXPECT_EQ(next->ShowDue(), 0);  // shown once
  // This brings the clock to 11:30:00, exactly the instant of id 1: an instant equal to now counts
  // as due.
  clock->AdvanceSeconds(900);
  EXPECT_EQ(Desktop(1)->ShowDue(), 1);
  EXPECT_EQ(shown.back().id, 1);
}

TEST_F(NotificationsTest, OneDueAlreadyIsShownAtOnceWithoutATimer) {
  auto desktop = Desktop();
  // A delay of 0 gives an instant equal to now, so it takes the path of one already due.
  desktop->Schedule(In(kCuna, 0));
  EXPECT_TRUE(runs.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(desktop->store().Load()[0].shown);
  EXPECT_EQ(desktop->ShowDue(), 0);
}

TEST_F(NotificationsTest, WithoutADisplayTheyStayPendingForTheNextStart) {
  auto desktop = Desktop(0, /*displays=*/false);
  desktop->Schedule(In(kCuna, 60));
  clock->AdvanceSeconds(120);
  Log::Capture log;
  // The result counts what was shown, not what was due, so a failed display gives 0.
  EXPECT_EQ(desktop->ShowDue(), 0);
  EXPECT_EQ(desktop->ShowDue(), 0);
  EXPECT_EQ(log.Lines().size(), 1u);  // said once
  EXPECT_FALSE(desktop->store().Load()[0].shown);
  // A failed attempt does not use the notification up: a new backend with a working display still
  // finds it unshown.
  EXPECT_EQ(Desktop()->ShowDue(), 1);
}

TEST_F(NotificationsTest, WhatItsTimerRunsShowsTheStoredOneAndRefusesAnUnknownId) {
  Desktop()->Schedule(In(kCuna, 840));
  // Plays the process the timer starts: it shares only the directory with the backend that
  // scheduled, so all it knows comes from the store.
  auto timer = Desktop();
  Log::Capture log;
  EXPECT_FALSE(timer->ShowStored(3));
  EXPECT_TRUE(log.Contains("no stored notification 3"));
  EXPECT_TRUE(shown.empty());
  // The clock still stands at 11:00:00, before the stored 11:14:00: ShowStored goes by the id and
  // does not wait for the instant.
  EXPECT_TRUE(timer->ShowStored(0));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Mimbelu");
  EXPECT_TRUE(timer->store().Load()[0].shown);
  // Id 0 is already marked as shown here, yet that mark alone does not make the call succeed.
  EXPECT_FALSE(Desktop(0, false)->ShowStored(0));  // no display: a failure, not a success
}

// systemd's calendar ends with 2199: a later instant (a wildly long wait) gets no timer, only
// the catch-up at a start after it.
TEST_F(NotificationsTest, AnInstantPastTheTimersCalendarIsKeptWithoutATimer) {
  auto desktop = Desktop();
  Notification far = kCuna;
  far.fireUtcTicks = At("2200-01-01T00:00:00Z");
  Log::Capture log;
  desktop->Schedule(far);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(log.Contains("beyond the timer's calendar"));
  EXPECT_FALSE(desktop->store().Load().at(0).timer);
  // One second earlier is still accepted, which fixes the limit between the two instants. The id
  // is the same, but its first entry had no timer, so no stop command comes before the start.
  far.fireUtcTicks = At("2199-12-31T23:59:59Z");
  desktop->Schedule(far);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][6], "--on-calendar=2199-12-31 23:59:59 UTC");
}

// The service manager would read "$HOME" in a path as a variable: such a path gets no timer.
TEST_F(NotificationsTest, APathTheTimerServiceWouldExpandGetsNoTimer) {
  for (const char* bad : {"/home/ana/$HOME/mimbelu", "/home/ana/%h", "/home/ana/a\nb"})
    EXPECT_FALSE(TimerSafePath(bad)) << bad;
  EXPECT_TRUE(TimerSafePath("/home/ana/.local/share/mi mbelu (2) ñ"));
  // Here the data directory holds the dollar sign while the program path is plain, since both end
  // up in the timer's command. It is created so that the store can be written in it.
  const fs::path odd = dir / "$HOME";
  fs::create_directory(odd);
  DesktopNotifications desktop(odd, "/usr/games/mimbelu", [&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return 0;
  }, [](const Notification&, std::string&) { return true; });
  Log::Capture log;
  desktop.Schedule(In(kCuna, 840));
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(log.Contains("would expand"));
  EXPECT_EQ(desktop.store().Load().size(), 1u);  // still shown at a start after its time
}

TEST_F(NotificationsTest, WithoutAProgramPathNoTimerIsTried) {
  // An empty program path counts as unknown: no helper is run, but the notification is still
  // stored.
  DesktopNotifications desktop(dir, {}, [&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return 0;
  }, [](const Notification&, std::string&) { return true; });
  Log::Capture log;
  desktop.Schedule(In(kCuna, 840));
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(log.Contains("path is unknown"));
  EXPECT_EQ(desktop.store().Load().size(), 1u);
}

// ---- the session bus ----

TEST_F(NotificationsTest, TheBusAddressComesFromTheEnvironmentOrTheRuntimeSocketNeverFromAutolaunch) {
  EXPECT_EQ(SessionBusAddressFrom("unix:path=/run/user/1000/bus", nullptr), "unix:path=/run/user/1000/bus");
  // An empty address is treated like one that is not set, so the runtime directory is looked at
  // next.
  EXPECT_EQ(SessionBusAddressFrom("", dir.c_str()), "");    // no socket there
  EXPECT_EQ(SessionBusAddressFrom(nullptr, nullptr), "");
  std::ofstream(dir / "bus") << "";                          // a plain file is no bus
  // A file named bus exists now, so existence alone is not enough: it has to be a socket.
  EXPECT_EQ(SessionBusAddressFrom(nullptr, dir.c_str()), "");
}

TEST_F(NotificationsTest, WithoutASessionBusTheRealBackendSaysSoOnceAndGoesOn) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Copied before the environment changes, since that may invalidate what getenv returned.
  // Afterwards the two pointers only tell whether each variable was set.
  const std::string savedAddress = address ? address : "", savedRuntime = runtime ? runtime : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  {
    // No display callback is passed, so Show takes the real way to the session bus. The runtime
    // directory is the temporary one, which has no bus socket.
    DesktopNotifications desktop(dir, "/usr/games/mimbelu", [](const std::vector<std::string>&) { return 1; });
    Log::Capture log;
    EXPECT_FALSE(desktop.Show(kCuna));
    EXPECT_FALSE(desktop.Show(kCuna));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no session bus"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
  std::string why;
  // An address that leads nowhere is another failure than having none, and its reason comes back
  // through the last argument.
  EXPECT_FALSE(ShowOnSessionBus("unix:path=" + (dir / "nobody-here").string(), kCuna, why));
  EXPECT_NE(why.find("cannot reach the session bus"), std::string::npos) << why;
  // An address that was unset before needs nothing, as the test itself removed it. The runtime
  // directory was set by the test, so it must be unset again if it was not there.
  if (address) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
  if (runtime) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(NotificationsTest, TheBodyIsEscapedForServersThatReadMarkup) {
  EXPECT_EQ(NotificationBodyText("Cradle Unlocked !!!"), "Cradle Unlocked !!!");
  // The ampersands put in by escaping must not be escaped again, or <b> would become
  // &amp;lt;b&amp;gt;.
  EXPECT_EQ(NotificationBodyText("<b>Tom & Jerry</b>"), "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");
}

// ---- helper programs ----

TEST_F(NotificationsTest, HelperProgramsRunWithoutAShellAndAreReaped) {
  EXPECT_EQ(RunProgram({"true"}), 0);
  EXPECT_EQ(RunProgram({"false"}), 1);
  EXPECT_EQ(RunProgram({"no-such-program-of-mimbelu"}), kProgramNotFound);
  // Without any argument there is no program to look for, so the result is not the one for a
  // missing program.
  EXPECT_EQ(RunProgram({}), kProgramNotStarted);
  // An argument is one argument: nothing in it is expanded.
  EXPECT_EQ(RunProgram({"test", "a b;c", "=", "a b;c"}), 0);
  const char* home = std::getenv("HOME");
  // A shell would replace $HOME and make both sides equal, giving 0; exit code 1 shows that the
  // literal text arrived.
  EXPECT_EQ(RunProgram({"test", "$HOME", "=", home ? home : ""}), 1);
  // An end by signal is reported as 128 plus the signal's number: SIGTERM is 15, so 143. Here sh
  // sends it to itself.
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -TERM $$"}), 128 + 15);
  EXPECT_EQ(RunProgram({"sleep", "5"}, 50), 128 + 9);  // killed past its time
}

TEST_F(NotificationsTest, HelperProgramsGetNoneOfTheGamesDescriptors) {
  const int fd = ::open((dir / "open.txt").c_str(), O_WRONLY | O_CREAT, 0600);  // no close-on-exec
  ASSERT_GE(fd, 3);
  // The child looks among its own descriptors, and exit code 0 means this number is not open
  // there. Without close-on-exec it would be inherited unless the runner closes it.
  EXPECT_EQ(RunProgram({"sh", "-c", "[ ! -e /proc/self/fd/" + std::to_string(fd) + " ]"}), 0);
  // Standard error must stay open, so the runner may not simply close everything.
  EXPECT_EQ(RunProgram({"sh", "-c", "[ -e /proc/self/fd/2 ]"}), 0);
  ::close(fd);
}

}  // namespace
}  // namespace mimbelu
