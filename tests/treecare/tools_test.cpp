// The care tools on the game's content, played through the pointer: dew drops fading under the
// spray, the sprinkler's hold over the tree, the rain moving on under the umbrella, the atomizer.
#include <gtest/gtest.h>

#include "components/spine_controll.h"
#include "platform/physics/collider.h"
#include "platform/render/particles.h"
#include "platform/skeleton/skeleton.h"
#include "platform/tween/tween.h"
#include "treecare/care_tools.h"
#include "treecare/treecare_support.h"

using namespace zs;
using care_test::CountTrace;
using care_test::Finger;
using care_test::Pos;
using care_test::SoundLine;
using Status = ManagerTakecare::Status;

namespace {
// Both ways of ending the hot task, removing the drops or holding the sprinkler, are recognised by
// this one fragment, so the tests tell them apart by what was done before it appears.
const std::string kEndSprinkler = "\"ev\":\"takecare_end\",\"task\":\"Sprinkler\"";

// Null entries and drops that are not active are skipped, so the result shrinks as drops are
// removed. Take it once before hitting any.
std::vector<ItemCrossAndDewCtr*> PlacedDews(ManagerTakecare* m) {
  std::vector<ItemCrossAndDewCtr*> out;
  for (auto& d : m->m_ListDews)
    if (d && d->gameObject()->activeInHierarchy()) out.push_back(d.get());
  return out;
}

float Alpha(ItemCrossAndDewCtr* d) { return d->m_RD->p_Skele->skeleton()->color.a; }
}  // namespace

// Drops (task 0) and marks (task 4) share one component and the same pair of manager counters, so
// both cases run through the same checks.
TEST(Dews, SeventhHitRemovesADropOrAMarkAndCountsItOnce) {
  struct Case {
    int task;
    bool dew;
  };
  for (Case c : {Case{0, true}, Case{4, false}}) {
    test::TestWorld tw;
    ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", c.task);
    ASSERT_NE(m, nullptr);
    tw.Step(2);
    auto& list = c.dew ? m->m_ListDews : m->m_ListCross;
    std::vector<ItemCrossAndDewCtr*> placed;
    for (auto& d : list)
      if (d && d->gameObject()->activeInHierarchy()) placed.push_back(d.get());
    ASSERT_EQ(placed.size(), 6u) << "one on each of the first six insect spots";
    // Six are placed but the field reads 5: it holds the count less one.
    EXPECT_EQ(m->m_CountCheckCrossOrSprinkle, 5);
    ItemCrossAndDewCtr* d = placed[0];
    EXPECT_EQ(d->m_IsDew, c.dew);
    EXPECT_EQ(Tweens::IsTweening(d->transform()), c.dew) << "only a drop drips";
    // The handler is called directly, with no frame stepped in between, so every call counts as a
    // hit. Each takes 0.1: six hits bring alpha from 1 to 0.4, and the seventh removes the item
    // although its strength has not reached zero.
    for (int hit = 1; hit <= 6; ++hit) d->OnParticleCollision(nullptr);
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_NEAR(Alpha(d), 0.4f, 1e-4f) << "fades with its strength";
    EXPECT_EQ(m->m_IndexCheckCrossOrSprinkle, 0);
    d->OnParticleCollision(nullptr);
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(m->m_IndexCheckCrossOrSprinkle, 1);
    // The object is already inactive, yet a direct call still reaches the handler, so the handler
    // itself has to ignore late hits.
    for (int hit = 0; hit < 5; ++hit) d->OnParticleCollision(nullptr);
    EXPECT_EQ(m->m_IndexCheckCrossOrSprinkle, 1) << "counted once";
  }
}

TEST(Dews, RemovingTheLastDropEndsTheHotTaskWithoutTheSprinkler) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 0);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  auto dews = PlacedDews(m);
  ASSERT_FALSE(dews.empty());
  for (size_t i = 0; i < dews.size(); ++i) {
    // Runs before each drop's hits, so the end must still be absent when only the last drop is
    // left.
    EXPECT_EQ(CountTrace(tw, kEndSprinkler), 0) << i << " drops removed";
    for (int hit = 0; hit < 7; ++hit) dews[i]->OnParticleCollision(nullptr);
  }
  // No frame is stepped after the last hit: the trace, the status and the hiding of both objects
  // all happen inside that collision call.
  EXPECT_EQ(CountTrace(tw, kEndSprinkler), 1);
  EXPECT_EQ(m->m_Sta, Status::End);
  EXPECT_FALSE(care_test::Shown("Sun"));
  EXPECT_FALSE(care_test::Shown("Sprinkler"));
}

