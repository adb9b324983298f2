// The popsicle activity on the game's content, played through the real input path: every step
// opens only when the one before it has ended, the blender's bones follow what they should, the
// camera size follows the screen class.
#include <gtest/gtest.h>

#include "components/my_bone_ctroll.h"
#include "flow/screen_fit.h"
#include "food/popsicle_blender_manager.h"
#include "food/popsicle_parts.h"
#include "food/popsicle_support.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;
using namespace food2_test;

namespace {

PopsicleBlenderManager* Manager() { return PopsicleBlenderManager::ST_Instance.get(); }

/// The binding named `bone` on the blender's bone control.
const DataControllBone* Binding(const std::string& bone) {
  MyBoneCtroll* bones = Manager()->m_PopsicleBlenderCtr->m_BoneCtr.get();
  for (const DataControllBone& b : bones->p_ListDataBone)
    if (b.p_NameBone == bone) return &b;
  return nullptr;
}

/// Local position of a blender bone, in the blender object's space.
Vec3 BoneLocal(const std::string& bone) {
  Bone* b = Obj("Blender")->GetComponent<SkeletonAnimation>()->skeleton()->FindBone(bone);
  return b ? Vec3{b->x, b->y, 0} : Vec3{1e9f, 1e9f, 0};
}

}  // namespace

