#pragma once
// CurlTransport: one web hit as an https GET through libcurl, for WebHitQueue's worker.
//
//   auto hits = std::make_shared<WebHitQueue>(std::make_shared<CurlTransport>());
//
// https only (other protocols and redirects to them are refused by libcurl itself), the server's
// certificate checked, a connect timeout and a total timeout, no signals, and the body of the
// answer thrown away unread. A stop of the queue aborts a request in flight within a tenth of
// a second.
#include <chrono>

#include "engine/services/WebHitQueue.h"

namespace mimbelu {

class CurlTransport final : public WebHitTransport {
public:
  explicit CurlTransport(std::chrono::milliseconds connectTimeout = std::chrono::seconds(5),
                         std::chrono::milliseconds totalTimeout = std::chrono::seconds(10));
  bool Get(const std::string& url, const std::function<bool()>& cancelled) override;

private:
  std::chrono::milliseconds connect_, total_;
};

}  // namespace mimbelu
