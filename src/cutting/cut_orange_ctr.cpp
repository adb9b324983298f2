/*
 * Runs the orange as a state machine kept in counters: m_IsActiveLeaves and m_CountPick follow the
 * picks, m_CountCut0 and m_CountCut1 the peeling of each half, and m_CountCut the knife stage.
 * Traced lines arrive at EndCut, and the last pick of the second series is passed on to it as
 * well. EndCut reads the counters to choose the step, and the pauses between steps go through
 * WaitCallAction.
 */
#include "cutting/cut_orange_ctr.h"

#include "cutting/cooking_manager.h"
#include "cutting/cover_bg_ctrl.h"
#include "cutting/cut_steps.h"
#include "flow/screen_fit.h"
#include "platform/core/game_object.h"

using namespace zs;

namespace {
// A finger line done on one half: the first takes the half out of its peel (the peel piece and
// the half's second line show); any later one finishes the peeling.
void TraceHalf(int& count, const Ref<GameObject>& skin, const Ref<GameObject>& line, const Ref<GameObject>& opened,
               const Ref<GameObject>& shell, const Ref<GameObject>& line2, const Ref<GameObject>& peeled) {
  // The count is the caller's own, taken by reference: 0 opens the half and leaves 1, then 1
  // finishes the peel and leaves 2, the value EndCut tests for on both halves.
  if (count == 0) {
    cut_steps::Hide(skin);
    cut_steps::Hide(line);
    cut_steps::Show(opened);
    cut_steps::Show(shell);
    cut_steps::Show(line2);
  } else {
    cut_steps::Show(peeled);
    cut_steps::Hide(shell);
    cut_steps::Hide(line2);
  }
  ++count;
}
}  // namespace

void CutOrangeCtr::Fields(FieldList<CutOrangeCtr>& f) {
  CutFruitsCtrFields(f);
  f.add("m_ListPointCheckCut", &CutOrangeCtr::m_ListPointCheckCut)
      .add("m_ColorDot1", &CutOrangeCtr::m_ColorDot1)
      .add("m_ColorDot2", &CutOrangeCtr::m_ColorDot2)
      .add("m_PosZoom", &CutOrangeCtr::m_PosZoom)
      .add("m_Keep", &CutOrangeCtr::m_Keep)
      .add("m_Result", &CutOrangeCtr::m_Result)
      .add("m_ListPointTutorial", &CutOrangeCtr::m_ListPointTutorial)
      .add("m_Skin", &CutOrangeCtr::m_Skin)
      .add("m_SkinOrange2", &CutOrangeCtr::m_SkinOrange2)
      .add("m_Cut0_1", &CutOrangeCtr::m_Cut0_1)
      .add("m_Cut0_2", &CutOrangeCtr::m_Cut0_2)
      .add("m_Cut1_1", &CutOrangeCtr::m_Cut1_1)
      .add("m_Cut1_2", &CutOrangeCtr::m_Cut1_2)
      .add("m_Shell0", &CutOrangeCtr::m_Shell0)
      .add("m_Shell1", &CutOrangeCtr::m_Shell1)
      .add("m_CheckCut0", &CutOrangeCtr::m_CheckCut0)
      .add("m_CheckCut0_1", &CutOrangeCtr::m_CheckCut0_1)
      .add("m_CheckCut1", &CutOrangeCtr::m_CheckCut1)
      .add("m_CheckCut1_1", &CutOrangeCtr::m_CheckCut1_1)
      .add("m_Cut2", &CutOrangeCtr::m_Cut2);
}

void CutOrangeCtr::StartC() {
  m_CountCut1 = 0;
  m_CountPick = 0;
  m_IsActiveLeaves = true;
  cut_steps::SetColorDot(m_ColorDot1, m_ColorDot2);
  cut_steps::Hint(m_ListPointTutorial, 0);
}

void CutOrangeCtr::PickFruitsComplete() {
  ++m_CountPick;
  // With a maximum of 2, the first pick counts 1 and returns, and the second falls through to end
  // the series.
  if (m_CountPick < m_CountMaxPick) return;
  if (m_IsActiveLeaves) {
    // The leaves are off: the finger lines of both halves appear, then four segments to carry.
    m_IsActiveLeaves = false;
    cut_steps::Show(m_CheckCut0);
    cut_steps::Show(m_CheckCut1);
    m_CountMaxPick = 4;
    m_CountPick = 0;
    cut_steps::Hint(m_ListPointTutorial, 1);
  } else {
    // EndCut reads the name only while a half is unpeeled, so with both halves at 2 this call goes
    // straight to the pile.
    EndCut("");
  }
}

void CutOrangeCtr::EndCut(const std::string& _Name) {
  if (m_CountCut == 0) {
    // The trace that brings the second counter to 2 still enters this block and returns, so the
    // pile waits for the next call, which comes from the fourth carried segment.
    if (!(m_CountCut0 == 2 && m_CountCut1 == 2)) {
      if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioSlip();
      if (_Name == NameCheckCut0) {
        // Taken before TraceHalf increments the counter: 0 gives false on the first line, 1 gives
        // true on the second. Read afterwards, it would be true both times and move the hint too
        // early.
        const bool finishing = m_CountCut0 > 0;
        TraceHalf(m_CountCut0, m_Skin, m_CheckCut0, m_Cut0_1, m_Shell0, m_CheckCut0_1, m_Cut0_2);
        if (finishing) {
          // The first half done: the hint moves on to carrying a segment.
          cut_steps::HideHint();
          cut_steps::Hint(m_ListPointTutorial, 2);
        }
      } else {
        // Any name other than NameCheckCut0 counts for the second half.
        TraceHalf(m_CountCut1, m_SkinOrange2, m_CheckCut1, m_Cut1_1, m_Shell1, m_CheckCut1_1, m_Cut1_2);
      }
      return;
    }
    // Both halves are peeled and the segments carried: the pile, then its knife line.
    cut_steps::Hide(m_Cut0_1);
    cut_steps::Hide(m_Cut1_1);
    cut_steps::Show(m_Cut2);
    WaitCallAction(kTimeArmLine, Bind(this, [this] { cut_steps::ArmLine(m_ListPointCheckCut, 0, true); }));
    // Advances at once, not in the delayed callback, so the next EndCut already takes the knife
    // branch.
    m_CountCut = 1;
  } else if (m_CountCut == 1) {
    cut_steps::HideFirstChild(m_Cut2);
    cut_steps::Show(m_Result);
    cut_steps::Show(m_Keep);
    WaitCallAction(kTimeResult, Bind(this, [this] { StartResult(); }));
    // No branch of EndCut matches 2, so further calls do nothing and the result is scheduled once.
    m_CountCut = 2;
  }
}

void CutOrangeCtr::StartResult() {
  StartZoomAndCover(this, m_PosZoom.get(), Bind(this, [this] { ResultCutFruits(); }), Bind(this, [this] {
                      CompleteCutFruits();
                      if (GameObject* dish = m_ResultCutFruits.get()) {
                        // The kept pieces join the dish before its move starts, so they travel
                        // with it for the whole slide.
                        if (GameObject* keep = m_Keep.get()) keep->transform()->SetParent(dish->transform(), true);
                        MoveResultFruits(kTimeMoveResult);
                      }
                      if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioZoomOut();
                      if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get()) zoom->ResetCamera();
                    }));
}

ZS_COMPONENT(CutOrangeCtr)
