// Punch, shake, jump, rotation, colour and anchored-position tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
// A power of two, so frame times add up exactly: 64 frames are one second and 16 are a quarter of
// one.
constexpr float kDt = 1.f / 64;

struct ShapeTest : ::testing::Test {
  // The world comes before tr because members are initialised in declaration order and
  // GameObject::Create takes no world: one has to exist by the time tr is created.
  World w;
  Transform* tr = GameObject::Create("T")->transform();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A minimal colour target that is also a component, so it can die with its GameObject. The field
// is public so that a test can set and read it directly.
class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color = Color::White();
};
}  // namespace

// Every case runs frame by frame until OnComplete and records how far the object went along the
// punch and against it. The start is off the origin, so ending at zero would not pass as a return.
TEST_F(ShapeTest, PunchSwingsOutAndEndsWhereItStarted) {
  struct Case {
    Vec3 punch;
    float duration;
    int vibrato;
    float elasticity;
  };
  const Case cases[] = {
      {{0, -500, 0}, 1.5f, 2, 1},   // the gate's slide-in
      {{-75, 0, 0}, 0.75f, 12, 1},  // the gate's shake
      {{0, 40, 0}, 1, 10, 0},
      {{10, 10, 0}, 0.1f, 1, 0},  // too short for two swings: still two
  };
  for (const Case& c : cases) {
    const Vec3 start{3, 7, 0};
    tr->localPosition(start);
    bool done = false;
    float reach = 0, back = 0;  // furthest along the punch and against it
    Vec3 dir = c.punch.Normalized();
    Tweens::DOPunchPosition(tr, c.punch, c.duration, c.vibrato, c.elasticity).OnComplete(Unowned([&] { done = true; }));
    // The limit of 1000 frames, over 15 s, keeps a tween that does not complete from hanging the
    // test.
    for (int f = 0; !done && f < 1000; ++f) {
      Frames(1);
      Vec3 d = tr->localPosition() - start;
      // The dot product with the unit direction gives a signed distance: positive along the punch,
      // negative past the start on the other side. z is left out because these punches lie in the
      // plane.
      float along = d.x * dir.x + d.y * dir.y;
      reach = std::max(reach, along);
      back = std::min(back, along);
    }
    const std::string what = "punch " + std::to_string(c.punch.Length()) + " vibrato " + std::to_string(c.vibrato);
    ExpectNear(tr->localPosition(), start, 1e-3f, what);
    // Positions are seen only once per frame, so the furthest point may fall between two samples;
    // hence 5 % of the punch as tolerance.
    EXPECT_NEAR(reach, c.punch.Length(), c.punch.Length() * 0.05f) << what;
    // Elasticity 0 must not carry the object past its start, while 1 must swing it back by more
    // than a tenth of the punch, over 50 units for the punch of 500.
    if (c.elasticity == 0)
      EXPECT_GE(back, -1e-3f) << what;
    else
      EXPECT_LT(back, -0.1f * c.punch.Length()) << what;
  }
}

TEST_F(ShapeTest, PunchWithTwoSwingsHitsItsWaypoints) {
  // 1.5 s at vibrato 2: three swings of 0.25, 0.5 and 0.75 s to -500, +333 and back to 0.
  Tweens::DOPunchPosition(tr, {0, -500, 0}, 1.5f, 2, 1);
  // The frame counts match the swings, 16, 32 and 48 frames at 1/64 s, so each check lands on a
  // waypoint and not near it.
  Frames(16);
  EXPECT_NEAR(tr->localPosition().y, -500, 1e-2f);
  Frames(32);
  EXPECT_NEAR(tr->localPosition().y, 500.f * 2 / 3, 1e-2f);
  Frames(48);
  EXPECT_NEAR(tr->localPosition().y, 0, 1e-3f);
}

