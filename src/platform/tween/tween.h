// Tweens: values animated over time, stepped once a frame by the TweenSystem.
//
//   Tweens::DOMove(tr, {0, 300, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Bind(this, [this] { Next(); }));
//   Tweens::DOPunchPosition(panel, {0, -500, 0}, 1.5f, 2, 1);
//   Tweens::NewSequence().Append(Tweens::DOScale(tr, 1.12f, 0.3f)).Append(Tweens::DOScale(tr, 1.f, 0.4f));
//   co_await tween.WaitForCompletion();
//
// Time apart from value: each frame a tween advances its clock (game time, or unscaled time
// with SetUpdate(true)), works out its loop and normalised position, eases it, and only then
// writes the value. Start values are read when a tween starts (its first step after the
// delay), so a tween made behind another one starts where the first left off.
//
// Lifetime: a Tween is a weak handle; every call on a finished or killed tween is a no-op. A
// tween whose target (or owner) is destroyed is killed at its next step without calling back,
// and its callbacks are bound to that target as well as to any owner given with Bind().
// Tweens made during a frame's tween step (in callbacks) first move on the next frame.
//
// Defaults, as in the tween libraries the game was written for: ease OutQuad, except jumps
// and sequences, which are composites and run Linear unless an ease is set; one loop; the
// delay runs once, before the first loop; tweens are killed when they complete.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/routine/routine.h"
#include "platform/tween/easing.h"

#define ZS_LOOP_TYPE_LIST(X) X(Restart) X(Yoyo) X(Incremental)
#define ZS_ROTATE_MODE_LIST(X) X(Fast) X(FastBeyond360)

namespace zs {

class Transform;
class RectTransform;
struct TweenRec;
class TweenDriver;

/// How loops follow each other. Restart: from the start again. Yoyo: back and forth (an even
/// count ends at the start). Incremental: each loop continues from where the last one ended.
ZS_ENUM_NESTED(LoopType, ZS_LOOP_TYPE_LIST)
/// Rotation tweens. Fast: the shortest way on each axis (never more than 180 degrees).
/// FastBeyond360: the plain difference, so 0 to 720 turns twice.
ZS_ENUM_NESTED(RotateMode, ZS_ROTATE_MODE_LIST)

/// Anything with a colour (sprite renderers, UI images, text, canvas groups with alpha only).
/// Implementers are Components; colour tweens hold them weakly and re-check them every step.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  /// Colour, channels 0..1 (alpha-only targets return white with their alpha).
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

/// Weak handle to a running tween or sequence. A default-made Tween is null.
class Tween {
 public:
  Tween() = default;

  /// Ease of the normalised time. See easing.h for what overshoot and period mean per ease.
  Tween& SetEase(Ease e, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);
  /// Seconds to wait before starting (once, not between loops). Negative counts as 0.
  Tween& SetDelay(float seconds);
  /// Number of loops (0 counts as 1; -1 or any negative: for ever).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Called once, when the last loop ends (also through Complete() and Kill(true)).
  Tween& OnComplete(Action cb);
  /// Called when the tween starts, after its delay, before its first value is written.
  Tween& OnStart(Action cb);
  /// Called after every step that wrote a value.
  Tween& OnUpdate(Action cb);
  /// Called each time a loop ends.
  Tween& OnStepComplete(Action cb);
  /// Name for Tweens::Kill(id).
  Tween& SetId(std::string id);
  /// Object that Kill/Complete/Pause/IsTweening by target match; also bounds the tween's life.
  Tween& SetTarget(Object* target);
  /// End value taken as an offset from the start value (read when the tween starts).
  Tween& SetRelative(bool relative = true);
  /// Unscaled time (ignores time scale and game pause) when true.
  Tween& SetUpdate(bool unscaled);
  /// When false, a completed tween stays (not stepped) until killed, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);

  void Pause();
  void Play();
  /// Back to the start value and plays again (the delay too, with includeDelay).
  void Restart(bool includeDelay = true);
  /// Stops the tween. With `complete`, first jumps to the end and calls OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end (of the current loop for endless tweens) and calls OnComplete.
  void Complete();

