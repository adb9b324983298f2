// The baking scene on the game's content, played through the real input path: the states in
// order, the plate ignoring presses while a piece travels, the single crust fade, the door that
// only opens on a downward swipe, the oven's one-frame-late animations with self-clearing
// listeners, and the finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/click_event.h"
#include "components/spine_controll.h"
#include "food/baking_manager.h"
#include "food/baking_parts.h"
#include "food/baking_support.h"
#include "menus/tutorial_ctr.h"
#include "platform/physics/collider.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;
using food1_test::Activity;
using food1_test::Fruit_Name;
using food1_test::SoundLine;
using Status = BakingManager::Status;

namespace {

const char* kScene = "Zestrels_MNG_Baking";

BakingManager* Manager() { return BakingManager::ST_Instance.get(); }

Vec3 Pos(GameObject* go) { return go->transform()->position(); }

std::vector<Vec3> DoorPoints(bool down) {
  std::vector<Vec3> pts;
  for (const Ref<BoxCollider2D>& box : Manager()->m_MachineCtr->m_CheckDragCtr->m_ListBox)
    pts.push_back(box->transform()->position());
  if (!down) std::reverse(pts.begin(), pts.end());
  return pts;
}

// Drags piece `i` from the plate and lets it go over its place; waits for the hop.
void PlacePiece(Activity& a, const BakingData& d) {
  a.PressAndMove(Pos(d.p_SkinStart.get()), Pos(d.p_SkinEnd.get()));
  a.Release(Pos(d.p_SkinEnd.get()));
  a.tw.StepSeconds(0.4f);
}

TEST(BakingFlow, StatesInOrderFromThePlateToTheStoryboard) {
  Activity a(kScene, Fruit_Name::Apple);
  ASSERT_TRUE(a.loaded);
  BakingManager* m = Manager();
  ASSERT_NE(m, nullptr);
  BakingFruitCtr* pie = m->m_BakingFruitCtr.get();
  ASSERT_NE(pie, nullptr);
  ASSERT_EQ(pie->p_ListData().size(), 6u);
  EXPECT_EQ(m->p_Status, Status::WaitClickGetFruit);
  EXPECT_EQ(m->m_ListPointTutorialDragFruit.size(), 6u) << "one drag hint per piece";
  EXPECT_EQ(a.CountAll({"\"ev\":\"sound\"", "\"obj\":\"AudioMNFruit\"", "\"loop\":true"}), 1) << "a background track";

  // The first piece: None while it follows the finger and hops; a second press hands out nothing.
  const BakingData& first = pie->p_ListData()[0];
  a.PressAndMove(Pos(first.p_SkinStart.get()), {0, 300, 0});
  EXPECT_EQ(m->p_Status, Status::None);
  EXPECT_TRUE(pie->m_IsDrag);
  EXPECT_NEAR(Pos(first.p_SkinStart.get()).y, 300, 1) << "the piece follows the finger";
  a.Release({0, 300, 0});  // let go anywhere: there is no wrong drop
  a.Tap(Pos(pie->p_ListData()[1].p_SkinStart.get()));
  EXPECT_EQ(pie->m_IndexActive, 1) << "a press while the piece hops hands out nothing";
  a.tw.StepSeconds(0.4f);
  EXPECT_FALSE(first.p_SkinStart->activeSelf());
  EXPECT_TRUE(first.p_SkinEnd->activeSelf());
  EXPECT_EQ(m->p_Status, Status::WaitClickGetFruit);

  for (size_t i = 1; i < 5; ++i) PlacePiece(a, pie->p_ListData()[i]);
  // The last piece ends the step: EndGetFruit, then the close-up, then the tap on the pie.
  const BakingData& last = pie->p_ListData()[5];
  a.PressAndMove(Pos(last.p_SkinStart.get()), Pos(last.p_SkinEnd.get()));
  EXPECT_EQ(m->p_Status, Status::EndGetFruit);
  a.Release(Pos(last.p_SkinEnd.get()));
  a.tw.StepSeconds(0.4f);
  EXPECT_TRUE(pie->m_FruitsFinal->activeSelf());
  EXPECT_FALSE(pie->m_FruitsRemove->activeSelf());
  EXPECT_EQ(a.Count(SoundLine("Good-Job-B")), 1);
  EXPECT_EQ(a.Sounds("Combo-"),
            (std::vector<std::string>{"Combo-1", "Combo-2", "Combo-3", "Combo-4", "Combo-5", "Combo-6"}));
  EXPECT_EQ(a.Sounds("Take").size(), 7u) << "every press on the plate says Take";
  a.tw.StepSeconds(1.1f);
  EXPECT_EQ(m->p_Status, Status::WaitClickCake);
  EXPECT_NEAR(Camera::main()->orthographicSize(), m->m_ValueZoomCameCake, 1);

  // Two taps on the pie: one crust fade.
  Vec3 piePos = Pos(pie->m_ClickCtrBaking->gameObject());
  a.Tap(piePos);
  a.Tap(piePos);
  EXPECT_EQ(m->p_Status, Status::None);
  EXPECT_EQ(a.Count(SoundLine("Boost-Positive")), 1);
  EXPECT_LT(food_draw::GetColor(pie->m_RDCrustCover.get()).a, 1.f);
  a.tw.StepSeconds(1.6f);
  EXPECT_EQ(food_draw::GetColor(pie->m_RDCrustCover.get()).a, 1.f);
  a.tw.StepSeconds(2.2f);  // the zoom to stop 1, then the 1 s move to the oven
  EXPECT_EQ(m->p_Status, Status::WaitOpenMachine);

  // The door opens only on a downward pass.
  MachineBakingCtr* oven = m->m_MachineCtr.get();
  SpineControll* spine = oven->m_AnimCtr.get();
  ASSERT_NE(spine, nullptr);
  a.tw.ClearTrace();
  a.Swipe(DoorPoints(false));
  a.tw.Step(3);
  EXPECT_EQ(a.Count("Zestrels_Mini_LamBanh_Open"), 0);
  a.Swipe(DoorPoints(true));
  a.tw.Step(1);
  EXPECT_EQ(a.Count("\"name\":\"Zestrels_Mini_LamBanh_Open\",\"loop\":false"), 1);
  EXPECT_TRUE(spine->CompareAnimationName("Zestrels_Mini_LamBanh_Open"));

  a.tw.StepSeconds(0.7f);  // Open completes: its listener cleared itself and armed the upward pass
  EXPECT_FALSE(spine->p_Action().IsLive());
  EXPECT_TRUE(oven->m_CheckDragCtr->m_IsCheck);
  EXPECT_FALSE(oven->m_CheckDragCtr->m_IsCheckDragDown);
  a.Swipe(DoorPoints(false));
  a.tw.StepSeconds(0.7f + 3.1f + 1.3f);  // Close, Baking, Final
  const std::vector<std::string> order = {"Zestrels_Mini_LamBanh_Close", "Zestrels_Mini_LamBanh_Baking",
                                          "Zestrels_Mini_LamBanh_Final"};
  float prev = 0;
  for (const std::string& anim : order) {
    float t = a.TimeOf("\"name\":\"" + anim + "\"");
    EXPECT_GT(t, prev) << anim;
    prev = t;
  }
  EXPECT_EQ(a.Count("\"ev\":\"anim\",\"obj\":\"Oven\""), 4) << "each oven animation set once";
  EXPECT_EQ(m->p_Status, Status::WaitOpenMachine) << "the oven's progress does not change the state";
  EXPECT_TRUE(m->m_BGFinish->activeSelf());
  EXPECT_EQ(a.Count(SoundLine("heaven")), 1);
  EXPECT_EQ(a.Count(SoundLine("Appear-3")), 1);

  const float final = a.TimeOf(SoundLine("heaven"));
  a.tw.StepSeconds(1.f);
  EXPECT_NEAR(oven->m_Cake->localScale().x, 1.3f, 1e-3f) << "the pie grew to 1.3 times over 0.7 s";
  EXPECT_EQ(a.Count(SoundLine("Voice-Pie") + ",\"obj\":\"AudioManager\""), 1);
  a.tw.StepSeconds(4.2f);
  const float fade = a.TimeOf("\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"");
  EXPECT_NEAR(fade - final, 5.f, 0.05f);
  a.tw.StepSeconds(1.f);
  EXPECT_TRUE(a.tw.HasTrace("\"ev\":\"scene\",\"name\":\"Zestrels_Storyboard\""));
}

// The oven asks for an animation at the end of the frame it is requested in, never at once.
TEST(BakingFlow, OvenAnimationsStartOneFrameLateAndListenersClearThemselves) {
  Activity a(kScene, Fruit_Name::Banana);
  MachineBakingCtr* oven = Manager()->m_MachineCtr.get();
  SpineControll* spine = oven->m_AnimCtr.get();
  ASSERT_NE(spine, nullptr);
  int steps = 0;
  oven->PlayStep(MachineBakingCtr::ANIM_NAME::Zestrels_Mini_LamBanh_Close, Unowned([&] { ++steps; }));
  EXPECT_TRUE(spine->p_Action().IsLive()) << "the listener is set at once";
  EXPECT_FALSE(spine->CompareAnimationName("Zestrels_Mini_LamBanh_Close"));
  a.tw.Step(1);
  EXPECT_TRUE(spine->CompareAnimationName("Zestrels_Mini_LamBanh_Close"));
  a.tw.StepSeconds(0.7f);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(spine->p_Action().IsLive());
  spine->ChangeAnim("Zestrels_Mini_LamBanh_Open", false);
  a.tw.StepSeconds(0.7f);
  EXPECT_EQ(steps, 1) << "a later completion finds no listener";
}

TEST(BakingFlow, EveryFruitBakesTheApplePieExceptTheBanana) {
  struct Case {
    Fruit_Name chosen;
    const char* pie;
  };
  for (Case c : {Case{Fruit_Name::Apple, "BakingApple"}, Case{Fruit_Name::Banana, "BakingBanana"},
                 Case{Fruit_Name::Cherries, "BakingApple"}, Case{Fruit_Name::Watermelon, "BakingApple"}}) {
    Activity a(kScene, c.chosen);
    BakingManager* m = Manager();
    ASSERT_TRUE(m && m->m_BakingFruit) << zs::EnumName(c.chosen);
    EXPECT_EQ(m->m_BakingFruit->name().rfind(c.pie, 0), 0u) << zs::EnumName(c.chosen);
    auto* ske = m->m_MachineCtr->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(ske && ske->skeleton());
    const Skin* skin = ske->skeleton()->skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->name, std::string(c.pie).substr(6)) << "the oven's skin names the pie's fruit";
    EXPECT_TRUE(a.tw.Errors().empty());
  }
}

TEST(BakingFlow, ChangeFruitsStoresTheOtherBakingFruitAndReloads) {
  struct Case {
    Fruit_Name from, to;
  };
  for (Case c : {Case{Fruit_Name::Apple, Fruit_Name::Banana}, Case{Fruit_Name::Banana, Fruit_Name::Apple},
                 Case{Fruit_Name::Cherries, Fruit_Name::Apple}, Case{Fruit_Name::Grape, Fruit_Name::Apple}}) {
    Activity a(kScene, c.from);
    Manager()->ChangeFruits();
    EXPECT_EQ(DataCtr::ST_Instance()->GetNameFruitEnum(), c.to) << zs::EnumName(c.from);
    a.tw.StepSeconds(1.f);
    EXPECT_EQ(a.Count("\"ev\":\"scene\",\"name\":\"Zestrels_MNG_Baking\""), 2) << "the scene reloads";
  }
}

// A pie with 12 pieces: Combo-1 to Combo-10, the last two landings silent.
TEST(BakingFlow, ComboSoundsStopAfterTheTenth) {
  Activity a(kScene, Fruit_Name::Apple);
  a.tw.ClearTrace();
  for (int i = 0; i < 12; ++i) {
    Manager()->PlayAudioCombo();
    a.tw.StepSeconds(0.7f);  // one landing at a time, as the pieces arrive
  }
  std::vector<std::string> want;
  for (int i = 1; i <= 10; ++i) want.push_back("Combo-" + std::to_string(i));
  EXPECT_EQ(a.Sounds("Combo-"), want);
}

TEST(BakingFlow, TheHandComesBackAfterIdleTimeAndAPressHidesIt) {
  Activity a(kScene, Fruit_Name::Apple);
  BakingManager* m = Manager();
  TutorialCtr* hand = TutorialCtr::ST_Instance();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->p_IsAcive()) << "the drag hint shows at the start";
  const BakingData& first = m->m_BakingFruitCtr->p_ListData()[0];
  a.PressAndMove(Pos(first.p_SkinStart.get()), Pos(first.p_SkinEnd.get()));
  EXPECT_FALSE(hand->p_IsAcive());
  a.Release(Pos(first.p_SkinEnd.get()));
  a.tw.StepSeconds(m->m_TimerActiveTutorial - 0.5f);
  EXPECT_FALSE(hand->p_IsAcive());
  a.tw.StepSeconds(1.f);
  EXPECT_TRUE(hand->p_IsAcive()) << "idle beyond m_TimerActiveTutorial brings the hint back";
}

}  // namespace
