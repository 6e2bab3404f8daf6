// Web hits: the escaping of every query value, what counts as an address a hit may go to, the
// worker's bounded queue and its stop at exit (with a fake transport: nothing touches the
// network), and the installation's own client identifier.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/WebHitQueue.h"
#include "engine/services/WebHitRecorder.h"
#include "support/Files.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(WebHitText, PercentEncodeLeavesOnlyUnreservedBytes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Mimbelu", "Mimbelu"},
      {"a-b.c_d~e", "a-b.c_d~e"},
      {"Main menu", "Main%20menu"},
      {"Shop & more", "Shop%20%26%20more"},
      {"a=b&cd=x#y", "a%3Db%26cd%3Dx%23y"},
      {"100%", "100%25"},
      {"+/?:@", "%2B%2F%3F%3A%40"},
      {"niño", "ni%C3%B1o"},
      {"line\nbreak", "line%0Abreak"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
  EXPECT_EQ(PercentEncode(std::string("a\0b", 3)), "a%00b");
}

TEST(WebHitText, UrlEscapesEveryValueAndTakesOnlyAPlainHost) {
  EXPECT_EQ(WebHitUrl("stats.example.com", "/collect", {{"v", "1"}, {"cd", "Tienda & juegos"}, {"sr", "1920x1080"}}),
            "https://stats.example.com/collect?v=1&cd=Tienda%20%26%20juegos&sr=1920x1080");
  EXPECT_EQ(WebHitUrl("stats.example.com:8443", "/collect", {}), "https://stats.example.com:8443/collect");
  // A setting can never make the hit go somewhere else or to another kind of address.
  for (const char* host : {"", "evil.com/x?", "user@evil.com", "a b", "http://x.com", ".x.com", "x.com:",
                           "x.com:80a", "x.com#", "x.com\\y"})
    EXPECT_EQ(WebHitUrl(host, "/collect", {{"v", "1"}}), "") << host;
}

TEST(WebHitText, OnlyHttpsAddressesAreHits) {
  for (const char* ok : {"https://a.com/collect?v=1", "HTTPS://a.com"}) EXPECT_TRUE(IsHttpsUrl(ok)) << ok;
  for (const char* bad : {"http://a.com/", "ftp://a.com", "file:///etc/passwd", "https://", "https:///x",
                          "https://a.com/a b", "https://@a.com", "javascript:alert(1)", "https://a.com\\x"})
    EXPECT_FALSE(IsHttpsUrl(bad)) << bad;
}

// A transport that records what it is asked to send, answers as told, and can be held: while
// held, Get waits (as a request to an unreachable server does) until released or cancelled.
class FakeTransport : public WebHitTransport {
public:
  bool Get(const std::string& url, const std::function<bool()>& cancelled) override {
    std::unique_lock lock(m);
    started.push_back(url);
    cv.notify_all();
    while (held && !cancelled()) cv.wait_for(lock, 5ms);
    if (cancelled()) sawCancel = true;
    return answer;
  }
  void Release() {
    std::lock_guard lock(m);
    held = false;
    cv.notify_all();
  }
  // Waits until `n` requests have started; false after two seconds.
  bool WaitStarted(size_t n) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, 2s, [&] { return started.size() >= n; });
  }
  std::vector<std::string> Started() {
    std::lock_guard lock(m);
    return started;
  }

  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> started;
  bool held = false;
  bool answer = true;
  std::atomic<bool> sawCancel{false};
};

TEST(WebHitQueueTest, SendsEveryHitInOrderOnItsWorker) {
  auto transport = std::make_shared<FakeTransport>();
  WebHitQueue queue(transport);
  for (int i = 0; i < 5; ++i) queue.Post("https://a.com/collect?z=" + std::to_string(i));
  ASSERT_TRUE(transport->WaitStarted(5));
  EXPECT_EQ(transport->Started().front(), "https://a.com/collect?z=0");
  EXPECT_EQ(transport->Started().back(), "https://a.com/collect?z=4");
  queue.Stop();
  EXPECT_EQ(queue.Sent(), 5);
  EXPECT_EQ(queue.Dropped(), 0);
}

TEST(WebHitQueueTest, RefusesWhatIsNotHttps) {
  auto transport = std::make_shared<FakeTransport>();
  WebHitQueue queue(transport);
  queue.Post("http://a.com/collect?v=1");
  queue.Post("file:///etc/passwd");
  queue.Post("https://a.com/collect?v=1");
  ASSERT_TRUE(transport->WaitStarted(1));
  queue.Stop();
  EXPECT_EQ(transport->Started(), std::vector<std::string>{"https://a.com/collect?v=1"});
  EXPECT_EQ(queue.Refused(), 2);
}

