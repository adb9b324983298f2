// The juice activity on the game's content, played through the real input path: plate into the
// machine, one press on the blender, the glass hopping in while the blender slides away, the jug
// poured into the glass, and the finish timings; the neighbouring fruit skipping Banana; the
// final background's scale by screen class.
#include <gtest/gtest.h>

#include "food/juice_manager.h"
#include "food/juice_parts.h"
#include "food/popsicle_support.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;
using namespace food2_test;

// The test is one unbroken run: each step needs the state left by the one before, and the trace is
// not cleared, so sound and animation counts add up from the start. Each wait also counts from the
// previous one, so changing a step length shifts the checks after it.
TEST(JuiceFlow, PlateMachineBlenderGlassInOrder) {
  Dish<MakeJuiceManager> a;
  ASSERT_TRUE(a.ready());
  test::TestWorld& tw = a.tw;
  MakeJuiceManager* m = a.manager;
  EXPECT_FLOAT_EQ(Camera::main()->orthographicSize(), 620.f);
  for (const char* hidden : {"Blender", "Glass", "Decor"}) EXPECT_FALSE(Obj(hidden)->activeSelf()) << hidden;

  // Let go short of the machine, the plate goes back; over its mouth, the fruit drops in.
  const Vec3 plateStart = PosOf("PlateJuice");
  // This drop point misses the mouth, so the plate must return exactly to its start. The next drag
  // relies on that, because it presses at the same saved position.
  Drag(tw, plateStart, plateStart + Vec3{150, 200, 0});
  ExpectNear(PosOf("PlateJuice"), plateStart);
  EXPECT_EQ(CountTrace(tw, SoundLine("Take")), 1);
  Drag(tw, plateStart, PosOf("Machine1Mouth"));
  PlateCtr* plate = m->m_PlateCtr.get();
  ASSERT_NE(plate, nullptr);
  EXPECT_TRUE(plate->p_IsComplete);
  EXPECT_EQ(CountTrace(tw, AnimLine("Machine1", "Zestrels_Mini_SinhTo_AddFruit")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Fail-Roll")), 1);
  const Vec3 dropped = PosOf("PlateJuice");
  // The drag begins where the plate now lies, so the press does land on it. The Take count stays
  // at 2, one for each of the two earlier drags.
  Drag(tw, dropped, dropped + Vec3{-200, -100, 0});  // complete: the plate stays where it is
  ExpectNear(PosOf("PlateJuice"), dropped);
  EXPECT_EQ(CountTrace(tw, SoundLine("Take")), 2) << "a press on the used plate says nothing";

  EXPECT_FALSE(Obj("Blender")->activeSelf());
  tw.StepSeconds(1.05f);
  EXPECT_EQ(CountTrace(tw, AnimLine("Machine1", "Zestrels_Mini_SinhTo_Fruit")), 1);
  ASSERT_TRUE(Obj("Blender")->activeSelf());
  // This second wait covers the camera's move to the blender, which narrows the view from 620 to
  // 510. The blender is pressed only after that.
  tw.StepSeconds(1.05f);
  EXPECT_NEAR(Camera::main()->orthographicSize(), 510.f, 0.5f);
  ExpectNear(Camera::main()->transform()->position(), PosOf("CamBlender"));

  // The first press runs the blender; the ones after it do nothing.
  Tap(tw, PosOf("ClickBlender"));
  Tap(tw, PosOf("ClickBlender"));
  EXPECT_EQ(CountTrace(tw, AnimLine("Blender", "Zestrels_Mini_SinhTo_MayQuay")), 1);
  // The waits stop on either side of the 2 s mark: the machine is still visible after 1.9 s and
  // gone after 2.05 s.
  tw.StepSeconds(1.9f);
  EXPECT_TRUE(Obj("Machine1")->activeSelf());
  tw.StepSeconds(0.15f);
  EXPECT_FALSE(Obj("Machine1")->activeSelf()) << "hidden 2 s after the press";
  EXPECT_FALSE(Obj("Glass")->activeSelf());

  // Blending done: the glass shows, the blender's jug vanishes and the pouring jug appears.
  const float mayQuay = Obj("Blender")->GetComponent<SkeletonAnimation>()->state()->GetCurrent(0)->animation().duration;
  // 2.05 s of the blending clip have already been stepped, so this wait ends 0.05 s past its end.
  // A 3 s clip, for example, would leave 1 s to step.
  tw.StepSeconds(mayQuay - 2.05f + 0.05f);
  ASSERT_TRUE(Obj("Glass")->activeSelf());
  ASSERT_TRUE(m->m_transCupTarget1 && m->m_transCupTarget2 && m->m_transMachineTarget && m->m_transGlassTarget);
  // The jugs are swapped by scale: zero hides one and one shows the other. Checking activeSelf
  // here would not reveal the swap.
  EXPECT_EQ(m->m_transCupTarget1->localScale(), Vec3::Zero());
  EXPECT_EQ(m->m_transCupTarget2->localScale(), Vec3::One());
  EXPECT_EQ(m->m_transGlassTarget->localScale(), Vec3::One());
  EXPECT_FALSE(TouchOn("CupCtr")) << "the jug waits for the glass to land";
  tw.StepSeconds(1.05f);
  EXPECT_FALSE(Obj("Blender")->activeSelf());
  ExpectNear(m->m_transMachineTarget->position(), PosOf("TransPosMove"));
  EXPECT_EQ(m->m_transMachineTarget->localScale(), Vec3::Zero());
  // The glass comes to rest 130 units above the position of the Glass object, and only then does
  // the jug accept touch.
  ExpectNear(m->m_transGlassTarget->position(), PosOf("Glass") + Vec3{0, 130, 0});
  ASSERT_TRUE(TouchOn("CupCtr"));

  // The jug let go beside the glass returns; over the glass it pours, once.
  const Vec3 cupStart = PosOf("CupCtr");
  Drag(tw, cupStart, cupStart + Vec3{120, 150, 0});
  ExpectNear(PosOf("CupCtr"), cupStart);
  Drag(tw, cupStart, PosOf("GlassMouth"));
  EXPECT_EQ(CountTrace(tw, AnimLine("Glass", "Zestrels_MNG_Juice_Pouring")), 1);
  // The same drag is repeated while the pour is under way, and the count must stay at 1.
  Drag(tw, cupStart, PosOf("GlassMouth"));
  EXPECT_EQ(CountTrace(tw, AnimLine("Glass", "Zestrels_MNG_Juice_Pouring")), 1);
  tw.StepSeconds(2.7f);
  EXPECT_FALSE(Obj("Glass")->activeSelf());
  EXPECT_TRUE(Obj("Decor")->activeSelf());
  // The front() call is evaluated only when the expectation fails, so an empty error list is never
  // read.
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

// No drag takes place here. A plain box placed at the mouth is enough to start the animation, so
// the trigger does not depend on which object enters it.
TEST(JuiceFlow, AnyColliderInTheMachineStartsTheFruitStep) {
  Dish<MakeJuiceManager> a;
  ASSERT_TRUE(a.ready());
  GameObject* stray = GameObject::Create("Stray");
  stray->transform()->position(PosOf("Machine1Mouth"));
  stray->AddComponent<BoxCollider2D>()->size = {40, 40};
  // A few frames let physics notice the new overlap before the trace is read.
  a.tw.Step(3);
  EXPECT_EQ(CountTrace(a.tw, AnimLine("Machine1", "Zestrels_Mini_SinhTo_AddFruit")), 1);
  EXPECT_FALSE(a.manager->m_PlateCtr->p_IsComplete) << "only the plate is marked complete";
}

// The finish is started directly, without playing the earlier steps. The waits bracket each event:
// 5.95 and 6.05 s for the background, 7.95 and 8.05 s for the voice, 10.95 and 11.05 s for the
// fade.
TEST(JuiceFinish, CameraGlidesToTheDrinkThenTheVoiceThenTheStoryboard) {
  Dish<MakeJuiceManager> a(Fruit_Name::Pineapple);
  ASSERT_TRUE(a.ready());
  test::TestWorld& tw = a.tw;
  MakeJuiceManager* m = a.manager;
  tw.ClearTrace();

  m->ActiveFinalGame();  // what the pour starts
  tw.StepSeconds(5.95f);
  EXPECT_FALSE(m->m_BGFinish->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Award")), 0);
  tw.StepSeconds(0.1f);
  EXPECT_TRUE(m->m_BGFinish->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Award")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Appear-3")), 1);
  tw.StepSeconds(1.9f);
  EXPECT_EQ(CountTrace(tw, SoundLine("Voice-Juice")), 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(CountTrace(tw, SoundLine("Voice-Juice")), 1) << "on the camera's arrival, 2 s into the move";
  ExpectNear(Camera::main()->transform()->position(), PosOf("CamEnd"));
  tw.StepSeconds(2.9f);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 1) << "11 s after the pour began";
  // The fade has only begun at this point; the extra time lets it finish and the storyboard become
  // the active scene.
  tw.StepSeconds(2.f);
  EXPECT_EQ(tw->activeSceneName(), "Zestrels_Storyboard");
}

TEST(JuiceScene, NeighbouringFruitSkipsBanana) {
  struct Case {
    Fruit_Name from;
    bool next;
    const char* stored;
  };
  // The first two rows jump over Banana in both directions, the next two wrap around the ends of
  // the list, and the last two are ordinary neighbours.
  const Case cases[] = {{Fruit_Name::Apple, true, "Cherries"},   {Fruit_Name::Cherries, false, "Apple"},
                        {Fruit_Name::Watermelon, true, "Apple"}, {Fruit_Name::Apple, false, "Watermelon"},
                        {Fruit_Name::Mango, true, "Orange"},     {Fruit_Name::Grape, false, "Cherries"}};
  Dish<MakeJuiceManager> a;
  ASSERT_TRUE(a.ready());
  for (const Case& c : cases) {
    // Saving the starting fruit anew keeps the rows independent, since each call overwrites the
    // stored name. One scene can therefore serve them all.
    DataCtr::ST_Instance()->SaveNameFruit(c.from);
    if (c.next)
      a.manager->LoadNext();
    else
      a.manager->LoadBack();
    EXPECT_EQ(DataCtr::ST_Instance()->GetNameFruit(), c.stored) << EnumName(c.from) << (c.next ? " next" : " back");
  }
}

TEST(JuiceScene, FinalBackgroundScaleFollowsTheScreenClass) {
  struct Case {
    int w, h;
    float scale;
  };
  // The ratios are about 1.33, 1.78 and 2.17. Only the first gets 1.1; the two wider screens share
  // 1.5.
  for (Case c : {Case{1024, 768, 1.1f}, Case{1920, 1080, 1.5f}, Case{2436, 1125, 1.5f}}) {
    // A new scene is built for each size, and the scale is read with no further stepping, so it
    // must be set by the time the scene is ready.
    Dish<MakeJuiceManager> a(Fruit_Name::Orange, Screen(c.w, c.h));
    ASSERT_TRUE(a.ready());
    MakeJuiceManager* m = a.manager;
    Vec3 s = m->m_BGFinish->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(s.y, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(s.z, 0.f);
    // The screen class changes only the background here; the camera keeps its opening size of 620
    // in every case.
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize(), 620.f);
  }
}