// Here the hits come from the running particle system and its collisions, not from calls made by
// the test.
TEST(Dews, TheSprayItselfFadesTheDropsItTouches) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 0);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  ItemCrossAndDewCtr* d = PlacedDews(m)[0];
  GameObject* sprayGo = care_test::Obj("Sprinkler")->transform()->Find("Spray")->gameObject();
  auto* spray = sprayGo->GetComponent<ParticleSystem>();
  ASSERT_NE(spray, nullptr);
  // The spray's particles start at its origin: put the drop there while it sprays.
  sprayGo->SetActive(true);
  spray->Play();
  float before = d->m_ValueCheck;
  for (int i = 0; i < 40; ++i) {
    // Written again every frame because a placed drop has a running tween that could carry it away
    // from the spray.
    d->transform()->position(sprayGo->transform()->position());
    tw.Step(1);
  }
  EXPECT_LT(d->m_ValueCheck, before);
  // 40 frames at 60 a second last 0.67 s, which has room for about six hits 0.12 s apart, a loss
  // of 0.6. The bound of 0.8 leaves some slack.
  EXPECT_GT(d->m_ValueCheck, before - 0.1f * 8) << "at most one hit every 0.12 s";
}

TEST(Sprinkler, OneContinuousFourSecondHoldOverTheTreeSolvesTheTask) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 0);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  Finger f{tw};
  const Vec3 tree = Pos("PosCenter");
  f.Down(Pos("Sprinkler"));
  f.MoveTo(tree, 0.3f);
  tw.StepSeconds(3.6f);  // 3.9 s held over the tree
  f.Up();
  EXPECT_EQ(CountTrace(tw, kEndSprinkler), 0);
  // Pos gives the sprinkler's present place, and no move follows, so this hold counts from where
  // the first one left it.
  f.Down(Pos("Sprinkler"));
  tw.StepSeconds(3.9f);
  EXPECT_EQ(CountTrace(tw, kEndSprinkler), 0) << "letting go starts the hold over";
  // 3.9 s and 0.2 s make 4.1 s, past the four needed. Had the first hold been kept, 0.1 s of this
  // one would have been enough.
  tw.StepSeconds(0.2f);
  EXPECT_EQ(CountTrace(tw, kEndSprinkler), 1);
  for (auto& d : m->m_ListDews) EXPECT_FALSE(d->gameObject()->activeSelf()) << "the drops left go with it";
  f.Up();
}

TEST(Sprinkler, PressTiltsAndWatersReleaseStopsEveryPooledSound) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 0);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  Finger f{tw};
  f.Down(Pos("Sprinkler"));
  // Down steps a single frame, so the tilt has only begun.
  EXPECT_EQ(CountTrace(tw, SoundLine("Water-Spray-Short-2")), 0) << "water after the tilt";
  tw.StepSeconds(0.55f);
  EXPECT_EQ(CountTrace(tw, SoundLine("Water-Spray-Short-2")), 1);
  EXPECT_NEAR(care_test::Obj("Sprinkler")->transform()->localEulerAngles().z, -30.f, 0.01f);
  EXPECT_TRUE(care_test::Shown("Sprinkler/Spray"));
  // Starts a second sound beside the water, so that the release has something else to stop.
  m->PlayAudioRain();
  tw.Step(1);
  // Cleared so that the counts below see only what the release writes.
  tw.ClearTrace();
  f.Up();
  EXPECT_EQ(CountTrace(tw, "\"ev\":\"sound_stop\",\"clip\":\"Water-Spray-Short-2\""), 1);
  EXPECT_EQ(CountTrace(tw, "\"ev\":\"sound_stop\",\"clip\":\"Raining\""), 1) << "not only the water";
  EXPECT_FALSE(care_test::Shown("Sprinkler/Spray"));
  tw.StepSeconds(0.3f);
  EXPECT_NEAR(care_test::Obj("Sprinkler")->transform()->localEulerAngles().z, 0.f, 0.01f);
}