  /// Not killed (a completed tween with auto-kill off stays active).
  bool IsActive() const;
  /// Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  /// True when the tween is driven by a sequence (its own controls then do nothing).
  bool IsNested() const;
  /// Seconds played after the delay (of all loops, or of the current loop only).
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one loop, or of all loops (infinity for endless tweens); without the delay.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  /// Awaitable for routines: resumes once the tween has completed or was killed.
  Until WaitForCompletion() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenSystem;
  friend class Sequence;
  Tween(uint32_t slot, uint64_t gen) : slot_(slot), gen_(gen) {}
  /// The record, or null when this handle no longer names a live tween.
  TweenRec* Rec() const;
  /// The record when it can be controlled on its own (not nested).
  TweenRec* TopRec() const;

  uint32_t slot_ = 0;
  uint64_t gen_ = 0;  // unique in the process, so a handle never matches a reused slot
};

/// A timeline of tweens and callbacks driven as one tween. Its own ease (Linear unless set)
/// maps the sequence time. Nested tweens keep their ease, delay, loops and callbacks; endless
/// loops of a nested tween count as one loop. Callbacks fire when the playhead crosses them,
/// in either direction (yoyo loops run the timeline backwards).
class Sequence : public Tween {
 public:
  Sequence() = default;
  /// Adds `t` at the end of the timeline.
  Sequence& Append(Tween t);
  /// Adds `t` at the start time of the last item added.
  Sequence& Join(Tween t);
  /// Adds `t` at `atSeconds` from the sequence start.
  Sequence& Insert(float atSeconds, Tween t);
  /// Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Action cb);
  Sequence& InsertCallback(float atSeconds, Action cb);

  Sequence& SetEase(Ease e, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod) {
    Tween::SetEase(e, overshoot, period);
    return *this;
  }
  Sequence& SetDelay(float s) {
    Tween::SetDelay(s);
    return *this;
  }
  Sequence& SetLoops(int n, LoopType t = LoopType::Restart) {
    Tween::SetLoops(n, t);
    return *this;
  }
  Sequence& OnComplete(Action cb) {
    Tween::OnComplete(std::move(cb));
    return *this;
  }
  Sequence& OnStart(Action cb) {
    Tween::OnStart(std::move(cb));
    return *this;
  }
  Sequence& OnUpdate(Action cb) {
    Tween::OnUpdate(std::move(cb));
    return *this;
  }
  Sequence& OnStepComplete(Action cb) {
    Tween::OnStepComplete(std::move(cb));
    return *this;
  }
  Sequence& SetId(std::string id) {
    Tween::SetId(std::move(id));
    return *this;
  }
  Sequence& SetTarget(Object* t) {
    Tween::SetTarget(t);
    return *this;
  }
  Sequence& SetUpdate(bool unscaled) {
    Tween::SetUpdate(unscaled);
    return *this;
  }
  Sequence& SetAutoKill(bool on) {
    Tween::SetAutoKill(on);
    return *this;
  }

 private:
  friend class TweenSystem;
  Sequence(uint32_t slot, uint64_t gen) : Tween(slot, gen) {}
  Sequence& Add(float at, Tween t);
};

/// Factories and target-wide controls. Durations in seconds; positions in world units
/// (anchored positions in the parent's units); angles in degrees. A null or destroyed target
/// gives a null Tween.
struct Tweens {
  // Position (world, or local with DOLocal...). Single-axis tweens leave the other axes free.
  static Tween DOMove(Transform* t, Vec3 to, float duration);
  static Tween DOMoveX(Transform* t, float to, float duration);
  static Tween DOMoveY(Transform* t, float to, float duration);
  static Tween DOLocalMove(Transform* t, Vec3 to, float duration);
  static Tween DOLocalMoveX(Transform* t, float to, float duration);
  static Tween DOLocalMoveY(Transform* t, float to, float duration);
  /// Moves to `to` while jumping `numJumps` arcs (at least 1) of `jumpPower` height above the
  /// straight line; lands exactly on `to`. Linear unless an ease is set (the ease maps time).
  static Tween DOJump(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration);
  static Tween DOLocalJump(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration);

