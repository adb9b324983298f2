// Drivers: what each kind of tween reads and writes, and the factories that make them.
//   properties     transform and rect-transform values as get/set pairs
//   PropDriver     start -> end on one property (move, scale, anchored position)
//   RotateDriver   Euler angles, shortest way unless asked otherwise
//   JumpDriver     straight line plus parabolic arcs
//   PathDriver     offsets from the start through waypoints (punch, shake)
//   ColorDriver    colour or alpha of a ColorTarget component
//   FuncDriver     any value through a getter and a setter
#include <cmath>
#include <utility>

#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/tween/tween_internal.h"

namespace zs {
namespace {

// ---- value arithmetic ----
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

float& Axis(Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float& Axis(Vec2& v, int i) { return i == 0 ? v.x : v.y; }

// ---- properties ----
// A value of a transform read and written through its accessor pair. Each property is a
// type of its own, so the inspector can name what a tween drives.
template <class H, class V, V (H::*Getter)() const, void (H::*Setter)(V)>
struct Prop {
  using Host = H;
  using Value = V;
  static V Get(H* t) { return (t->*Getter)(); }
  static void Set(H* t, V v) { (t->*Setter)(v); }
};
struct WorldPos : Prop<Transform, Vec3, &Transform::position, &Transform::position> {};
struct LocalPos : Prop<Transform, Vec3, &Transform::localPosition, &Transform::localPosition> {};
struct LocalScale : Prop<Transform, Vec3, &Transform::localScale, &Transform::localScale> {};
struct WorldEuler : Prop<Transform, Vec3, &Transform::eulerAngles, &Transform::eulerAngles> {};
struct LocalEuler : Prop<Transform, Vec3, &Transform::localEulerAngles, &Transform::localEulerAngles> {};
struct AnchorPos : Prop<RectTransform, Vec2, &RectTransform::anchoredPosition, &RectTransform::anchoredPosition> {};
// One axis of a vector property; the other axes are read fresh at every write, so tweens on
// different axes of the same property run side by side.
template <class P, int I>
struct AxisOf {
  using Host = typename P::Host;
  using Value = float;
  static float Get(Host* t) {
    auto v = P::Get(t);
    return Axis(v, I);
  }
  static void Set(Host* t, float x) {
    auto v = P::Get(t);
    Axis(v, I) = x;
    P::Set(t, v);
  }
};

// ---- drivers ----
template <class P>
class PropDriver final : public TweenDriver {
 public:
  using V = typename P::Value;
  PropDriver(typename P::Host* host, V end) : host_(host), end_(end) {}
  void Capture(bool relative) override {
    start_ = P::Get(host_);
    if (relative) end_ = start_ + end_;
    change_ = end_ - start_;
  }
  void Apply(const TweenSample& s) override { P::Set(host_, start_ + change_ * (float(s.loop) + s.eased)); }

 private:
  typename P::Host* host_;  // alive whenever Apply runs: the tween's target is this host
  V start_{}, end_{}, change_{};
};

float Wrap180(float d) {
  d = std::fmod(d, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

template <class P>
class RotateDriver final : public TweenDriver {
 public:
  RotateDriver(Transform* host, Vec3 end, RotateMode mode) : host_(host), end_(end), mode_(mode) {}
  void Capture(bool relative) override {
    start_ = P::Get(host_);
    if (relative)
      change_ = end_;
    else if (mode_ == RotateMode::Fast)
      change_ = {Wrap180(end_.x - start_.x), Wrap180(end_.y - start_.y), Wrap180(end_.z - start_.z)};
    else
      change_ = end_ - start_;
  }
  void Apply(const TweenSample& s) override { P::Set(host_, start_ + change_ * (float(s.loop) + s.eased)); }

 private:
  Transform* host_;
  Vec3 start_{}, end_{}, change_{};
  RotateMode mode_;
};

template <class P>
class JumpDriver final : public TweenDriver {
 public:
  JumpDriver(Transform* host, Vec3 end, float power, int jumps)
      : host_(host), end_(end), power_(power), jumps_(jumps < 1 ? 1 : jumps) {}
  Ease DefaultEase() const override { return Ease::Linear; }
  void Capture(bool relative) override {
    start_ = P::Get(host_);
    if (relative) end_ = start_ + end_;
    change_ = end_ - start_;
  }
  void Apply(const TweenSample& s) override {
    float t = s.eased;
    Vec3 p = start_ + change_ * (float(s.loop) + t);
    // Each jump is the arc 4f(1-f): it rises as an out-quad and falls as its mirror, peaks at
    // `power` half way and is exactly 0 where the jumps meet, so the tween lands on the end.
    float f = t * float(jumps_);
    f -= std::floor(f);
    p.y += power_ * 4 * f * (1 - f);
    P::Set(host_, p);
  }

 private:
  Transform* host_;
  Vec3 start_{}, end_{}, change_{};
  float power_;
  int jumps_;
};

// Offsets from the start value through waypoints; the last waypoint is the start itself.
struct PathPlan {
  std::vector<Vec3> points;  // offsets, last one zero
  std::vector<float> ends;   // normalised end time of each segment, last one 1
};

// Waypoints are made when the tween starts (shakes draw from the world's seeded Random then).
template <class P>
class PathDriver final : public TweenDriver {
 public:
  using Plan = PathPlan;
  using Maker = std::function<Plan()>;
  PathDriver(Transform* host, Maker make) : host_(host), make_(std::move(make)) {}
  void Capture(bool) override {
    start_ = P::Get(host_);
    plan_ = make_();
  }
  void Apply(const TweenSample& s) override {
    const size_t n = plan_.points.size();
    if (n == 0) return;
    size_t k = 0;
    while (k + 1 < n && s.u >= plan_.ends[k]) ++k;
    float b0 = k == 0 ? 0.f : plan_.ends[k - 1], b1 = plan_.ends[k];
    float f = b1 > b0 ? (s.u - b0) / (b1 - b0) : 1.f;
    Vec3 from = k == 0 ? Vec3{} : plan_.points[k - 1];
    Vec3 to = plan_.points[k];
    P::Set(host_, start_ + Vec3::Lerp(from, to, Evaluate(s.ease, f, s.overshoot, s.period)));
  }

 private:
  Transform* host_;
  Maker make_;
  Vec3 start_{};
  Plan plan_;
};

class ColorDriver final : public TweenDriver {
 public:
  ColorDriver(Component* comp, Color end, bool alphaOnly) : comp_(comp), end_(end), alphaOnly_(alphaOnly) {}
  void Capture(bool relative) override {
    ColorTarget* t = Target();
    start_ = t ? t->GetColor() : Color{};
    if (relative) end_ = start_ + end_;
    change_ = end_ - start_;
  }
  void Apply(const TweenSample& s) override {
    ColorTarget* t = Target();
    if (!t) return;
    float k = float(s.loop) + s.eased;
    if (alphaOnly_) {
      Color c = t->GetColor();  // keeps a colour tween running alongside
      c.a = start_.a + change_.a * k;
      t->SetColor(c);
    } else {
      t->SetColor(start_ + change_ * k);
    }
  }

 private:
  // Checked at every step: the component may be gone or no longer the same kind of thing.
  ColorTarget* Target() const { return dynamic_cast<ColorTarget*>(comp_.get()); }
  Ref<Component> comp_;
  Color start_{}, end_{}, change_{};
  bool alphaOnly_;
};

template <class V>
class FuncDriver final : public TweenDriver {
 public:
  FuncDriver(std::function<V()> get, std::function<void(V)> set, V end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Capture(bool relative) override {
    start_ = get_();
    if (relative) end_ = start_ + end_;
    change_ = end_ - start_;
  }
  void Apply(const TweenSample& s) override { set_(start_ + change_ * (float(s.loop) + s.eased)); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V start_{}, end_{}, change_{};
};

// ---- punch and shake plans ----
Vec3 ClampLength(Vec3 v, float maxLen) {
  float l = v.Length();
  return l > maxLen && l > 0 ? v * (maxLen / l) : v;
}

int Swings(int vibrato, float duration) {
  int n = int(float(vibrato) * duration);
  return n < 2 ? 2 : n;
}

PathPlan PunchPlan(Vec3 punch, float duration, int vibrato, float elasticity) {
  PathPlan plan;
  const int n = Swings(vibrato, duration);
  elasticity = mathf::Clamp01(elasticity);
  const float power = punch.Length(), decay = power / float(n);
  float total = 0;
  for (int i = 0; i < n; ++i) {
    float left = power - decay * float(i);  // the swing's reach shrinks evenly
    Vec3 p;
    if (i == n - 1)
      p = {};
    else if (i == 0)
      p = punch;
    else if (i % 2 == 1)
      p = -ClampLength(punch, left * elasticity);
    else
      p = ClampLength(punch, left);
    plan.points.push_back(p);
    total += float(i + 1);  // later swings take longer, like a spring settling
    plan.ends.push_back(total);
  }
  for (float& e : plan.ends) e /= total;
  plan.ends.back() = 1;
  return plan;
}

PathPlan ShakePlan(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  PathPlan plan;
  const int n = Swings(vibrato, duration);
  randomness = mathf::Clamp(randomness, 0, 180);
  float angle = Random::Range(0.f, 360.f);
  for (int i = 0; i < n; ++i) {
    Vec3 p;
    if (i < n - 1) {
      // Each shake heads back across the start, turned by up to `randomness` degrees.
      if (i > 0) angle += 180 + Random::Range(-randomness, randomness);
      // x and y follow the heading; z a quarter turn behind it, so every axis alternates.
      float a = angle * kDeg2Rad;
      Vec3 dir{std::cos(a), std::sin(a), std::cos(a - kPi / 4)};
      float amp = fadeOut ? 1 - float(i) / float(n) : 1.f;
      p = Vec3::Scale(dir, strength) * amp;
    }
    plan.points.push_back(p);
    plan.ends.push_back(float(i + 1) / float(n));
  }
  plan.ends.back() = 1;
  return plan;
}

TweenSystem& Sys() { return *World::Get().Sys<TweenSystem>(); }

bool Usable(const Object* o) { return o && o->IsAlive(); }

template <class P, class... A>
Tween MakeProp(typename P::Host* host, float duration, A&&... args) {
  if (!Usable(host)) return {};
  return Sys().Create(std::make_unique<PropDriver<P>>(host, std::forward<A>(args)...), host, duration);
}

template <class P>
Tween MakePunch(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!Usable(t)) return {};
  auto make = [=] { return PunchPlan(punch, duration, vibrato, elasticity); };
  return Sys().Create(std::make_unique<PathDriver<P>>(t, make), t, duration);
}

template <class P>
Tween MakeShake(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!Usable(t)) return {};
  auto make = [=] { return ShakePlan(strength, duration, vibrato, randomness, fadeOut); };
  return Sys().Create(std::make_unique<PathDriver<P>>(t, make), t, duration);
}

template <class V>
Tween MakeFunc(Object* owner, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
  if (!get || !set || (owner && !owner->IsAlive())) return {};
  return Sys().Create(std::make_unique<FuncDriver<V>>(std::move(get), std::move(set), to), owner, duration);
}

Tween MakeColor(ColorTarget* target, Color to, float duration, bool alphaOnly) {
  auto* comp = dynamic_cast<Component*>(target);
  if (target && !comp) Log::Warning("DOColor/DOFade: the colour target is not a component");
  if (!Usable(comp)) return {};
  return Sys().Create(std::make_unique<ColorDriver>(comp, to, alphaOnly), comp, duration);
}

}  // namespace

Tween Tweens::DOMove(Transform* t, Vec3 to, float d) { return MakeProp<WorldPos>(t, d, to); }
Tween Tweens::DOMoveX(Transform* t, float to, float d) { return MakeProp<AxisOf<WorldPos, 0>>(t, d, to); }
Tween Tweens::DOMoveY(Transform* t, float to, float d) { return MakeProp<AxisOf<WorldPos, 1>>(t, d, to); }
Tween Tweens::DOLocalMove(Transform* t, Vec3 to, float d) { return MakeProp<LocalPos>(t, d, to); }
Tween Tweens::DOLocalMoveX(Transform* t, float to, float d) { return MakeProp<AxisOf<LocalPos, 0>>(t, d, to); }
Tween Tweens::DOLocalMoveY(Transform* t, float to, float d) { return MakeProp<AxisOf<LocalPos, 1>>(t, d, to); }

Tween Tweens::DOJump(Transform* t, Vec3 to, float power, int jumps, float d) {
  if (!Usable(t)) return {};
  return Sys().Create(std::make_unique<JumpDriver<WorldPos>>(t, to, power, jumps), t, d);
}
Tween Tweens::DOLocalJump(Transform* t, Vec3 to, float power, int jumps, float d) {
  if (!Usable(t)) return {};
  return Sys().Create(std::make_unique<JumpDriver<LocalPos>>(t, to, power, jumps), t, d);
}

Tween Tweens::DOPunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return MakePunch<LocalPos>(t, punch, d, vibrato, elasticity);
}
Tween Tweens::DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return MakePunch<LocalScale>(t, punch, d, vibrato, elasticity);
}
Tween Tweens::DOPunchRotation(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return MakePunch<LocalEuler>(t, punch, d, vibrato, elasticity);
}

Tween Tweens::DOShakePosition(Transform* t, float d, Vec3 s, int vibrato, float randomness, bool fadeOut) {
  return MakeShake<LocalPos>(t, d, s, vibrato, randomness, fadeOut);
}
Tween Tweens::DOShakePosition(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
  return MakeShake<LocalPos>(t, d, {s, s, 0}, vibrato, randomness, fadeOut);
}
Tween Tweens::DOShakeScale(Transform* t, float d, Vec3 s, int vibrato, float randomness, bool fadeOut) {
  return MakeShake<LocalScale>(t, d, s, vibrato, randomness, fadeOut);
}
Tween Tweens::DOShakeScale(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
  return MakeShake<LocalScale>(t, d, {s, s, s}, vibrato, randomness, fadeOut);
}
Tween Tweens::DOShakeRotation(Transform* t, float d, Vec3 s, int vibrato, float randomness, bool fadeOut) {
  return MakeShake<LocalEuler>(t, d, s, vibrato, randomness, fadeOut);
}
Tween Tweens::DOShakeRotation(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
  return MakeShake<LocalEuler>(t, d, {s, s, s}, vibrato, randomness, fadeOut);
}

Tween Tweens::DOScale(Transform* t, Vec3 to, float d) { return MakeProp<LocalScale>(t, d, to); }
Tween Tweens::DOScale(Transform* t, float to, float d) { return MakeProp<LocalScale>(t, d, Vec3{to, to, to}); }
Tween Tweens::DOScaleX(Transform* t, float to, float d) { return MakeProp<AxisOf<LocalScale, 0>>(t, d, to); }
Tween Tweens::DOScaleY(Transform* t, float to, float d) { return MakeProp<AxisOf<LocalScale, 1>>(t, d, to); }

Tween Tweens::DORotate(Transform* t, Vec3 to, float d, RotateMode mode) {
  if (!Usable(t)) return {};
  return Sys().Create(std::make_unique<RotateDriver<WorldEuler>>(t, to, mode), t, d);
}
Tween Tweens::DOLocalRotate(Transform* t, Vec3 to, float d, RotateMode mode) {
  if (!Usable(t)) return {};
  return Sys().Create(std::make_unique<RotateDriver<LocalEuler>>(t, to, mode), t, d);
}

Tween Tweens::DOAnchorPos(RectTransform* t, Vec2 to, float d) { return MakeProp<AnchorPos>(t, d, to); }
Tween Tweens::DOAnchorPosX(RectTransform* t, float to, float d) { return MakeProp<AxisOf<AnchorPos, 0>>(t, d, to); }
Tween Tweens::DOAnchorPosY(RectTransform* t, float to, float d) { return MakeProp<AxisOf<AnchorPos, 1>>(t, d, to); }

Tween Tweens::DOColor(ColorTarget* target, Color to, float d) { return MakeColor(target, to, d, false); }
Tween Tweens::DOFade(ColorTarget* target, float alpha, float d) {
  return MakeColor(target, Color{0, 0, 0, alpha}, d, true);
}

Tween Tweens::TweenFloat(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return MakeFunc<float>(owner, std::move(get), std::move(set), to, d);
}
Tween Tweens::TweenVec2(Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d) {
  return MakeFunc<Vec2>(owner, std::move(get), std::move(set), to, d);
}
Tween Tweens::TweenVec3(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
  return MakeFunc<Vec3>(owner, std::move(get), std::move(set), to, d);
}
Tween Tweens::TweenColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
  return MakeFunc<Color>(owner, std::move(get), std::move(set), to, d);
}

}  // namespace zs
