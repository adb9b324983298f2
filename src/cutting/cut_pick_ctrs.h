// The picking fruits: the strawberry (also used by the cherries' set) and the grape. The child
// carries five fruits, one by one; the hint hand shows a fruit still in place, again after a
// hesitation of m_TimerActiveTutorial seconds from the last release. The fifth completes the
// fruit: the strawberry with the zoom-and-cover reveal, the grape with its own presentation
// (the dish shown, the camera zooming in, the board sliding away, the camera zooming out).
//
// Content sets: m_ListPointTutorial (one pair a fruit: start = the fruit itself), the hint
// delay, m_PosZoom, and for the grape m_ObjFinal, m_ChoppingBoard, m_PosChoppingBoardEnd.
#pragma once

#include <vector>

#include "cutting/cut_fruits_ctr.h"
#include "frame/timer.h"

class CutPickFruitCtr : public CutFruitsCtr {
 public:
  int m_CountMax = 5;
  int m_CountComplete = 0;
  /// Seconds of hesitation after a release before the hint shows again.
  float m_TimerActiveTutorial = 3;
  float m_TimerCheckTutorial = 0;
  /// The hint timer runs.
  bool m_IsCheckTutorial = false;
  std::vector<PointStartEnd> m_ListPointTutorial;
  zs::Ref<zs::Transform> m_PosZoom;

  void PickFruitsComplete() override;
  /// Only while nothing has been completed.
  void ActiveHandTutorial() override;
  void Click() override;
  void Up() override;
  /// The last tutorial pair whose fruit is still in place.
  void ShowHint();

  template <class C>
  static void CutPickFruitCtrFields(zs::FieldList<C>& f) {
    CutFruitsCtrFields(f);
    f.add("m_CountMax", &CutPickFruitCtr::m_CountMax)
        .add("m_TimerActiveTutorial", &CutPickFruitCtr::m_TimerActiveTutorial)
        .add("m_ListPointTutorial", &CutPickFruitCtr::m_ListPointTutorial)
        .add("m_PosZoom", &CutPickFruitCtr::m_PosZoom);
  }

 protected:
  void StartC() override;
  void UpdateC() override;
  void CompleteCutFruits() override { CutFruitsCtr::CompleteCutFruits(); }
};

class CutStrawberryCtr : public CutPickFruitCtr {
 public:
  static void Fields(zs::FieldList<CutStrawberryCtr>& f) { CutPickFruitCtrFields(f); }

 protected:
  /// Zoom and cover, ending C.
  void ResultCutFruits() override;
};

class CutGrapeCtr : public CutPickFruitCtr {
 public:
  /// Seconds of the board's slide.
  static constexpr float kTimeMoveBoard = 1.0f;

  zs::Ref<zs::GameObject> m_ObjFinal;
  zs::Ref<zs::GameObject> m_ChoppingBoard;
  zs::Ref<zs::Transform> m_PosChoppingBoardEnd;

  /// Also hides a showing hint.
  void Click() override;
  static void Fields(zs::FieldList<CutGrapeCtr>& f);

 protected:
  /// The grape presentation (no cover).
  void ResultCutFruits() override;
};
