// The balloons between tasks (popped through the pointer), their pictures per fruit, the
// wobble and the aeroplane.
#include "treecare/bubbles.h"

#include <gtest/gtest.h>

#include <set>

#include "components/spine_controll.h"
#include "platform/skeleton/skeleton.h"
#include "platform/tween/tween.h"
#include "treecare/treecare_support.h"

using namespace zs;
using care_test::CountTrace;
using care_test::Finger;
using care_test::Pos;
using care_test::SoundLine;

namespace {
// The path is resolved from the balloon manager's transform, so the scene must be loaded first. A
// child that isn't found counts as hidden, and activeSelf reads the child's own flag, whatever its
// parents are set to.
bool ActiveChild(const std::string& balloon, const std::string& child) {
  Transform* t = ManagerTakecare::Instan()->m_EffectBBManager->transform()->Find(balloon + "/Skin/" + child);
  return t && t->gameObject()->activeSelf();
}
}  // namespace

TEST(Balloons, CherriesAndGrapeShowTheirPictureTheOthersTheSkeletonSkin) {
  struct Case {
    const char* fruit;
    const char* shown;
  };
  for (Case c : {Case{"Grape", "GrapeBB"}, Case{"Cherries", "CherriesBB"}, Case{"Apple", "Balloon"},
                 Case{"Watermelon", "Balloon"}}) {
    test::TestWorld tw;
    ASSERT_NE(care_test::LoadCare(tw, c.fruit), nullptr);
    tw.Step(2);
    // All three children are checked, not just the expected one: for Grape, GrapeBB must be on
    // while Balloon and CherriesBB are both off.
    for (const char* child : {"Balloon", "GrapeBB", "CherriesBB"})
      EXPECT_EQ(ActiveChild("BB1", child), std::string(child) == c.shown) << c.fruit << " " << child;
    EXPECT_TRUE(tw.Errors().empty()) << c.fruit;
  }
}

TEST(Balloons, AFlightShowsTheFruitsSkin) {
  for (const char* fruit : {"Strawberry", "Mango"}) {
    test::TestWorld tw;
    ManagerTakecare* m = care_test::OpenFirstTask(tw, fruit, 2);
    ASSERT_NE(m, nullptr);
    // Ending the task is what sends the balloons up; the skin is read two frames later, once the
    // flight has begun.
    m->EndTakecare();
    tw.Step(2);
    EffectBBCtr* bb = m->m_EffectBBManager->m_ListBBCtr[0].get();
    ASSERT_TRUE(bb->m_AnimBBFruitCtr && bb->m_AnimBBFruitCtr->p_Skele);
    const Skin* skin = bb->m_AnimBBFruitCtr->p_Skele->skeleton()->skin();
    ASSERT_NE(skin, nullptr) << fruit;
    EXPECT_EQ(skin->name, "Balloon_" + std::string(fruit));
  }
}

TEST(Balloons, APopHidesTheBalloonOnceAndItComesBackThreeSecondsLater) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 2);
  ASSERT_NE(m, nullptr);
  EffectBBCtr* bb = m->m_EffectBBManager->m_ListBBCtr[2].get();
  m->EndTakecare();  // balloons fly for 6 s
  const Vec3 start = bb->m_PosStart;
  tw.StepSeconds(2.f);
  ASSERT_GT(bb->transform()->position().y, start.y + 100) << "flying up";
  Finger f{tw};
  // The balloon is moving, so the tap aims at where it is now, not at its start.
  f.Tap(bb->transform()->position());
  EXPECT_EQ(CountTrace(tw, SoundLine("Balloon-bang")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Gold-Leprechauns-3")), 1);
  EXPECT_FALSE(bb->m_Skin->activeSelf());
  EXPECT_TRUE(bb->m_EffectClick->activeSelf());
  const Vec3 poppedAt = bb->transform()->position();
  // The second tap lands on the same spot while the balloon is hidden, so the bang count must stay
  // at 1.
  f.Tap(poppedAt);
  tw.StepSeconds(1.f);
  EXPECT_EQ(CountTrace(tw, SoundLine("Balloon-bang")), 1) << "once a flight";
  EXPECT_FLOAT_EQ(bb->transform()->position().y, poppedAt.y) << "its flight stopped";
  // The waits after the pop add up to 2.85 s, which leaves 0.15 s for any frames the taps take.
  // The next 0.2 s brings them to 3.05 s, so the return is pinned between the two.
  tw.StepSeconds(1.85f);
  EXPECT_FALSE(bb->m_Skin->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(bb->m_Skin->activeSelf());
  EXPECT_FALSE(bb->m_EffectClick->activeSelf());
  EXPECT_FLOAT_EQ(bb->transform()->position().x, start.x);
  EXPECT_FLOAT_EQ(bb->transform()->position().y, start.y);
}

TEST(Wobble, XScaleSwingsToTheValueAndBackForEver) {
  test::TestWorld tw;
  GameObject* go = GameObject::Create("Shape");
  // The object stays inactive until both fields are set, so the component starts with these values
  // and not its defaults.
  go->SetActive(false);
  auto* w = go->AddComponent<AnimBBCtr>();
  w->m_Value = 1.2f;
  w->m_Speed = 1;
  go->SetActive(true);
  tw.Step(1);
  for (int cycle = 0; cycle < 3; ++cycle) {
    tw.StepSeconds(1.f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 0.02f);
    tw.StepSeconds(1.f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.f, 0.02f);
  }
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.f);
}

TEST(Aeroplane, FliesLeftAndRestartsFromEitherPointForEver) {
  test::TestWorld tw;
  GameObject* a = GameObject::Create("Start1");
  a->transform()->position({1300, 640, 0});
  GameObject* b = GameObject::Create("Start2");
  b->transform()->position({1300, 520, 0});
  GameObject* plane = GameObject::Create("Plane");
  plane->SetActive(false);
  auto* may = plane->AddComponent<maybay>();
  may->VTmay1 = a->transform();
  may->VTmay2 = b->transform();
  plane->SetActive(true);
  // Set after activation, so the measured second starts from x = 0 whatever activation did to the
  // position.
  plane->transform()->position({0, 600, 0});
  tw.StepSeconds(1.f);
  EXPECT_NEAR(plane->transform()->position().x, -50, 1.f) << "50 units a second";
  std::set<float> heights;
  for (int lap = 0; lap < 30; ++lap) {
    // At 50 units a second one frame moves about 0.83, from -1499.5 to about -1500.33, so the
    // restart must come within this single step.
    plane->transform()->position({-1499.5f, 600, 0});
    tw.Step(1);
    EXPECT_FLOAT_EQ(plane->transform()->position().x, 1300) << "lap " << lap;
    heights.insert(plane->transform()->position().y);
  }
  // Thirty laps make it very unlikely that an even pick misses either start point.
  EXPECT_EQ(heights, (std::set<float>{520, 640}));
}
