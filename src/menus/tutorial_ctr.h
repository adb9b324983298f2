// The tutorial hand: shows a child who cannot read what to do next.
//
//   TutorialCtr  the scene's tutorial service: a drag demonstration between two world points
//                (InitHand), a tap at one point (ActiveClick), hiding (DeActiveHand).
//   MN_Hand      on the hand sprite (a child of the hand root): plays the motions with tweens.
//
// A tap places the hand root and presses the hand in its local space (offsets in the root's
// units); a drag moves the hand itself in world space. Every tween uses the default ease.
//
// Drag timing: the first glide starts about 0.5 s after InitHand, then one every m_Timer
// seconds (plus a frame). One glide: pop in at the start (0.2 s), settle (0.3 s), move to the
// end (0.7 s), pop (0.2 s), vanish 0.3 s later. A repeating tap cycle takes 0.7 s.
//
// Content sets: TutorialCtr.Hand (the hand sprite object), MN_Hand.p_ClickType.
#pragma once

#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

namespace zs {
class SpriteRenderer;
}

#define ZS_MN_HAND_CLICK_TYPE_LIST(X) X(INFINITE) X(ONE_CLICK)

class MN_Hand : public zs::Component {
 public:
  /// How a tap is shown: repeat the press for ever, or press once and stay pressed.
  ZS_ENUM_NESTED(ClickType, ZS_MN_HAND_CLICK_TYPE_LIST)

  /// Set in the scene.
  ClickType p_ClickType = ClickType::INFINITE;
  /// Seconds between two drag demonstrations.
  float m_Timer = 3;
  /// True in tap mode, false in drag mode.
  bool m_IsClick = false;
  /// The hand's renderer (found at creation); off between motions.
  zs::Ref<zs::SpriteRenderer> m_Render;
  /// True while drag mode repeats its demonstration.
  bool m_IsActiveHand = false;
  /// World start and end of the drag demonstration.
  zs::Vec2 m_PosStart, m_PosEnd;
  /// Rest scale (x, y of the local scale at creation).
  zs::Vec2 m_SizeHand{1, 1};
  /// Seconds counted towards the next drag demonstration.
  float m_Time = 0;
  /// The delayed step of the current motion that is waiting.
  zs::RoutineHandle m_PendingStep;

  bool IsClick() const { return m_IsClick; }
  void IsClick(bool v) { m_IsClick = v; }

  /// Drag mode between two world points; the first demonstration follows about 0.5 s later.
  void Init(zs::Vec2 _PosStart, zs::Vec2 _PosEnd);
  /// In tap mode: stops drag demonstrations and starts the tap of p_ClickType.
  void ProceedClickType();
  /// Repeating tap: press (0.2 s), release (0.3 s), pause (0.2 s), again.
  void ClickHand();
  /// Single tap: press over 0.4 s and stay pressed.
  void OneClick();
  /// Back from a press over 0.4 s.
  void ReleaseClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  static void Fields(zs::FieldList<MN_Hand>& f);

 private:
  /// One drag demonstration.
  void MoveHand();
  /// Press: the five tweens of a tap, each lasting `seconds`; answers the scale-x tween.
  zs::Tween Press(float seconds);
  void SetRender(bool on);
  zs::Vec3 Rest(float fx = 1, float fy = 1) const { return {m_SizeHand.x * fx, m_SizeHand.y * fy, 0}; }
  void StopPending();
};

class TutorialCtr : public zs::Component {
 public:
  /// The scene's tutorial service (the first made; cleared when it is destroyed).
  static TutorialCtr* ST_Instance() { return s_Instance.get(); }

  /// True while a tutorial is shown (also while the drag hand is invisible between glides).
  bool m_IsActive = false;
  /// The hand sprite object (set in the scene).
  zs::Ref<zs::GameObject> Hand;
  /// The hand's parent (the hand root) at creation.
  zs::Ref<zs::Transform> m_ParentDefault;
  zs::Ref<MN_Hand> m_HandCtr;

  bool p_IsAcive() const { return m_IsActive; }

  /// Shows a drag demonstration between two world points.
  void InitHand(zs::Vec2 _PosStart, zs::Vec2 _PosEnd);
  /// Shows a tap at world position `_Pos` (the hand root moves there).
  void ActiveClick(zs::Vec3 _Pos);
  /// Hides the hand; activities call it as soon as the child touches the target.
  void DeActiveHand();
  void ActiveHand();
  /// World position of the hand root.
  void SetPosHand(zs::Vec3 _Pos);
  void SetParent(zs::Transform* _Parent);
  void ResetParent();

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<TutorialCtr>& f);

 private:
  static inline zs::Ref<TutorialCtr> s_Instance;
};

ZS_ENUM_TRAITS(MN_Hand::ClickType, ZS_MN_HAND_CLICK_TYPE_LIST)
