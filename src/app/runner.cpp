#include "app/runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/assets_dir.h"
#include "app/autoplay.h"
#include "app/options.h"
#include "platform/backend/backend.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/engine.h"
#include "platform/input/script.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/trace/trace.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/web.h"
#endif

namespace zs::app {
namespace {

// What a stalled run was waiting for: the routines still waiting, by owner, so a stuck route
// says where to look.
void PrintWaiting(World& world) {
  static const char* kinds[] = {
      "nothing", "seconds", "real seconds", "the next frame", "the end of the frame", "a condition", "another routine"};
  const auto waiting = world.routines().WaitingRoutines();
  const size_t shown = std::min<size_t>(waiting.size(), 12);
  for (size_t i = 0; i < shown; ++i) {
    const auto& w = waiting[i];
    std::string who = "a global routine";
    if (w.owner && w.owner->gameObject()) who = w.owner->gameObject()->name() + " (" + w.owner->TypeName() + ")";
    const char* what = kinds[std::min(size_t(w.wait), std::size(kinds) - 1)];
    if (w.wait == WaitKind::Seconds || w.wait == WaitKind::RealSeconds)
      std::fprintf(stderr, "  waiting: %s, tag %s, for %s until %.1f s\n", who.c_str(), w.tag.c_str(), what, w.until);
    else
      std::fprintf(stderr, "  waiting: %s, tag %s, for %s\n", who.c_str(), w.tag.c_str(), what);
  }
  if (waiting.size() > shown) std::fprintf(stderr, "  ... and %zu more\n", waiting.size() - shown);
}

bool IsDir(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsFile(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas; the browser's environment has no display variables
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}
int Fail(const std::string& msg) {
  std::fprintf(stderr, "zestrels: %s\n", msg.c_str());
  return 2;
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string err;
  auto parsed = ParseOptions(args, &err);
  if (!parsed) {
    std::fprintf(stderr, "zestrels: %s; zestrels --help lists the options\n", err.c_str());
    return 2;
  }
  Options o = *parsed;
  if (o.help) {
    std::vector<std::pair<std::string, std::string>> routes;
    for (auto& r : AutoplayRoutes()) routes.emplace_back(r.name, r.description);
    routes.emplace_back("cook:<Fruit>:<Dish>",
                        "picks the fruit and the dish (Baking, Cake, Popsicle, Juice), "
                        "cuts, makes it, watches the story, back to the menu");
    routes.emplace_back("care:<Fruit>[:<Task>]", "tends the fruit's tree (that task first) to the activity panel");
    routes.emplace_back("story:<Fruit>", "watches the fruit's story back to the menu");
    routes.emplace_back("tv:all", "plays the TV screen's stories through");
    routes.emplace_back("gate:pass | gate:fail", "answers the parental gate right or wrong");
    std::fputs(HelpText(routes).c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("zestrels %s\n", ZS_VERSION);
    return 0;
  }
#ifdef ZS_HEADLESS_ONLY
  if (!o.headless) {
    o.headless = true;
    o.headlessBecauseNoDisplay = true;
  }
#endif
  if (!o.headless && !HasDisplay()) {
    o.headless = true;
    o.headlessBecauseNoDisplay = true;
  }
  if (o.headlessBecauseNoDisplay) {
    // No window to open: play the game by itself and print what happens.
    std::fprintf(stderr, "zestrels: no display; running headless with autoplay (trace on stdout)\n");
    if (o.trace.empty()) o.trace = "-";
    if (o.autoplay.empty() && o.script.empty()) o.autoplay = "intro";
    if (!o.seconds && !o.frames) o.seconds = 20;
  }

  if (o.assets.empty()) {
    // A folder counts when it has the scenes, so an unrelated ./assets is passed over.
    auto found = FindAssets(
        AssetsCandidates(ExecutableDir(argc > 0 ? argv[0] : nullptr), ZS_ASSETS_FROM_BIN),
        [](const std::string& d) { return IsDir(d + "/scenes"); }, &err);
    if (!found) return Fail(err);
    o.assets = *found;
  }
  if (!IsDir(o.assets)) return Fail("assets folder '" + o.assets + "' not found");
  if (!IsFile(o.assets + "/scenes/" + o.startScene + ".json"))
    return Fail("start scene '" + o.startScene + "' not found (" + o.assets + "/scenes/" + o.startScene + ".json)");
  const AutoplayRoute* route = nullptr;
  if (!o.autoplay.empty()) {
    std::string why;
    route = FindAutoplayRoute(o.autoplay, &why);
    if (!route)
      return Fail("unknown autoplay route '" + o.autoplay + "'" + (why.empty() ? "" : ": " + why) +
                  " (known: " + AutoplayRouteForms() + ")");
  }
  std::vector<ScriptAction> script;
  if (!o.script.empty()) {
    if (!LoadScript(o.script, script, &err)) return Fail(err);
  }
  if (!o.trace.empty() && !Trace::Open(o.trace)) return Fail("cannot write trace file '" + o.trace + "'");
  if (o.trace == "-") Log::SetStderrEnabled(true);

  WorldConfig cfg;
  cfg.headless = o.headless;
  cfg.fixedDt = float(o.fixedDt);
  cfg.seed = o.seed;
  cfg.assetsDir = o.assets;
  cfg.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  cfg.screenWidth = o.screenW;
  cfg.screenHeight = o.screenH;
  auto world = CreateWorld(cfg);

  BackendConfig bc;
  bc.headless = o.headless;
  bc.width = o.screenW;
  bc.height = o.screenH;
  bc.screenshotDir = o.screenshotDir;
  bc.screenshotEvery = o.screenshotEvery;
  bc.stats = o.stats;
  bc.inspector = o.inspector;
  auto backend = Backend::Create(bc);
  if (!backend->Init(*world, &err)) {
    if (o.headless) return Fail(err);
#ifdef __EMSCRIPTEN__
    return Fail(err);  // the page already says why in place of the canvas
#endif
    // A window that cannot open should not stop the child's game on a machine that can run it
    // headless; say why and play without a window.
    std::fprintf(stderr, "zestrels: cannot open a window (%s); running headless\n", err.c_str());
    bc.headless = true;
    o.headless = true;
    world->mutableConfig().headless = true;
    backend = Backend::Create(bc);
    if (!backend->Init(*world, &err)) return Fail(err);
  }

  if (!script.empty()) world->Sys<ScriptPlayer>()->SetActions(std::move(script));
  if (route) PrepareAutoplay(*route, o.startScene);
  if (!world->LoadSceneNow(o.startScene)) {
    backend->Shutdown();
    return Fail("start scene '" + o.startScene + "' could not be loaded");
  }
  if (route) StartAutoplay(*route);

  // The frame loop's state lives on the heap: in the browser, main returns before the frames run.
  struct Loop {
    std::unique_ptr<World> world;
    std::unique_ptr<Backend> backend;
    Options o;
    const AutoplayRoute* route;
    int64_t maxFrames, frame = 0;
    double maxSeconds, elapsed = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();

    // One frame; false when the run is over.
    bool Step() {
      if (world->quitRequested) return false;
      if (maxFrames >= 0 && frame >= maxFrames) return false;
      if (maxSeconds >= 0 && elapsed >= maxSeconds - 1e-9) return false;
      backend->PollEvents(*world);
      if (world->quitRequested) return false;
      double dt = o.fixedDt;
      if (!o.headless) {
        auto now = std::chrono::steady_clock::now();
        // Clamped so a stall (a dragged window, a debugger) does not jump the game ahead.
        dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
      }
      world->Step(float(dt));
      backend->Present(*world);
      if (!o.headless) backend->FrameLimit(FrameRate::target());
      ++frame;
      elapsed += dt;
      return true;
    }

    int Finish() {
      // A goal route that ran out of time without reaching its end is a failed run, so the route
      // tests and the matrix see it.
      const bool stuck = route && !route->run && !RouteReached();
      if (stuck) {
        std::fprintf(stderr, "zestrels: route '%s' did not reach its end (last scene '%s')\n", route->name.c_str(),
                     world->activeSceneName().c_str());
        PrintWaiting(*world);
      }
      backend->Shutdown();
      world.reset();
      Trace::Close();
      return stuck ? 3 : 0;
    }
  };
  auto loop = std::make_unique<Loop>(
      Loop{std::move(world), std::move(backend), o, route, o.frames ? *o.frames : -1, 0, o.seconds ? *o.seconds : -1});
#ifdef __EMSCRIPTEN__
  // One frame per animation frame of the page; the runtime outlives main.
  web::RunBrowserLoop([l = loop.release()] {
    if (l->Step()) return true;
    l->Finish();
    delete l;
    return false;
  });
  return 0;
#else
  while (loop->Step()) {
  }
  return loop->Finish();
#endif
}

}  // namespace zs::app