  /// Punches local position / scale / rotation towards `punch` and back to the start, as if
  /// tied to it by an elastic. vibrato: swings per second (at least 2 in all). elasticity
  /// 0..1: how far the back swings pass the start (1: as far as the punch, decaying; 0: none).
  /// Later swings are longer and smaller; each swing is eased with the tween's ease.
  static Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  /// Shakes local position / scale / rotation around the start and ends on it. vibrato:
  /// shakes per second; randomness 0..180 degrees: how far each shake turns away from straight
  /// back-and-forth; fadeOut shrinks the shakes over the duration. Directions come from the
  /// world's seeded Random. Position shakes with a single strength stay in the x/y plane.
  static Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);
  static Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
  static Tween DOShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true);
  static Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true);
  static Tween DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);
  static Tween DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

  // Local scale.
  static Tween DOScale(Transform* t, Vec3 to, float duration);
  static Tween DOScale(Transform* t, float to, float duration);
  static Tween DOScaleX(Transform* t, float to, float duration);
  static Tween DOScaleY(Transform* t, float to, float duration);
  // Rotation in Euler degrees (world, or local with DOLocalRotate).
  static Tween DORotate(Transform* t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
  static Tween DOLocalRotate(Transform* t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
  // Anchored position of a UI element.
  static Tween DOAnchorPos(RectTransform* t, Vec2 to, float duration);
  static Tween DOAnchorPosX(RectTransform* t, float to, float duration);
  static Tween DOAnchorPosY(RectTransform* t, float to, float duration);

  /// Colour of anything with a colour (must be a Component). DOFade changes alpha only.
  static Tween DOColor(ColorTarget* target, Color to, float duration);
  static Tween DOFade(ColorTarget* target, float alpha, float duration);

  /// Any value through a getter and a setter (camera size, volume). `owner` (may be null)
  /// bounds the tween's life and is its target.
  static Tween TweenFloat(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration);
  static Tween TweenVec2(Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                         float duration);
  static Tween TweenVec3(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                         float duration);
  static Tween TweenColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                          float duration);

  /// An empty sequence, playing from the next tween step.
  static Sequence NewSequence();

  // Controls over every tween (not nested in a sequence) whose target is `target`: the
  // Transform for transform tweens, the component for colour tweens, the owner for generic
  // ones, or what SetTarget named.
  /// Kills them (completing them first with `complete`); returns how many.
  static int Kill(Object* target, bool complete = false);
  /// Kills the tweens with that id; returns how many.
  static int Kill(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(Object* target);
  static int Pause(Object* target);
  static int Play(Object* target);
  /// True while an active tween has that target (and, with alsoPlaying, is playing).
  static bool IsTweening(Object* target, bool alsoPlaying = false);
  /// Active tweens not nested in a sequence.
  static int ActiveCount();
};

/// Steps every tween once a frame, in the world's Update phase. Made on first use.
class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;
  void Update() override;

  /// Engine-internal: registers a tween driven by `driver` (null for a sequence).
  Tween Create(std::unique_ptr<TweenDriver> driver, Object* target, float duration);
  Sequence CreateSequence();
  TweenRec* Find(uint32_t slot, uint64_t gen) const;

  // Operations on records, used by the handles.
  void Kill(TweenRec& r, bool complete);
  void Complete(TweenRec& r);
  void Restart(TweenRec& r, bool includeDelay);
  bool AddToSequence(TweenRec& seq, float at, TweenRec& child);
  float TotalDuration(TweenRec& r) const;

  /// Top-level records in creation order (may hold killed ones until the next step).
  const std::vector<TweenRec*>& topLevel() const { return active_; }
  int ActiveCount() const;

 private:
  void Advance(TweenRec& r, float dt);
  void Goto(TweenRec& r, double pos, bool fire);
  void ApplyTweener(TweenRec& r, int loop, float u);
  void AdvanceSequence(TweenRec& r, int loop, float u, bool fire);
  void DriveItems(TweenRec& r, float from, float to, bool fire);
  void SetChildTime(TweenRec& child, float local, bool fire);
  void RewindItems(TweenRec& r);
  void MarkKilled(TweenRec& r);
  void Compact();

  std::vector<std::unique_ptr<TweenRec>> slots_;
  std::vector<uint32_t> free_;
  std::vector<TweenRec*> active_;  // top-level records, in creation order
  std::vector<TweenRec*> toFree_;  // killed; released after the step
  bool stepping_ = false;
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::LoopType, ZS_LOOP_TYPE_LIST)
ZS_ENUM_TRAITS(zs::RotateMode, ZS_ROTATE_MODE_LIST)
