#pragma once
// WebHitQueue: the desktop's web hits, sent one after another by a single worker thread.
//
//   auto hits = std::make_shared<WebHitQueue>(std::make_shared<CurlTransport>());
//   Services::SetWebHits(hits);
//   ... hits->Stop();            // at exit: the worker is stopped and joined within a second
//
// Post never waits: it queues the hit and returns. The queue is bounded: while the network is
// away (a send fails, and the worker rests a little before the next one), new hits push the
// oldest out, so memory stays flat however long the game runs offline. A hit that failed is not
// sent again. Anything but an https URL is refused before it is queued.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/WebHit.h"

namespace mimbelu {

// Sends one request and answers whether it reached the server. Called on the worker thread
// only. `cancelled` turns true when the queue stops; a transport checks it while it waits, so a
// request in flight ends at once.
class WebHitTransport {
public:
  virtual ~WebHitTransport() = default;
  virtual bool Get(const std::string& url, const std::function<bool()>& cancelled) = 0;
};

class WebHitQueue final : public WebHits {
public:
  explicit WebHitQueue(std::shared_ptr<WebHitTransport> transport, size_t capacity = 64,
                       std::chrono::milliseconds restAfterFailure = std::chrono::seconds(5));
  ~WebHitQueue() override;  // stops and joins
  WebHitQueue(const WebHitQueue&) = delete;
  WebHitQueue& operator=(const WebHitQueue&) = delete;

  void Post(std::string url) override;
  // Stops the worker (a request in flight is cancelled) and joins it; what is still queued is
  // dropped. Later posts are dropped too. Safe to call twice.
  void Stop();

  // Counters, for tests and the log.
  int64_t Sent() const { return sent_; }
  int64_t Failed() const { return failed_; }
  int64_t Dropped() const { return dropped_; }
  int64_t Refused() const { return refused_; }
  size_t Queued() const;

private:
  void Work();

  std::shared_ptr<WebHitTransport> transport_;
  const size_t capacity_;
  const std::chrono::milliseconds rest_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> sent_{0}, failed_{0}, dropped_{0}, refused_{0};
  std::thread worker_;
};

}  // namespace mimbelu
