// Cost of stepping running tweens: 5,000 endless tweens of mixed kinds, one tween step per
// iteration (the time of one frame's tween work).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
// The fade target: it holds just a colour for the tween to read and write, and answers false to
// WantsUpdate so that it asks for no update of its own.
class Tint : public Component, public ColorTarget {
 public:
  bool WantsUpdate() const override { return false; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color;
};

// Five tweens per object: move, scale, rotation, fade and a generic float.
void MakeMixed(int tweens, std::vector<float>& values) {
  // Sized once, before any tween is made: the float tweens keep raw pointers into this buffer, and
  // a later resize could leave them dangling. An argument of 5,000 makes 1,000 objects; 5,003 is
  // rounded down to the same.
  values.assign(size_t(tweens / 5 + 1), 0.f);
  for (int i = 0; i < tweens / 5; ++i) {
    auto* go = GameObject::Create("O" + std::to_string(i));
    auto* tint = go->AddComponent<Tint>();
    Transform* t = go->transform();
    float* v = &values[size_t(i)];
    // A loop count of -1 keeps every tween here running however many iterations the benchmark
    // does. The durations differ, so the five tweens reach their loop ends at different times.
    Tweens::DOMove(t, {float(i), 10, 0}, 1.5f).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOScale(t, 2.f, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOLocalRotate(t, {0, 0, 90}, 2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Tweens::DOFade(tint, 0, 0.9f).SetEase(Ease::InOutFlash, 3).SetLoops(-1, LoopType::Restart);
    Tweens::TweenFloat(
        go, [v] { return *v; }, [v](float x) { *v = x; }, 1, 1.1f)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_TweenStep(benchmark::State& st) {
  World w;
  std::vector<float> values;
  MakeMixed(int(st.range(0)), values);
  w.Step(1.f / 60);  // starts every tween and sets the frame delta
  TweenSystem* sys = w.Sys<TweenSystem>();
  // Only the tween system is timed, not World::Step, so setup and the other systems stay out of
  // the result.
  for (auto _ : st) sys->Update();
  st.counters["tweens"] = double(Tweens::ActiveCount());
}

void BM_TweenStepMoves(benchmark::State& st) {
  World w;
  const int n = int(st.range(0));
  // At 1/60 s a step, a 1,000 s leg takes about 60,000 steps, so turning round at a loop end
  // hardly figures in this cost.
  for (int i = 0; i < n; ++i)
    Tweens::DOMove(GameObject::Create("M")->transform(), {float(i), 1, 0}, 1000.f).SetLoops(-1, LoopType::Yoyo);
  w.Step(1.f / 60);
  TweenSystem* sys = w.Sys<TweenSystem>();
  for (auto _ : st) sys->Update();
}

void BM_TweenSequences(benchmark::State& st) {
  World w;
  const int n = int(st.range(0));
  // Each sequence holds four tweens (two scales, a move and a jump) and a callback, hence the
  // division: 5,000 gives 1,250 sequences. The appended lengths add up to 0.3 + 0.4 + 0.5 = 1.2 s
  // a loop.
  for (int i = 0; i < n / 4; ++i) {
    Transform* t = GameObject::Create("S")->transform();
    Tweens::NewSequence()
        .Append(Tweens::DOScale(t, 1.12f, 0.3f).SetEase(Ease::Linear))
        .Append(Tweens::DOScale(t, 1.f, 0.4f).SetEase(Ease::Linear))
        .Join(Tweens::DOMoveX(t, 5, 0.4f))
        .AppendCallback(Unowned([] {}))
        .Append(Tweens::DOJump(t, {0, 0, 0}, 3, 1, 0.5f))
        .SetLoops(-1);
  }
  w.Step(1.f / 60);
  TweenSystem* sys = w.Sys<TweenSystem>();
  for (auto _ : st) sys->Update();
}
}  // namespace

BENCHMARK(BM_TweenStep)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenStepMoves)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenSequences)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
