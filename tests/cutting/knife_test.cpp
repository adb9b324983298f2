// Both knives on the tracer fixture: the dotted-line knife posed for a peel line with its mask
// (and the mask dropping away), and the bowl knife carried by the pointer: back to its resting
// place when let go early, shadow within 50 units, one report on touching the fruit, and the
// chops ending where their half-length says.
#include <gtest/gtest.h>

#include <cmath>

#include "components/click_event.h"
#include "cutting/knife_controll.h"
#include "cutting/knife_cooking_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "tests/support/test_world.h"

using namespace zs;

namespace {

Vec3 Round(Vec3 p) {
  auto r = [](float v) { return std::round(v * 100) / 100; };
  return {r(p.x), r(p.y), r(p.z)};
}

class Knives : public ::testing::Test {
 protected:
  test::TestWorld tw{"tests/cutting/fixtures"};

  void SetUp() override {
    ASSERT_TRUE(tw->LoadSceneNow("TracerFixture"));
    tw.Step();
  }
  void Push(PointerOp op, Vec3 world) {
    tw->Sys<InputSystem>()->PushPointer(op, 0, Camera::main()->WorldToScreenPoint(world).xy());
    tw.Step();
  }
  /// A bowl knife at (-200, 0) turned by 15 degrees, with its shadow, and a fruit area at (200, 0).
  KnifeControll* MakeBowlKnife(BoxCollider2D** fruitOut = nullptr) {
    GameObject* go = GameObject::Create("BowlKnife");
    go->transform()->position({-200, 0, 0});
    go->transform()->eulerAngles({0, 0, 15});
    go->AddComponent<ClickEvent>();
    go->AddComponent<BoxCollider2D>()->size = {60, 60};
    GameObject* shadow = GameObject::Create("Shadow");
    GameObject* hand = GameObject::Create("KnifeHand");
    hand->SetActive(false);
    auto* k = go->AddComponent<KnifeControll>();
    k->m_Shadow = shadow;
    k->m_Hand = hand;
    GameObject* fruit = GameObject::Create("Fruit");
    fruit->transform()->position({200, 0, 0});
    auto* box = fruit->AddComponent<BoxCollider2D>();
    box->size = {100, 100};
    box->enabled(false);  // an area only
    k->p_BoxCheckKnife = box;
    if (fruitOut) *fruitOut = box;
    tw.Step();
    return k;
  }
};

}  // namespace

