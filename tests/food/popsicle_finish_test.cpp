// The popsicle activity's fridge, thermometer and frost, the tray's glide into the fridge, and
// the finish: the popsicle grows and its voice repeats with each cycle of its own animation,
// the finish background shows 0.3 s later and the storyboard follows 8 s after that.
#include <gtest/gtest.h>

#include <cmath>

#include "food/popsicle_blender_manager.h"
#include "food/popsicle_parts.h"
#include "food/popsicle_support.h"
#include "menus/tutorial_ctr.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;
using namespace food2_test;

namespace {

/// The scene as it stands when the juice has just been poured into the moulds.
struct AtTheFridge : Dish<PopsicleBlenderManager> {
  AtTheFridge() {
    if (manager) manager->EndJuicePouring();
    tw.StepSeconds(1.1f);  // the camera has moved to the fridge
  }
  RefrigeratorCtr* fridge() { return manager->m_RefrigeratorCtr.get(); }
  ShelfPopsicleCtr* tray() { return manager->m_ShelfPopsicleCtr.get(); }
};

}  // namespace

TEST(PopsicleFridge, ReleasedAnywhereTheTrayGlidesInAtNineHundredUnitsASecond) {
  // Let go where it was pressed, or dragged far off to the left: either way it goes in.
  for (Vec3 shift : {Vec3{0, 0, 0}, Vec3{-700, 150, 0}}) {
    AtTheFridge s;
    ASSERT_TRUE(s.ready());
    Tap(s.tw, PosOf("FridgeTouch"));
    ASSERT_EQ(s.tray()->p_Status, ShelfPopsicleCtr::Status::DragAndClick);
    Drag(s.tw, PosOf("Tray"), PosOf("Tray") + shift);
    const Vec3 from = PosOf("Tray");
    const float seconds =
        Vec3::Distance({from.x, from.y, 0}, {PosOf("TrayInside").x, PosOf("TrayInside").y, 0}) / 900.f;
    s.tw.StepSeconds(std::max(0.f, seconds - 0.06f));
    EXPECT_EQ(s.fridge()->p_Status, RefrigeratorCtr::Status::PutInTheCupboard) << "shift " << shift.x;
    s.tw.StepSeconds(0.1f);
    EXPECT_EQ(s.fridge()->p_Status, RefrigeratorCtr::Status::WaitClose) << "shift " << shift.x;
    EXPECT_NEAR(PosOf("Tray").x, PosOf("TrayInside").x, 0.5f);
    EXPECT_NEAR(PosOf("Tray").y, PosOf("TrayInside").y, 0.5f);
    // Once in, the tray no longer answers the finger.
    const Vec3 in = PosOf("Tray");
    Drag(s.tw, in, in + Vec3{-300, 0, 0});
    EXPECT_NEAR(PosOf("Tray").x, in.x, 0.5f);
  }
}

