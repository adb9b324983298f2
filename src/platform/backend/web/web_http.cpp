// The browser build has no network client yet: every request is answered at once (inline, so
// no worker thread is started) with a failure its requester already handles (the promotion
// simply does not show). Nothing from the network is decoded in the page.
#include "platform/net/http.h"

namespace zs {
namespace {

class OfflineTransport final : public HttpTransport {
 public:
  HttpReply Fetch(const std::string&, const HttpLimits&, const std::atomic<bool>&) override {
    HttpReply r;
    r.error = "no network in the browser build";
    return r;
  }
  bool RunsInline() const override { return true; }
};

}  // namespace

std::unique_ptr<HttpTransport> MakeOfflineTransport() { return std::make_unique<OfflineTransport>(); }

}  // namespace zs
