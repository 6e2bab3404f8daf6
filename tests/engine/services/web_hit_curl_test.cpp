// The libcurl transport against a server on this machine that takes the connection and never
// answers (nothing leaves the machine): its total timeout ends the request, a stop of the queue
// ends it sooner, and what is not https is never tried.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

#include "engine/services/WebHitCurl.h"

namespace mimbelu {
namespace {
using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 whose connections the kernel completes and nobody reads.
class SilentServer {
public:
  SilentServer() {
    // A proxy named by the environment would take the request away from this machine.
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(CurlTransportTest, ASilentServerIsLeftAtTheTotalTimeout) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  CurlTransport transport(10s, 300ms);  // the total one is the sooner here
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(transport.Get("https://127.0.0.1:" + std::to_string(server.port()) + "/collect?v=1", [] { return false; }));
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 5s);  // far below the 10 s connect timeout, with room for a busy machine
}

TEST(CurlTransportTest, AStopEndsARequestInFlightWithinASecond) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  CurlTransport transport(30s, 60s);
  std::atomic<bool> stop{false};
  std::chrono::steady_clock::time_point stopped;
  std::thread stopper([&] {
    std::this_thread::sleep_for(200ms);
    stopped = std::chrono::steady_clock::now();
    stop = true;
  });
  EXPECT_FALSE(transport.Get("https://127.0.0.1:" + std::to_string(server.port()) + "/", [&] { return stop.load(); }));
  const auto returned = std::chrono::steady_clock::now();
  stopper.join();
  // Counted from the stop itself, so a slow start of the request does not eat the second.
  EXPECT_LT(returned - stopped, 1s);
}

TEST(CurlTransportTest, OnlyHttpsIsTried) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  CurlTransport transport(30s, 60s);
  const auto before = std::chrono::steady_clock::now();
  // A plain http address would hang on the silent server; it is refused at once instead.
  EXPECT_FALSE(transport.Get("http://127.0.0.1:" + std::to_string(server.port()) + "/", [] { return false; }));
  EXPECT_FALSE(transport.Get("file:///etc/passwd", [] { return false; }));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);  // a try would hang for the 30 s
}

}  // namespace
}  // namespace mimbelu
