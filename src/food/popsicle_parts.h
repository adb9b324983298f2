// The pieces of the popsicle activity, each reporting to PopsicleBlenderManager::ST_Instance:
//
//   PopsicleBlenderCtr  the blender skeleton: takes the plate and the milk through its trigger,
//                       runs from its start button, and hands its jug bone to the jug handle.
//   ShelfPopsicleCtr    the mould tray: poured into when the jug handle touches it, dragged into
//                       the fridge, parent of the finished popsicle.
//   RefrigeratorCtr     the fridge: what a tap on it does depends on its Status.
//   ItemDragCtr         a dragged item (plate, milk, jug handle): follows the finger and jumps
//                       back to its start when let go, until the activity marks it complete.
//
// Touch areas are 2D box colliders switched on only while their step is open, so a press
// before its time reaches nothing.
#pragma once

#include <string>

#include "food/drag_item.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"

class ClickEvent;
class SpineControll;
class MyBoneCtroll;
namespace zs {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace zs

// clang-format off
#define ZS_POPSICLE_BLENDER_ANIM_LIST(X) \
  X(Zestrel_MNG_Popsicle_AddFruit)       \
  X(Zestrel_MNG_Popsicle_AddMilk)        \
  X(Zestrel_MNG_Popsicle_Mix)            \
  X(Zestrel_MNG_Popsicle_Wait)           \
  X(Zestrel_MNG_Popsicle_Wait2)
#define ZS_SHELF_POPSICLE_STATUS_LIST(X) X(None) X(Click) X(DragAndClick) X(End)
#define ZS_SHELF_POPSICLE_ANIM_LIST(X) X(Zestrels_MNG_Popsicle_Casting) X(Zestrels_MNG_Popsicle_Wait)
#define ZS_REFRIGERATOR_STATUS_LIST(X) \
  X(None)                              \
  X(WaitOpen)                          \
  X(PutInTheCupboard)                  \
  X(WaitClose)                         \
  X(WaitOpenEnd)                       \
  X(Active)
#define ZS_THERMOMETER_ANIM_LIST(X) X(Zestrels_MNG_Popsicle_Thermometer)
// clang-format on

class PopsicleBlenderCtr : public zs::Component {
 public:
  /// Blender animations (Wait is never played).
  ZS_ENUM_NESTED(NameAnim, ZS_POPSICLE_BLENDER_ANIM_LIST)

  /// Names of the objects the trigger takes, and of the jug's bone binding.
  static inline const std::string NameObjPlate = "Plate";
  static inline const std::string NameObjMilk = "Milk";
  static inline const std::string NameObjCup = "All_Cup";

  // Set in the scene (SpineControll and MyBoneCtroll default to this object's own).
  zs::Ref<SpineControll> m_SpineCtr;
  zs::Ref<MyBoneCtroll> m_BoneCtr;
  /// The start button, pressed through its 2D box collider (off until the milk is in).
  zs::Ref<ClickEvent> m_CheckClickStart;

  void ChangeAnim(NameAnim _Name, bool _Loop);
  void ChangeSkin(const std::string& _Name);
  /// Start button armed: collider on, its press starts the mixing.
  void ActiveStartButton();
  /// The start button's press: the mixing plays; its end opens the jug step.
  void StartMachine();
  /// The jug bone starts following its handle.
  void FollowCup();

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  void OnTriggerEnter2D(zs::Collider2D* other) override;
  static void Fields(zs::FieldList<PopsicleBlenderCtr>& f);

 private:
  void AddFruit(zs::GameObject* plate);
  void AddMilk(zs::GameObject* milk);
  /// Clears the skeleton's tracks (its "track state").
  void ClearTracks();
  bool m_FruitIn = false, m_MilkIn = false;
};

class ShelfPopsicleCtr : public zs::Component {
 public:
  ZS_ENUM_NESTED(Status, ZS_SHELF_POPSICLE_STATUS_LIST)
  /// Tray animations (only Casting is played).
  ZS_ENUM_NESTED(NameAnim, ZS_SHELF_POPSICLE_ANIM_LIST)
  /// Name of the jug handle the tray waits for.
  static inline const std::string NameObjMachine = "Machine";
  /// Speed (world units per second) of the glide into the fridge.
  static constexpr float kSpeedIntoFridge = 900.f;

