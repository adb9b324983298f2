// HTTP GET for small documents and images: HTTPS only, certificates checked, size-capped, with
// timeouts, asynchronous (one worker thread), every completion run on the main thread in the
// world's Update phase, bound to its requester's life.
//
//   world.Sys<HttpSystem>()->Get(url, HttpLimits{64 << 10, 10},
//                                Bind<const HttpResponse&>(this, [this](const HttpResponse& r) { ... }));
//
// Safe form: a URL that is not https:// is refused before anything is sent (and said so in the
// response's error and a warning); redirects are followed by this client (at most
// kMaxRedirects), each one checked the same way, so a redirect to http:// is refused too.
// Every URL requested, redirected to, refused or answered is traced:
//   {"ev":"http","url":U,"state":"request"|"redirect"|"done"|"failed","status":S,"bytes":B,"why":W}
//
// Where answers come from: a transport. The window build talks to the network through libcurl;
// headless worlds (tests, autoplay, CI) never touch the network: their default transport
// answers from the assets folder's mirror `net/<host>/<path>` (deterministic runs), and tests
// install their own with SetTransport.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/world.h"

namespace zs {

/// Caps of one request. A larger answer fails ("too large"); a slower one fails ("timeout").
struct HttpLimits {
  size_t maxBytes = size_t(1) << 20;  ///< body bytes
  float timeoutSeconds = 15;          ///< whole request, wall-clock seconds
};

struct HttpResponse {
  bool ok = false;          ///< a 2xx answer within the limits
  int status = 0;           ///< HTTP status (0 when none arrived)
  std::string url;          ///< the URL finally answered (after redirects)
  std::string body;         ///< the body (empty unless ok)
  std::string contentType;  ///< as sent by the server
  std::string error;        ///< why it failed ("" when ok)
};

/// One answer of a transport: what came back for exactly the URL asked, without following
/// redirects (a 3xx answer carries its Location).
struct HttpReply {
  int status = 0;
  std::string body;
  std::string contentType;
  std::string location;  ///< the Location header of a redirect
  std::string error;     ///< a transport failure ("timeout", "connection refused"...); status 0
};

/// Fetches one URL, blocking; runs on the worker thread. It must respect `limits` (a body
/// past maxBytes is cut off and answered with error "too large") and stop soon after `cancel`
/// becomes true.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual HttpReply Fetch(const std::string& url, const HttpLimits& limits, const std::atomic<bool>& cancel) = 0;
  /// True for a transport fast and local enough to run on the main thread, at the next Update
  /// (its answers then arrive on a known frame: runs stay repeatable).
  virtual bool RunsInline() const { return false; }
};

/// libcurl: TLS peer and host verification on, no redirects followed by curl, https only.
std::unique_ptr<HttpTransport> MakeCurlTransport();
/// The browser build's: fails every request at once (backend/web).
std::unique_ptr<HttpTransport> MakeOfflineTransport();
/// Answers https://HOST/PATH from the file `root/HOST/PATH` (404 when there is none); names
/// that could leave the folder are refused.
std::unique_ptr<HttpTransport> MakeMirrorTransport(std::string root);

/// Why `url` may not be requested ("" when it may): only absolute https URLs with a host.
std::string HttpUrlProblem(const std::string& url);
/// `location` resolved against `base` (absolute, "//host/..", "/path" or relative to base's folder).
std::string HttpResolve(const std::string& base, const std::string& location);

using HttpCallback = Callback<const HttpResponse&>;

class HttpSystem : public System {
 public:
  static constexpr int kMaxRedirects = 5;

  HttpSystem();
  ~HttpSystem() override;

  /// Starts a GET; `done` runs once on the main thread (skipped when its owner died). A refused
  /// URL completes at the next Update, never inside this call. Returns a request id.
  int Get(const std::string& url, HttpLimits limits, HttpCallback done);
  /// Drops a request: its callback never runs.
  void Cancel(int id);
  /// Requests not yet completed.
  int Pending() const;

  /// Replaces the transport (tests); null restores the default of this world.
  void SetTransport(std::unique_ptr<HttpTransport> transport);

  void Update() override;

 private:
  struct Job {
    int id = 0;
    std::string url;
    HttpLimits limits;
    std::chrono::steady_clock::time_point deadline;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  struct Done {
    int id = 0;
    HttpResponse response;
    std::vector<std::string> hops;  // the URLs redirected to, in order
  };
  struct Waiting {
    int id = 0;
    HttpCallback done;
    std::chrono::steady_clock::time_point deadline;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  void Run();
  HttpResponse Perform(const Job& job, std::vector<std::string>& hops);
  void EnsureWorker();
  std::unique_ptr<HttpTransport> DefaultTransport() const;
  void StopWorker();

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  std::vector<Done> finished_;
  std::vector<Waiting> waiting_;  // main thread only
  std::shared_ptr<HttpTransport> transport_;
  std::thread worker_;
  bool stop_ = false;
  int nextId_ = 1;
};

/// Opening a URL outside the game (a store page). Only https URLs are opened, never through a
/// shell; each request is traced {"ev":"url_open","url":U,"opened":B[,"why":W]}. Without a
/// handler (headless runs) nothing opens: the trace says so.
struct UrlOpener {
  using Handler = std::function<bool(const std::string& url)>;
  /// Installed by the window backend (SDL_OpenURL); empty: URLs are traced, not opened.
  static void SetHandler(Handler h);
  /// True when the URL was handed to the platform.
  static bool Open(const std::string& url);
};

}  // namespace zs
