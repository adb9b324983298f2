// Steps shared by the per-fruit cutting controllers: arming knife and peel lines on the tracer,
// tutorial hints, showing and hiding pictures, the pointer's world point. Each skips silently
// what is missing.
#pragma once

#include <vector>

#include "components/click_event.h"
#include "frame/timer.h"
#include "platform/core/callback.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class Camera;
class GameObject;
class Transform;
}  // namespace zs

namespace cut_steps {

/// Dot spacing of every knife and peel line, world units.
inline constexpr float kDisDot = 80;

/// Arms knife line `k` of `lines` on the tracer (vertical or horizontal).
void ArmLine(const std::vector<PointStartEnd>& lines, int k, bool vertical);
/// Arms peel line `i` of `lines` with peel mask `i`.
void ArmPeel(const std::vector<PointStartEnd>& lines, int i);
/// The tutorial hand's drag demonstration from the pair's start to its end.
void Hint(const PointStartEnd& pair);
/// Pair `i` of `pairs` (nothing past the end).
void Hint(const std::vector<PointStartEnd>& pairs, int i);
/// Hides the tutorial hand.
void HideHint();
/// True while the tutorial hand shows a demonstration.
bool HintShowing();
/// Shows or hides the object when it is set.
void Show(const zs::Ref<zs::GameObject>& go, bool on = true);
inline void Hide(const zs::Ref<zs::GameObject>& go) { Show(go, false); }
/// Hides the first child of the object (when it has one).
void HideFirstChild(const zs::Ref<zs::GameObject>& go);
/// Hands both dot colours to the tracer (SetColorDot).
void SetColorDot(zs::Color c1, zs::Color c2);
/// Writes both dot colours straight into the tracer's fields.
void CopyColorDot(zs::Color c1, zs::Color c2);

/// The world point with z 0 under the screen point `screen` (pixels), through `cam` or else
/// the main camera; `none` when there is no camera at all.
zs::Vec3 WorldAt(zs::Camera* cam, zs::Vec2 screen, zs::Vec3 none);
/// WorldAt the pointer's screen position.
zs::Vec3 PointerWorld(zs::Camera* cam, zs::Vec3 none);

/// Routes `ev`'s Drag, Down and Up to `owner`'s handlers of the same names while `owner` lives
/// (nothing without `ev`).
template <class T>
void ListenDragDownUp(ClickEvent* ev, T* owner) {
  if (!ev) return;
  ev->Drag += zs::Bind<zs::Vec3>(owner, [owner](zs::Vec3 p) { owner->Drag(p); });
  ev->Down += zs::Bind(owner, [owner] { owner->Down(); });
  ev->Up += zs::Bind(owner, [owner] { owner->Up(); });
}

/// Re-parents `keep` under `result` (when both are set), keeping its world place.
void KeepUnder(const zs::Ref<zs::GameObject>& keep, const zs::Ref<zs::GameObject>& result);
/// The camera's return after the result: "Time-past" and ResetCamera, in that order or, with
/// `resetFirst`, the other way round.
void ZoomOut(bool resetFirst = false);

}  // namespace cut_steps
