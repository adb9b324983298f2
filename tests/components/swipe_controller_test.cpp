// SwipeController driven through the real pointer polling: the drag threshold, blocked
// directions at the ends, the fling with decaying speed and the glide back to rest, the depth
// and turn rules.
#include "components/swipe_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"

using namespace zs;

namespace {

// The headless screen is 1024 px wide, so one scaled unit is 1024 / 600 px.
constexpr float kRatio = 600.f / 1024.f;

class SwipeTest : public ::testing::Test {
 protected:
  SwipeTest() {
    auto* go = GameObject::Create("Carousel");
    swipe = go->AddComponent<SwipeController>();
    for (float x : {0.f, 400.f, 800.f}) {
      auto* card = GameObject::Create("Card");
      card->transform()->position({x, 10, 0});
      cards.push_back(card);
      swipe->p_CardList.push_back(card);
    }
    w.Step(1.f / 60);  // first run
  }
  /// Pushes a pointer action at screen x (scaled units from 500 px) and runs one frame.
  void Frame(PointerOp op, float scaledX) {
    w.Sys<InputSystem>()->PushPointer(op, 0, {500 + scaledX / kRatio, 300});
    w.Step(1.f / 60);
  }
  float X(int i) const { return cards[size_t(i)]->transform()->position().x; }
  void ExpectDepthsAndTurns() const {
    for (auto* c : cards) {
      Vec3 p = c->transform()->position();
      EXPECT_NEAR(p.z, SwipeController::DepthAt(p.x), 1e-3f);
      EXPECT_NEAR(c->transform()->localEulerAngles().y, swipe->RotationAt(p.x), 1e-3f);
    }
  }

  World w;
  SwipeController* swipe = nullptr;
  std::vector<GameObject*> cards;
};

}  // namespace

TEST_F(SwipeTest, FirstRunPutsCardsInDepth) {
  EXPECT_NEAR(cards[0]->transform()->position().z, -122, 1e-4f);
  EXPECT_NEAR(cards[1]->transform()->position().z, 0.6911111f * 400 - 122, 1e-3f);
  EXPECT_NEAR(SwipeController::DepthAt(-400), SwipeController::DepthAt(400), 1e-4f);
  EXPECT_FALSE(swipe->IsScroll());
  EXPECT_NEAR(swipe->m_MovementRatio, kRatio, 1e-6f);
}

TEST_F(SwipeTest, NothingMovesUntilTheDragPassesFiveScaledUnits) {
  Frame(PointerOp::Down, 0);
  Frame(PointerOp::Move, -4);
  EXPECT_FLOAT_EQ(X(1), 400);
  EXPECT_FALSE(swipe->IsScroll());
  Frame(PointerOp::Move, -10);  // the first step covers the whole way from the press
  EXPECT_NEAR(X(1), 400 - 1.4f * 10, 0.01f);
  EXPECT_TRUE(swipe->IsScroll());
  Frame(PointerOp::Move, -12);  // then from the last step point
  EXPECT_NEAR(X(1), 400 - 1.4f * 12, 0.01f);
  ExpectDepthsAndTurns();
  swipe->IsScroll(false);
  EXPECT_FALSE(swipe->IsScroll());
}

TEST_F(SwipeTest, TheEndsBlockDraggingPastThem) {
  // The first card is centred: dragging right is refused, left is allowed.
  Frame(PointerOp::Down, 0);
  Frame(PointerOp::Move, 30);
  EXPECT_FLOAT_EQ(X(0), 0);
  EXPECT_TRUE(swipe->IsScroll());
  // The refused step still moved the step point: going left now covers the way back too.
  Frame(PointerOp::Move, -10);
  EXPECT_NEAR(X(0), -1.4f * 40, 0.01f);

  // The last card centred: dragging left is refused.
  Frame(PointerOp::Up, -10);
  for (auto* c : cards) c->transform()->position({c->transform()->position().x - 800, 0, 0});
  for (int i = 0; i < 120; ++i) w.Step(1.f / 60);
  ASSERT_EQ(swipe->CurMainCardIndex(), 2);
  const float before = X(2);
  Frame(PointerOp::Down, 0);
  Frame(PointerOp::Move, -30);
  EXPECT_FLOAT_EQ(X(2), before);
  Frame(PointerOp::Move, 0);
  EXPECT_FLOAT_EQ(X(2), before);  // within 5 of the press point: nothing
  Frame(PointerOp::Move, 20);
  EXPECT_NEAR(X(2), before + 1.4f * 50, 0.01f);
}

