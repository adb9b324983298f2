/*
 * A request lives on as two records sharing one id and one cancel flag: a waiting entry holding
 * the callback on the main thread, and a job in a queue guarded by the mutex. The job runs either
 * on the worker thread or inside Update, depending on the transport, and both paths use the same
 * redirect loop. Results gather in a finished list, and Update matches them to waiting entries by
 * id, writes the trace and runs the callbacks. A result whose waiting entry is gone is dropped,
 * which is how cancelling and timing out work. Opening a URL outside the game shares the same URL
 * check.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/log/log.h"
#include "platform/trace/trace.h"

namespace zs {
namespace {

// Only `s` is lowered, so `prefix` must be given in lower case. The cast matters because tolower
// is undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// "https://host/path?q" -> host and "/path?q".
bool SplitHttps(const std::string& url, std::string& host, std::string& rest) {
  const std::string scheme = "https://";
  if (!StartsWithNoCase(url, scheme)) return false;
  size_t start = scheme.size();
  size_t end = url.find_first_of("/?#", start);
  host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  rest = end == std::string::npos ? "/" : url.substr(end);
  return !host.empty();
}

// A null `r` marks a step without an answer yet (request, redirect), and the event then has no
// status or bytes.
void TraceHttp(const char* state, const std::string& url, const HttpResponse* r) {
  TraceEvent ev("http");
  ev.Str("url", url).Str("state", state);
  if (r) {
    ev.Int("status", r->status).Int("bytes", int64_t(r->body.size()));
    if (!r->error.empty()) ev.Str("why", r->error);
  }
  ev.Emit();
}

// Reads answers from files under `root_`. Of the limits it applies only maxBytes, and it does not
// look at the cancel flag.
class MirrorTransport : public HttpTransport {
 public:
  explicit MirrorTransport(std::string root) : root_(std::move(root)) {}
  HttpReply Fetch(const std::string& url, const HttpLimits& limits, const std::atomic<bool>&) override {
    HttpReply r;
    std::string host, rest;
    if (!SplitHttps(url, host, rest)) {
      r.error = "not an https URL";
      return r;
    }
    // Query and fragment take no part in the file name: "/a.json?v=2" reads a.json.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path = host + rest;
    if (!SafeRelative(path)) {
      r.status = 404;
      return r;
    }
    std::ifstream in(root_ + "/" + path, std::ios::binary);
    if (!in) {
      r.status = 404;
      return r;
    }
    std::string body;
    char buf[8192];
    // The last read usually comes up short and fails, yet its bytes count, hence the gcount test.
    // A 10000-byte file gives 8192, then 1808 with the stream failed, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      body.append(buf, size_t(in.gcount()));
      if (body.size() > limits.maxBytes) {
        r.error = "too large";
        return r;
      }
    }
    r.status = 200;
    r.body = std::move(body);
    if (path.ends_with(".json")) r.contentType = "application/json";
    if (path.ends_with(".png")) r.contentType = "image/png";
    return r;
  }
  bool RunsInline() const override { return true; }

 private:
  // Segments of letters, digits, '-', '_', '.' only; none empty, "." or "..".
  static bool SafeRelative(const std::string& path) {
    size_t start = 0;
    // `<=` lets a trailing slash be seen as an empty last segment: for "h/" the second pass starts
    // at 2, the size, finds "" and refuses. So a URL ending in '/' answers 404, as does a host
    // with a port, because ':' is not an allowed character.
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (seg.empty() || seg == "." || seg == "..") return false;
      for (unsigned char c : seg)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return true;
  }
  std::string root_;
};

}  // namespace

// Get, each hop of Perform and UrlOpener::Open all rely on this check. Plain http is tested before
// the general https test only to give a more exact message.
std::string HttpUrlProblem(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "the URL holds a space or a control character";
  if (StartsWithNoCase(url, "http://")) return "plain http is refused: only https is allowed";
  std::string host, rest;
  if (!SplitHttps(url, host, rest)) return "only absolute https URLs are allowed";
  // Only the host part is searched, so an '@' later in the path or query is accepted.
  if (host.find('@') != std::string::npos) return "a URL with a user name is refused";
  return "";
}

std::string HttpResolve(const std::string& base, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  size_t schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos) return location;
  if (location.starts_with("//")) return base.substr(0, schemeEnd + 1) + location;
  size_t hostEnd = base.find_first_of("/?#", schemeEnd + 3);
  std::string origin = base.substr(0, hostEnd);
  if (location.starts_with("/")) return origin + location;
  std::string path = hostEnd == std::string::npos ? "/" : base.substr(hostEnd);
  path = path.substr(0, path.find_first_of("?#"));
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

std::unique_ptr<HttpTransport> MakeMirrorTransport(std::string root) {
  return std::make_unique<MirrorTransport>(std::move(root));
}

// ---- HttpSystem ----

HttpSystem::HttpSystem() = default;

HttpSystem::~HttpSystem() { StopWorker(); }

// The flag is set under the lock so the worker cannot miss it between testing its condition and
// going to sleep. A job being fetched has already left `queue_`, so its cancel flag is reached
// through `waiting_`. The join comes after the lock is released, since the worker needs `mu_` to
// finish.
void HttpSystem::StopWorker() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
    for (Job& j : queue_) j.cancel->store(true);
    for (Waiting& w : waiting_) w.cancel->store(true);
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Called by Get with `mu_` held, so it must not lock it again.
std::unique_ptr<HttpTransport> HttpSystem::DefaultTransport() const {
  // Headless runs must give the same trace for the same inputs and never reach the network.
  if (!world || world->config().headless)
    return MakeMirrorTransport((world ? world->config().assetsDir : "assets") + "/net");
#ifdef __EMSCRIPTEN__
  return MakeOfflineTransport();
#else
  return MakeCurlTransport();
#endif
}

// A fetch in progress holds its own shared pointer, so the replaced transport stays alive until
// that fetch ends. Null leaves the choice to the next Get.
void HttpSystem::SetTransport(std::unique_ptr<HttpTransport> transport) {
  std::lock_guard<std::mutex> lock(mu_);
  transport_ = transport ? std::shared_ptr<HttpTransport>(std::move(transport)) : nullptr;
}

void HttpSystem::EnsureWorker() {
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
}

int HttpSystem::Get(const std::string& url, HttpLimits limits, HttpCallback done) {
  int id = nextId_++;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  // The clock starts here, so time spent queued counts, and so do all redirects together, although
  // each hop is handed the full timeout. The extra 500 ms lets the transport report its own
  // timeout first: a 10 s limit gives a deadline of 10.5 s.
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(int64_t(std::max(0.f, limits.timeoutSeconds) * 1000) + 500);
  waiting_.push_back({id, std::move(done), deadline, cancel});
  TraceHttp("request", url, nullptr);
  std::lock_guard<std::mutex> lock(mu_);
  if (!transport_) transport_ = DefaultTransport();
  if (std::string why = HttpUrlProblem(url); !why.empty()) {
    HttpResponse r;
    r.url = url;
    r.error = "refused: " + why;
    finished_.push_back({id, std::move(r), {}});
    return id;
  }
  queue_.push_back({id, url, limits, deadline, cancel});
  // An inline job simply stays queued until Update takes it; no thread is started for it.
  if (!transport_->RunsInline()) {
    EnsureWorker();
    cv_.notify_one();
  }
  return id;
}

// Clearing the entry silences the callback at once, while the flag makes a queued job be skipped
// and a running fetch stop. An unknown or completed id does nothing.
void HttpSystem::Cancel(int id) {
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
    if (it->id == id) {
      it->cancel->store(true);
      waiting_.erase(it);
      return;
    }
}

int HttpSystem::Pending() const { return int(waiting_.size()); }

void HttpSystem::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Stopping wins over remaining work: jobs still queued are dropped.
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (job.cancel->load()) continue;
    std::vector<std::string> hops;
    // Runs without `mu_`, which Perform takes itself and which Get and Update need during a slow
    // fetch.
    HttpResponse r = Perform(job, hops);
    std::lock_guard<std::mutex> lock(mu_);
    finished_.push_back({job.id, std::move(r), std::move(hops)});
  }
}

// May run on either thread, so it takes `transport_` under the lock and hands the redirects back
// in `hops` for Update to trace.
HttpResponse HttpSystem::Perform(const Job& job, std::vector<std::string>& hops) {
  std::shared_ptr<HttpTransport> transport;
  {
    std::lock_guard<std::mutex> lock(mu_);
    transport = transport_;
  }
  HttpResponse r;
  r.url = job.url;
  // Hop 0 is the original URL, so five redirects allow six fetches; a redirect in the sixth answer
  // ends in "too many redirects".
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    if (std::string why = HttpUrlProblem(r.url); !why.empty()) {
      r.error = "refused: " + why;
      return r;
    }
    if (!transport) {
      r.error = "no transport";
      return r;
    }
    HttpReply reply = transport->Fetch(r.url, job.limits, *job.cancel);
    // Tested before the reply's error, so an aborted transfer is reported as cancelled and not as
    // a transport failure.
    if (job.cancel->load()) {
      r.error = "cancelled";
      return r;
    }
    r.status = reply.status;
    r.contentType = reply.contentType;
    if (!reply.error.empty()) {
      r.error = reply.error;
      return r;
    }
    // A 3xx without a location falls through and fails as "HTTP 304" or the like.
    if (reply.status >= 300 && reply.status < 400 && !reply.location.empty()) {
      r.url = HttpResolve(r.url, reply.location);
      hops.push_back(r.url);
      continue;
    }
    if (reply.body.size() > job.limits.maxBytes) {
      r.error = "too large";
      return r;
    }
    if (reply.status < 200 || reply.status >= 300) {
      r.error = "HTTP " + std::to_string(reply.status);
      return r;
    }
    r.ok = true;
    r.body = std::move(reply.body);
    return r;
  }
  r.error = "too many redirects";
  return r;
}

// Both lists are swapped out so that fetching and callbacks run unlocked; a callback may call Get,
// which locks `mu_`.
void HttpSystem::Update() {
  std::vector<Done> done;
  std::deque<Job> inlineJobs;
  {
    std::lock_guard<std::mutex> lock(mu_);
    done.swap(finished_);
    if (transport_ && transport_->RunsInline()) inlineJobs.swap(queue_);
  }
  for (const Job& job : inlineJobs) {
    if (job.cancel->load()) continue;
    std::vector<std::string> hops;
    HttpResponse r = Perform(job, hops);
    done.push_back({job.id, std::move(r), std::move(hops)});
  }
  auto now = std::chrono::steady_clock::now();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (now < it->deadline) {
      ++it;
      continue;
    }
    // The transport should have given up by now; the caller hears of it either way.
    it->cancel->store(true);
    HttpResponse r;
    r.error = "timeout";
    // The entry stays in `waiting_` for the loop below to find. A real answer already in `done`
    // comes earlier in the list and wins over this one.
    done.push_back({it->id, std::move(r), {}});
    ++it;
  }
  for (Done& d : done) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == d.id; });
    if (it == waiting_.end()) continue;  // cancelled, or already answered as timed out
    HttpCallback cb = std::move(it->done);
    // Removed before the callback runs, because the callback may call Get or Cancel and change
    // `waiting_`.
    waiting_.erase(it);
    HttpResponse& r = d.response;
    for (const std::string& hop : d.hops) TraceHttp("redirect", hop, nullptr);
    TraceHttp(r.ok ? "done" : "failed", r.url, &r);
    if (!r.ok) Log::Warning("HTTP GET " + r.url + " failed: " + r.error);
    cb(r);
  }
}

// ---- UrlOpener ----

namespace {
UrlOpener::Handler& OpenerHandler() {
  static UrlOpener::Handler h;
  return h;
}
}  // namespace

void UrlOpener::SetHandler(Handler h) { OpenerHandler() = std::move(h); }

// `why` holds the first obstacle, and each later step runs only while it is empty, so the handler
// never sees a URL that failed the check.
bool UrlOpener::Open(const std::string& url) {
  std::string why = HttpUrlProblem(url);
  bool opened = false;
  if (why.empty() && !OpenerHandler()) why = "no URL opener in this run";
  if (why.empty()) {
    opened = OpenerHandler()(url);
    if (!opened) why = "the platform could not open it";
  }
  TraceEvent ev("url_open");
  ev.Str("url", url).Bool("opened", opened);
  if (!why.empty()) ev.Str("why", why);
  ev.Emit();
  if (!opened) Log::Info("URL not opened (" + why + "): " + url);
  return opened;
}

}  // namespace zs
