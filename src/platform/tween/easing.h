// Easing: pure functions mapping normalised time (0..1) to a normalised value.
//
// The usual Penner set, plus the flash eases. Every ease returns 0 at t = 0 and 1 at t = 1,
// except the flash family, whose end value depends on the number of flashes (below).
//
// Parameters (one pair for every ease, ignored where it means nothing):
//   overshoot  Back: how far past the end it swings (default 1.70158, about 10 %).
//              Elastic: the amplitude; values below 1 count as 1.
//              Flash: the number of flashes. Each flash is one ramp, alternately from start to
//              end and back, so an odd count ends on the end value, an even count on the start,
//              and a fractional count stops part way through its last ramp (the default 1.70158
//              ends about 18 % of the way, after one full flash and most of a return).
//   period     Elastic: the oscillation period in normalised time (0: 0.3, or 0.45 in-out).
//              Flash: the power in time, -1..1. 0 keeps every flash full; towards 1 the flashes
//              shrink over time onto the final value; towards -1 they start small and grow.
// Flash shapes each ramp linearly; InFlash eases each ramp in (quadratic), OutFlash out,
// InOutFlash in and out.
#pragma once

#include "platform/core/enum.h"

// clang-format off
#define ZS_EASE_LIST(X) \
  X(Linear)             \
  X(InSine)             \
  X(OutSine)            \
  X(InOutSine)          \
  X(InQuad)             \
  X(OutQuad)            \
  X(InOutQuad)          \
  X(InCubic)            \
  X(OutCubic)           \
  X(InOutCubic)         \
  X(InQuart)            \
  X(OutQuart)           \
  X(InOutQuart)         \
  X(InQuint)            \
  X(OutQuint)           \
  X(InOutQuint)         \
  X(InExpo)             \
  X(OutExpo)            \
  X(InOutExpo)          \
  X(InCirc)             \
  X(OutCirc)            \
  X(InOutCirc)          \
  X(InElastic)          \
  X(OutElastic)         \
  X(InOutElastic)       \
  X(InBack)             \
  X(OutBack)            \
  X(InOutBack)          \
  X(InBounce)           \
  X(OutBounce)          \
  X(InOutBounce)        \
  X(Flash)              \
  X(InFlash)            \
  X(OutFlash)           \
  X(InOutFlash)
// clang-format on

namespace zs {

/// Easing curves; value names are the names content uses ("OutQuad", "InOutFlash").
ZS_ENUM_NESTED(Ease, ZS_EASE_LIST)

/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Default overshoot (Back), amplitude (Elastic) or flash count (Flash).
inline constexpr float kDefaultOvershoot = 1.70158f;
/// Default period: 0 picks the ease's own default.
inline constexpr float kDefaultPeriod = 0.f;

/// Eased value of normalised time `t` (clamped to 0..1). Overshooting eases may leave 0..1.
float Evaluate(Ease e, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

}  // namespace zs

ZS_ENUM_TRAITS(zs::Ease, ZS_EASE_LIST)
