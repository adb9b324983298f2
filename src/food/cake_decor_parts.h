// The cake decoration's helpers: the piping bag, the fruit plate, the per-fruit decorators on
// the cake templates and the fade-in of decoration pictures.
#pragma once

#include <string>
#include <vector>

#include "frame/timer.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace zs {
class Renderer;
}
class ClickEvent;

#define ZS_CAKE_TOOL_STATUS_LIST(X) X(None) X(WaitClick) X(End)

/// The piping bag: glides to each dollop in turn; a tap pipes it.
/// Content sets m_Skin (the bag's picture), m_ClickEvent, m_PosTutorial (a child of the bag).
class PastryBagCtr : public zs::Component {
 public:
  ZS_ENUM_NESTED(Status, ZS_CAKE_TOOL_STATUS_LIST)
  /// Seconds of a dollop's growth and of one squeeze of the bag.
  static constexpr float kCreamSeconds = 0.7f;
  static constexpr float kSqueezeSeconds = 0.3f;
  /// Sorting order of the bag above a dollop without a picture.
  static constexpr int kLayerNoSprite = 20;

  Status m_Status = Status::None;
  std::vector<zs::Ref<zs::GameObject>> m_ListCreamDecor;
  int m_Index = 0;
  zs::Ref<zs::GameObject> m_CreamActive;
  /// Travel speed, world units per second.
  float m_Speed = 300;
  zs::Ref<zs::GameObject> m_Skin;
  int m_LayerMove = 50;
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<zs::Transform> m_PosTutorial;
  zs::Ref<zs::Renderer> m_RDSkin;

  /// Starts a cream step over `_ListCream` from its first dollop.
  void Init(const std::vector<zs::Ref<zs::GameObject>>& _ListCream);
  /// Glides to the next dollop; there the bag waits for a tap.
  void MoveToCream();
  /// Pointer down on the bag: pipes the dollop it waits at.
  void ClickBag();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<PastryBagCtr>& f);

 private:
  void CreamDone();
  zs::Vec3 m_ScaleRest{1, 1, 1};
};

/// The fruit plate: a press hands out the next piece, which follows the finger and hops into
/// its place when let go. Content sets m_LayerClick and m_TimerActiveTutorial.
class GetFruitsDecorCtr : public zs::Component {
 public:
  ZS_ENUM_NESTED(Status, ZS_CAKE_TOOL_STATUS_LIST)
  static constexpr float kJumpPower = 150.f;
  static constexpr float kJumpSeconds = 0.3f;

  Status m_Status = Status::None;
  int m_LayerClick = 50;
  std::vector<PointStartEnd> m_ListPointDecorFruits;
  int m_Index = 0;
  zs::Ref<zs::Transform> m_TransObjDrag;
  bool m_IsDrag = false;
  zs::Action m_ActionGetFruits;
  std::vector<PointStartEnd> m_ListPointTutorialDragFruit;
  float m_TimerActiveTutorial = 5;
  float m_TimerCheckTutorial = 0;
  bool m_IsCheckTutorial = false;
  /// Not read.
  bool m_IsCheckTutorialDragFruits = false;

  /// Starts a fruit step: the pieces and the plate's press area.
  void Init(const std::vector<PointStartEnd>& _ListFruits, zs::Ref<ClickEvent> _ClickEvent);
  void ClickGetFruit();
  /// Restarts the idle counter.
  void StartCheckTutorial();
  /// The hand glides from the first piece still on the plate to its place.
  void ActiveTutorialDragFruit();

  void Update() override;
  static void Fields(zs::FieldList<GetFruitsDecorCtr>& f);

 private:
  void ReleasePiece(PointStartEnd piece, bool last);
};

/// Base of the decorators on the cake templates. Hooks in slot order: StartChild, UpdateChild,
/// ActiveFinalGame, FinalDecorCream, FinalDecorFruit.
class CakeDecorCtr : public zs::Component {
 public:
  /// One per piece: start on the plate (dragged), end in its place on the cake (hidden).
  std::vector<PointStartEnd> m_ListPointDecorFruits;
  /// The dollops, in piping order (grown to scale 1 when piped).
  std::vector<zs::Ref<zs::GameObject>> m_ListObjDecorCream;
  zs::Ref<ClickEvent> pr_ClickEvent;
  zs::Ref<zs::GameObject> pr_DecorEnd;
  zs::Ref<zs::GameObject> pr_FruitInPlateFinal;

  const std::vector<PointStartEnd>& p_ListPointDecorFruits() const { return m_ListPointDecorFruits; }
  const std::vector<zs::Ref<zs::GameObject>>& p_ListObjDecorCream() const { return m_ListObjDecorCream; }