// Two punches run on one transform, each on its own property. The 40 frames make 0.625 s, past
// both ends at 0.5 s, and the uneven start values tell a return from a reset to identity.
TEST_F(ShapeTest, PunchScaleAndRotationReturnToStart) {
  tr->localScale({2, 2, 1});
  tr->localEulerAngles({0, 0, 30});
  Tweens::DOPunchScale(tr, {0.5f, 0.5f, 0}, 0.5f);
  Tweens::DOPunchRotation(tr, {0, 0, 20}, 0.5f, 8);
  Frames(10);
  EXPECT_NE(tr->localScale(), Vec3(2, 2, 1));
  Frames(30);
  ExpectNear(tr->localScale(), {2, 2, 1}, 1e-4f, "scale");
  ExpectNear(tr->localEulerAngles(), {0, 0, 30}, 1e-4f, "rotation");
}

// Each run builds its own World from a seed and records 40 positions, so whole paths can be
// compared: equal seeds must give equal paths, and another seed a different one.
TEST_F(ShapeTest, ShakeStaysWithinStrengthEndsAtStartAndFollowsTheSeed) {
  auto run = [](uint64_t seed) {
    WorldConfig cfg;
    cfg.seed = seed;
    World w(cfg);
    Transform* t = GameObject::Create("S")->transform();
    t->localPosition({1, 1, 0});
    Tweens::DOShakePosition(t, 0.5f, 20.f);
    std::vector<Vec3> path;
    for (int i = 0; i < 40; ++i) {
      w.Step(kDt);
      path.push_back(t->localPosition());
    }
    return path;
  };
  std::vector<Vec3> a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  float far = 0;
  for (const Vec3& p : a) {
    EXPECT_EQ(p.z, 0);  // a single strength shakes in the plane
    far = std::max(far, Vec3::Distance(p, {1, 1, 0}));
  }
  EXPECT_GT(far, 5.f);
  // x and y may each reach the strength of 20, so the furthest corner is 20 * sqrt(2), about 28.3,
  // away. The lower bound above shows that the object moved at all.
  EXPECT_LE(far, 20.f * std::sqrt(2.f) + 1e-3f);
  ExpectNear(a.back(), {1, 1, 0}, 1e-4f, "shake end");
}

