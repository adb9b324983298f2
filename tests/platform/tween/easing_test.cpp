/*
 * Checks the easing curves through Evaluate, which takes an ease, a time from 0 to 1 and two
 * optional shape numbers. The third argument changes meaning with the ease: overshoot for the Back
 * eases, amplitude for Elastic and the number of flashes for the Flash family, whose fourth
 * argument is a power. Known points pin down the formulas, while loops over the enum check the end
 * points and clamping. The last test fixes the names, which are used to pick an ease from text.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"

using namespace zs;

namespace {
struct Point {
  Ease ease;
  float t, want;
};
}  // namespace

// Expected values follow from the formulas by hand. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
// InOutQuad at 0.25 is 2 * 0.0625 = 0.125.
TEST(Easing, ValuesAtPoints) {
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      // Elastic: amplitude 1 and period 0.3 give the textbook curve.
      {Ease::OutElastic, 0.1f, 1 + std::exp2(-1.f) * std::sin((0.1f - 0.075f) * 2 * kPi / 0.3f)},
  };
  for (const Point& p : points) {
    // The shift of 0.075 in the expected elastic value is a quarter of the period 0.3, which holds
    // only for amplitude 1, so the default cannot be used there.
    float o = (p.ease == Ease::OutElastic) ? 1.f : kDefaultOvershoot;
    EXPECT_NEAR(Evaluate(p.ease, p.t, o), p.want, 1e-5f) << EnumName(p.ease) << " at " << p.t;
  }
}

TEST(Easing, EveryPennerEaseRunsFromZeroToOneAndClampsTime) {
  for (int i = 0; i < EnumCount<Ease>(); ++i) {
    Ease e = Ease(i);
    // Skips Flash and whatever follows it in the enum, since a flash with an even count ends at 0.
    // An ease added after Flash would not be covered by this loop.
    if (e >= Ease::Flash) continue;
    EXPECT_NEAR(Evaluate(e, 0), 0.f, 1e-6f) << EnumName(e);
    EXPECT_NEAR(Evaluate(e, 1), 1.f, 1e-6f) << EnumName(e);
    EXPECT_EQ(Evaluate(e, -3), Evaluate(e, 0)) << EnumName(e);
    EXPECT_EQ(Evaluate(e, 7), Evaluate(e, 1)) << EnumName(e);
  }
}

TEST(Easing, OvershootingEasesLeaveTheRange) {
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);
  float peak = 0;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::OutElastic, i / 100.f));
  EXPECT_GT(peak, 1.1f);  // default amplitude 1.70158
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f, 3.f), Evaluate(Ease::OutBack, 0.8f));
}

// The count splits the time into ramps that go up and down in turn. With 4 flashes, t = 0.625 is
// 2.5 ramps in, so it is half way up the third.
TEST(Easing, FlashesAlternateAndEndByTheirCount) {
  struct Case {
    Ease ease;
    float flashes, power, t, want;
  };
  const Case cases[] = {
      {Ease::Flash, 2, 0, 0.25f, 0.5f},   // half way up the first flash
      {Ease::Flash, 2, 0, 0.5f, 1},       // top of the first flash
      {Ease::Flash, 2, 0, 1, 0},          // even count: back at the start
      {Ease::Flash, 3, 0, 1, 1},          // odd count: at the end
      {Ease::Flash, 4, 0, 0.625f, 0.5f},  // half way up the third flash
      {Ease::InFlash, 2, 0, 0.25f, 0.25f},
      {Ease::OutFlash, 2, 0, 0.25f, 0.75f},
      {Ease::InOutFlash, 1, 0, 0.25f, 0.125f},
      {Ease::InOutFlash, 2, 0, 0.5f, 1},
      {Ease::InOutFlash, 2, 0, 1, 0},
      // The default count of 1.70158 ends part way back through the second ramp.
      {Ease::InOutFlash, kDefaultOvershoot, 0, 1, 1 - (1 - 0.5f * (2 - 2 * 0.70158f) * (2 - 2 * 0.70158f))},
      // Power 1 shrinks the flashes onto the end value; -1 starts them weak.
      {Ease::Flash, 2, 1, 0.5f, 0.5f},
      {Ease::Flash, 3, -1, 1.f / 3, 1.f / 3},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.flashes, c.power), c.want, 1e-4f)
        << EnumName(c.ease) << " flashes " << c.flashes << " power " << c.power << " at " << c.t;
}

// Parsing is case-sensitive and yields no value for an unknown name, so content must spell an ease
// exactly as the enum does.
TEST(Easing, NamesRoundTripForContent) {
  EXPECT_EQ(EnumName(Ease::InOutFlash), "InOutFlash");
  EXPECT_EQ(EnumParse<Ease>("OutQuint"), Ease::OutQuint);
  EXPECT_FALSE(EnumParse<Ease>("outquint").has_value());
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
