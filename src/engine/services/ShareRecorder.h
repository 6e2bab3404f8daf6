#pragma once
// Test double for sharing: keeps every request and the size of its picture; writes nothing.
//
//   auto rec = std::make_shared<RecordingShare>();
//   Services::SetShare(rec);
//   ... EXPECT_EQ(rec->Shared().at(0).intent.mimeType, "image/jpeg");
#include <string>
#include <vector>

#include "engine/services/Share.h"

namespace mimbelu {

struct SharedPicture {
  ShareIntent intent;
  std::string file;  // where the backend put it
  size_t bytes = 0;
};

class RecordingShare final : public Share {
public:
  std::string ShareJpeg(const ShareIntent& intent, const std::vector<uint8_t>& jpeg) override {
    if (jpeg.empty()) return {};
    const std::string name = "shared-" + std::to_string(shared_.size() + 1) + ".jpg";
    shared_.push_back({intent, name, jpeg.size()});
    return name;
  }
  const std::vector<SharedPicture>& Shared() const { return shared_; }

private:
  std::vector<SharedPicture> shared_;
};

}  // namespace mimbelu
