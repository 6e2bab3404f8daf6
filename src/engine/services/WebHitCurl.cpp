/*
 * Performs one GET on the calling thread by driving a curl easy handle through a multi handle,
 * both made for that call and released before it returns. Between calls an instance keeps just its
 * two timeouts. Success means a finished transfer with a 2xx status, so a refused URL, a cancel, a
 * timeout and a redirect answer all come back as false.
 */
#include "engine/services/WebHitCurl.h"

#include <mutex>

#include <curl/curl.h>

#include "engine/services/WebHit.h"

namespace mimbelu {
namespace {

// Returning the full size tells libcurl the data was consumed; a smaller count would end the
// transfer with a write error.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

CurlTransport::CurlTransport(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout)
    : connect_(connectTimeout), total_(totalTimeout) {
  // Once per process, before any handle (it is not thread-safe itself).
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool CurlTransport::Get(const std::string& url, const std::function<bool()>& cancelled) {
  if (!IsHttpsUrl(url)) return false;
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(total_.count()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mimbelu");
  // The multi interface, polled in tenths of a second: a stop never waits for a slow server
  // or a name lookup.
  CURLM* multi = curl_multi_init();
  if (!multi) {
    curl_easy_cleanup(curl);
    return false;
  }
  curl_multi_add_handle(multi, curl);
  // Stays in place when a cancel breaks the loop, so the result is false even if a 2xx status had
  // already arrived.
  CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
  for (int running = 1; running > 0;) {
    if (cancelled()) break;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      // Holds if no DONE message turns up, so a transfer without a result counts as failed.
      rc = CURLE_RECV_ERROR;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) rc = msg->data.result;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
  // for.
  curl_multi_remove_handle(multi, curl);
  curl_easy_cleanup(curl);
  curl_multi_cleanup(multi);
  return rc == CURLE_OK && status >= 200 && status < 300;
}

}  // namespace mimbelu