TEST_F(SwipeTest, FlingDecaysThenTheNearestCardGlidesToRest) {
  Frame(PointerOp::Down, 0);
  Frame(PointerOp::Move, -20);
  Frame(PointerOp::Up, -30);  // the last frame moved 10 scaled units left
  ASSERT_TRUE(swipe->DoMoveWithForce());
  EXPECT_NEAR(swipe->m_xForce, -10 * (1 - 1.f / 60), 0.01f);  // already applied once this frame

  std::vector<float> steps;
  float last = X(1);
  for (int i = 0; i < 20; ++i) {
    w.Step(1.f / 60);
    steps.push_back(X(1) - last);
    last = X(1);
  }
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_LT(steps[i], 0.f);
    EXPECT_GT(steps[i], steps[i - 1]);  // slower each frame
  }
  for (int i = 0; i < 600 && (swipe->DoMoveWithForce() || swipe->DoMoveToDefaultPos()); ++i) w.Step(1.f / 60);
  EXPECT_FALSE(swipe->DoMoveWithForce());
  EXPECT_FALSE(swipe->DoMoveToDefaultPos());
  EXPECT_LE(std::fabs(swipe->m_xForce), 2.5f / kRatio);
  EXPECT_EQ(swipe->CurMainCardIndex(), 1);
  EXPECT_EQ(cards[1]->transform()->position(), Vec3(0, 0, -122));
  EXPECT_NEAR(X(0), -400, 0.01f);  // the others kept their spacing
  EXPECT_NEAR(X(2), 400, 0.01f);
  EXPECT_NEAR(cards[0]->transform()->position().y, 0, 0.01f);
  ExpectDepthsAndTurns();
}

TEST_F(SwipeTest, ATapGlidesTheMainCardBackAtOnce) {
  cards[0]->transform()->position({30, 10, 0});
  Frame(PointerOp::Down, 0);
  Frame(PointerOp::Up, 0);
  EXPECT_FALSE(swipe->DoMoveWithForce());
  for (int i = 0; i < 20; ++i) w.Step(1.f / 60);
  EXPECT_EQ(cards[0]->transform()->position(), Vec3(0, 0, -122));
  EXPECT_NEAR(X(1), 370, 0.01f);
  EXPECT_FALSE(swipe->IsScroll());
}

TEST(SwipeRules, TurnGrowsLinearlyInsideTheZone) {
  SwipeController s;
  const std::pair<float, float> cases[] = {{0, 0}, {275, 37.5f}, {-275, -37.5f}, {550, 75}, {800, 75}, {-900, -75}};
  for (auto [x, want] : cases) EXPECT_NEAR(s.RotationAt(x), want, 1e-4f) << x;
}

TEST(SwipeLoneCard, ALoneCardIsOnlyHeldAtRestFromTheRight) {
  World w;
  auto* swipe = GameObject::Create("Carousel")->AddComponent<SwipeController>();
  auto* card = GameObject::Create("Card");
  card->transform()->position({-100, 0, 0});
  swipe->p_CardList.push_back(card);
  w.Step(1.f / 60);
  auto frame = [&](PointerOp op, float scaledX) {
    w.Sys<InputSystem>()->PushPointer(op, 0, {500 + scaledX / kRatio, 300});
    w.Step(1.f / 60);
  };
  // Left of the centre it is the first card but not at rest: both ways are open.
  frame(PointerOp::Down, 0);
  frame(PointerOp::Move, -10);
  EXPECT_NEAR(card->transform()->position().x, -100 - 1.4f * 10, 0.01f);
  frame(PointerOp::Move, 10);
  EXPECT_NEAR(card->transform()->position().x, -100 + 1.4f * 10, 0.01f);
  // At or right of the centre it counts as the first card: dragging right is refused.
  frame(PointerOp::Move, 120);
  const float held = card->transform()->position().x;
  ASSERT_GE(held, 0);
  frame(PointerOp::Move, 140);
  EXPECT_FLOAT_EQ(card->transform()->position().x, held);
}
