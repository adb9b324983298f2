// KnifeCookingCtr: the knife of the dotted-line cutting, a knife picture and a hand picture
// under one root. The tracer (CheckCutManager) arms it at the start of each line, posed for
// the line's direction, moves the root while the child drags and hides it when the line is
// done. For a peel line it also lays a peel mask over the fruit, which drops away when the
// line is done and stays in the scene as the cut-away strip.
//
// Content sets: m_Skin (knife picture), m_Hand (hand picture), m_Mask (the peel-mask
// template, inactive; its children are the strips' masks), m_PosMask (parent of the clones).
#pragma once

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class KnifeCookingCtr : public zs::Component {
 public:
  /// Root rotations (z, degrees) for each kind of line.
  static constexpr float kRotateVer = 30;
  static constexpr float kRotateHor = 120;
  static constexpr float kRotatePeel = 80;
  /// Local z rotation of a peel-mask clone.
  static constexpr float kRotateMask = -80;
  /// World units a finished peel mask drops.
  static constexpr float kMaskDrop = 100;

  /// Set at creation when no live one exists.
  static inline zs::Ref<KnifeCookingCtr> ST_Instance;

  zs::Ref<zs::GameObject> m_Skin;
  zs::Ref<zs::GameObject> m_Hand;
  zs::Ref<zs::GameObject> m_Mask;
  zs::Ref<zs::Transform> m_PosMask;
  /// Local positions of the knife and hand pictures when peeling.
  zs::Vec3 m_PosLCSkinCutPeel{20, -201, 0};
  zs::Vec3 m_PosLCHandCutPeel{74, -454, 0};
  /// The mask clone of the current peel line.
  zs::Ref<zs::GameObject> m_MaskActive;
  /// The root's armed position and rotation (Euler degrees).
  zs::Vec3 m_PosStart;
  zs::Vec3 m_RotateStart;
  /// Rest local positions of the hand and knife pictures (taken when first run).
  zs::Vec3 m_PosHandStart;
  zs::Vec3 m_PosKnifeStart;

  /// Arms for a vertical line at world position `_Pos`.
  void SetupknifeVer(zs::Vec3 _Pos);
  /// Arms for a horizontal line.
  void SetupknifeHor(zs::Vec3 _Pos);
  /// Arms for a peel line, with peel mask number `_Index`.
  void SetupknifeCutPeel(zs::Vec3 _Pos, int _Index);
  /// Shows or hides the hand and the knife picture together (only when both exist).
  void ActiveKnife(bool _IsActive);
  /// Detaches the current mask clone and drops it 100 units.
  void GetMaskComplete();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<KnifeCookingCtr>& f);

 private:
  void Arm(zs::Vec3 _Pos, float _RotateZ);
  /// Arm, with both pictures at their rest places and shown.
  void ArmStraight(zs::Vec3 _Pos, float _RotateZ);
};
