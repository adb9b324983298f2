// Routines that await routines. Every frame each child ends, its waiting parent carries on and
// starts the next child, so one frame is the scheduler's whole wake-and-start work for `pairs`
// pairs. The time per frame should grow in proportion to the pairs (see the complexity lines).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/world.h"
#include "platform/routine/routine.h"

using namespace zs;

namespace {
class Host : public Component {
 public:
  bool WantsUpdate() const override { return false; }
};

Routine Child() { co_await NextFrame{}; }
Routine Parent() {
  for (;;) co_await Child();
}
// The same through a handle: the child runs on its own and the parent waits for it to end.
Routine Watcher() {
  for (;;) {
    RoutineHandle h = Routines::StartGlobal(Child());
    co_await WaitRoutine{h};
  }
}

void Run(benchmark::State& st, World& w) {
  w.Step(1.f / 60);
  for (auto _ : st) w.Step(1.f / 60);
  st.SetComplexityN(st.range(0));
  st.counters["routines"] = double(w.routines().Count());
}

void BM_AwaitChild(benchmark::State& st) {
  World w;
  for (int i = 0; i < int(st.range(0)); ++i) Routines::StartGlobal(Parent());
  Run(st, w);
}

// Pairs owned by components of objects four levels down, as in scene content: every resume
// also asks whether the owner is still active.
void BM_AwaitChildOwned(benchmark::State& st) {
  World w;
  const int pairs = int(st.range(0));
  const int hosts = pairs / 10;
  for (int i = 0; i < hosts; ++i) {
    Transform* t = GameObject::Create("Root" + std::to_string(i))->transform();
    for (int d = 0; d < 3; ++d) t = GameObject::Create("L" + std::to_string(d), t)->transform();
    auto* h = GameObject::Create("Host", t)->AddComponent<Host>();
    for (int k = 0; k < pairs / hosts; ++k) h->StartCoroutine(Parent());
  }
  Run(st, w);
}

void BM_AwaitHandle(benchmark::State& st) {
  World w;
  for (int i = 0; i < int(st.range(0)); ++i) Routines::StartGlobal(Watcher());
  Run(st, w);
}

// Hiding and showing a 200-object panel while `pairs` routines run elsewhere: each object
// hidden sweeps every routine for ones whose owner went inactive.
void BM_HidePanel(benchmark::State& st) {
  World w;
  const int routines = int(st.range(0));
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  for (int i = 0; i < routines; ++i) host->StartCoroutine(Child());
  GameObject* panel = GameObject::Create("Panel");
  for (int i = 0; i < 199; ++i) GameObject::Create("Item", panel->transform())->AddComponent<Host>();
  for (auto _ : st) {
    panel->SetActive(false);
    panel->SetActive(true);
  }
  st.SetComplexityN(st.range(0));
}

// 2k, 4k, 8k and 16k; the fitted complexity says whether the growth stays linear.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {2000, 4000, 8000, 16000}) b->Arg(n);
  b->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK(BM_AwaitChild)->Apply(Sizes);
BENCHMARK(BM_AwaitChildOwned)->Apply(Sizes);
BENCHMARK(BM_AwaitHandle)->Apply(Sizes);
BENCHMARK(BM_HidePanel)->Apply(Sizes);
BENCHMARK_MAIN();