TEST(Rain, ThreeStopsRightToLeftEachWaitingForTheUmbrellaThenItLeaves) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 1);
  ASSERT_NE(m, nullptr);
  RainCtr* rain = m->m_RainCtr.get();
  ASSERT_NE(rain, nullptr);
  Finger f{tw};
  float leaves = 0;
  for (const char* spot : {"RainSpot3", "RainSpot2", "RainSpot1"}) {
    ASSERT_TRUE(care_test::StepUntil(tw, 3, [rain] { return !rain->p_IsMove(); })) << spot;
    EXPECT_NEAR(Pos("Rain").x, Pos(spot).x, 0.5f) << spot;
    EXPECT_TRUE(rain->m_BoxCheckUmbrella->enabled());
    tw.StepSeconds(1.f);
    EXPECT_FALSE(rain->p_IsMove()) << "it waits for the umbrella";
    // The stop's x is kept so that any change shows the rain has moved on.
    const float x = Pos("Rain").x;
    f.Down(Pos("Umbrella"));
    f.MoveTo(Pos("Rain/HintPoint"), 0.2f);
    // About 3 s of cover are needed, so 3.5 s is enough for one stop.
    ASSERT_TRUE(care_test::StepUntil(tw, 3.5f, [x] { return Pos("Rain").x != x; })) << spot;
    // Overwritten at each stop; after the loop it holds the moment the rain left the last one.
    leaves = tw->time();
    f.Up();
    // The check box is off while the rain travels and on again at the next stop.
    EXPECT_FALSE(rain->m_BoxCheckUmbrella->enabled());
  }
  EXPECT_TRUE(rain->m_IsFinal);
  ASSERT_TRUE(care_test::StepUntil(tw, 2, [m] { return m->m_Sta == Status::End; }));
  EXPECT_NEAR(tw->time() - leaves, 1.f, 0.05f) << "the task ends once the rain has left";
  EXPECT_FALSE(care_test::Shown("Rain"));
  EXPECT_FALSE(care_test::Shown("DarkCloud"));
}

TEST(Rain, CoverTimeAddsUpAcrossAStepOutside) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 1);
  ASSERT_NE(m, nullptr);
  RainCtr* rain = m->m_RainCtr.get();
  ASSERT_TRUE(care_test::StepUntil(tw, 3, [rain] { return !rain->p_IsMove(); }));
  Finger f{tw};
  f.Down(Pos("Umbrella"));
  f.MoveTo(Pos("Rain/HintPoint"), 0.2f);
  tw.StepSeconds(2.f);
  // 600 units below the hint point is out of the cover. The second spent there must add nothing,
  // or 2 s and 1 s would already move the rain.
  f.MoveTo(Pos("Rain/HintPoint") + Vec3{0, -600, 0}, 0.2f);
  tw.StepSeconds(1.f);
  EXPECT_FALSE(rain->p_IsMove());
  f.MoveTo(Pos("Rain/HintPoint"), 0.2f);
  // 2 s and 0.6 s stay under three; the next 0.6 s passes it. If stepping out had reset the time,
  // only about 1.2 s would have been gathered by the end and the rain would still wait.
  tw.StepSeconds(0.6f);
  EXPECT_FALSE(rain->p_IsMove());
  tw.StepSeconds(0.6f);
  EXPECT_TRUE(rain->p_IsMove()) << "2 s, out, then about 1 s more";
  f.Up();
}

TEST(Atomizer, RunsWhileHeldFreezesOnReleaseAndEachPuffSprays) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 4);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  auto* anim = care_test::Obj("Atomizer")->GetComponent<SpineControll>();
  auto* spray = care_test::Obj("Atomizer")->transform()->Find("Spray")->gameObject()->GetComponent<ParticleSystem>();
  ASSERT_TRUE(anim && spray);
  int marks = 0;
  for (auto& c : m->m_ListCross) marks += c->gameObject()->activeSelf();
  EXPECT_EQ(marks, 6);
  Finger f{tw};
  f.Down(Pos("Atomizer"));
  tw.StepSeconds(0.7f);
  // At least one, since the held animation may reach its puff more than once in 0.7 s.
  EXPECT_GE(CountTrace(tw, SoundLine("Atomizer-Puff")), 1);
  EXPECT_GT(spray->particleCount(), 0);
  f.Up();
  // Read after Up has stepped its frame, so the release has been handled before the time is
  // compared.
  const float frozen = anim->GetTime();
  tw.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(anim->GetTime(), frozen);
}
