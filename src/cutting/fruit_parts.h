// Cut pieces and the dish's last touches in the cutting scene.
//   FruitPartCtr: a piece that drops 100 units (0.5 s), then jumps in one arc (height 300) onto
//     its final picture, which then shows in its place; without a final picture nothing
//     happens and the callback never runs.
//   AnimCutFruitCtr: a piece that drifts by set offsets and turns to a set angle (Linear), on
//     its own when enabled.
//   ResultCu2tPineappleCtr: the pineapple's halves opening, when enabled.
//   FruitsCutCompleteControll: the holder of the bowl arrangement's cut parts, carried to the
//     plate once its collider is enabled.
//   GetFruitsCutFinal: re-parents the finished dish's parts under itself when enabled.
#pragma once

#include <vector>

#include "platform/content/fields.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class BoxCollider2D;
}
class ClickEvent;

class FruitPartCtr : public zs::Component {
 public:
  /// World units and seconds of the drop.
  static constexpr float kDropY = 100;
  static constexpr float kTimeDrop = 0.5f;
  /// Seconds of the jump after the drop, and the arc's height (world units).
  static constexpr float kTimeJump = 0.4f;
  static constexpr float kJumpPower = 300;

  /// The piece as it lies in its final place (inactive until the piece lands).
  zs::Ref<zs::GameObject> m_ObjFinal;

  /// Drop, then AnimFinal(kTimeJump, `_Action`).
  void StartAnimCut(zs::Action _Action);
  /// Jumps onto m_ObjFinal in `_Timer` seconds; then `_Action`, the final picture shows and
  /// this piece goes.
  void AnimFinal(float _Timer, zs::Action _Action);

  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<FruitPartCtr>& f);
};

class AnimCutFruitCtr : public zs::Component {
 public:
  bool m_IsAutoActive = true;
  /// Move by m_ValueMoveY world units over m_SpeedMoveY seconds.
  bool m_IsMoveY = false;
  float m_ValueMoveY = 0, m_SpeedMoveY = 0;
  bool m_IsMoveX = false;
  float m_ValueMoveX = 0, m_SpeedMoveX = 0;
  /// Turn to z angle m_ValueRotate (degrees) over m_SpeedRotate seconds, with "jump-01".
  bool m_IsRotate = false;
  float m_ValueRotate = 0, m_SpeedRotate = 0;

  void Active();

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AnimCutFruitCtr>& f);
};

class ResultCu2tPineappleCtr : public zs::Component {
 public:
  /// World x the mask moves to is its own local y scale minus this.
  static constexpr float kMaskOffsetX = 500;
  static constexpr float kTimeSkin2 = 0.2f;
  static constexpr float kTimeMask = 0.1f;

  zs::Ref<zs::Transform> m_HalftFruitRight, m_HalftFruitLeft;
  zs::Ref<zs::Transform> m_TransMask;
  zs::Ref<zs::Transform> m_TranSkin2;

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<ResultCu2tPineappleCtr>& f);

 private:
  void OpenHalves();
};

class FruitsCutCompleteControll : public zs::Component {
 public:
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<zs::BoxCollider2D> m_Box;
  zs::Vec3 m_PosStart;

  void Down() {}
  void Drag(zs::Vec3 _Pos);
  void Up() { CheckActiveOnPlate(); }
  /// In Step2: on the plate it stays there and ends the arrangement; elsewhere it goes back.
  void CheckActiveOnPlate();
  void ComeBack();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<FruitsCutCompleteControll>& f) { (void)f; }
};

class GetFruitsCutFinal : public zs::Component {
 public:
  std::vector<zs::Ref<zs::Transform>> m_ListTransSetParent;
  /// Added to each part's sorting order.
  int m_LayerAdd = 0;

  void SetParent();
  void SetLayer(zs::Transform* _Trans);

  void OnEnable() override { SetParent(); }
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<GetFruitsCutFinal>& f);
};