  virtual void StartChild() {}
  virtual void UpdateChild() {}
  /// Shows pr_DecorEnd.
  virtual void ActiveFinalGame();
  virtual void FinalDecorCream() {}
  virtual void FinalDecorFruit() {}

  void Start() override { StartChild(); }
  void Update() override { UpdateChild(); }
  static void Fields(zs::FieldList<CakeDecorCtr>& f);

 protected:
  /// Hands `steps` to the manager and runs the first.
  void RunSteps(std::vector<zs::Action> steps);
  zs::Action CreamStep();
  zs::Action FruitStep();
  /// Swirls grow to scale 1, one every `speed` seconds ("Time-past" first); then the manager
  /// continues.
  void CreamFlourish(const std::vector<zs::Ref<zs::Transform>>& swirls, float speed);
  /// Pieces fade in over `fade`, one every `interval` seconds; then the manager continues.
  void FruitFlourish(const std::vector<zs::Ref<zs::Transform>>& pieces, float fade, float interval);

 private:
  zs::Routine CreamFlourishRun(std::vector<zs::Ref<zs::Transform>> swirls, float speed);
  zs::Routine FruitFlourishRun(std::vector<zs::Ref<zs::Transform>> pieces, float fade, float interval);
};

/// Every fruit decorator ends its cream with the same flourish over these swirls.
class CakeDecorCreamFlourish : public CakeDecorCtr {
 public:
  std::vector<zs::Ref<zs::Transform>> m_ListCreamFinal;
  float m_SpeedCreamFinal = 0.7f;

  void FinalDecorCream() override;
};

/// The decorators that also end their fruit with a flourish, over these pieces.
class CakeDecorBothFlourishes : public CakeDecorCreamFlourish {
 public:
  std::vector<zs::Ref<zs::Transform>> m_ListFruitFinal;
  float m_SpeedFruitFinal = 0.7f;
};

/// Banana: all cream, then the fruit; the cream flourish only.
class CakeDecorBananaCtr : public CakeDecorCreamFlourish {
 public:
  void StartChild() override;
  void FinalDecorFruit() override;
  static void Fields(zs::FieldList<CakeDecorBananaCtr>& f);
};

/// Strawberry: the fruit first, then the cream; both flourishes.
class CakeDecorStrawberryCtr : public CakeDecorBothFlourishes {
 public:
  void StartChild() override;
  void FinalDecorFruit() override;
  static void Fields(zs::FieldList<CakeDecorStrawberryCtr>& f);
};

/// Cherries: the fruit only; the fruit flourish after the plate's last cherry is hidden.
class CakeDecorCherriesCtr : public CakeDecorBothFlourishes {
 public:
  void StartChild() override;
  void FinalDecorFruit() override;
  static void Fields(zs::FieldList<CakeDecorCherriesCtr>& f);
};

/// A plain component with no steps: a cake carrying only it is shown and never advances.
class CakeDecorOrangeCtr : public zs::Component {
 public:
  bool WantsUpdate() const override { return false; }
};

/// Fades decoration pictures in whenever the object is enabled (from alpha 0 to the colour each
/// had at creation, Linear, over m_Speed seconds).
class AnimShowDecor : public zs::Component {
 public:
  std::vector<zs::Ref<zs::Renderer>> m_ListRd;
  float m_Speed = 1;
  std::vector<zs::Color> m_ListColorDefault;

  void Awake() override;
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AnimShowDecor>& f);
};

// Step records for data-driven decorations; no step reads them yet (the decorators build their
// steps in code).
struct DataCakeDecor1 {
  zs::Ref<zs::Transform> p_TransPos;
  float p_Size = 1;
  int p_Layer = 0;
  std::vector<zs::Ref<zs::GameObject>> p_ListSkin;
};
struct DataCakeDecor2 {
  zs::Vec3 p_Pos{0, 0, 0};
  float p_Size = 1;
  int p_Layer = 0;
  zs::Ref<zs::GameObject> p_SkinStart;
  zs::Ref<zs::GameObject> p_SkinEnd;
};
struct StepCakeDecor {
  std::vector<DataCakeDecor1> p_ListData;
};
struct CakeDecor {
  std::vector<StepCakeDecor> p_ListStep;
  zs::Ref<zs::GameObject> p_ObjectEnd;
};

ZS_ENUM_TRAITS(PastryBagCtr::Status, ZS_CAKE_TOOL_STATUS_LIST)
ZS_ENUM_TRAITS(GetFruitsDecorCtr::Status, ZS_CAKE_TOOL_STATUS_LIST)
