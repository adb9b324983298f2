// One frame of 200 skeletons of 30 bones: state update, apply (bezier rotate, translate and
// scale on every bone) and world transforms. Target: < 1 ms per frame (median).
// BM_SkeletonObjects: the same skeletons as scene objects, each with the game's animation
// control and sound player beside it, stepped by the world (what the listeners add per frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/stb_sound_player.h"
#include "components/spine_controll.h"
#include "platform/core/world.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;

namespace {

std::string MakeSkeletonJson(int bones) {
  std::string b = R"({"name":"b0"})", tl;
  for (int i = 1; i < bones; ++i) {
    b += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string((i - 1) / 2) +
         R"(","x":10,"rotation":5})";
  }
  for (int i = 0; i < bones; ++i) {
    if (i) tl += ",";
    tl += R"("b)" + std::to_string(i) +
          R"(":{"rotate":[{"value":0,"curve":[0.2,0,0.4,20]},{"time":0.6,"value":20},{"time":1.2,"value":0}],)"
          R"("translate":[{"x":0,"y":0},{"time":0.5,"x":4,"y":2},{"time":1.2}],)"
          R"("scale":[{"curve":[0.2,1,0.4,1.1,0.2,1,0.4,1.1]},{"time":0.6,"x":1.1,"y":1.1},{"time":1.2}]})";
  }
  return R"({"skeleton":{"spine":"4.2.0"},"bones":[)" + b + R"(],"animations":{"Idle":{"bones":{)" + tl + "}}}}";
}

// 30 bones; null (the run marked skipped) when the text does not read.
std::shared_ptr<const SkeletonData> BenchData(benchmark::State& st) {
  std::string err;
  std::shared_ptr<const SkeletonData> data = SkeletonJson::Read(MakeSkeletonJson(30), nullptr, "bench.json", &err);
  if (!data) st.SkipWithError(err.c_str());
  return data;
}

void BM_Skeletons200x30(benchmark::State& st) {
  std::shared_ptr<const SkeletonData> data = BenchData(st);
  if (!data) return;
  struct Inst {
    std::unique_ptr<Skeleton> sk;
    std::unique_ptr<AnimationState> state;
  };
  std::vector<Inst> all(200);
  for (size_t i = 0; i < all.size(); ++i) {
    all[i].sk = std::make_unique<Skeleton>(data);
    all[i].state = std::make_unique<AnimationState>(data);
    all[i].state->SetAnimation(0, "Idle", true)->trackTime = 0.01f * float(i);
  }
  for (auto _ : st) {
    for (auto& in : all) {
      in.state->Update(1.f / 60);
      in.state->Apply(*in.sk);
      in.sk->UpdateWorldTransform();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Skeletons200x30)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SkeletonObjects(benchmark::State& st) {
  std::shared_ptr<const SkeletonData> data = BenchData(st);
  if (!data) return;
  World w;
  for (int i = 0; i < 200; ++i) {
    auto* go = GameObject::Create("S" + std::to_string(i));
    auto* sa = go->AddComponent<SkeletonAnimation>();
    sa->animationName = "Idle";
    sa->loop = true;
    sa->InitializeWith(data);
    if (st.range(0)) {
      go->AddComponent<SpineControll>();
      go->AddComponent<StbSoundPlayer>();
    }
  }
  w.Step(1.f / 60);
  for (auto _ : st) w.Step(1.f / 60);
}
BENCHMARK(BM_SkeletonObjects)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
