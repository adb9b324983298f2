// Mixing cost: 32 voices of 22.05 kHz mono clips resampled into 48 kHz stereo, in device-sized
// buffers. "rt_pct" is the share of one core's real time the mix takes, in percent (target:
// under 5); Google Benchmark prints it with an "s" suffix because it is an inverted rate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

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

}  // namespace

BENCHMARK_MAIN();
