// Per-frame cost of the engine core: updating components, resuming routines, running tweens.
// Arguments: objects, routines, tweens, depth (objects sit in chains of that many levels, as
// scene content nests them; 1: every object is a root).
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/routine/routine.h"
#if __has_include("platform/tween/tween.h")
#include "platform/tween/tween.h"
#define ZS_BENCH_TWEENS 1
#endif

using namespace zs;

namespace {
class Spin : public Component {
 public:
  void Update() override {
    Vec3 e = transform()->localEulerAngles();
    e.z += 90 * Time::deltaTime();
    transform()->localEulerAngles(e);
  }
};

// Half resume every frame, half every 0.05 s (every third frame): the resumption is timed, not
// only the check of a wait that never ends.
Routine Waiter(bool everyFrame) {
  for (;;) {
    if (everyFrame)
      co_await NextFrame{};
    else
      co_await WaitForSeconds{0.05f};
  }
}

void BM_Frame(benchmark::State& st) {
  World w;
  const int objects = int(st.range(0)), routines = int(st.range(1)), tweens = int(st.range(2));
  const int depth = int(st.range(3));
  std::vector<GameObject*> objs;
  for (int i = 0; i < objects; ++i) {
    Transform* parent = i % depth ? objs.back()->transform() : nullptr;
    auto* go = GameObject::Create("O" + std::to_string(i), parent);
    go->AddComponent<Spin>();
    objs.push_back(go);
  }
  for (int i = 0; i < routines; ++i)
    objs[size_t(i) % objs.size()]->GetComponent<Spin>()->StartCoroutine(Waiter(i % 2 == 0));
#ifdef ZS_BENCH_TWEENS
  for (int i = 0; i < tweens; ++i)
    Tweens::DOMove(objs[size_t(i) % objs.size()]->transform(), Vec3{float(i), 1, 0}, 1000.f)
        .SetLoops(-1, LoopType::Yoyo);
#else
  (void)tweens;
#endif
  w.Step(1.f / 60);
  for (auto _ : st) w.Step(1.f / 60);
}

// Drawing asks every object for its world matrix once a frame. Chains of `depth` levels whose
// roots alone move (a panel sliding in): what reading all matrices costs.
void BM_ReadWorldMatrices(benchmark::State& st) {
  World w;
  const int objects = int(st.range(0)), depth = int(st.range(1));
  std::vector<Transform*> all, roots;
  for (int i = 0; i < objects; ++i) {
    Transform* parent = i % depth ? all.back() : nullptr;
    all.push_back(GameObject::Create("O" + std::to_string(i), parent)->transform());
    all.back()->localPosition({1, 0, 0});
    all.back()->localEulerAngles({0, 0, 10});
    if (!parent) roots.push_back(all.back());
  }
  float x = 0;
  for (auto _ : st) {
    x += 0.01f;
    for (Transform* r : roots) r->localPosition({x, 0, 0});
    float sum = 0;
    for (Transform* t : all) sum += t->WorldMatrix().tx;
    benchmark::DoNotOptimize(sum);
  }
}
}  // namespace

BENCHMARK(BM_ReadWorldMatrices)->Args({2000, 1})->Args({2000, 6})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)
    ->Args({2000, 2000, 5000, 1})
    ->Args({2000, 0, 0, 1})
    ->Args({2000, 2000, 5000, 6})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