// Compares every frame with the straight line from start to end: x must stay on it, and y may
// leave it only by the height of the jump. Zero jumps count as one.
TEST_F(ShapeTest, JumpArcsAndLandsExactlyAtTheEnd) {
  struct Case {
    int jumps;
    float power;
  };
  for (Case c : {Case{1, 300}, Case{3, 50}, Case{0, 20}}) {
    tr->position({0, 0, 0});
    const int frames = 64;  // 1 s
    float peak = -1e9f;
    Tween t = Tweens::DOJump(tr, {128, 64, 0}, c.power, c.jumps, 1);
    for (int f = 1; f <= frames; ++f) {
      Frames(1);
      float line = 64.f * f / frames;  // Linear by default: the base runs straight
      EXPECT_NEAR(tr->position().x, 128.f * f / frames, 1e-3f);
      // Measured above the line and not from zero, so the climb of 64 to the end point does not
      // count as jump height.
      peak = std::max(peak, tr->position().y - line);
      int jumps = std::max(1, c.jumps);
      // True on frames where a whole number of jumps has ended. With three jumps that needs f * 3
      // to be a multiple of 64, which first happens at f = 64.
      if ((f * jumps) % frames == 0) {
        EXPECT_NEAR(tr->position().y, line, 1e-3f) << "between jumps, frame " << f;
      }
    }
    EXPECT_NEAR(peak, c.power, c.power * 0.01f);
    EXPECT_EQ(tr->position(), Vec3(128, 64, 0));
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(ShapeTest, LocalJumpIsRelativeToTheParent) {
  auto* parent = GameObject::Create("P")->transform();
  parent->position({100, 0, 0});
  tr->SetParent(parent, false);
  Tweens::DOLocalJump(tr, {0, 0, 0}, 300, 1, 0.6f).SetEase(Ease::Linear);
  // Moved after the tween was made but before its first frame; the end is absolute in the parent's
  // space, so it must still be (0, 0, 0), which is 100 in world x.
  tr->localPosition({200, 300, 0});
  Frames(40);
  EXPECT_EQ(tr->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(tr->position(), Vec3(100, 0, 0));
}

TEST_F(ShapeTest, RotationTakesTheShortWayUnlessAskedNot) {
  tr->localEulerAngles({0, 0, 350});
  Tweens::DOLocalRotate(tr, {0, 0, 10}, 0.5f).SetEase(Ease::Linear);
  Frames(8);
  // From 350 to 10 the short way is +20. After 8 of 32 frames a quarter is done, 355, and the end
  // reads 370 because the angle is not wrapped back to 10.
  EXPECT_NEAR(tr->localEulerAngles().z, 355, 1e-3f);
  Frames(24);
  EXPECT_NEAR(tr->localEulerAngles().z, 370, 1e-3f);

  tr->localEulerAngles({0, 0, 0});
  // FastBeyond360 keeps the full two turns, so half the time gives 360. The shortest way from 0 to
  // 720 would be no turn at all.
  Tweens::DORotate(tr, {0, 0, 720}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_NEAR(tr->eulerAngles().z, 360, 1e-3f);
}

TEST_F(ShapeTest, ColourAndFadeShareATarget) {
  auto* tint = GameObject::Create("Img")->AddComponent<Tint>();
  tint->color = {1, 1, 1, 0};
  // Both tweens run at once on one colour, and this one ends with alpha 0. After 32 frames it is
  // done while the fade is half way, so alpha must read 0.5.
  Tweens::DOColor(tint, {0, 0.5f, 1, 0}, 0.5f).SetEase(Ease::Linear);
  Tweens::DOFade(tint, 1, 1).SetEase(Ease::Linear);
  Frames(32);
  EXPECT_NEAR(tint->color.r, 0, 1e-5f);
  EXPECT_NEAR(tint->color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f);  // the fade owns alpha
  Frames(32);
  EXPECT_NEAR(tint->color.a, 1, 1e-5f);
  EXPECT_NEAR(tint->color.b, 1, 1e-5f);

  Tween gone = Tweens::DOFade(tint, 0, 1);
  Destroy(tint->gameObject());
  Frames(4);
  EXPECT_FALSE(gone.IsActive());
}

TEST_F(ShapeTest, AnchoredPositionSlidesOneAxis) {
  auto* rt = GameObject::Create("Btn", nullptr, true)->rectTransform();
  rt->anchoredPosition({-300, 40});
  Tweens::DOAnchorPosX(rt, 0, 1).SetEase(Ease::OutQuint).SetDelay(0.5f);
  // 96 frames are the delay of 0.5 s plus the slide of 1 s. y must still be 40, since only x is
  // driven.
  Frames(96);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(0, 40));
  Tweens::DOAnchorPos(rt, {10, 10}, 0.25f);
  Frames(16);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(10, 10));
}

TEST_F(ShapeTest, FlashEaseSlidesOutAndPartWayBack) {
  // The gate's slide-out: local y to -1200 over 0.5 s, InOutFlash with the default count.
  Tweens::DOLocalMoveY(tr, -1200, 0.5f).SetEase(Ease::InOutFlash);
  float lowest = 0;
  for (int i = 0; i < 32; ++i) {
    Frames(1);
    lowest = std::min(lowest, tr->localPosition().y);
  }
  EXPECT_NEAR(lowest, -1200, 1);
  // This ease does not end at 1, so the resting place is whatever Evaluate gives there. The next
  // check bounds it on its own: less than a third of the way out.
  EXPECT_NEAR(tr->localPosition().y, -1200 * Evaluate(Ease::InOutFlash, 1), 1e-2f);
  EXPECT_GT(tr->localPosition().y, -400);
}
