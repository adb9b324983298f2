// The game's first scene change, "Logo" to "Zestrels_Intro", on the real content, headless.
// Two frames make the change: the frame whose end loads the new scene (read, build, awake) and
// the next one (first runs: the intro makes the transition service and the control layer from
// their templates). The reported time is the longer of the two; each should fit one frame at
// 60 Hz (16.7 ms).
//   First:  a fresh world, so every template, skeleton, clip and shape is read or drawn anew.
//   Second: the same world back on "Logo", then the intro again: what the world keeps is used.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Change {
  double loadMs = 0, nextMs = 0;
};

double Frame(zs::World& w) {
  auto t0 = Clock::now();
  w.Step(w.config().fixedDt);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

Change ToIntro(zs::World& w) {
  w.LoadScene("Zestrels_Intro");
  Change c;
  c.loadMs = Frame(w);
  c.nextMs = Frame(w);
  return c;
}

std::unique_ptr<zs::World> MakeWorld(const std::string& dataDir) {
  zs::WorldConfig cfg;
  cfg.headless = true;
  cfg.assetsDir = std::string(ZS_SOURCE_DIR) + "/assets";
  cfg.dataDir = dataDir;
  auto w = zs::CreateWorld(cfg);
  w->LoadSceneNow("Logo");
  for (int i = 0; i < 3; ++i) w->Step(cfg.fixedDt);
  return w;
}

void Report(benchmark::State& st, double load, double next, int n) {
  st.counters["load_frame_ms"] = load / n;
  st.counters["next_frame_ms"] = next / n;
}

void BM_LogoToIntro(benchmark::State& st) {
  const bool second = st.range(0) != 0;
  zs::Log::SetStderrEnabled(false);
  std::string dir = std::filesystem::temp_directory_path().string() + "/zs-bench-scene";
  std::filesystem::create_directories(dir);
  double load = 0, next = 0;
  int n = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto w = MakeWorld(dir);
    if (second) {
      ToIntro(*w);
      w->LoadScene("Logo");
      for (int i = 0; i < 3; ++i) w->Step(w->config().fixedDt);
    }
    st.ResumeTiming();
    Change c = ToIntro(*w);
    st.SetIterationTime(std::max(c.loadMs, c.nextMs) / 1000.0);
    load += c.loadMs;
    next += c.nextMs;
    ++n;
    st.PauseTiming();
    w.reset();
    zs::Prefs::Close();
    st.ResumeTiming();
  }
  Report(st, load, next, n);
  std::filesystem::remove_all(dir);
  zs::Log::SetStderrEnabled(true);
}

}  // namespace

BENCHMARK(BM_LogoToIntro)
    ->ArgName("second")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
