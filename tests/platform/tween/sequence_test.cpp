/*
 * Drives sequences of tweens through a real World in fixed steps and compares positions and
 * callback order with the expected timeline. The fixture's object is what the tweens move, and
 * callbacks append their names to a shared log, so the order of entries is the order of firing. A
 * sequence owns the time of the tweens put into it, including their delays, loops, completion and
 * killing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
// A sixteenth is exact in binary, so steps add up without rounding and 8 frames are exactly half a
// second.
constexpr float kDt = 1.f / 16;

// Members are initialised in the order they are declared, so the world must stay above tr, whose
// initialiser creates an object.
struct SequenceTest : ::testing::Test {
  World w;
  Transform* tr = GameObject::Create("T")->transform();
  std::vector<std::string> log;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }
  // The text is captured by value because the action runs long after this call has returned.
  Action Note(std::string s) {
    return Unowned([this, s] { log.push_back(s); });
  }
  // Linear easing replaces the default so that positions can be worked out from elapsed time.
  Tween MoveX(float to, float d) { return Tweens::DOMoveX(tr, to, d).SetEase(Ease::Linear); }
};
}  // namespace

// Append extends the end, Join starts with the last appended item, and InsertCallback takes an
// absolute time, so its late place in the chain does not matter. The length is 0.5 + 0.5 + 0.5 =
// 1.5.
TEST_F(SequenceTest, RunsItemsInTimelineOrder) {
  Sequence s = Tweens::NewSequence();
  s.Append(MoveX(4, 0.5f).OnComplete(Note("move1")))
      .AppendCallback(Note("cb@0.5"))
      .Append(MoveX(0, 0.5f).OnStart(Note("move2 start")))
      .Join(Tweens::DOScale(tr, 2.f, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, Note("cb@0.25"))
      .AppendInterval(0.5f)
      .AppendCallback(Note("cb@1.5"))
      .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

  Frames(4);
  EXPECT_FLOAT_EQ(tr->position().x, 2);
  Frames(4);
  EXPECT_FLOAT_EQ(tr->position().x, 4);
  // Now at 0.625 s, the second move is a quarter of the way from 4 to 0, at x = 3, and the joined
  // scale is half way from 1 to 2.
  Frames(2);  // the second move starts where the first ended
  EXPECT_FLOAT_EQ(tr->position().x, 3);
  EXPECT_FLOAT_EQ(tr->localScale().x, 1.5f);
  Frames(14);
  EXPECT_FLOAT_EQ(tr->position().x, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.25", "move1", "cb@0.5", "move2 start", "cb@1.5", "sequence"}));
  EXPECT_FALSE(s.IsActive());
}

// After the 0.5 s delay, another 8 frames cover half of the one-second move, so x is 2. Killing
// the sequence ends the nested tween too.
TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheSequence) {
  Tween inner = MoveX(4, 1);
  Sequence s = Tweens::NewSequence().SetDelay(0.5f).Append(inner);
  EXPECT_TRUE(inner.IsNested());
  inner.Pause();  // controls of a nested tween do nothing
  inner.Complete();
  Frames(8);
  EXPECT_EQ(tr->position().x, 0);  // waiting out the sequence's delay
  Frames(8);
  EXPECT_FLOAT_EQ(tr->position().x, 2);
  s.Pause();
  Frames(8);
  EXPECT_FLOAT_EQ(tr->position().x, 2);
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
  struct Case {
    LoopType type;
    float end;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {LoopType::Restart, 4, {"a", "b", "a", "b", "done"}},
      // Yoyo plays the second loop backwards: callbacks fire as the playhead passes them,
      // so the one at the turning point fires once.
      {LoopType::Yoyo, 0, {"a", "b", "a", "done"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The previous case leaves the object at its own end position, and the first move starts from
    // wherever the object is.
    tr->position({0, 0, 0});
    Tweens::NewSequence()
        .AppendCallback(Note("a"))
        .Append(MoveX(2, 0.5f))
        .Append(MoveX(4, 0.5f))
        .AppendCallback(Note("b"))
        .SetLoops(2, c.type)
        .OnComplete(Note("done"));
    // One loop lasts 1 s, so 1.5 s is the middle of the second. Both types read 2 there, Restart
    // on the way up and Yoyo on the way down.
    Frames(24);  // half way through the second loop
    EXPECT_FLOAT_EQ(tr->position().x, 2) << EnumName(c.type);
    Frames(12);
    EXPECT_FLOAT_EQ(tr->position().x, c.end) << EnumName(c.type);
    EXPECT_EQ(log, c.calls) << EnumName(c.type);
  }
}

// The nested tween takes 0.25 of delay plus two loops of 0.25, or 0.75. After 6 frames, 0.375 s,
// it is half way through its first loop.
TEST_F(SequenceTest, NestedLoopsAndDelaysTakeTheirTime) {
  Sequence s = Tweens::NewSequence();
  s.Append(MoveX(1, 0.25f).SetLoops(2, LoopType::Yoyo).SetDelay(0.25f)).AppendCallback(Note("after"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(6);
  EXPECT_FLOAT_EQ(tr->position().x, 0.5f);
  Frames(6);
  EXPECT_FLOAT_EQ(tr->position().x, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

// Complete jumps to the end and fires the nested callback before the outer one. Kill stops in
// place and fires neither.
TEST_F(SequenceTest, KillingOrCompletingTheSequence) {
  Sequence s = Tweens::NewSequence().Append(MoveX(2, 1).OnComplete(Note("inner"))).OnComplete(Note("outer"));
  Frames(4);
  s.Complete();
  EXPECT_FLOAT_EQ(tr->position().x, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));

  log.clear();
  Sequence k = Tweens::NewSequence().Append(MoveX(0, 1).OnComplete(Note("inner"))).OnComplete(Note("outer"));
  Frames(4);
  k.Kill();
  Frames(20);
  EXPECT_TRUE(log.empty());
}

// Destroying one target part way drops that tween without its OnComplete, while the joined move
// and the later callback still run on time.
TEST_F(SequenceTest, ADeadNestedTargetIsSkipped) {
  auto* doomed = GameObject::Create("Doomed")->transform();
  Tweens::NewSequence()
      .Append(Tweens::DOMoveX(doomed, 5, 0.5f).OnComplete(Note("doomed")))
      .Join(MoveX(5, 0.5f))
      .AppendCallback(Note("end"));
  Frames(2);
  Destroy(doomed->gameObject());
  Frames(12);
  EXPECT_FLOAT_EQ(tr->position().x, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

// The second sequence gets nothing from a tween that already belongs to the first, so its length
// stays 0.
TEST_F(SequenceTest, ATweenJoinsOneSequenceOnce) {
  Tween t = MoveX(1, 0.5f);
  Sequence a = Tweens::NewSequence().Append(t);
  Sequence b = Tweens::NewSequence().Append(t);
  EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
  EXPECT_FLOAT_EQ(b.Duration(), 0.f);
  a.Append(a);  // refused, not a hang
  Frames(10);
  EXPECT_FLOAT_EQ(tr->position().x, 1);
}
