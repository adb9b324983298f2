// Insects and birds go with the hand, on the game's content and through the pointer: a tap
// sends the hand, a drag carries it, it catches only when it is not travelling.
#include "treecare/pests.h"

#include <gtest/gtest.h>

#include "treecare/treecare_support.h"

using namespace zs;
using care_test::CountTrace;
using care_test::Finger;
using care_test::Pos;
using care_test::SoundLine;
using Status = ManagerTakecare::Status;

namespace {
// The event and the task are matched as one piece of the trace line, so the end of another task
// isn't counted.
const std::string kEndInsect = "\"ev\":\"takecare_end\",\"task\":\"CatchInsect\"";
const std::string kEndBird = "\"ev\":\"takecare_end\",\"task\":\"CatchBird\"";
}  // namespace

TEST(Insects, ATappedHandFliesOverInsectsADraggedOneCatchesThem) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 2);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  Insect* bug = m->m_ListInsect[0].get();
  HandInsectCtr* hand = HandInsectCtr::ST_Instance();
  ASSERT_TRUE(bug && hand);
  // The insect sits on the straight way between the hand and the tapped point.
  bug->transform()->position({0, -100, 0});
  hand->transform()->position({-700, -100, 0});
  Finger f{tw};
  // Hand, insect and target share y = -100, so the 1400-unit trip from x = -700 runs right across
  // the insect at x = 0.
  f.Tap({700, -100, 0});
  tw.StepSeconds(0.6f);
  EXPECT_NEAR(hand->transform()->position().x, 700, 1.5f) << "the hand has arrived";
  EXPECT_FALSE(bug->p_IsActive()) << "passing over it on the way catches nothing";

  // The press starts on the hand itself, which makes it a drag; a press elsewhere would send the
  // hand there as a tap does.
  f.Down(hand->transform()->position());
  f.MoveTo({0, -100, 0}, 0.4f);
  tw.Step(3);
  EXPECT_TRUE(bug->p_IsActive());
  EXPECT_TRUE(hand->p_IsActive) << "the hand grabs";
  f.Up();
  tw.StepSeconds(0.35f);
  EXPECT_EQ(CountTrace(tw, SoundLine("Throw")), 1);
  EXPECT_GT(bug->transform()->position().y, -100) << "it flies away upwards";
}

TEST(Insects, APressDuringTheGrabLeavesTheHandWhereItIs) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 2);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  Insect* bug = m->m_ListInsect[0].get();
  HandInsectCtr* hand = HandInsectCtr::ST_Instance();
  Finger f{tw};
  f.Tap(bug->transform()->position());
  // The tap only sends the hand, so the test waits up to a second for it to arrive and begin the
  // grab before taking its position.
  ASSERT_TRUE(care_test::StepUntil(tw, 1, [hand] { return hand->p_IsActive; }));
  const Vec3 at = hand->transform()->position();
  f.Tap({-800, -500, 0});
  tw.StepSeconds(0.2f);
  EXPECT_NEAR(hand->transform()->position().x, at.x, 0.01f);
  // With the 0.2 s above this makes 0.7 s, just past the end of the 0.6 s grab.
  tw.StepSeconds(0.5f);
  EXPECT_FALSE(hand->p_IsActive) << "the grab lasts 0.6 s";
  // The same point as the ignored press: now the hand goes there, so it was the grab that held it,
  // not the place.
  f.Tap({-800, -500, 0});
  tw.StepSeconds(0.5f);
  EXPECT_NEAR(hand->transform()->position().x, -800, 1.5f);
}

TEST(Insects, OnlyTheHandCatchesAndTheSixthToLeaveEndsTheTask) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 2);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  Finger f{tw};
  int n = 0;
  for (auto& ref : m->m_ListInsect) {
    Insect* bug = ref.get();
    f.Tap(bug->transform()->position());
    ++n;
    // n is also the number of jumps expected so far, since each insect is pressed once. The catch
    // itself comes later, when the hand gets there.
    EXPECT_EQ(CountTrace(tw, SoundLine("jump-01")), n) << "a press right on it only plays the jump";
    ASSERT_TRUE(care_test::StepUntil(tw, 1, [bug] { return bug->p_IsActive(); })) << "insect " << n;
    // Longer than the 0.6 s grab; otherwise the hand would ignore the tap on the next insect.
    tw.StepSeconds(0.7f);
  }
  ASSERT_TRUE(care_test::StepUntil(tw, 3, [m] { return m->m_Sta == Status::End; }));
  EXPECT_EQ(CountTrace(tw, kEndInsect), 1);
  EXPECT_EQ(ManagerTakecare::tp_SumInsecth, 0);
  for (auto& ref : m->m_ListInsect) {
    EXPECT_FALSE(ref->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ref->transform()->position().x, 1400) << "parked";
  }
}

TEST(Birds, EachEscapesToTheOtherSideAndTheLastStartledEndsTheTask) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 3);
  ASSERT_NE(m, nullptr);
  // Birds that are not active take no part in this run, so only the active ones are collected, and
  // their number must match the task's own count.
  std::vector<Bird*> birds;
  for (auto& ref : m->m_ListBird)
    if (ref->gameObject()->activeSelf()) birds.push_back(ref.get());
  ASSERT_GE(birds.size(), 2u);
  EXPECT_EQ(int(birds.size()), ManagerTakecare::tp_SumBird);
  // The id tells the side a bird came from: 2 for x above 0, 1 otherwise. The escape check further
  // down relies on it.
  for (Bird* b : birds) EXPECT_EQ(b->p_IdBird, b->transform()->position().x > 0 ? 2 : 1);
  // They land and peck (closing in ever slower); then the hint may point at them.
  ASSERT_TRUE(care_test::StepUntil(tw, 15, [&] {
    for (Bird* b : birds)
      if (!b->p_IsTutorial()) return false;
    return true;
  }));
  Finger f{tw};
  for (size_t i = 0; i < birds.size(); ++i) {
    Bird* b = birds[i];
    // Checked before every tap, the last one included, so only startling the last bird can bring
    // the end line.
    EXPECT_EQ(CountTrace(tw, kEndBird), 0);
    f.Tap(b->transform()->position());
    ASSERT_TRUE(care_test::StepUntil(tw, 1, [b] { return b->m_chimbitat; })) << "bird " << i;
    // Gives the hand time to finish its grab before it is sent to the next bird.
    tw.StepSeconds(0.7f);
  }
  EXPECT_EQ(CountTrace(tw, kEndBird), 1) << "at once, while the last is still fleeing";
  EXPECT_GE(CountTrace(tw, SoundLine("Woodpecker-Scare-High")), int(birds.size()));
  // Each flies towards the far side from where it came, and is gone there.
  tw.StepSeconds(1.f);
  for (Bird* b : birds) {
    if (!b->gameObject()->activeSelf()) continue;
    // A bird from the left (id 1) heads for x = 2000. At x = 900 it would have 1100 to go, and
    // five frames later it must have less.
    float toward = b->p_IdBird == 1 ? 2000.f : -2000.f;
    float before = b->transform()->position().x;
    tw.Step(5);
    EXPECT_LT(std::fabs(b->transform()->position().x - toward), std::fabs(before - toward));
  }
  tw.StepSeconds(5.5f);
  for (Bird* b : birds) EXPECT_FALSE(b->gameObject()->activeSelf());
}
