/*
 * Passes URLs from posting threads to one worker through a bounded deque. The mutex guards the
 * deque, while the stop flag and the counters are atomics read without it. The worker sends
 * outside the lock, so a slow request does not hold up Post.
 */
#include "engine/services/WebHitQueue.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace mimbelu {

WebHitQueue::WebHitQueue(std::shared_ptr<WebHitTransport> transport, size_t capacity,
                         std::chrono::milliseconds restAfterFailure)
    : transport_(std::move(transport)), capacity_(capacity > 0 ? capacity : 1), rest_(restAfterFailure) {
  if (transport_) worker_ = std::thread([this] { Work(); });
}

WebHitQueue::~WebHitQueue() { Stop(); }

void WebHitQueue::Post(std::string url) {
  if (!IsHttpsUrl(url)) {
    // Never the URL itself: it may be anything a caller passed.
    ++refused_;
    Log::Warning("web analytics: a hit that is not an https address was refused");
    return;
  }
  if (stopping_ || !transport_) {
    ++dropped_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // The constructor raises a capacity of 0 to 1, so a full queue has a front to pop. With 64
    // waiting, the next post drops the oldest and 64 remain.
    if (queue_.size() >= capacity_) {
      queue_.pop_front();
      ++dropped_;
    }
    queue_.push_back(std::move(url));
  }
  wake_.notify_one();
}

void WebHitQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !worker_.joinable()) return;
    // Set under the mutex, so the worker cannot test its wait condition, miss the change and then
    // sleep through the notify.
    stopping_ = true;
    dropped_ += static_cast<int64_t>(queue_.size());
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

size_t WebHitQueue::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void WebHitQueue::Work() {
  const std::function<bool()> cancelled = [this] { return stopping_.load(); };
  for (;;) {
    std::string url;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      url = std::move(queue_.front());
      queue_.pop_front();
    }
    if (transport_->Get(url, cancelled)) {
      ++sent_;
      continue;
    }
    // A request cut short by Stop counts as neither sent nor failed.
    if (stopping_) return;
    // Counted, not logged: the log belongs to the main thread, and a network's moods are no
    // news to the player.
    ++failed_;
    std::unique_lock lock(mutex_);
    // Waits on the stop flag alone: new posts do not shorten the rest, but Stop does.
    wake_.wait_for(lock, rest_, [this] { return stopping_.load(); });
    if (stopping_) return;
  }
}

}  // namespace mimbelu
