// Carriable fruits of the cutting scene. PickFruitsContr: a whole fruit or a piece the child
// drags to the board; let go more than 200 units from where it lay, it is taken (its object
// goes and the current CutFruitsCtr hears PickFruitsComplete); otherwise it goes back and the
// controller is asked for a hint (ActiveHandTutorial). PickGrapesCtr: one grape, carried with
// the hand attached; when taken it flies to its final place (1500 units a second), shows its
// final picture there and reports.
//
// Content sets: a ClickEvent, a CircleCollider2D and a SpriteRenderer on the same object; for
// a grape m_FruitFinal (its picture in the final place, inactive).
#pragma once

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class CircleCollider2D;
class SpriteRenderer;
}  // namespace zs
class ClickEvent;

class PickFruitsContr : public zs::Component {
 public:
  /// World units (3D distance from the start) beyond which a released fruit is taken.
  static constexpr float kDistancePick = 200;
  /// Sorting order while carried.
  static constexpr int kLayerCarried = 90;

  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<zs::CircleCollider2D> m_Collider;
  zs::Vec3 m_PosStart;
  zs::Ref<zs::SpriteRenderer> m_Rd;
  /// The sprite's sorting order when first run.
  int m_LayerDefault = 0;

  virtual void Down();
  virtual void Drag(zs::Vec3 _Pos);
  virtual void Up();
  /// Taken when released more than kDistancePick from the start, else back with a hint.
  void Check();
  virtual void Complete();
  /// Back to the start position with the first-run sorting order.
  virtual void ComeBack();
  void SetLayer(int _Value);
  void ResetLayer();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<PickFruitsContr>& f) { (void)f; }
};

class PickGrapesCtr : public PickFruitsContr {
 public:
  /// Units per second of the flight to the final place.
  static constexpr float kSpeedComplete = 1500;

  zs::Ref<zs::GameObject> m_FruitFinal;

  void Down() override;
  void Drag(zs::Vec3 _Pos) override;
  void Up() override;
  /// Flies to m_FruitFinal, shows it, reports and goes; nothing without m_FruitFinal.
  void Complete() override;
  void ComeBack() override;

  static void Fields(zs::FieldList<PickGrapesCtr>& f);
};
