/*
 * Maps a time fraction to an eased value, without keeping any state. Evaluate clamps the time and
 * switches on the ease: simple curves are computed in place, while the power, elastic, bounce and
 * flash families go through the helpers above it. In-out curves join two half-size curves at the
 * middle.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace zs {
namespace {

constexpr float kTwoPi = 2 * kPi;

float Pow(float b, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= b;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 and t = 0.5 the first half gives 4 *
// 0.125 and the second 1 - 1/2.
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }

// Phase shift of an elastic with amplitude a and period p, so the curve passes through the end.
float ElasticShift(float& a, float p) {
  // Raises the caller's amplitude in place, since asin(1 / a) needs a >= 1. At a = 1 the general
  // formula gives p / 4 too.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / kTwoPi * std::asin(1 / a);
}

float InElastic(float t, float a, float p) {
  // The ends are returned exactly because the decaying exponential never reaches zero.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (p <= 0) p = 0.3f;
  float s = ElasticShift(a, p);
  t -= 1;
  return -(a * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p));
}
float OutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (p <= 0) p = 0.3f;
  float s = ElasticShift(a, p);
  return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
float InOutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (p <= 0) p = 0.3f * 1.5f;
  float s = ElasticShift(a, p);
  // u runs from -1 to 1. At u = 0 the shifted sine makes w = -1, so both halves give 0.5 there.
  float u = 2 * t - 1;
  float w = a * std::sin((u - s) * kTwoPi / p);
  if (u < 0) return -0.5f * std::exp2(10 * u) * w;
  return 0.5f * std::exp2(-10 * u) * w + 1;
}

float OutBounce(float t) {
  // Four parabolas, each centred by shifting t and lifted so that neighbours meet at 1. At t = 1 /
  // d the first gives 1, and the second gives 0.25 + 0.75.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// One ramp of a flash, 0..1 over f in 0..1, shaped by the flash variant.
float FlashRamp(Ease e, float f) {
  switch (e) {
    case Ease::InFlash:
      return f * f;
    case Ease::OutFlash:
      return OutPow(f, 2);
    case Ease::InOutFlash:
      return InOutPow(f, 2);
    default:
      return f;
  }
}
// Triangle of `n` ramps (odd ramps rise, even ramps fall) at t, before weighting.
float FlashWave(Ease e, float t, float n) {
  float s = t * n;
  // Rounding up keeps a whole s at the end of its ramp: n = 3, t = 1 gives s = 3, k = 3 and a
  // result of 1. Halfway through, s = 1.5 lies in falling ramp 2 and gives 0.5 for a linear ramp.
  int k = s <= 0 ? 1 : int(std::ceil(s));
  float r = FlashRamp(e, s - float(k - 1));
  return (k % 2 == 1) ? r : 1 - r;
}
float FlashEase(Ease e, float t, float flashes, float power) {
  // Written as a negation so that NaN also becomes one flash.
  if (!(flashes > 0)) flashes = 1;
  power = mathf::Clamp(power, -1, 1);
  float v = FlashWave(e, t, flashes);
  // Positive power shrinks the distance from the final value: power 1 at t = 0.5 halves it.
  // Negative power scales the wave itself: power -1 at t = 0.25 leaves a quarter.
  if (power > 0) {
    float end = FlashWave(e, 1, flashes);
    return end + (v - end) * (1 - power * t);
  }
  if (power < 0) return v * (1 + power * (1 - t));
  return v;
}

}  // namespace

float Evaluate(Ease e, float t, float o, float p) {
  t = mathf::Clamp01(t);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // Without the test, t = 0 would give 1/1024 instead of 0.
      return t <= 0 ? 0 : std::exp2(10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return InElastic(t, o, p);
    case Ease::OutElastic:
      return OutElastic(t, o, p);
    case Ease::InOutElastic:
      return InOutElastic(t, o, p);
    case Ease::InBack:
      // Negative until t reaches o / (o + 1), about 0.63 for the default overshoot.
      return t * t * ((o + 1) * t - o);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((o + 1) * u + o) + 1;
    }
    case Ease::InOutBack: {
      // Enlarges the overshoot, so 1.70158 becomes about 2.595. The halves still meet at 0.5 for
      // every s.
      float s = o * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return FlashEase(e, t, o, p);
  }
  // Reached only by a value outside the listed eases, which is treated as linear.
  return t;
}

}  // namespace zs