  Status p_Status = Status::None;

  // Set in the scene.
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<SpineControll> m_SpineCtrCasting;
  /// Parent of the finished popsicle.
  zs::Ref<zs::Transform> m_InitDecor;

  /// The finished popsicle (instantiated by LoadDecor).
  zs::Ref<zs::GameObject> m_Decor;
  /// Position when first run.
  zs::Vec3 m_PosStart;
  /// The tray's collider (found at creation), on only while the tray may be touched.
  zs::Ref<zs::BoxCollider2D> m_Box2d;

  /// Waits for the jug: collider on, state Click.
  void ActiveShelfPopsicle();
  /// May be dragged into the fridge: collider on, state DragAndClick.
  void ActiveDragInto();
  /// Glides to `_Pos` at kSpeedIntoFridge; `_Action` on arrival.
  void PutInTheCupboard(zs::Vec3 _Pos, zs::Action _Action);
  /// The finished popsicle comes to life: shown, animated, drawn on top, grown to
  /// `scale` over `seconds`; `_OnCycle` runs at every completed cycle of its animation.
  void StartAnimDecor(float scale, float seconds, int sortingOrder, zs::Action _OnCycle);
  /// Loads the fruit's popsicle template, puts it under m_InitDecor, frozen and hidden.
  void LoadDecor(const std::string& _Fruit);
  void ChangeSkin(const std::string& _Name);
  void ChangeAnim(NameAnim _Name, bool _Loop);
  /// Back to m_PosStart.
  void Reset();
  /// Number of completed cycles of the finished popsicle heard so far.
  int DecorCycles() const { return m_DecorCycles; }

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  void OnTriggerEnter2D(zs::Collider2D* other) override;
  static void Fields(zs::FieldList<ShelfPopsicleCtr>& f);

 private:
  void Down();
  void Drag(zs::Vec3 _Pos);
  void Up();
  void SetCollider(bool on);
  bool m_Dragged = false;
  int m_DecorCycles = 0;
};

class RefrigeratorCtr : public zs::Component {
 public:
  ZS_ENUM_NESTED(Status, ZS_REFRIGERATOR_STATUS_LIST)
  ZS_ENUM_NESTED(THERMOMETER_ANIM, ZS_THERMOMETER_ANIM_LIST)
  /// Seconds the frost takes to turn white.
  static constexpr float kFrostSeconds = 5.f;

  Status p_Status = Status::None;

  // Set in the scene.
  zs::Ref<zs::GameObject> m_DoorOpen, m_DoorClose;
  /// The thermometer skeleton (with its SpineControll), hidden when first run.
  zs::Ref<zs::GameObject> m_Thermometer;
  zs::Ref<zs::SpriteRenderer> m_RdSnow;
  zs::Ref<ClickEvent> m_ClickEventCtr;

  /// A tap on the fridge, by state.
  void Click();
  void Open();
  void Close();
  /// Shows the thermometer and plays its drop; its end calls StopRefrigerator.
  void ActivemThermometer();
  /// Frost to white over kFrostSeconds.
  void StartAnimRefrigerator();
  /// Waits to be opened.
  void InitRefrigerator();
  /// The cold is done: waits to be opened for the end.
  void StopRefrigerator();
  /// Waits to be closed.
  void StartRefrigerator();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<RefrigeratorCtr>& f);
};

/// p_IsComplete is set by the activity once the item has been used.
class ItemDragCtr : public DragItem {
 public:
  /// "Take", and unless complete the hand hides.
  void Down() override;

  void Awake() override;
  static void Fields(zs::FieldList<ItemDragCtr>& f);
};

ZS_ENUM_TRAITS(PopsicleBlenderCtr::NameAnim, ZS_POPSICLE_BLENDER_ANIM_LIST)
ZS_ENUM_TRAITS(ShelfPopsicleCtr::Status, ZS_SHELF_POPSICLE_STATUS_LIST)
ZS_ENUM_TRAITS(ShelfPopsicleCtr::NameAnim, ZS_SHELF_POPSICLE_ANIM_LIST)
ZS_ENUM_TRAITS(RefrigeratorCtr::Status, ZS_REFRIGERATOR_STATUS_LIST)
ZS_ENUM_TRAITS(RefrigeratorCtr::THERMOMETER_ANIM, ZS_THERMOMETER_ANIM_LIST)