TEST(PopsicleFlow, EachStepOpensOnlyWhenTheOneBeforeHasEnded) {
  Dish<PopsicleBlenderManager> a;
  ASSERT_TRUE(a.ready());
  test::TestWorld& tw = a.tw;
  PopsicleBlenderManager* m = a.manager;
  ShelfPopsicleCtr* tray = m->m_ShelfPopsicleCtr.get();
  RefrigeratorCtr* fridge = m->m_RefrigeratorCtr.get();
  ASSERT_TRUE(tray && fridge);

  // Only the plate answers the finger at first: the milk does not move, the fridge stays shut.
  for (const char* closed : {"Milk", "BtnStart", "Machine", "Tray"}) EXPECT_FALSE(TouchOn(closed)) << closed;
  const Vec3 milkStart = PosOf("Milk");
  Drag(tw, milkStart, PosOf("HintBlender"));
  ExpectNear(PosOf("Milk"), milkStart);
  Tap(tw, PosOf("FridgeTouch"));
  EXPECT_EQ(fridge->p_Status, RefrigeratorCtr::Status::None);
  EXPECT_TRUE(Obj("Fridge/DoorClose")->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Take")), 0);

  // The plate let go beside the blender jumps back; dropped into it, the fruit goes in.
  const Vec3 plateStart = PosOf("Plate");
  Drag(tw, plateStart, plateStart + Vec3{250, 120, 0});
  ExpectNear(PosOf("Plate"), plateStart);
  EXPECT_EQ(CountTrace(tw, SoundLine("Take")), 1);
  Drag(tw, plateStart, PosOf("HintBlender"));
  EXPECT_FALSE(Obj("Plate")->activeSelf());
  EXPECT_TRUE(Obj("Plate")->GetComponent<ItemDragCtr>()->p_IsComplete);
  EXPECT_EQ(CountTrace(tw, AnimLine("Blender", "Zestrel_MNG_Popsicle_AddFruit")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Fail-Roll")), 1);
  EXPECT_FALSE(TouchOn("Milk"));
  tw.StepSeconds(1.05f);
  ASSERT_TRUE(TouchOn("Milk"));

  Drag(tw, milkStart, PosOf("HintBlender"));
  EXPECT_FALSE(Obj("Milk")->activeSelf());
  EXPECT_EQ(CountTrace(tw, AnimLine("Blender", "Zestrel_MNG_Popsicle_AddMilk")), 1);
  EXPECT_FALSE(TouchOn("BtnStart"));
  tw.StepSeconds(1.7f);
  EXPECT_EQ(CountTrace(tw, AnimLine("Blender", "Zestrel_MNG_Popsicle_Wait2")), 1);
  ASSERT_TRUE(TouchOn("BtnStart"));

  // One press mixes; the button is off at once, so a second press does nothing.
  tw.StepSeconds(1.1f);  // the camera has closed in on the blender, at the scene's default size
  ASSERT_NE(CameraZoomCtr::ST_Instance.get(), nullptr);
  const float closeUp = CameraZoomCtr::ST_Instance->p_SizeDefault();
  EXPECT_LT(closeUp, 700.f);
  EXPECT_NEAR(Camera::main()->orthographicSize(), closeUp, 0.5f);
  ExpectNear(Camera::main()->transform()->position(), PosOf("CamStop0"));
  Tap(tw, PosOf("BtnStart"));
  Tap(tw, PosOf("BtnStart"));
  EXPECT_EQ(CountTrace(tw, AnimLine("Blender", "Zestrel_MNG_Popsicle_Mix")), 1);
  EXPECT_FALSE(TouchOn("BtnStart"));
  EXPECT_FALSE(TouchOn("Machine"));
  EXPECT_EQ(tray->p_Status, ShelfPopsicleCtr::Status::None);
  tw.StepSeconds(2.5f);
  EXPECT_EQ(tray->p_Status, ShelfPopsicleCtr::Status::Click);
  ASSERT_TRUE(TouchOn("Machine"));

  Drag(tw, PosOf("Machine"), PosOf("HintTray"));
  EXPECT_FALSE(Obj("Blender")->activeSelf());
  EXPECT_EQ(CountTrace(tw, AnimLine("Tray", "Zestrels_MNG_Popsicle_Casting")), 1);
  EXPECT_EQ(tray->p_Status, ShelfPopsicleCtr::Status::None);
  Tap(tw, PosOf("FridgeTouch"));  // still pouring: the fridge does not open yet
  EXPECT_EQ(fridge->p_Status, RefrigeratorCtr::Status::None);
  tw.StepSeconds(2.5f);
  ASSERT_EQ(fridge->p_Status, RefrigeratorCtr::Status::WaitOpen);

  tw.StepSeconds(1.1f);  // the camera has moved to the fridge
  ExpectNear(Camera::main()->transform()->position(), PosOf("CamStop1"));
  Tap(tw, PosOf("FridgeTouch"));
  EXPECT_TRUE(Obj("Fridge/DoorOpen")->activeSelf());
  EXPECT_FALSE(Obj("Fridge/DoorClose")->activeSelf());
  EXPECT_EQ(fridge->p_Status, RefrigeratorCtr::Status::PutInTheCupboard);
  ASSERT_EQ(tray->p_Status, ShelfPopsicleCtr::Status::DragAndClick);

  Drag(tw, PosOf("Tray"), PosOf("Tray") + Vec3{120, 40, 0});
  EXPECT_EQ(tray->p_Status, ShelfPopsicleCtr::Status::None);
  EXPECT_FALSE(TouchOn("Tray"));
  tw.StepSeconds(1.f);
  ASSERT_EQ(fridge->p_Status, RefrigeratorCtr::Status::WaitClose);
  ExpectNear(PosOf("Tray"), PosOf("TrayInside"));

  Tap(tw, PosOf("FridgeTouch"));
  EXPECT_EQ(fridge->p_Status, RefrigeratorCtr::Status::None);
  EXPECT_TRUE(Obj("Fridge/DoorClose")->activeSelf());
  EXPECT_TRUE(Obj("Fridge/Thermometer")->activeSelf());
  tw.StepSeconds(3.3f);
  ASSERT_EQ(fridge->p_Status, RefrigeratorCtr::Status::WaitOpenEnd);

  Tap(tw, PosOf("FridgeTouch"));
  EXPECT_EQ(m->p_Status, PopsicleBlenderManager::Status::FinalGame);
  ASSERT_NE(m->Decor(), nullptr);
  EXPECT_TRUE(m->Decor()->activeInHierarchy());
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

TEST(PopsicleFlow, BlenderBonesFollowThePlateThenTheJugHandle) {
  Dish<PopsicleBlenderManager> a;
  ASSERT_TRUE(a.ready());
  test::TestWorld& tw = a.tw;
  PopsicleBlenderManager* m = a.manager;
  const Vec3 blender = PosOf("Blender");

  // While the plate is carried, the fruit bone sits on it; the jug bone keeps its pose.
  const DataControllBone* plate = Binding("Plate");
  const DataControllBone* cup = Binding("All_Cup");
  ASSERT_TRUE(plate && cup);
  EXPECT_TRUE(plate->p_IsUpdate);
  EXPECT_FALSE(cup->p_IsUpdate);
  const Vec3 cupRest = BoneLocal("All_Cup");
  auto* in = tw->Sys<InputSystem>();
  const Vec3 held = PosOf("Plate") + Vec3{200, 150, 0};
  in->PushPointer(PointerOp::Down, 0, ScreenOf(PosOf("Plate")));
  tw.Step(1);
  for (int i = 1; i <= 10; ++i) {
    in->PushPointer(PointerOp::Move, 0, Vec2::Lerp(ScreenOf(PosOf("Plate")), ScreenOf(held), float(i) / 10));
    tw.Step(1);
  }
  tw.Step(2);
  ExpectNear(BoneLocal("Plate"), PosOf("Plate") - blender, 1.f);
  ExpectNear(PosOf("Plate"), held, 2.f);
  in->PushPointer(PointerOp::Up, 0, ScreenOf(held));
  tw.Step(2);

  // Dropped in, the plate binding lets go: the fruit bone stays with the animation.
  Drag(tw, PosOf("Plate"), PosOf("HintBlender"));
  EXPECT_FALSE(plate->p_IsUpdate);
  ExpectNear(BoneLocal("All_Cup"), cupRest, 1.f);

  // Mixing done: the jug bone follows its handle wherever it is carried.
  m->EndStartPopsicleBlender();
  EXPECT_TRUE(cup->p_IsUpdate);
  const Vec3 away = PosOf("Machine") + Vec3{150, -200, 0};
  in->PushPointer(PointerOp::Down, 0, ScreenOf(PosOf("Machine")));
  tw.Step(1);
  for (int i = 1; i <= 10; ++i) {
    in->PushPointer(PointerOp::Move, 0, Vec2::Lerp(ScreenOf(PosOf("Machine")), ScreenOf(away), float(i) / 10));
    tw.Step(1);
  }
  tw.Step(2);
  ExpectNear(BoneLocal("All_Cup"), PosOf("Machine") - blender, 1.f);
  EXPECT_GT(BoneLocal("All_Cup").x - cupRest.x, 100.f);
  in->PushPointer(PointerOp::Up, 0, ScreenOf(away));
  tw.Step(2);
  // Let go away from the tray, the handle (and the jug with it) goes back.
  ExpectNear(BoneLocal("All_Cup"), cupRest, 1.f);
}

TEST(PopsicleFlow, CameraSizeFollowsTheScreenClass) {
  struct Case {
    int w, h;
    float size;
  };
  for (Case c : {Case{1024, 768, 700}, Case{2048, 1536, 700}, Case{1920, 1080, 615}, Case{2436, 1125, 615},
                 Case{768, 1024, 615}}) {
    Dish<PopsicleBlenderManager> a(Fruit_Name::Grape, Screen(c.w, c.h));
    ASSERT_TRUE(a.ready());
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize(), c.size) << c.w << "x" << c.h;
  }
}

TEST(PopsicleFlow, FruitSkinsTheBlenderTheTrayAndThePopsicle) {
  for (Fruit_Name fruit : {Fruit_Name::Banana, Fruit_Name::Watermelon}) {
    Dish<PopsicleBlenderManager> a(fruit);
    ASSERT_TRUE(a.ready());
    const std::string name = EnumName(fruit);
    for (const char* obj : {"Blender", "Tray"}) {
      Skeleton* sk = Obj(obj)->GetComponent<SkeletonAnimation>()->skeleton();
      ASSERT_TRUE(sk && sk->skin()) << obj;
      EXPECT_EQ(sk->skin()->name, name) << obj;
    }
    GameObject* decor = a.manager->Decor();
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->name(), "popsiclesdecor_" + name);
    EXPECT_EQ(decor->transform()->parent(), Obj("Tray/InitDecor")->transform());
    EXPECT_FALSE(decor->activeSelf());
    EXPECT_FLOAT_EQ(decor->GetComponent<SkeletonAnimation>()->timeScale, 0.f);
  }
}
