// Pointer hit testing and the trigger step with scene-sized collider counts.
#include <benchmark/benchmark.h>

#include "platform/input/input.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"

using namespace zs;

namespace {
// Create takes no world argument, so the caller must construct its World first.
void Populate(int n) {
  auto* cam = GameObject::Create("Main Camera");
  cam->tag("MainCamera");
  cam->transform()->position({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize(384);
  for (int i = 0; i < n; ++i) {
    auto* go = GameObject::Create("C" + std::to_string(i));
    // The multipliers scatter boxes repeatably over x -450 to 449 and y -350 to 349: i = 25 lands
    // at (-425, 275).
    go->transform()->position({float((i * 37) % 900 - 450), float((i * 53) % 700 - 350), 0});
    go->transform()->localEulerAngles({0, 0, float(i * 11 % 90)});
    auto* b = go->AddComponent<BoxCollider2D>();
    b->size = {60, 40};
    b->isTrigger = (i % 4) == 0;
  }
}
}  // namespace

static void BM_PointerHitTest(benchmark::State& state) {
  World w;
  Populate(int(state.range(0)));
  InputSystem* in = w.Sys<InputSystem>();
  float x = 0;
  for (auto _ : state) {
    // Moves the pointer 7 along each pass, so rays cross differing colliders; after 1001 it
    // restarts at 0.
    x = x > 1000 ? 0 : x + 7;
    benchmark::DoNotOptimize(in->Raycast({x, 384}));
  }
}
BENCHMARK(BM_PointerHitTest)->Arg(50)->Arg(200);

static void BM_TriggerStep(benchmark::State& state) {
  World w;
  Populate(int(state.range(0)));
  Physics2DSystem* ph = w.Sys<Physics2DSystem>();
  // Calls the physics step directly, not World::Step, so other systems' frame work stays out of
  // the time.
  for (auto _ : state) ph->FixedStep();
}
BENCHMARK(BM_TriggerStep)->Arg(50)->Arg(200);

BENCHMARK_MAIN();
