/*
 * Takes a fruit through three peel lines and two knife lines, with the sequence in CutPeelFruitCtr
 * and the pictures and line direction in the apple and mango overrides. Each finished line comes
 * in through EndCut, which picks the step from m_IndexCutPeel while m_CountCut is 0 and from
 * m_CountCut after that. A step shows its picture, advances its counter and arms the next line,
 * directly or after a delay. The second knife cut leads to ResultCutFruits, which starts the
 * reveal.
 */
#include "cutting/cut_peel_ctrs.h"

#include "components/click_event.h"
#include "components/small_behaviours.h"
#include "cutting/cover_bg_ctrl.h"
#include "cutting/cut_steps.h"
#include "flow/screen_fit.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

using namespace zs;
using namespace cut_steps;

// ---------------------------------------------------------------- CutPeelFruitCtr

void CutPeelFruitCtr::StartC() {
  // The fruit's touch area needs no handlers of its own here: carrying is the pickup's.
  if (ClickEvent* ev = m_ClickEvent.get()) m_Box = ev->gameObject()->GetComponent<BoxCollider2D>();
  Hint(m_Postutorial1);
}

void CutPeelFruitCtr::PickFruitsComplete() {
  ShowWhole();
  SetUpKnifeCutPeel();
}

void CutPeelFruitCtr::ActiveHandTutorial() { Hint(m_Postutorial1); }

void CutPeelFruitCtr::SetUpKnifeCutPeel() { ArmPeel(m_ListPointCheckCutPeel, m_IndexCutPeel); }

void CutPeelFruitCtr::EndCut(const std::string& _Name) {
  (void)_Name;
  if (m_CountCut == 0) {
    // With three peel lines, indexes 0 to 2 are peeling steps. CutPeel2 leaves the index at 3, so
    // the next finished line goes to CutFruit1.
    const bool peeling = m_IndexCutPeel < int(m_ListPointCheckCutPeel.size());
    if (!peeling) {
      CutFruit1();
      return;
    }
    switch (m_IndexCutPeel) {
      case 0:
        CutPeel0();
        break;
      case 1:
        CutPeel1();
        break;
      case 2:
        CutPeel2();
        break;
      default:
        break;  // a set with more than three peel lines stops here
    }
  } else if (m_CountCut == 1) {
    // CutFruit2 sets m_CountCut to 2 in both fruits, after which EndCut ignores further lines.
    CutFruit2();
  }
}

void CutPeelFruitCtr::CutPeel0() {
  // A strip list shorter than the line list costs only the picture, as the index still advances.
  if (!m_ListObjPeel.empty()) Show(m_ListObjPeel[0]);
  m_IndexCutPeel = 1;
  SetUpKnifeCutPeel();
}

void CutPeelFruitCtr::CutPeel1() {
  if (m_ListObjPeel.size() > 1) Show(m_ListObjPeel[1]);
  m_IndexCutPeel = 2;
  SetUpKnifeCutPeel();
}

void CutPeelFruitCtr::CutPeel2() {
  if (m_ListObjPeel.size() > 2) Show(m_ListObjPeel[2]);
  m_IndexCutPeel = 3;
  // The waits are nested, so the knife line follows the peeled picture: ShowPeeled runs 1.0 second
  // after the third strip and SetUpKnife at 1.6 seconds.
  WaitCallAction(kTimeAfterPeel, Bind(this, [this] {
                   ShowPeeled();
                   WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnife(); }));
                 }));
}

void CutPeelFruitCtr::DeActiveAllPeel() {
  for (auto& strip : m_ListObjPeel) Hide(strip);
}

// ---------------------------------------------------------------- CutAppleCtr

void CutAppleCtr::Fields(FieldList<CutAppleCtr>& f) {
  CutPeelFruitCtrFields(f);
  f.add("m_TransSkin", &CutAppleCtr::m_TransSkin)
      .add("m_Cut2_0", &CutAppleCtr::m_Cut2_0)
      .add("m_Cut2_1", &CutAppleCtr::m_Cut2_1);
}

void CutAppleCtr::StartC() {
  CopyColorDot(m_ColorDot1, m_ColorDot2);
  CutPeelFruitCtr::StartC();
}

