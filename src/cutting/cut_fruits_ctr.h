// CutFruitsCtr: the base of the per-fruit cutting controllers. A fruit's cutting set carries
// exactly one; it registers itself at creation as the current controller, and every other
// part of the activity (picking, the knife trace, finger lines, the knife) reports to it
// through the overridable operations below. The defaults carry the common ending: show the
// finished dish and hand over to CookingManager.
//
// Subclasses override the C-suffixed hooks instead of the engine's (AwakeC at creation,
// StartC when first run, UpdateC every frame), and list their fields with
// CutFruitsCtrFields(f) first, then their own.
#pragma once

#include "platform/content/fields.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class CutFruitsCtr : public zs::Component {
 public:
  /// The current per-fruit controller: set at creation when no live one exists.
  static inline zs::Ref<CutFruitsCtr> ST_Instance;

  /// The uncut fruit group, hidden when the result is shown (set in the scene).
  zs::Ref<zs::GameObject> m_CutFruits;
  /// The finished dish, shown when the result is shown (set in the scene).
  zs::Ref<zs::GameObject> m_ResultCutFruits;
  /// World target of MoveResultFruits.
  zs::Vec3 m_PosTargetMovePlate{0, 0, 0};
  /// Seconds from the final voice to the scene change.
  float m_TimerCallEndGame = 3;
  /// Cuts completed so far (reset at creation); the subclasses count with it.
  int m_CountCut = 0;

  /// Called when the child has brought the whole fruit (or a piece) to the board.
  virtual void PickFruitsComplete() {}
  /// No fruit overrides it and nothing calls it.
  virtual void ActiveCut() {}
  /// A cut line has been traced: "" from the knife trace, the line object's name from a
  /// finger trace.
  virtual void EndCut(const std::string& _Name) { (void)_Name; }
  /// Nothing in the activity reaches it.
  virtual void CompleteCut1Peel() {}
  /// A picked fruit was dropped short of the board.
  virtual void ActiveHandTutorial() {}
  /// A fruit or grape is pressed: "Take".
  virtual void Click();
  /// That press ended.
  virtual void Up() {}

  /// Tweens m_ResultCutFruits to m_PosTargetMovePlate in `_Timer` seconds (default ease).
  void MoveResultFruits(float _Timer);
  /// Runs `_Action` after `_Timer` seconds, as a routine of this controller.
  void WaitCallAction(float _Timer, zs::Action _Action);

  void Awake() final;
  void Start() final { StartC(); }
  void Update() final { UpdateC(); }

  /// The base's serialised fields, for the subclasses' own Fields.
  template <class C>
  static void CutFruitsCtrFields(zs::FieldList<C>& f) {
    f.add("m_CutFruits", &CutFruitsCtr::m_CutFruits)
        .add("m_ResultCutFruits", &CutFruitsCtr::m_ResultCutFruits)
        .add("m_PosTargetMovePlate", &CutFruitsCtr::m_PosTargetMovePlate)
        .add("m_TimerCallEndGame", &CutFruitsCtr::m_TimerCallEndGame);
  }
  static void Fields(zs::FieldList<CutFruitsCtr>& f) { CutFruitsCtrFields(f); }

 protected:
  virtual void AwakeC() {}
  virtual void StartC() {}
  virtual void UpdateC() {}
  /// Shows the finished dish: m_CutFruits off, m_ResultCutFruits on (each when set), then
  /// "Boost-Excited" and "Appear-3".
  virtual void ResultCutFruits();
  /// The activity's ending: CookingManager::EndCutFruits with m_TimerCallEndGame.
  virtual void CompleteCutFruits();
  /// The plain zoom-and-cover ending: under the cover the dish shows (this class's
  /// ResultCutFruits) and the ending starts; once clear, the camera comes back (ZoomOut with
  /// `_ResetFirst`). Nothing without `_PosZoom`.
  void RevealAndEnd(zs::Transform* _PosZoom, bool _ResetFirst = false);
};
