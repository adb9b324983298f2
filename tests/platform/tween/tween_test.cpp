/*
 * Runs tweens by stepping a World in frames of 1/16 s and compares the driven values and the
 * callbacks with numbers worked out by hand. A test creates a tween on the fixture's transform,
 * chains its settings, steps a counted number of frames, then reads the transform, the handle or
 * the shared log. The log holds callback names in the order they ran, so it shows both order and
 * silence. Later tests destroy targets, owners or whole worlds while tweens and handles still
 * refer to them.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/routine/routine.h"

using namespace zs;

namespace {
constexpr float kDt = 1.f / 16;  // exact in binary, so times add up without drift

struct TweenTest : ::testing::Test {
  World w;
  Transform* tr = GameObject::Create("T")->transform();
  std::vector<std::string> log;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }
  // The text is captured by value because the callback runs in a later frame, when the argument is
  // gone. Unowned ties it to no component, unlike Bind, whose callback falls silent with its
  // owner.
  Action Note(std::string s) {
    return Unowned([this, s] { log.push_back(s); });
  }
};

class Host : public Component {};
}  // namespace

// 16 units in 16 frames make one unit per frame, so x equals the frame number. The first frame
// already moves, and completion comes in the frame that reaches the end, not the one after.
TEST_F(TweenTest, AdvancesTimeThenWritesTheEasedValue) {
  int completions = 0;
  Tweens::DOMoveX(tr, 16, 1).SetEase(Ease::Linear).OnComplete(Unowned([&] { ++completions; }));
  for (int f = 1; f <= 16; ++f) {
    w.Step(kDt);
    ASSERT_FLOAT_EQ(tr->position().x, float(f)) << "frame " << f;
    EXPECT_EQ(completions, f == 16 ? 1 : 0);
  }
  // Extra frames show that completion does not repeat and that the finished tween has left the
  // active list.
  Frames(4);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(tr->position().x, 16);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tweens::DOScale(tr, 3.f, 1);
  Frames(8);
  // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75 of the change from 1 to 3, so the scale is 2.5.
  EXPECT_FLOAT_EQ(tr->localScale().x, 1 + 2 * 0.75f);
}

// Both tweens write to the same position. If either wrote the whole vector, it would undo the
// other's axis, and y must also keep its 8 after its tween ends at frame 8.
TEST_F(TweenTest, SingleAxisTweensRunSideBySide) {
  Tweens::DOMoveX(tr, 4, 1).SetEase(Ease::Linear);
  Tweens::DOMoveY(tr, 8, 0.5f).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_EQ(tr->position(), Vec3(4, 8, 0));
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatTime) {
  Tweens::DOLocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
  Frames(4);
  tr->localPosition({6, 0, 0});  // moved while the tween waits
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_FLOAT_EQ(tr->localPosition().x, 6);  // started this frame: at its start value
  Frames(4);
  // The start was read as 6 when the delay ended, so half of 0.5 s gives 6 + (10 - 6) / 2 = 8. A
  // start read at creation would give 5.
  EXPECT_FLOAT_EQ(tr->localPosition().x, 8);
  Frames(4);
  EXPECT_FLOAT_EQ(tr->localPosition().x, 10);
}

TEST_F(TweenTest, LoopsByType) {
  struct Case {
    LoopType type;
    int loops;
    float mid2, end;  // x half way through the second loop; x at the end
  };
  // At 1.5 s the second loop is half done: Restart is at 2 again, Yoyo at 2 on its way back, and
  // Incremental at 4 + 2 = 6 because each loop adds the full change.
  const Case cases[] = {
      {LoopType::Restart, 2, 2, 4}, {LoopType::Restart, 3, 2, 4},
      {LoopType::Yoyo, 2, 2, 0},  // back at the start on an even count
      {LoopType::Yoyo, 3, 2, 4},    {LoopType::Incremental, 2, 6, 8},
  };
  for (const Case& c : cases) {
    tr->position({0, 0, 0});
    int steps = 0, done = 0;
    Tweens::DOMoveX(tr, 4, 1)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete(Unowned([&] { ++steps; }))
        .OnComplete(Unowned([&] { ++done; }));
    Frames(24);
    EXPECT_FLOAT_EQ(tr->position().x, c.mid2) << EnumName(c.type) << " x" << c.loops;
    // Together with the first 24 frames this runs past the end of every case, so extra steps or a
    // second completion would be counted.
    Frames(16 * c.loops);
    EXPECT_FLOAT_EQ(tr->position().x, c.end) << EnumName(c.type) << " x" << c.loops;
    // The last loop counts as a step too, so steps equal loops while completion comes once.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, YoyoEasesTheWayBackAsTheMirrorOfTheWayOut) {
  Tweens::DOMoveX(tr, 1, 1).SetLoops(2, LoopType::Yoyo);  // OutQuad both ways
  Frames(4);
  float out = tr->position().x;
  // 0.75 s into the return, the ease is taken at 1 - 0.75 = 0.25, giving 0.4375 as on the way out.
  // Easing the return afresh would give 1 - 0.9375 = 0.0625 instead.
  Frames(24);  // 0.75 s into the return: the mirror of 0.25 s out
  EXPECT_FLOAT_EQ(tr->position().x, out);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  Tween t = Tweens::DOMoveX(tr, 1, 0.25f).SetLoops(-1, LoopType::Yoyo);
  // A loop lasts 4 frames, so 162 frames are 40 whole loops and half of the next one.
  Frames(16 * 10 + 2);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 40);
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

// Kills one tween by its handle, one by target with completion, and the rest at once, while a
// tween on another object runs on to show what each call leaves alone.
TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  auto* other = GameObject::Create("O")->transform();
  Tween a = Tweens::DOMoveX(tr, 10, 1).OnComplete(Note("a"));
  Tweens::DOScale(tr, 2.f, 1).OnComplete(Note("b"));
  Tweens::DOMoveX(other, 10, 1).OnComplete(Note("other"));
  Frames(4);
  float x = tr->position().x;

  a.Kill();  // no callback, the value stays where it was
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Tweens::IsTweening(tr));
  // Returns how many tweens it ended: a is already gone, so only the scale is left. Its callback
  // runs inside the call, with no frame between.
  EXPECT_EQ(Tweens::Kill(tr, true), 1);  // the scale jumps to its end and calls back
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_EQ(tr->localScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(Tweens::IsTweening(tr));
  Frames(20);
  EXPECT_EQ(tr->position().x, x);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "other"}));

  for (int i = 0; i < 3; ++i) Tweens::DOMoveY(tr, 5, 1).OnComplete(Note("all"));
  EXPECT_EQ(Tweens::KillAll(), 3);
  // 20 frames are 1.25 s, longer than the killed tweens would have needed, so a completion that
  // still came would show in the log.
  Frames(20);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, CompleteAndPauseByTarget) {
  Tweens::DOMoveX(tr, 3, 1).SetLoops(-1).OnComplete(Note("done"));
  Frames(2);
  EXPECT_EQ(Tweens::Pause(tr), 1);
  float x = tr->position().x;
  Frames(8);
  EXPECT_EQ(tr->position().x, x);
  EXPECT_TRUE(Tweens::IsTweening(tr));
  // With true as second argument only playing tweens count, so the paused one is left out although
  // it is still active.
  EXPECT_FALSE(Tweens::IsTweening(tr, true));
  EXPECT_EQ(Tweens::Play(tr), 1);
  EXPECT_EQ(Tweens::Complete(tr), 1);  // an endless tween ends its current loop
  EXPECT_FLOAT_EQ(tr->position().x, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
  EXPECT_EQ(Tweens::Kill("none"), 0);
}

TEST_F(TweenTest, KillById) {
  Tweens::DOMoveX(tr, 3, 1).SetId("hand");
  Tweens::DOMoveY(tr, 3, 1).SetId("other");
  EXPECT_EQ(Tweens::Kill("hand"), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
  auto* go = GameObject::Create("Doomed");
  Tween t = Tweens::DOMoveX(go->transform(), 10, 1).OnComplete(Note("complete")).OnUpdate(Note("update"));
  Frames(2);
  // Drops the updates logged so far; from here on each entry would be a call made after the
  // destroy.
  log.clear();
  Destroy(go);
  Frames(1);  // the flush frees the object; the tween must not touch it again
  EXPECT_FALSE(t.IsActive());
  Frames(30);
  EXPECT_TRUE(log.empty());
  t.Complete();  // calls on a dead handle do nothing
  // The setter still returns a handle when the tween is dead, so a chain can go on; even
  // Kill(true) then calls nothing back.
  t.SetLoops(3).Kill(true);
  EXPECT_TRUE(log.empty());
}

// Update runs before completion in the same step. Once the update has destroyed the target,
// completion is not called, and the update must not run again either, since it goes through the go
// pointer.
TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackSilencesTheRest) {
  auto* go = GameObject::Create("Popped");
  Tweens::DOScale(go->transform(), 0.f, 0.25f)
      .OnUpdate(Unowned([&] {
        if (go->transform()->localScale().x == 0) Destroy(go);
      }))  // in the last step
      .OnComplete(Note("complete"));
  Frames(8);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The callback belongs to another object than the tween's target. Destroying that owner takes away
// only the callback.
TEST_F(TweenTest, CallbacksAreBoundToTheirOwner) {
  auto* owner = GameObject::Create("Owner")->AddComponent<Host>();
  Tweens::DOMoveX(tr, 1, 0.5f).OnComplete(Bind(owner, [&] { log.push_back("owned"); }));
  Destroy(owner->gameObject());
  Frames(16);
  EXPECT_FLOAT_EQ(tr->position().x, 1);  // the tween itself lives on with its target
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, GenericTweensFollowTheirOwner) {
  float volume = 1, size = 5;
  auto* owner = GameObject::Create("Source")->AddComponent<Host>();
  // The getter supplies the start value and the setter takes each new one. With an owner the tween
  // ends when the owner dies; the one with a null owner below has nothing to follow and runs to
  // its end.
  Tween owned = Tweens::TweenFloat(
      owner, [&] { return volume; }, [&](float v) { volume = v; }, 0, 1);
  Tweens::TweenFloat(
      nullptr, [&] { return size; }, [&](float v) { size = v; }, 3, 1)
      .SetEase(Ease::Linear);
  Frames(8);
  Destroy(owner->gameObject());
  float left = volume;
  Frames(8);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(volume, left);
  EXPECT_FLOAT_EQ(size, 3);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  tr->position({5, 5, 0});
  // The first tween ends at (15, 5, 0) after 8 frames. The second starts there, its offset of -2
  // taken from the y of that moment, and ends at 3.
  Tweens::DOMove(tr, {10, 0, 0}, 0.5f).SetRelative();
  Tweens::DOLocalMoveY(tr, -2, 0.5f).SetRelative().SetDelay(0.5f);
  Frames(16);
  EXPECT_EQ(tr->position(), Vec3(15, 3, 0));
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
  auto* other = GameObject::Create("U")->transform();
  // Scaled time stands still, so the first tween stays at 0, while SetUpdate(true) moves the other
  // by real frame time.
  w.timeScale(0);
  Tweens::DOMoveX(tr, 1, 0.5f);
  Tweens::DOMoveX(other, 1, 0.5f).SetUpdate(true);
  Frames(8);
  EXPECT_EQ(tr->position().x, 0);
  EXPECT_FLOAT_EQ(other->position().x, 1);
}

TEST_F(TweenTest, KeptTweenCanRestart) {
  Tween t = Tweens::DOMoveX(tr, 2, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.25f);
  // 12 frames are the delay of 0.25 s plus 0.5 s of movement. Without auto-kill the tween stays
  // active after completing, though it no longer plays.
  Frames(12);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  EXPECT_EQ(tr->position().x, 0);  // rewound at once
  Frames(4);
  EXPECT_EQ(tr->position().x, 0);  // the delay runs again
  Frames(4);
  EXPECT_FLOAT_EQ(tr->position().x, 1);
  // 0.5 s have passed since the restart, but the delay is not part of the elapsed time.
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
}

TEST_F(TweenTest, CallbacksMayChainAndKillEverything) {
  // The tutorial hand's pattern: each step starts the next from its completion.
  std::function<void(int)> step = [&](int i) {
    // i is copied because the call that made this callback has returned by the time it runs; step
    // is a std::function so that the lambda can call itself by name.
    Tweens::DOScale(tr, float(i), 0.25f).OnComplete(Unowned([&, i] {
      log.push_back("step" + std::to_string(i));
      if (i < 3) step(i + 1);
    }));
  };
  step(1);
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "step3"}));
  Tweens::DOMoveX(tr, 1, 0.25f).OnComplete(Unowned([&] {
    // Called while the world is stepping tweens, and by one that is itself on the list. The
    // callback goes on to log after it, so its captures must outlive the kill.
    Tweens::KillAll();
    log.push_back("killer");
  }));
  Tweens::DOMoveY(tr, 1, 0.5f).OnComplete(Note("victim"));
  Frames(20);
  EXPECT_EQ(log.back(), "killer");
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RoutinesAwaitTweens) {
  auto* host = GameObject::Create("R")->AddComponent<Host>();
  // The lambda captures nothing and gets what it needs as parameters, since a coroutine copies its
  // parameters into its frame but not the captures of its lambda.
  auto wait = [](Transform* t, std::vector<std::string>& out) -> Routine {
    co_await Tweens::DOMoveX(t, 1, 0.5f).WaitForCompletion();
    out.push_back("moved");
  };
  host->StartCoroutine(wait(tr, log));
  Frames(8);
  // The tween's 8 frames are over, but the routine has not gone on yet; it resumes within the next
  // two.
  EXPECT_TRUE(log.empty());
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"moved"}));
}

// World a is gone before b is made. Both tweens are the first in their world, so a handle known by
// its position alone would match the new one.
TEST(TweenWorlds, HandlesFromAnOldWorldDoNothing) {
  Tween old;
  {
    World a;
    old = Tweens::DOMoveX(GameObject::Create("A")->transform(), 1, 1);
    EXPECT_TRUE(old.IsActive());
  }
  World b;
  Tween fresh = Tweens::DOMoveX(GameObject::Create("B")->transform(), 1, 1);
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

TEST(TweenNull, NullTargetsGiveNullTweens) {
  World w;
  Tween t = Tweens::DOMove(nullptr, {1, 1, 0}, 1).OnComplete(Unowned([] { FAIL(); }));
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(Tweens::DOFade(nullptr, 0, 1).IsActive());
  EXPECT_FALSE(Tweens::TweenFloat(nullptr, nullptr, nullptr, 1, 1).IsActive());
  // The step is as long as the durations, so a tween made by mistake would complete here and reach
  // FAIL.
  w.Step(1);
}
