// The ordered swipe check over the oven door, on a small fixture: a row of areas stacked from
// top to bottom, fed one pointer frame at a time.
#include <gtest/gtest.h>

#include <vector>

#include "food/baking_parts.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "tests/support/test_world.h"

using namespace zs;

namespace {

// Four 100x100 areas at y = 150, 50, -50, -150 (index 0 on top).
class CheckDragTest : public ::testing::Test {
 protected:
  CheckDragTest() {
    GameObject* door = GameObject::Create("Door");
    check = door->AddComponent<CheckDragCtr>();
    for (int i = 0; i < 4; ++i) {
      GameObject* a = GameObject::Create("Area", door->transform());
      a->transform()->position({0, 150.f - 100.f * float(i), 0});
      a->AddComponent<BoxCollider2D>()->size = {100, 100};
      check->m_ListBox.push_back(a->GetComponent<BoxCollider2D>());
    }
  }
  static Vec2 At(int area) { return {0, 150.f - 100.f * float(area)}; }
  void Press(Vec2 p) { check->CheckPointer(true, true, false, p); }
  void Hold(Vec2 p) { check->CheckPointer(false, true, false, p); }
  void Lift(Vec2 p) { check->CheckPointer(false, false, true, p); }

  test::TestWorld tw;
  CheckDragCtr* check = nullptr;
  int passed = 0;
  Action Count() {
    return Unowned([this] { ++passed; });
  }
};

TEST_F(CheckDragTest, DownPassesOnReachingTheSecondToLastAreaWhileHeld) {
  check->StartCheckDragDown(Count());
  EXPECT_EQ(check->m_IndexDrag, 0);
  Press(At(0));
  EXPECT_EQ(check->m_IndexDrag, 1);
  Hold(At(1));
  EXPECT_EQ(passed, 0);
  Hold(At(2));  // the last area is never itself required
  EXPECT_EQ(passed, 1);
  EXPECT_FALSE(check->m_IsCheck);
  Hold(At(3));
  Lift(At(3));
  EXPECT_EQ(passed, 1) << "a passed check stays passed";
}

TEST_F(CheckDragTest, LiftingTheFingerStartsTheRowAgain) {
  check->StartCheckDragDown(Count());
  Press(At(0));
  Hold(At(1));
  EXPECT_EQ(check->m_IndexDrag, 2);
  Lift(At(1));
  EXPECT_EQ(check->m_IndexDrag, 0);
  EXPECT_FALSE(check->m_IsDrag);
  // A new press in the middle of the row does not count: the top area is expected first.
  Press(At(1));
  Hold(At(2));
  EXPECT_EQ(passed, 0);
  Hold(At(0));
  Hold(At(1));
  Hold(At(2));
  EXPECT_EQ(passed, 1);
}

TEST_F(CheckDragTest, UpPassesOnReachingTheSecondAreaAndIgnoresADownwardSwipe) {
  check->StartCheckDragUp(Count());
  EXPECT_EQ(check->m_IndexDrag, 3);
  for (int a = 0; a < 4; ++a) (a == 0 ? Press(At(a)) : Hold(At(a)));  // top to bottom: wrong way
  EXPECT_EQ(passed, 0);
  Lift(At(3));
  EXPECT_EQ(check->m_IndexDrag, 3) << "a lift resets an upward check to the last area";
  Press(At(3));
  Hold(At(2));
  EXPECT_EQ(passed, 0);
  Hold(At(1));
  EXPECT_EQ(passed, 1);
}

TEST_F(CheckDragTest, ADownwardCheckIgnoresAnUpwardSwipe) {
  check->StartCheckDragDown(Count());
  for (int a = 3; a >= 0; --a) (a == 3 ? Press(At(a)) : Hold(At(a)));
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(check->m_IndexDrag, 1) << "only the top area counted";
}

// Going down several areas can count in one frame; going up only one.
TEST_F(CheckDragTest, OneFrameCountsManyAreasDownButOneUp) {
  for (GameObject* go : {check->m_ListBox[1]->gameObject(), check->m_ListBox[2]->gameObject()})
    go->transform()->position({0, 150, 0});  // areas 0..2 overlap at the top
  check->StartCheckDragDown(Count());
  Press(At(0));
  EXPECT_EQ(passed, 1);

  passed = 0;
  for (GameObject* go : {check->m_ListBox[1]->gameObject(), check->m_ListBox[2]->gameObject()})
    go->transform()->position({0, -150, 0});  // areas 1..3 overlap at the bottom
  check->StartCheckDragUp(Count());
  Press(At(3));
  EXPECT_EQ(check->m_IndexDrag, 2);
  EXPECT_EQ(passed, 0);
}

TEST_F(CheckDragTest, PressingIsNeededAndAStoppedCheckIgnoresThePointer) {
  check->StartCheckDragDown(Count());
  Hold(At(0));  // held from before the check started: no press seen
  Hold(At(1));
  Hold(At(2));
  EXPECT_EQ(passed, 0);
  check->EndCheck();
  EXPECT_EQ(passed, 1) << "EndCheck runs the callback at once";
  Press(At(0));
  Hold(At(1));
  Hold(At(2));
  EXPECT_EQ(passed, 1);
}

}  // namespace
