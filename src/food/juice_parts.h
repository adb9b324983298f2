// The pieces of the juice activity, each reporting to MakeJuiceManager::ST_Instance:
//
//   JuiceMachineCtr    the first machine: any collider entering its trigger drops the fruit in.
//   JuiceMachineCtr2   the blender: its first press runs it (later presses do nothing).
//   GlassCtr           the glass with the pouring jug: the jug handle entering it pours.
//   CupCtr             the jug handle (object named "CupCtr"): follows the finger, always
//                      returns to its start when let go.
//   MakeJuiceDecorCtr  the finished drink.
//   PlateCtr           the fruit plate: follows the finger until it reaches the machine.
#pragma once

#include <string>

#include "food/drag_item.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"

class ClickEvent;
class SpineControll;
class MyBoneCtroll;

#define ZS_JUICE_MACHINE_ANIM_LIST(X) \
  X(Zestrels_Mini_SinhTo_AddFruit) X(Zestrels_Mini_SinhTo_Wait) X(Zestrels_Mini_SinhTo_Fruit)
#define ZS_JUICE_MACHINE2_ANIM_LIST(X) X(Zestrels_Mini_SinhTo_Dungyen) X(Zestrels_Mini_SinhTo_MayQuay)
#define ZS_GLASS_ANIM_LIST(X) X(Zestrels_MNG_Juice_Pouring) X(Zestrels_MNG_Juice_Wait)

/// Shared by the skinned parts: the skeleton control (defaults to the object's own).
class JuiceSpinePart : public zs::Component {
 public:
  zs::Ref<SpineControll> m_SpineCtr;
  /// Sets the skeleton's skin when the skeleton exists.
  void ChangeSkin(const std::string& _Name);
  void Awake() override;
  bool WantsUpdate() const override { return false; }

 protected:
  void Play(const std::string& _Name);
};

class JuiceMachineCtr : public JuiceSpinePart {
 public:
  ZS_ENUM_NESTED(NameAnim, ZS_JUICE_MACHINE_ANIM_LIST)
  zs::Ref<MyBoneCtroll> m_BoneCtr;

  void OnTriggerEnter2D(zs::Collider2D* other) override;
  void Awake() override;
  static void Fields(zs::FieldList<JuiceMachineCtr>& f);
};

class JuiceMachineCtr2 : public JuiceSpinePart {
 public:
  ZS_ENUM_NESTED(NameAnim, ZS_JUICE_MACHINE2_ANIM_LIST)
  /// Already run.
  bool m_IsClick = false;

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const zs::PointerEventData& e) override;
  static void Fields(zs::FieldList<JuiceMachineCtr2>& f);
};

class GlassCtr : public JuiceSpinePart {
 public:
  ZS_ENUM_NESTED(NameAnim, ZS_GLASS_ANIM_LIST)
  /// Name of the jug handle the glass pours for.
  static inline const std::string NameObjCup = "CupCtr";
  zs::Ref<MyBoneCtroll> m_BoneCtr;

  void OnTriggerEnter2D(zs::Collider2D* other) override;
  void Awake() override;
  static void Fields(zs::FieldList<GlassCtr>& f);

 private:
  bool m_IsPouring = false;
};

/// p_IsComplete is never set: the handle always returns to its start.
class CupCtr : public DragItem {
 public:
  /// Hides the hand.
  void Down() override;
  void Awake() override;
  static void Fields(zs::FieldList<CupCtr>& f);
};

class MakeJuiceDecorCtr : public JuiceSpinePart {
 public:
  static void Fields(zs::FieldList<MakeJuiceDecorCtr>& f);
};

/// p_IsComplete is set when the plate touches the machine or the glass.
class PlateCtr : public DragItem {
 public:
  /// Unless complete: "Take", and the hand hides.
  void Down() override;
  /// Back to the start position.
  void Reset();

  static void Fields(zs::FieldList<PlateCtr>& f);
};

ZS_ENUM_TRAITS(JuiceMachineCtr::NameAnim, ZS_JUICE_MACHINE_ANIM_LIST)
ZS_ENUM_TRAITS(JuiceMachineCtr2::NameAnim, ZS_JUICE_MACHINE2_ANIM_LIST)
ZS_ENUM_TRAITS(GlassCtr::NameAnim, ZS_GLASS_ANIM_LIST)
