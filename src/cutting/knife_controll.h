// KnifeControll: the knife of the bowl arrangement. The child drags it (ClickEvent) onto the
// fruit; when its box touches p_BoxCheckKnife it reports once (p_OnActiveKnife) and the piece's
// controller plays a chop, a slice or a rocking cut, after which the knife object goes.
// Released before it touches, it jumps back to its resting place.
//
// Content sets: m_Shadow (shown within 50 units of the resting place), m_Hand; a ClickEvent
// and a BoxCollider2D on the same object.
#pragma once

#include "platform/content/fields.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class BoxCollider2D;
}
class ClickEvent;

class KnifeControll : public zs::Component {
 public:
  /// World units from the resting place beyond which the shadow hides.
  static constexpr float kShadowDistance = 50;
  /// Offset of a chop's start from its line (x for vertical, y for horizontal).
  static constexpr float kCutOffset = 40;
  /// Seconds of the turn into place and of the chop's stroke.
  static constexpr float kTimeCut = 0.3f;
  /// Units per second of the move to a rocking cut.
  static constexpr float kSpeedMoveRotate = 500;
  /// Rocking: angle (degrees) and seconds of one swing.
  static constexpr float kRockAngle = 5;
  static constexpr float kTimeRock = 0.2f;

  /// Run once when the knife has reached the fruit (set by the piece's controller).
  zs::Action p_OnActiveKnife;
  /// The area the knife must touch (set by the piece's controller).
  zs::Ref<zs::BoxCollider2D> p_BoxCheckKnife;
  zs::Ref<zs::GameObject> m_Shadow;
  zs::Ref<zs::GameObject> m_Hand;
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<zs::BoxCollider2D> m_BoxKnife;
  /// Resting place: position and rotation when first run.
  zs::Vec3 m_PosStart, m_EulerStart;
  bool m_IsCheckKnife = false;
  bool m_IsActiveKnife = false;
  bool m_IsDrag = true;

  void Down();
  void Up();
  void Drag(zs::Vec3 _Pos);
  /// Back to the resting place (position and rotation).
  void ComeBack();
  /// A vertical chop over 2 x `_Half` units centred on `_Pos`; then `_Done` and the knife goes.
  void ActiveKnifeVertical(zs::Vec3 _Pos, float _Half, zs::Action _Done);
  /// The same, horizontal.
  void ActiveKnifeHorizontal(zs::Vec3 _Pos, float _Half, zs::Action _Done);
  /// Moves to `_Pos`, turns upright, rocks `_CountLoop` times (`_Fruit` runs as it starts);
  /// then the knife goes and the bowl arrangement's manager hears ActiveCut.
  void ActiveKnifeRotate(zs::Vec3 _Pos, int _CountLoop, zs::Action _Fruit);

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<KnifeControll>& f);

 private:
  /// Tells the bowl arrangement's manager that the rocking cut is done (ActiveCut).
  void NotifyBowlCut();
};