TEST_F(Knives, PeelLinePosesTheKnifeAndLaysThePeelMask) {
  KnifeCookingCtr* knife = KnifeCookingCtr::ST_Instance.get();
  ASSERT_NE(knife, nullptr);
  knife->SetupknifeCutPeel({40, 120, 0}, 1);
  EXPECT_EQ(Round(knife->transform()->position()), (Vec3{40, 120, 0}));
  EXPECT_FLOAT_EQ(knife->transform()->eulerAngles().z, 80);
  EXPECT_EQ(knife->m_Skin->transform()->localPosition(), (Vec3{20, -201, 0}));
  EXPECT_EQ(knife->m_Hand->transform()->localPosition(), (Vec3{74, -454, 0}));
  EXPECT_TRUE(knife->m_Skin->activeSelf() && knife->m_Hand->activeSelf());

  GameObject* mask = knife->m_MaskActive.get();
  ASSERT_NE(mask, nullptr);
  Transform* masks = World::Get().Find("PeelMasks")->transform();
  EXPECT_EQ(mask->transform()->parent(), masks);
  EXPECT_EQ(mask->transform()->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(mask->transform()->localEulerAngles().z, -80);
  EXPECT_FALSE(mask->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(mask->transform()->GetChild(1)->gameObject()->activeSelf());

  // Done: the strip leaves the knife's parent and drops 100 units, and stays in the scene.
  const Vec3 before = mask->transform()->position();
  knife->GetMaskComplete();
  EXPECT_EQ(mask->transform()->parent(), nullptr);
  EXPECT_EQ(Round(mask->transform()->position()), Round(before - Vec3{0, 100, 0}));
  tw.Step();
  EXPECT_TRUE(knife->m_MaskActive);

  // Back to a straight line: the pictures return to their rest places.
  knife->SetupknifeVer({0, 0, 0});
  EXPECT_EQ(knife->m_Skin->transform()->localPosition(), (Vec3{0, 30, 0}));
  EXPECT_EQ(knife->m_Hand->transform()->localPosition(), (Vec3{0, 60, 0}));
  // A mask index the template does not have lays a bare mask.
  knife->SetupknifeCutPeel({0, 0, 0}, 7);
  ASSERT_NE(knife->m_MaskActive.get(), mask);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(knife->m_MaskActive->transform()->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(Knives, BowlKnifeLetGoEarlyReturnsToRestWithItsShadow) {
  KnifeControll* k = MakeBowlKnife();
  GameObject* shadow = k->m_Shadow.get();
  Push(PointerOp::Down, {-200, 0, 0});
  EXPECT_TRUE(k->m_Hand->activeSelf());
  Push(PointerOp::Move, {-160, 0, 0});  // 40 units away: shadow still there
  tw.Step();
  EXPECT_TRUE(shadow->activeSelf());
  Push(PointerOp::Move, {-120, 30, 0});
  tw.Step();
  EXPECT_EQ(Round(k->transform()->position()), (Vec3{-120, 30, 0}));
  EXPECT_FALSE(shadow->activeSelf());
  Push(PointerOp::Up, {-120, 30, 0});
  tw.Step();
  EXPECT_EQ(Round(k->transform()->position()), (Vec3{-200, 0, 0}));
  EXPECT_FLOAT_EQ(k->transform()->eulerAngles().z, 15);
  EXPECT_TRUE(shadow->activeSelf());
  EXPECT_FALSE(k->m_Hand->activeSelf());
  EXPECT_FALSE(k->m_IsActiveKnife);
}

TEST_F(Knives, BowlKnifeReportsOnceWhenItTouchesTheFruitAndStaysThere) {
  KnifeControll* k = MakeBowlKnife();
  int reached = 0;
  k->p_OnActiveKnife = Unowned([&] { ++reached; });
  Push(PointerOp::Down, {-200, 0, 0});
  for (float x = -170; x <= 170; x += 30) Push(PointerOp::Move, {x, 0, 0});
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(k->m_IsActiveKnife);
  Push(PointerOp::Up, {170, 0, 0});
  EXPECT_EQ(Round(k->transform()->position()), (Vec3{170, 0, 0}));  // a release after reaching is ignored
  EXPECT_EQ(reached, 1);
}

TEST_F(Knives, ChopsRunOverTwiceTheHalfLengthThenTheKnifeGoes) {
  struct Case {
    bool vertical;
    Vec3 end;
    float angle;
  };
  for (const Case c : {Case{true, {140, -100, 0}, 0}, Case{false, {250, 90, 0}, 90}}) {
    SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
    KnifeControll* k = MakeBowlKnife();
    int done = 0;
    Action cb = Unowned([&] { ++done; });
    if (c.vertical)
      k->ActiveKnifeVertical({100, 50, 0}, 150, cb);
    else
      k->ActiveKnifeHorizontal({100, 50, 0}, 150, cb);
    EXPECT_FALSE(k->m_IsDrag);
    EXPECT_FALSE(k->m_BoxKnife->enabled());
    tw.StepSeconds(0.5f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(k->gameObject()->activeSelf());
    tw.StepSeconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(k->gameObject()->activeSelf());
    EXPECT_EQ(Round(k->transform()->position()), c.end);
    EXPECT_NEAR(k->transform()->eulerAngles().z, c.angle, 0.01);
  }
}

TEST_F(Knives, RockingCutMovesAtConstantSpeedRocksThenTheKnifeGoesBackAndHides) {
  KnifeControll* k = MakeBowlKnife();
  int rocking = 0;
  float rockedAt = -1;
  const float t0 = Time::time();
  k->ActiveKnifeRotate({300, 0, 0}, 4, Unowned([&] {
                         ++rocking;
                         rockedAt = Time::time() - t0;
                       }));
  EXPECT_FALSE(k->m_IsDrag);
  tw.StepSeconds(0.5f);  // 500 units at 500 a second, Linear: halfway
  EXPECT_NEAR(k->transform()->position().x, 50, 10);
  tw.StepSeconds(0.85f);  // arrived (1 s), upright (0.3 s): the rocking has begun
  EXPECT_EQ(rocking, 1);
  EXPECT_NEAR(rockedAt, 1.3f, 0.05f);
  EXPECT_EQ(Round(k->transform()->position()), (Vec3{300, 0, 0}));
  EXPECT_TRUE(k->gameObject()->activeSelf());
  tw.StepSeconds(0.8f);  // four swings of 0.2 s
  EXPECT_EQ(rocking, 1);
  EXPECT_FALSE(k->gameObject()->activeSelf());
  EXPECT_FALSE(k->m_BoxKnife->enabled());
  EXPECT_EQ(Round(k->transform()->position()), (Vec3{-200, 0, 0}));  // back at its resting place
  EXPECT_FLOAT_EQ(k->transform()->eulerAngles().z, 15);
}
