/*
 * Steps particle systems by hand and checks how many particles live, when playback ends, and that
 * results repeat for a given seed. MakeSystem configures a system before it becomes active, then
 * Simulate advances it in small fixed steps without stepping the World. One test makes a single
 * large step instead, to show that no burst is skipped.
 */
#include "platform/render/particles.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace zs;

namespace {
ParticleSystem* MakeSystem(const std::function<void(ParticleSystem&)>& setup) {
  auto* go = GameObject::Create("Sparkles");
  // Kept inactive during setup, because activation starts playback and bursts at time 0 need their
  // settings in place by then.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  // Emission is off unless setup turns it on, so tests using only bursts can count exactly.
  ps->rateOverTime = 0;
  setup(*ps);
  go->SetActive(true);
  return ps;
}
void Simulate(ParticleSystem* ps, float seconds, float dt = 1.f / 60) {
  // The small slack stops rounding in the summed time from adding a step: 0.1 s takes 6 steps, not
  // 7.
  for (float t = 0; t < seconds - 1e-4f; t += dt) ps->Simulate(dt);
}
}  // namespace

TEST(ParticleSystem, BurstsAndLifetimeShapeTheCount) {
  World w;
  auto* ps = MakeSystem([](ParticleSystem& p) {
    p.duration = 2;
    p.loop = false;
    p.startLifetime = {1, 1};
    p.bursts = {{0, 20}, {0.5f, 5}};
  });
  EXPECT_TRUE(ps->isPlaying());
  struct Point {
    float until;
    int count;
  };
  // Times are frame ends; births at 0 die just after 1 s, the later burst after 1.5 s.
  for (Point pt : {Point{0.1f, 20}, Point{0.6f, 25}, Point{1.1f, 5}, Point{1.6f, 0}}) {
    // The marks are absolute times, so only the remainder is simulated and overshoot does not pile
    // up.
    Simulate(ps, pt.until - ps->time());
    EXPECT_EQ(ps->particleCount(), pt.count) << "at " << pt.until;
  }
  EXPECT_TRUE(ps->isPlaying());  // the cycle runs to its 2 s end
  Simulate(ps, 0.5f);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, BigStepCrossesEveryCycle) {
  World w;
  auto* ps = MakeSystem([](ParticleSystem& p) {
    p.duration = 1;
    p.loop = true;
    p.startLifetime = {10, 10};
    p.bursts = {{0.5f, 3}};
  });
  ps->Simulate(3.2f);  // bursts at 0.5, 1.5, 2.5
  // Three bursts of 3 make 9, and a 10 s lifetime means none have died by 3.2 s.
  EXPECT_EQ(ps->particleCount(), 9);
}

TEST(ParticleSystem, RateCapAndStop) {
  World w;
  auto* ps = MakeSystem([](ParticleSystem& p) {
    p.rateOverTime = 30;
    p.startLifetime = {5, 5};
    p.maxParticles = 50;
  });
  Simulate(ps, 1);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  Simulate(ps, 2);
  // Three seconds at 30 a second would give 90, and none have reached their 5 s lifetime, so only
  // the cap holds the count at 50.
  EXPECT_EQ(ps->particleCount(), 50);  // capped
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 50);  // stopping keeps the living ones
  ps->Play();
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, SameSeedSameParticles) {
  auto run = [](uint64_t seed) {
    WorldConfig cfg;
    cfg.seed = seed;
    World w(cfg);
    auto* ps = MakeSystem([](ParticleSystem& p) {
      p.bursts = {{0, 5}};
      p.startSpeed = {1, 10};
      p.gravity = {0, -9.8f};
    });
    Simulate(ps, 0.5f);
    std::vector<float> xs;
    for (auto& p : ps->particles()) xs.push_back(p.position.x + p.position.y);
    return xs;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhenTheEmitterMoves) {
  World w;
  auto* ps = MakeSystem([](ParticleSystem& p) {
    p.bursts = {{0, 1}};
    p.shape = ParticleShape::Point;
    p.startSpeed = {0, 0};
    p.startLifetime = {5, 5};
    p.simulationSpace = SimulationSpace::World;
  });
  ps->transform()->localPosition({100, 0, 0});
  // The burst at time 0 is emitted in this call, after the first move, so the particle is born at
  // x = 100.
  Simulate(ps, 0.1f);
  ps->transform()->localPosition({300, 0, 0});
  Simulate(ps, 0.1f);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].position.x, 100, 1e-3);
  DrawList list;
  ps->Submit(list);
  EXPECT_EQ(list.items().size(), 1u);
}