TEST(WebHitQueueTest, OfflineTheQueueStaysBoundedAndDropsTheOldest) {
  auto transport = std::make_shared<FakeTransport>();
  transport->held = true;  // the first request hangs, as with no network
  WebHitQueue queue(transport, 3);
  queue.Post("https://a.com/?n=0");
  ASSERT_TRUE(transport->WaitStarted(1));
  for (int i = 1; i <= 6; ++i) queue.Post("https://a.com/?n=" + std::to_string(i));
  EXPECT_EQ(queue.Queued(), 3u);
  EXPECT_EQ(queue.Dropped(), 3);
  transport->Release();
  ASSERT_TRUE(transport->WaitStarted(4));
  queue.Stop();
  // Hits 1 to 3 were pushed out; the newest three went.
  EXPECT_EQ(transport->Started(),
            (std::vector<std::string>{"https://a.com/?n=0", "https://a.com/?n=4", "https://a.com/?n=5", "https://a.com/?n=6"}));
}

TEST(WebHitQueueTest, AFailedHitIsNotSentAgainAndTheWorkerRests) {
  auto transport = std::make_shared<FakeTransport>();
  transport->answer = false;
  WebHitQueue queue(transport, 8, 10min);
  queue.Post("https://a.com/?n=0");
  queue.Post("https://a.com/?n=1");
  ASSERT_TRUE(transport->WaitStarted(1));
  std::this_thread::sleep_for(50ms);
  // Resting after the failure: the second waits, the first is never tried again.
  EXPECT_EQ(transport->Started(), std::vector<std::string>{"https://a.com/?n=0"});
  const auto before = std::chrono::steady_clock::now();
  queue.Stop();  // a rest is cut short by the stop
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_EQ(queue.Failed(), 1);
}

TEST(WebHitQueueTest, StopCancelsARequestInFlightAndJoinsWithinASecond) {
  auto transport = std::make_shared<FakeTransport>();
  transport->held = true;
  auto queue = std::make_unique<WebHitQueue>(transport);
  queue->Post("https://a.com/?n=0");
  queue->Post("https://a.com/?n=1");
  ASSERT_TRUE(transport->WaitStarted(1));
  const auto before = std::chrono::steady_clock::now();
  queue.reset();  // the destructor stops and joins
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_TRUE(transport->sawCancel);
  EXPECT_EQ(transport->Started().size(), 1u);  // the queued one is dropped, not sent on the way out
}

TEST(WebHitQueueTest, PostsAfterStopAreDropped) {
  auto transport = std::make_shared<FakeTransport>();
  WebHitQueue queue(transport);
  queue.Stop();
  queue.Stop();
  queue.Post("https://a.com/?n=0");
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(transport->Started().empty());
  EXPECT_EQ(queue.Dropped(), 1);
}

TEST(WebHitServices, TheDefaultServiceRecordsAndSendsNothing) {
  Services::SetWebHits(nullptr);
  auto recorder = std::dynamic_pointer_cast<RecordingWebHits>(Services::WebHitsPtr());
  ASSERT_TRUE(recorder);
  Services::WebHits().Post("https://a.com/?v=1");
  EXPECT_EQ(recorder->Take(), std::vector<std::string>{"https://a.com/?v=1"});
  EXPECT_TRUE(recorder->Posted().empty());
}

class ClientIdTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "client_id_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  static bool IsUuid4(const std::string& s) {
    if (s.size() != 36 || s[14] != '4') return false;
    if (s[19] != '8' && s[19] != '9' && s[19] != 'a' && s[19] != 'b') return false;
    for (size_t i = 0; i < s.size(); ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      if (dash != (s[i] == '-')) return false;
      if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
  }
  fs::path dir;
};

TEST_F(ClientIdTest, MadeOnceRandomAndKeptPrivately) {
  const std::string id = InstallationClientId(dir);
  EXPECT_TRUE(IsUuid4(id)) << id;
  EXPECT_EQ(InstallationClientId(dir), id);  // the same installation, the same identifier
  struct stat st{};
  ASSERT_EQ(::stat((dir / "client-id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Never the machine's own identifier, and not shared by two installations on one machine.
  std::string machine;
  std::ifstream("/etc/machine-id") >> machine;
  if (!machine.empty()) {
    std::string plain = id;
    std::erase(plain, '-');
    EXPECT_NE(plain, machine);
  }
  fs::create_directories(dir / "other");
  EXPECT_NE(InstallationClientId(dir / "other"), id);
}

TEST_F(ClientIdTest, ADamagedFileIsReplacedAndAnUnwritableFolderStillGivesOne) {
  std::ofstream(dir / "client-id") << "not an identifier\n";
  const std::string id = InstallationClientId(dir);
  EXPECT_TRUE(IsUuid4(id)) << id;
  EXPECT_EQ(testing::Slurp(dir / "client-id"), id + "\n");
  if (::geteuid() != 0) {
    fs::create_directories(dir / "ro");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(IsUuid4(InstallationClientId(dir / "ro")));
    EXPECT_FALSE(fs::exists(dir / "ro" / "client-id"));
    fs::permissions(dir / "ro", fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace mimbelu
