// HandCookingCtr: the cartoon hand that holds whatever the child is carrying in the cutting
// scene. It is shown at the press, follows the drag and hides at the release; a grape carries
// the hand as its child instead. Showing it hides the tutorial hand.
//
// Content sets: m_HandActive (the hand picture, a child of this object, inactive).
#pragma once

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class HandCookingCtr : public zs::Component {
 public:
  /// Set at creation when no live one exists.
  static inline zs::Ref<HandCookingCtr> ST_Instance;

  zs::Ref<zs::Transform> m_HandActive;

  /// Places the hand at world `_Pos` and shows it; hides the tutorial hand.
  void ActiveHandPick(zs::Vec3 _Pos);
  void UpdateHandPick(zs::Vec3 _Pos);
  void DeActiveHandPick();
  /// With a transform: the hand becomes its child at local (0, 0, 0), unrotated, and shows.
  /// With none: back under this object, hidden.
  void SetParentHand(zs::Transform* _Parent);

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<HandCookingCtr>& f);
};
