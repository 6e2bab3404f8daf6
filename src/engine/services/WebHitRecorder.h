#pragma once
// Test double for web hits: keeps every URL it is given, in order, and sends nothing.
//
//   auto rec = std::make_shared<RecordingWebHits>();
//   Services::SetWebHits(rec);
//   ... EXPECT_EQ(rec->Posted().size(), 1u);
//   std::vector<std::string> since = rec->Take();   // and forgets them
#include <string>
#include <utility>
#include <vector>

#include "engine/services/WebHit.h"

namespace mimbelu {

class RecordingWebHits final : public WebHits {
public:
  void Post(std::string url) override { posted_.push_back(std::move(url)); }
  const std::vector<std::string>& Posted() const { return posted_; }
  std::vector<std::string> Take() { return std::exchange(posted_, {}); }

private:
  std::vector<std::string> posted_;
};

}  // namespace mimbelu
