// The HTTP client with test transports (never the network): refused URLs, redirects followed and
// checked, size caps, timeouts, completions on the main thread bound to their owner, the assets
// mirror of headless runs and the URL opener.
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "support/test_world.h"

using namespace zs;

namespace {

// Answers from a table; counts what it was asked. With `hold`, blocks until released.
struct FakeTransport : HttpTransport {
  // The transport is moved into the HttpSystem, so the test keeps a second pointer to this state
  // to fill the table, steer `hold` and read `asked`.
  struct Shared {
    // Fetch holds this for its whole run except while it sleeps on `cv`; code that flips `hold`
    // during a running Fetch must take it first.
    std::mutex mu;
    std::condition_variable cv;
    std::map<std::string, HttpReply> table;
    std::vector<std::string> asked;
    bool hold = false;
    bool inlined = true;
  };
  std::shared_ptr<Shared> s;
  explicit FakeTransport(std::shared_ptr<Shared> shared) : s(std::move(shared)) {}
  // The limits are ignored here, so "too large" and "timeout" in the tests must come from the code
  // that calls Fetch. A URL missing from the table gets status 404.
  HttpReply Fetch(const std::string& url, const HttpLimits&, const std::atomic<bool>& cancel) override {
    std::unique_lock<std::mutex> lock(s->mu);
    // Recorded before the wait, so a held request counts as asked too.
    s->asked.push_back(url);
    // Sleeping gives up the mutex, which lets the test clear `hold`. The condition is checked
    // again only on a wake-up, so clearing `hold` must be followed by a notify.
    s->cv.wait(lock, [&] { return !s->hold || cancel.load(); });
    // A cancelled fetch still returns the table's answer, so a late answer really does arrive
    // after the client has given up on it.
    auto it = s->table.find(url);
    if (it != s->table.end()) return it->second;
    HttpReply r;
    r.status = 404;
    return r;
  }
  bool RunsInline() const override { return s->inlined; }
};

HttpReply Ok(std::string body) {
  HttpReply r;
  r.status = 200;
  r.body = std::move(body);
  return r;
}
// `to` may be absolute or relative; it is stored as given and left to the client to resolve
// against the current URL.
HttpReply Redirect(std::string to) {
  HttpReply r;
  r.status = 302;
  r.location = std::move(to);
  return r;
}

// `tw` is declared first because the constructor body asks the world for its HttpSystem.
struct Net {
  test::TestWorld tw;
  std::shared_ptr<FakeTransport::Shared> fake = std::make_shared<FakeTransport::Shared>();
  HttpSystem* http = nullptr;
  std::vector<HttpResponse> got;
  Net() {
    http = tw->Sys<HttpSystem>();
    http->SetTransport(std::make_unique<FakeTransport>(fake));
  }
  // Answers land in `got` in the order they complete. The callback captures `this`, so a Net must
  // stay where it was built while requests are open.
  int Get(const std::string& url, HttpLimits limits = {}) {
    return http->Get(url, limits, Unowned<const HttpResponse&>([this](const HttpResponse& r) { got.push_back(r); }));
  }
  /// Steps frames until `n` answers arrived (or about 5 s of wall time went by).
  void WaitFor(size_t n) {
    // 500 rounds of 10 ms make the 5 s. Running out of rounds reports nothing, so callers must
    // check `got.size()` before they index into it.
    for (int i = 0; i < 500 && got.size() < n; ++i) {
      tw.Step(1);
      if (got.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

}  // namespace

TEST(Http, UnsafeOrMalformedUrlsAreRefusedBeforeAnythingIsSent) {
  struct Case {
    std::string url, why;
  };
  // `why` is a fragment of the expected error. Plain http in either letter case gets its own
  // message; other schemes, missing hosts, relative paths and the empty string share another.
  const Case cases[] = {
      {"http://promo.example/apps.json", "only https is allowed"},
      {"HTTP://promo.example/apps.json", "only https is allowed"},
      {"ftp://promo.example/apps.json", "only absolute https"},
      {"https://", "only absolute https"},
      {"/apps.json", "only absolute https"},
      {"", "only absolute https"},
      {"https://user@promo.example/x", "user name"},
      {"https://promo.example/a b", "space or a control character"},
  };
  Net n;
  for (const Case& c : cases) n.Get(c.url);
  // No frame has been stepped yet, so an entry here could only come from a callback run inside
  // Get.
  EXPECT_TRUE(n.got.empty()) << "refusals complete at the next update, never inside Get";
  n.tw.Step(1);
  ASSERT_EQ(n.got.size(), std::size(cases));
  // One index serves both lists: refusals are expected in the order the requests were made.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(n.got[i].ok) << cases[i].url;
    EXPECT_NE(n.got[i].error.find("refused"), std::string::npos) << n.got[i].error;
    EXPECT_NE(n.got[i].error.find(cases[i].why), std::string::npos) << cases[i].url << ": " << n.got[i].error;
  }
  EXPECT_TRUE(n.fake->asked.empty());
  EXPECT_TRUE(n.tw.HasTrace("\"ev\":\"http\",\"url\":\"http://promo.example/apps.json\",\"state\":\"failed\""));
}

TEST(Http, RedirectsAreFollowedAndCheckedHopByHop) {
  Net n;
  // The first hop is relative to the host, the second to the folder: "next.json" seen from
  // /moved/doc.json becomes /moved/next.json. The third moves to another host.
  n.fake->table["https://a.example/start"] = Redirect("/moved/doc.json");
  n.fake->table["https://a.example/moved/doc.json"] = Redirect("next.json");
  n.fake->table["https://a.example/moved/next.json"] = Redirect("https://b.example/final");
  n.fake->table["https://b.example/final"] = Ok("{}");
  n.fake->table["https://a.example/down"] = Redirect("http://a.example/plain");
  n.fake->table["https://a.example/loop"] = Redirect("https://a.example/loop");
  n.Get("https://a.example/start");
  n.Get("https://a.example/down");
  n.Get("https://a.example/loop");
  n.WaitFor(3);
  ASSERT_EQ(n.got.size(), 3u);
  EXPECT_TRUE(n.got[0].ok) << n.got[0].error;
  // The response carries the URL that finally answered, not the one asked for.
  EXPECT_EQ(n.got[0].url, "https://b.example/final");
  EXPECT_EQ(n.got[0].body, "{}");
  for (const char* hop :
       {"https://a.example/moved/doc.json", "https://a.example/moved/next.json", "https://b.example/final"})
    EXPECT_TRUE(n.tw.HasTrace(std::string("\"url\":\"") + hop + "\",\"state\":\"redirect\"")) << hop;

  EXPECT_FALSE(n.got[1].ok);
  EXPECT_NE(n.got[1].error.find("only https"), std::string::npos) << n.got[1].error;
  EXPECT_EQ(std::count(n.fake->asked.begin(), n.fake->asked.end(), "http://a.example/plain"), 0)
      << "a redirect to plain http is never followed";

  EXPECT_FALSE(n.got[2].ok);
  EXPECT_EQ(n.got[2].error, "too many redirects");
  // The first request is not a redirect, so a loop is fetched once plus kMaxRedirects times before
  // the client gives up.
  EXPECT_EQ(std::count(n.fake->asked.begin(), n.fake->asked.end(), "https://a.example/loop"),
            HttpSystem::kMaxRedirects + 1);
}

TEST(Http, AnswersBeyondTheSizeCapAndErrorStatusesFail) {
  Net n;
  // 100 and 101 bytes sit on either side of the cap of 100: a body of exactly the cap passes, one
  // byte more fails and its body is not handed over.
  n.fake->table["https://a.example/fits"] = Ok(std::string(100, 'x'));
  n.fake->table["https://a.example/big"] = Ok(std::string(101, 'x'));
  HttpReply gone;
  gone.status = 500;
  n.fake->table["https://a.example/broken"] = gone;
  HttpLimits cap{100, 5};
  n.Get("https://a.example/fits", cap);
  n.Get("https://a.example/big", cap);
  n.Get("https://a.example/broken", cap);
  // Not in the table, so the fake's own 404 answers it.
  n.Get("https://a.example/missing", cap);
  n.WaitFor(4);
  ASSERT_EQ(n.got.size(), 4u);
  EXPECT_TRUE(n.got[0].ok);
  EXPECT_EQ(n.got[0].body.size(), 100u);
  EXPECT_FALSE(n.got[1].ok);
  EXPECT_EQ(n.got[1].error, "too large");
  EXPECT_TRUE(n.got[1].body.empty());
  EXPECT_EQ(n.got[2].error, "HTTP 500");
  EXPECT_EQ(n.got[3].error, "HTTP 404");
  EXPECT_TRUE(n.tw.HasTrace("\"url\":\"https://a.example/fits\",\"state\":\"done\",\"status\":200,\"bytes\":100"));
}

TEST(Http, ASlowAnswerTimesOutOnceAndTheLateAnswerIsDropped) {
  Net n;
  // A held Fetch blocks its thread, and this thread is the one that must step frames and later
  // clear `hold`, so the fetch has to run elsewhere.
  n.fake->inlined = false;
  n.fake->hold = true;
  n.fake->table["https://slow.example/doc"] = Ok("late");
  // 0.05 is the time limit in seconds, far below the 5 s WaitFor allows, so the timeout answer
  // comes well before the loop runs out.
  n.Get("https://slow.example/doc", HttpLimits{1024, 0.05f});
  n.WaitFor(1);
  ASSERT_EQ(n.got.size(), 1u);
  EXPECT_FALSE(n.got[0].ok);
  EXPECT_EQ(n.got[0].error, "timeout");
  {
    std::lock_guard<std::mutex> lock(n.fake->mu);
    n.fake->hold = false;
  }
  n.fake->cv.notify_all();
  // 20 rounds of 5 ms give the released fetch about 100 ms to deliver "late"; a second completion
  // would raise the count to 2.
  for (int i = 0; i < 20; ++i) {
    n.tw.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(n.got.size(), 1u);
  EXPECT_EQ(n.http->Pending(), 0);
}

TEST(Http, CompletionsRunOnTheMainThreadAndOnlyForLiveOwners) {
  Net n;
  // Without this the fetch could run on the main thread anyway and the thread check below would
  // prove little.
  n.fake->inlined = false;
  n.fake->table["https://a.example/x"] = Ok("x");
  std::thread::id mainThread = std::this_thread::get_id(), ranOn;
  int kept = 0, dropped = 0, cancelled = 0;
  GameObject* alive = World::Get().CreateObject("Alive", nullptr, false);
  GameObject* doomed = World::Get().CreateObject("Doomed", nullptr, false);
  n.http->Get("https://a.example/x", {}, Bind<const HttpResponse&>(alive, [&](const HttpResponse&) {
                ++kept;
                ranOn = std::this_thread::get_id();
              }));
  n.http->Get("https://a.example/x", {}, Bind<const HttpResponse&>(doomed, [&](const HttpResponse&) { ++dropped; }));
  int id =
      n.http->Get("https://a.example/x", {}, Unowned<const HttpResponse&>([&](const HttpResponse&) { ++cancelled; }));
  // Cancel and Destroy both come before the first step, so no completion has had a chance to run
  // yet.
  n.http->Cancel(id);
  Destroy(doomed);
  // Waits on Pending rather than on a count of answers, as two of the three requests must never
  // call back. The bound is 300 rounds of 5 ms, about 1.5 s.
  for (int i = 0; i < 300 && n.http->Pending() > 0; ++i) {
    n.tw.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(cancelled, 0);
}

TEST(Http, HeadlessWorldsAnswerFromTheAssetsMirrorOnly) {
  std::string dir = test::MakeTempDir("zs-net");
  // The mirror maps a URL to net/, then the host, then the path, below the assets folder.
  std::filesystem::create_directories(dir + "/net/promo.example/apps");
  std::ofstream(dir + "/net/promo.example/apps/list.json") << "{\"ListApp\":[]}";
  std::ofstream(dir + "/secret.txt") << "not for the network";
  {
    // No transport is set in this block, so the answers come from what the world picks for itself.
    // The block also ends the world before its folder is removed.
    WorldConfig cfg;
    cfg.assetsDir = dir;
    World w(cfg);
    w.MakeCurrent();
    HttpSystem* http = w.Sys<HttpSystem>();
    std::vector<HttpResponse> got;
    auto keep = Unowned<const HttpResponse&>([&got](const HttpResponse& r) { got.push_back(r); });
    // The query is no part of the file name: list.json?v=2 is answered from list.json.
    for (const char* url : {"https://promo.example/apps/list.json?v=2", "https://promo.example/apps/../../secret.txt",
                            "https://promo.example/apps/none.json"})
      http->Get(url, {}, keep);
    // The file holds 14 bytes, so a cap of 4 fails it: size caps apply to the mirror as well.
    http->Get("https://promo.example/apps/list.json", HttpLimits{4, 5}, keep);
    w.Step(1.f / 60);
    ASSERT_EQ(got.size(), 4u) << "the mirror answers at the next update, on the main thread";
    EXPECT_TRUE(got[0].ok);
    EXPECT_EQ(got[0].body, "{\"ListApp\":[]}");
    EXPECT_EQ(got[1].error, "HTTP 404");
    EXPECT_EQ(got[2].error, "HTTP 404");
    EXPECT_EQ(got[3].error, "too large");
  }
  std::filesystem::remove_all(dir);
}

TEST(Http, RedirectTargetsResolveAgainstTheirBase) {
  struct Case {
    const char *base, *location, *want;
  };
  // A relative name replaces the base's last path segment and drops its query, so x/y.json?k=1
  // plus z.json gives x/z.json. A leading // keeps only the scheme, and a base without a path
  // gains the slash.
  const Case cases[] = {
      {"https://a.example/x/y.json", "https://b.example/z", "https://b.example/z"},
      {"https://a.example/x/y.json", "//c.example/q", "https://c.example/q"},
      {"https://a.example/x/y.json?k=1", "/root.json", "https://a.example/root.json"},
      {"https://a.example/x/y.json?k=1", "z.json", "https://a.example/x/z.json"},
      {"https://a.example", "z.json", "https://a.example/z.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpResolve(c.base, c.location), c.want) << c.base << " + " << c.location;
}

TEST(UrlOpener, OnlyHttpsReachesThePlatformAndEveryRequestIsTraced) {
  test::TestWorld tw;
  std::vector<std::string> opened;
  // With no handler Open returns false, yet the request is still traced.
  UrlOpener::SetHandler(nullptr);
  EXPECT_FALSE(UrlOpener::Open("https://store.example/app"));
  EXPECT_TRUE(tw.HasTrace("\"ev\":\"url_open\",\"url\":\"https://store.example/app\",\"opened\":false"));

  UrlOpener::SetHandler([&opened](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  EXPECT_TRUE(UrlOpener::Open("https://store.example/app"));
  EXPECT_FALSE(UrlOpener::Open("http://store.example/app"));
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  // The handler outlives this test unless it is cleared, and it holds a reference to the local
  // `opened`.
  UrlOpener::SetHandler(nullptr);
  // The handler accepts whatever it gets, so a single entry shows that the http and file URLs were
  // turned down before reaching it.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example/app");
  EXPECT_TRUE(tw.HasTrace("\"url\":\"https://store.example/app\",\"opened\":true"));
  EXPECT_TRUE(tw.HasTrace("\"url\":\"http://store.example/app\",\"opened\":false,\"why\":\"plain http is refused"));
}

TEST(Http, CurlTransportRefusesPlainHttpItselfAndReportsFailures) {
  // Loopback only, on a port nobody listens on: nothing leaves the machine.
  auto curl = MakeCurlTransport();
  std::atomic<bool> cancel{false};
  // Fetch is called directly, with no HttpSystem in front to refuse the URL, so the refusal has to
  // be the transport's own. Status 0 with an error text means no HTTP answer was received.
  HttpReply plain = curl->Fetch("http://127.0.0.1:9/", HttpLimits{1024, 2}, cancel);
  EXPECT_EQ(plain.status, 0);
  EXPECT_FALSE(plain.error.empty());
  EXPECT_TRUE(plain.body.empty());
  // Here the scheme is allowed and the connection itself fails; it is reported in the same form.
  HttpReply closed = curl->Fetch("https://127.0.0.1:9/", HttpLimits{1024, 2}, cancel);
  EXPECT_EQ(closed.status, 0);
  EXPECT_FALSE(closed.error.empty());
}
