// Whole frames of the window build on the game's busiest scenes, with the inspector never
// made, made and hidden again, and shown. Needs a display: run under xvfb-run, e.g.
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/inspector_bench
// Frames are not paced (no frame limiter), so each figure is the frame's full cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend/backend.h"
#include "platform/core/world.h"
#include "platform/engine.h"

using namespace zs;

namespace {

const char* kScenes[] = {"Zestrels_Menu", "Zestrels_Takecare"};
enum Mode { Never = 0, Hidden = 1, Shown = 2 };

void BM_WindowFrame(benchmark::State& st) {
  if (!std::getenv("DISPLAY")) {
    st.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  const auto mode = Mode(st.range(0));
  const char* scene = kScenes[st.range(1)];
  const std::string data = (std::filesystem::temp_directory_path() / "zs-inspector-bench").string();
  WorldConfig cfg;
  cfg.headless = false;
  cfg.assetsDir = ZS_SOURCE_DIR "/assets";
  cfg.dataDir = data;
  auto w = CreateWorld(cfg);
  BackendConfig bc;  // 1024x768
  auto be = Backend::Create(bc);
  std::string err;
  if (!be->Init(*w, &err) || !w->LoadSceneNow(scene)) {
    st.SkipWithError(("no window or scene: " + err).c_str());
    return;
  }
  auto frame = [&] {
    be->PollEvents(*w);
    w->Step(1.f / 60);
    be->Present(*w);
  };
  if (mode != Never && !be->ShowInspector(true)) {
    st.SkipWithError("the inspector cannot be shown");
    return;
  }
  for (int i = 0; i < 60; ++i) frame();  // scene start-up, first uploads
  if (mode == Hidden) be->ShowInspector(false);
  for (int i = 0; i < 10; ++i) frame();
  for (auto _ : st) frame();
  st.SetLabel(std::string(scene) + (mode == Never ? " never shown" : mode == Hidden ? " hidden" : " shown"));
  be->Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace

// Hidden and never shown run side by side, so the comparison is within one run.
BENCHMARK(BM_WindowFrame)
    ->ArgsProduct({{Never, Hidden, Shown}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_MAIN();