void CutAppleCtr::ShowWhole() {
  if (Transform* skin = m_TransSkin.get()) skin->gameObject()->SetActive(true);
}

// m_CountCut doubles as the index of the knife line: 0 after peeling, 1 after CutFruit1.
void CutAppleCtr::SetUpKnifeVer() { ArmLine(m_ListPointCheckCut, m_CountCut, true); }

void CutAppleCtr::ShowPeeled() {
  Show(m_Cut1);
  DeActiveAllPeel();
}

void CutAppleCtr::CutFruit1() {
  Hide(m_Cut1);
  if (Transform* skin = m_TransSkin.get()) skin->gameObject()->SetActive(false);
  Show(m_Cut2_0);
  Show(m_Cut2_1);
  WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeVer(); }));
  m_CountCut = 1;
}

void CutAppleCtr::CutFruit2() {
  Hide(m_Cut2_0);
  Show(m_ResultCut2);
  // The kept piece shows 0.5 seconds after the cut, and the reveal starts 0.5 seconds later, at
  // 1.0.
  WaitCallAction(kTimeKeep, Bind(this, [this] {
                   Show(m_Keep);
                   WaitCallAction(kTimeResult, Bind(this, [this] { ResultCutFruits(); }));
                 }));
  m_CountCut = 2;
}

void CutAppleCtr::ResultCutFruits() {
  // The base version is named explicitly, because a plain call would re-enter this override and
  // start another zoom.
  StartZoomAndCover(this, m_PosZoom.get(), Bind(this, [this] { CutFruitsCtr::ResultCutFruits(); }), Bind(this, [this] {
                      CompleteCutFruits();
                      KeepUnder(m_Keep, m_ResultCutFruits);
                      ZoomOut();
                      CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
                      GameObject* result = m_ResultCutFruits.get();
                      if (zoom && result) {
                        const Vec3 cam = zoom->transform()->position();
                        // Only x comes from the dish, so the camera slides sideways: from (0, 1,
                        // -10) with the dish at x = 4, the target is (4, 1, -10).
                        zoom->MoveCamera({result->transform()->position().x, cam.y, cam.z}, kTimeMoveCamera, nullptr);
                      }
                    }));
}

// ---------------------------------------------------------------- CutMangoCtr

void CutMangoCtr::Fields(FieldList<CutMangoCtr>& f) {
  CutPeelFruitCtrFields(f);
  f.add("m_Mango", &CutMangoCtr::m_Mango).add("m_Cut2", &CutMangoCtr::m_Cut2).add("m_Result", &CutMangoCtr::m_Result);
}

void CutMangoCtr::StartC() {
  m_IndexCutPeel = 0;
  SetColorDot(m_ColorDot1, m_ColorDot2);
  CutPeelFruitCtr::StartC();
}

void CutMangoCtr::ShowWhole() { Show(m_Mango); }

void CutMangoCtr::SetUpKnifeHor() { ArmLine(m_ListPointCheckCut, m_CountCut, false); }

void CutMangoCtr::ShowPeeled() {
  Hide(m_Mango);
  Show(m_Cut1);
  DeActiveAllPeel();
}

void CutMangoCtr::CutFruit1() {
  // Unlike the apple, m_Cut1 is not hidden here, since CutFruit2 still needs it for the fade.
  Show(m_Cut2);
  WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeHor(); }));
  m_CountCut = 1;
}

void CutMangoCtr::CutFruit2() {
  Show(m_ResultCut2);
  // Counted from the last cut, the fade and the result pictures come at 1.0 second and the reveal
  // at 4.0.
  WaitCallAction(kTimeFade, Bind(this, [this] {
                   if (GameObject* cut1 = m_Cut1.get())
                     if (auto* fade = cut1->GetComponentInChildren<SetColorAlphaSpriteRD>()) fade->Hide();
                   Show(m_Result);
                   Show(m_Keep);
                   WaitCallAction(kTimeResult, Bind(this, [this] { ResultCutFruits(); }));
                 }));
  m_CountCut = 2;
}

void CutMangoCtr::ResultCutFruits() { RevealAndEnd(m_PosZoom.get()); }

ZS_COMPONENT(CutAppleCtr)
ZS_COMPONENT(CutMangoCtr)
