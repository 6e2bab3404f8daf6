#pragma once
// Test double for local notifications (and the default service): keeps every request.
//
//   auto rec = std::make_shared<RecordingNotifications>();
//   Services::SetNotifications(rec);
//   ... EXPECT_EQ(rec->Pending().front().text, "Cuna Unlocked !!!");
//   EXPECT_EQ(rec->Cancelled(), std::vector<int32_t>{0});
//
// Pending: scheduled and not cancelled, in the order scheduled (scheduling an id again moves it
// to the end with its new data). Shown: every Show, in order. It shows nothing itself and does
// not fire pending ones when their instant passes: that is the platform's part.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/services/Notifications.h"

namespace mimbelu {

class RecordingNotifications final : public Notifications {
public:
  void Schedule(const Notification& n) override {
    Erase(n.id);
    pending_.push_back(n);
  }
  void Cancel(int32_t id) override {
    cancelled_.push_back(id);
    Erase(id);
  }
  bool Show(const Notification& n) override {
    shown_.push_back(n);
    return true;
  }

  const std::vector<Notification>& Pending() const { return pending_; }
  const std::vector<Notification>& Shown() const { return shown_; }
  const std::vector<int32_t>& Cancelled() const { return cancelled_; }
  // The pending one with this id, or null.
  const Notification* FindPending(int32_t id) const {
    for (const Notification& n : pending_)
      if (n.id == id) return &n;
    return nullptr;
  }
  // Pending ones, then shown ones: what the scenario runner lists.
  std::vector<Notification> Listed() const {
    std::vector<Notification> out = pending_;
    out.insert(out.end(), shown_.begin(), shown_.end());
    return out;
  }
  void Clear() {
    pending_.clear();
    shown_.clear();
    cancelled_.clear();
  }

private:
  void Erase(int32_t id) {
    std::erase_if(pending_, [id](const Notification& n) { return n.id == id; });
  }

  std::vector<Notification> pending_;
  std::vector<Notification> shown_;
  std::vector<int32_t> cancelled_;
};

}  // namespace mimbelu
