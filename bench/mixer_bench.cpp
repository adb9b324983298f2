// Mixing cost: 32 voices of 22.05 kHz mono clips resampled into 48 kHz stereo, in device-sized
// buffers. "rt_pct" is the share of one core's real time the mix takes, in percent (target:
// under 5); Google Benchmark prints it with an "s" suffix because it is an inverted rate.
//
// BM_LoadMusic: what loading the intro's music costs the main thread (the reported time), for
// a decode at once (arg 0, the WAV way) and for the load that decodes on a thread of its own
// (arg 1). "ready_ms" is the time until the samples are in, the thread's decode included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace {

void BM_Mix(benchmark::State& state) {
  const int voices = int(state.range(0));
  const int frames = int(state.range(1));
  constexpr int kOut = 48000;
  std::vector<zs::VoiceDesc> want;
  for (int v = 0; v < voices; ++v) {
    auto data = std::make_shared<std::vector<float>>(22050 * 2);
    for (size_t i = 0; i < data->size(); ++i) (*data)[i] = 0.05f * std::sin(float(i) * 0.01f * float(v + 1));
    zs::VoiceDesc d;
    d.id = uint64_t(v + 1);
    d.data = data;
    d.channels = (v % 4 == 0) ? 2 : 1;  // a quarter stereo
    d.frequency = (v % 3 == 0) ? 44100 : 22050;
    d.gain = 0.8f;
    d.loop = true;
    want.push_back(d);
  }
  zs::Mixer mixer(kOut);
  mixer.Submit(want, false);
  std::vector<float> out(size_t(frames) * 2);
  int n = 0;
  for (auto _ : state) {
    mixer.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
    if (++n % 3 == 0) {  // the main thread re-submits about every frame
      want[0].gain = 0.8f - 0.1f * float(n % 5);
      mixer.Submit(want, false);
    }
  }
  const double audioSeconds = double(state.iterations()) * frames / kOut;
  state.counters["rt_pct"] =
      benchmark::Counter(audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix)->Args({32, 1024})->Args({32, 256})->Args({8, 1024})->Unit(benchmark::kMicrosecond);

void BM_LoadMusic(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const bool offTheFrame = state.range(0) != 0;
  zs::WorldConfig cfg;
  cfg.headless = true;
  cfg.assetsDir = std::string(ZS_SOURCE_DIR) + "/assets";
  zs::World w(cfg);
  const std::string path = "audio/Peace-Innocence-Of-A-Child-cut";
  const std::string file = cfg.assetsDir + "/" + path + ".ogg";
  double readyMs = 0;
  for (auto _ : state) {
    zs::AudioClips::Clear();
    const auto t0 = Clock::now();
    zs::AudioClipPtr clip;
    if (offTheFrame) {
      clip = zs::AudioClips::Load(path);
    } else {
      std::ifstream in(file, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      clip = zs::AudioClips::Decode(bytes, "Music", file);
    }
    const auto t1 = Clock::now();
    if (!clip) {
      state.SkipWithError("the music did not load");
      break;
    }
    clip->FinishDecode();
    const auto t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    readyMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
  }
  state.counters["ready_ms"] = readyMs / double(std::max<int64_t>(1, state.iterations()));
  zs::AudioClips::Clear();
}
BENCHMARK(BM_LoadMusic)->ArgName("off_the_frame")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