TEST(PopsicleFridge, ClosedFridgeRunsTheThermometerAndTheFrostThenWaitsToOpen) {
  AtTheFridge s;
  ASSERT_TRUE(s.ready());
  test::TestWorld& tw = s.tw;
  EXPECT_FALSE(Obj("Fridge/Thermometer")->activeSelf()) << "hidden when the fridge first runs";
  Tap(tw, PosOf("FridgeTouch"));
  Drag(tw, PosOf("Tray"), PosOf("TrayInside"));
  tw.StepSeconds(0.6f);
  ASSERT_EQ(s.fridge()->p_Status, RefrigeratorCtr::Status::WaitClose);
  tw.ClearTrace();

  Tap(tw, PosOf("FridgeTouch"));
  EXPECT_TRUE(Obj("Fridge/DoorClose")->activeSelf());
  EXPECT_FALSE(Obj("Fridge/DoorOpen")->activeSelf());
  EXPECT_TRUE(Obj("Fridge/Thermometer")->activeSelf());
  EXPECT_EQ(CountTrace(tw, AnimLine("Thermometer", "Zestrels_MNG_Popsicle_Thermometer")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Take")), 1);
  Tap(tw, PosOf("FridgeTouch"));  // while it is cold, taps do nothing
  EXPECT_EQ(s.fridge()->p_Status, RefrigeratorCtr::Status::None);

  SpriteRenderer* frost = s.fridge()->m_RdSnow.get();
  ASSERT_NE(frost, nullptr);
  EXPECT_TRUE(frost->gameObject()->activeInHierarchy());
  const float thermometer =
      Obj("Fridge/Thermometer")->GetComponent<SkeletonAnimation>()->state()->GetCurrent(0)->animation().duration;
  tw.StepSeconds(thermometer - 0.1f);
  EXPECT_TRUE(Obj("Fridge/Thermometer")->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Idea2")), 0);
  EXPECT_GT(frost->color().a, 0.2f);
  EXPECT_LT(frost->color().a, 1.f);
  tw.StepSeconds(0.15f);
  EXPECT_FALSE(Obj("Fridge/Thermometer")->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Idea2")), 1);
  EXPECT_EQ(s.fridge()->p_Status, RefrigeratorCtr::Status::WaitOpenEnd);
  ASSERT_NE(TutorialCtr::ST_Instance(), nullptr);
  EXPECT_TRUE(TutorialCtr::ST_Instance()->p_IsAcive()) << "the hand shows the door again";
  tw.StepSeconds(5.f - thermometer);
  EXPECT_EQ(frost->color(), Color::White());

  // Opened for the end: frost gone, door open; a second tap starts nothing more.
  Tap(tw, PosOf("FridgeTouch"));
  EXPECT_FALSE(frost->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Obj("Fridge/DoorOpen")->activeSelf());
  Tap(tw, PosOf("FridgeTouch"));
  tw.StepSeconds(0.5f);
  EXPECT_EQ(CountTrace(tw, SoundLine("heaven")), 1);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

TEST(PopsicleFinish, PopsicleGrowsItsVoiceRepeatsEachCycleAndTheStoryboardFollows) {
  Dish<PopsicleBlenderManager> a(Fruit_Name::Orange);
  ASSERT_TRUE(a.ready());
  test::TestWorld& tw = a.tw;
  PopsicleBlenderManager* m = a.manager;
  GameObject* decor = m->Decor();
  ASSERT_NE(decor, nullptr);
  tw.ClearTrace();

  m->FinalGame();
  auto* sk = decor->GetComponent<SkeletonAnimation>();
  EXPECT_TRUE(decor->activeInHierarchy());
  EXPECT_FLOAT_EQ(sk->timeScale, 1.f);
  EXPECT_EQ(sk->sortingOrder(), 10);
  const float cycle = sk->state()->GetCurrent(0)->animation().duration;
  ASSERT_GT(cycle, 0.9f);

  tw.StepSeconds(0.25f);
  EXPECT_FALSE(m->m_BgFinish->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("heaven")), 0);
  tw.StepSeconds(0.1f);
  EXPECT_TRUE(m->m_BgFinish->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("heaven")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Appear-3")), 1);
  tw.StepSeconds(0.4f);
  EXPECT_NEAR(decor->transform()->localScale().x, 2.4f, 1e-3f);
  tw.StepSeconds(0.3f);
  EXPECT_NEAR(Camera::main()->transform()->position().x, PosOf("CamStop2").x, 0.5f);
  EXPECT_NEAR(Camera::main()->transform()->position().y, PosOf("CamStop2").y, 0.5f);

  // The voice at the end of every cycle of the popsicle's own animation, and only then.
  float t = 1.05f;
  for (int n = 1; n <= 3; ++n) {
    tw.StepSeconds(n * cycle - 0.05f - t);
    EXPECT_EQ(CountTrace(tw, SoundLine("Voice-Popsicle")), n - 1) << "cycle " << n;
    tw.StepSeconds(0.1f);
    t = n * cycle + 0.05f;
    EXPECT_EQ(CountTrace(tw, SoundLine("Voice-Popsicle")), n) << "cycle " << n;
  }

  // 0.3 s + 8 s after the finish began, the fade to the storyboard.
  tw.StepSeconds(8.25f - t);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 1);
  EXPECT_EQ(m->p_Status, PopsicleBlenderManager::Status::EndGame);
  tw.StepSeconds(2.f);
  EXPECT_EQ(tw->activeSceneName(), "Zestrels_Storyboard");
  const int voices = CountTrace(tw, SoundLine("Voice-Popsicle"));
  tw.StepSeconds(2 * cycle);
  EXPECT_EQ(CountTrace(tw, SoundLine("Voice-Popsicle")), voices) << "the voice ends with the scene";
}

TEST(PopsicleFinish, WithoutAPopsicleTheFinishStillLeadsToTheStoryboard) {
  Dish<PopsicleBlenderManager> a(Fruit_Name::Cherries);
  ASSERT_TRUE(a.ready());
  test::TestWorld& tw = a.tw;
  PopsicleBlenderManager* m = a.manager;
  ASSERT_NE(m->Decor(), nullptr);
  Destroy(m->Decor());  // as for a fruit whose template is missing
  tw.Step(1);
  ASSERT_EQ(m->Decor(), nullptr);
  tw.ClearTrace();

  m->FinalGame();
  tw.StepSeconds(0.35f);
  EXPECT_TRUE(m->m_BgFinish->activeSelf());
  tw.StepSeconds(8.f);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Voice-Popsicle")), 0);
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}
