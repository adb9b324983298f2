// Per-frame cost of the engine core: updating components, waiting routines, running tweens.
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

Routine Waiter() {
  for (;;) co_await WaitForSeconds{1000.f};
}

void BM_Frame(benchmark::State& st) {
  World w;
  const int objects = int(st.range(0)), routines = int(st.range(1)), tweens = int(st.range(2));
  std::vector<GameObject*> objs;
  for (int i = 0; i < objects; ++i) {
    auto* go = GameObject::Create("O" + std::to_string(i));
    go->AddComponent<Spin>();
    objs.push_back(go);
  }
  for (int i = 0; i < routines; ++i) objs[size_t(i) % objs.size()]->GetComponent<Spin>()->StartCoroutine(Waiter());
#ifdef ZS_BENCH_TWEENS
  for (int i = 0; i < tweens; ++i)
    Tweens::DOMove(objs[size_t(i) % objs.size()]->transform(), Vec3{float(i), 1, 0}, 1000.f).SetLoops(-1, LoopType::Yoyo);
#else
  (void)tweens;
#endif
  w.Step(1.f / 60);
  for (auto _ : st) w.Step(1.f / 60);
}
}  // namespace

BENCHMARK(BM_Frame)->Args({2000, 2000, 5000})->Args({2000, 0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
