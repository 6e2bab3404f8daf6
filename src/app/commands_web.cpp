// Runner commands of the services around the game: the analytics events as they were written,
// the web hits the game made, and the screenshot sharing. The runner keeps the recording web
// hit service (the default), so no hit leaves the machine, and its share service writes into
// the folder named by $XDG_PICTURES_DIR, else <data dir>/Pictures, and starts no viewer.
#include <cctype>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/services/ShareDesktop.h"
#include "engine/services/WebHitRecorder.h"
#include "services/ButtonShare.h"

namespace mimbelu {
namespace {

// How far `analytics` has read the data directory's analytics file.
std::streamoff& AnalyticsRead() {
  static std::streamoff offset = 0;
  return offset;
}

// The pictures the runner's share service wrote that `shared` has not listed yet.
size_t& SharedListed() {
  static size_t n = 0;
  return n;
}

bool IsUuidText(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(analytics, "analytics", "analytics",
                         "the analytics events written since the last `analytics`, one a line, as they were "
                         "sent: {\"event\":...,\"params\":{...},\"time\":...}; or none") {
  if (!args.empty()) return ctx.Fail("usage: analytics");
  const auto file = Application::persistentDataPath() / "analytics.jsonl";
  std::ifstream in(file, std::ios::binary);
  int lines = 0;
  if (in) {
    in.seekg(0, std::ios::end);
    // A file made anew (a test that cleared it) is read from its start.
    if (in.tellg() < AnalyticsRead()) AnalyticsRead() = 0;
    in.seekg(AnalyticsRead());
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written waits for the next call
      ctx.Print("analytics", line);
      ++lines;
      AnalyticsRead() = in.tellg();
    }
  }
  if (lines == 0) ctx.Result("none");
}

MIMBELU_SCENARIO_COMMAND(webhits, "webhits", "webhits",
                         "the web hits the game made since the last `webhits`, one URL a line (none "
                         "leaves the runner); or none") {
  if (!args.empty()) return ctx.Fail("usage: webhits");
  const auto recorder = std::dynamic_pointer_cast<RecordingWebHits>(Services::WebHitsPtr());
  if (!recorder) return ctx.Fail("the web hits go to the network here, not to the runner");
  const std::vector<std::string> hits = recorder->Take();
  for (const std::string& url : hits) ctx.Print("webhits", url);
  if (hits.empty()) ctx.Result("none");
}

MIMBELU_SCENARIO_COMMAND(webhit_host, "webhit-host", "webhit-host <host>|none",
                         "the web analytics host for the rest of the run (the hits still only reach "
                         "`webhits`); none: no host, so no hits") {
  if (args.size() != 1) return ctx.Fail("usage: webhit-host <host>|none");
  WebAnalyticsSettings settings = Services::CurrentWebAnalyticsSettings();
  settings.host = args[0] == "none" ? std::string() : args[0];
  Services::SetWebAnalyticsSettings(std::move(settings));
}

MIMBELU_SCENARIO_COMMAND(client_id, "client-id", "client-id <uuid>",
                         "stores the installation's web analytics identifier in the data directory, as "
                         "an earlier run would have; the reporter reads it at the next start") {
  if (args.size() != 1 || !IsUuidText(args[0])) return ctx.Fail("usage: client-id <uuid>, e.g. 123e4567-e89b-42d3-a456-426614174000");
  const auto file = Application::persistentDataPath() / "client-id";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  const std::string line = args[0] + "\n";
  const bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) ::close(fd);
  if (!ok) ctx.Fail("cannot write " + file.string());
}

MIMBELU_SCENARIO_COMMAND(share, "share", "share",
                         "presses the share button (ButtonShare) and runs the frame; answers the "
                         "picture shared, or none (nothing is drawn until `screenshot` opened a window)") {
  if (!args.empty()) return ctx.Fail("usage: share");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  ButtonShare* button = scene->FindObjectOfType<ButtonShare>(true);
  if (!button) return ctx.Fail("the scene has no share button (ButtonShare)");
  const auto desktop = std::dynamic_pointer_cast<DesktopShare>(Services::SharePtr());
  const size_t before = desktop ? desktop->Written().size() : 0;
  button->OnClicked();
  ctx.RunFrames(1);
  if (!desktop || desktop->Written().size() == before) return ctx.Result("none");
  ctx.Result(desktop->Written().back().filename().string());
}

MIMBELU_SCENARIO_COMMAND(shared, "shared", "shared",
                         "the pictures shared since the last `shared`, by file name: "
                         "<name>; <name>; or none") {
  if (!args.empty()) return ctx.Fail("usage: shared");
  const auto desktop = std::dynamic_pointer_cast<DesktopShare>(Services::SharePtr());
  if (!desktop) return ctx.Fail("the runner has no share folder");
  const auto& written = desktop->Written();
  std::string out;
  for (size_t i = SharedListed(); i < written.size(); ++i)
    out += (out.empty() ? "" : "; ") + written[i].filename().string();
  SharedListed() = written.size();
  ctx.Result(out.empty() ? "none" : out);
}

}  // namespace mimbelu
