// The baking activity's helpers: the pie with its pieces and crust (BakingFruitCtr), the oven
// (MachineBakingCtr) and the ordered swipe check over its door (CheckDragCtr).
#pragma once

#include <string>
#include <vector>

#include "frame/timer.h"
#include "platform/content/fields.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace zs {
class BoxCollider2D;
class Renderer;
}  // namespace zs
class ClickEvent;
class SpineControll;

/// One fruit piece of a pie.
struct BakingData {
  /// The piece on the plate: the one that is dragged.
  zs::Ref<zs::GameObject> p_SkinStart;
  /// The piece lying in its place on the pie, hidden until it arrives.
  zs::Ref<zs::GameObject> p_SkinEnd;
  /// Not read.
  int p_Layer = 0;
};

/// Content form: {"p_SkinStart": "path", "p_SkinEnd": "path", "p_Layer": 0}.
template <>
struct zs::FieldCodec<BakingData> {
  static bool Read(const Value& v, BakingData& out, ReadContext& ctx);
  static Value Write(const BakingData& d, const WriteContext& w);
};

/// On the pie template: hands out the pieces from the plate and puts the top crust on.
/// Content sets: m_ListData, m_ClickCtrPlate, m_ClickCtrBaking, m_LayerClick, m_FruitsFinal,
/// m_FruitsRemove, m_RDCrustCover (its start colour is the template's; it fades to white).
class BakingFruitCtr : public zs::Component {
 public:
  /// Height (world units) and seconds of a released piece's hop into its place.
  static constexpr float kJumpPower = 150.f;
  static constexpr float kJumpSeconds = 0.3f;

  std::vector<BakingData> m_ListData;
  zs::Ref<ClickEvent> m_ClickCtrPlate;
  zs::Ref<ClickEvent> m_ClickCtrBaking;
  /// Sorting order of a piece while it is dragged.
  int m_LayerClick = 50;
  zs::Ref<zs::GameObject> m_FruitsFinal;
  zs::Ref<zs::GameObject> m_FruitsRemove;
  zs::Ref<zs::Renderer> m_RDCrustCover;
  /// What happens when the dragged piece is let go.
  zs::Action m_ActionGetFruits;
  zs::Ref<zs::Transform> m_TransObjDrag;
  bool m_IsDrag = false;
  /// Index of the next piece to hand out.
  int m_IndexActive = 0;

  const std::vector<BakingData>& p_ListData() const { return m_ListData; }

  /// The plate was pressed: the next piece follows the finger (in WaitClickGetFruit only).
  void ClickGetFruit();
  /// The pie was pressed: the manager decides whether the crust goes on.
  void ClickBaking();
  /// The top crust's colour to white over 1.5 s; then the move to the oven.
  void ShowCrust();
  /// All pieces placed: shows m_FruitsFinal, hides m_FruitsRemove.
  void ShowFruitsFinal();

  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<BakingFruitCtr>& f);

 private:
  void ReleasePiece(BakingData piece);
};

/// The ordered swipe check: the finger must be drawn through a row of areas in order.
/// A row of N areas is passed on reaching area N - 2 going down, or area 1 going up.
class CheckDragCtr : public zs::Component {
 public:
  /// The areas, in order from top to bottom.
  std::vector<zs::Ref<zs::BoxCollider2D>> m_ListBox;
  /// True: from the first area towards the last; false: from the last towards the first.
  bool m_IsCheckDragDown = true;
  bool m_IsCheck = false;
  /// The pointer was pressed during the check.
  bool m_IsDrag = false;
  /// Index of the next area expected.
  int m_IndexDrag = 0;
  zs::Action m_ActionComplete;

  void StartCheckDragDown(zs::Action _Action);
  void StartCheckDragUp(zs::Action _Action);
  /// Back to the row's start (a lifted finger).
  void Reset();
  /// Ends the check at once and runs its callback.
  void EndCheck();
  /// One frame of the check with the pointer's state given (Update feeds it from Input).
  void CheckPointer(bool pressed, bool held, bool released, zs::Vec2 world);

  void Update() override;
  static void Fields(zs::FieldList<CheckDragCtr>& f);

 private:
  void Pass();
};

// clang-format off
#define ZS_MACHINE_BAKING_ANIM_LIST(X) \
  X(Zestrels_Mini_LamBanh_Baking)      \
  X(Zestrels_Mini_LamBanh_Close)       \
  X(Zestrels_Mini_LamBanh_Final)       \
  X(Zestrels_Mini_LamBanh_Open)        \
  X(Zestrels_Mini_LamBanh_Wait)        \
  X(Zestrels_Mini_LamBanh_Wait_2)
// clang-format on

/// The oven. Each animation is set at the end of the frame it is asked for, without looping;
/// the completion listener of the next step is set at once and clears itself before acting.
/// Content sets m_CheckDragCtr and m_Cake; the SpineControll is found at creation.
class MachineBakingCtr : public zs::Component {
 public:
  ZS_ENUM_NESTED(ANIM_NAME, ZS_MACHINE_BAKING_ANIM_LIST)

  zs::Ref<CheckDragCtr> m_CheckDragCtr;
  /// The pie inside the oven (grown at the end).
  zs::Ref<zs::Transform> m_Cake;
  zs::Ref<SpineControll> m_AnimCtr;

  /// Arms the door for a downward swipe; the manager opens the oven when it is passed.
  void WaitOpenMachine();
  /// Arms the door for an upward swipe; the manager closes the oven when it is passed.
  void WaitCloseMachine();
  /// The oven's skin: the fruit's name.
  void SetSkin(const std::string& _Name);
  /// Plays `_Name` at the end of the current frame.
  void ChangeAnim(ANIM_NAME _Name, bool _Loop);
  /// ChangeAnim without looping, with `_Next` run (once) when it completes.
  void PlayStep(ANIM_NAME _Name, zs::Action _Next);
  /// Open, then `_Next`.
  void OpenMachine(zs::Action _Next);
  /// Close, Baking, Final, then the pie grows to 1.3 times over 0.7 s and `_Next` runs.
  void CloseMachine(zs::Action _Next);

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MachineBakingCtr>& f);
};

ZS_ENUM_TRAITS(MachineBakingCtr::ANIM_NAME, ZS_MACHINE_BAKING_ANIM_LIST)

/// Colours and sorting orders of what draws an object: a sprite or a one-part skeleton.
namespace food_draw {
/// The renderer drawing `go` (its own, else its first child's); null when none.
zs::Renderer* RendererOf(zs::GameObject* go);
zs::Color GetColor(zs::Renderer* r);
void SetColor(zs::Renderer* r, zs::Color c);
/// Tweens the renderer's colour (a sprite's colour or a skeleton's tint); null tween for none.
zs::Tween TweenColor(zs::Renderer* r, zs::Color to, float seconds);
}  // namespace food_draw

/// Gives the picture on its object a start colour at creation (a skeleton's tint or a sprite's
/// colour): the pie's top crust starts see-through and fades to white.
class BakingTint : public zs::Component {
 public:
  zs::Color color = zs::Color::White();

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<BakingTint>& f);
};
