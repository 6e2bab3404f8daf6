#pragma once
// Test double for links: keeps every URL it is asked to open, in order, and opens nothing.
//
//   auto rec = std::make_shared<RecordingLinks>();
//   Services::SetLinks(rec);
//   ... EXPECT_EQ(rec->Opened(), std::vector<std::string>{"https://pilvo.com/"});
#include <string>
#include <vector>

#include "engine/services/Links.h"

namespace mimbelu {

class RecordingLinks final : public Links {
public:
  bool Open(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }
  const std::vector<std::string>& Opened() const { return opened_; }
  void Clear() { opened_.clear(); }

private:
  std::vector<std::string> opened_;
};

}  // namespace mimbelu
