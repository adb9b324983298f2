// The network transport: libcurl, one easy handle per request, https only, TLS verification on.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/net/http.h"

namespace zs {
namespace {

// Shared by the two curl callbacks during one Fetch; it lives on that call's stack.
struct Sink {
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// The size is tested before appending, so the body never passes `cap`: with 90 of 100 bytes held,
// a block of 20 is dropped whole.
size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  if (sink->body.size() + n > sink->cap) {
    sink->tooLarge = true;
    return 0;  // curl stops with a write error
  }
  sink->body.append(data, n);
  return n;
}

// A non-zero result makes curl abort the transfer; curl also calls this while no data arrives, so
// a stalled request can be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Sink*>(user)->cancel->load() ? 1 : 0;
}

class CurlTransport : public HttpTransport {
 public:
  CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  HttpReply Fetch(const std::string& url, const HttpLimits& limits, const std::atomic<bool>& cancel) override {
    HttpReply r;
    CURL* c = curl_easy_init();
    if (!c) {
      r.error = "cannot start a request";
      return r;
    }
    Sink sink;
    sink.cap = limits.maxBytes;
    sink.cancel = &cancel;
    // The floor of 100 ms matters because curl reads a timeout of 0 as no limit.
    long timeoutMs = long(std::max(0.1f, limits.timeoutSeconds) * 1000);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are checked and followed by HttpSystem
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10000L));
    // Keeps curl from using signals for timeouts, which would be unsound on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Refuses early when the server declares its length; Write covers answers that do not.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "zestrels");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // Without this curl would not call Progress.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);

    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    char* type = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
    char* location = nullptr;
    // Curl gives this URL already absolute. Like `type`, the string belongs to the handle and must
    // be copied before cleanup.
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) r.location = location;
    // `tooLarge` comes first because stopping in Write surfaces as a plain write error in `rc`.
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      r.error = "too large";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      r.error = "timeout";
    } else if (rc != CURLE_OK) {
      r.error = curl_easy_strerror(rc);
    } else {
      r.body = std::move(sink.body);
    }
    // Headers may have arrived before the failure; a failed reply must carry status 0.
    if (!r.error.empty()) r.status = 0;
    curl_easy_cleanup(c);
    return r;
  }
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace zs
