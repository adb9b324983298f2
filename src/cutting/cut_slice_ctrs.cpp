/*
 * Runs the slicing of three fruits as small step machines driven by m_CountCut. A knife line is
 * armed for the current count, and each EndCut call plays the step for that count, swaps the stage
 * pictures and leaves a delayed callback to arm the next line. The last step's callback leads to
 * ResultCutFruits, which starts the closing zoom and cover. Because the callbacks read m_CountCut
 * when they fire, the count must already be raised by then, and m_ListPointCheckCut must hold its
 * lines in cutting order.
 */
#include "cutting/cut_slice_ctrs.h"

#include "components/click_event.h"
#include "cutting/cooking_manager.h"
#include "cutting/cover_bg_ctrl.h"
#include "cutting/cut_steps.h"
#include "cutting/fruit_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

using namespace zs;
using namespace cut_steps;

// ---------------------------------------------------------------- CutSliceFruitCtr

void CutSliceFruitCtr::SetUpKnifeVer() { ArmLine(m_ListPointCheckCut, m_CountCut, true); }
// Uses the same list and count as the vertical form; only the direction handed to the tracer
// differs, so vertical and horizontal lines share one numbering.
void CutSliceFruitCtr::SetUpKnifeHor() { ArmLine(m_ListPointCheckCut, m_CountCut, false); }

// `_Then` is passed on only through the piece's FruitPartCtr. If the piece or that component is
// missing, `_Then` is dropped, and a sequence that waits on it goes no further.
void CutSliceFruitCtr::StartAnimCut(const Ref<GameObject>& _Piece, Action _Then) {
  GameObject* piece = _Piece.get();
  FruitPartCtr* part = piece ? piece->GetComponent<FruitPartCtr>() : nullptr;
  if (part) part->StartAnimCut(std::move(_Then));
}

void CutSliceFruitCtr::ResultEndingB() {
  // The base version is named explicitly because ResultCutFruits is virtual and the banana and
  // watermelon overrides call ResultEndingB; a plain call would come back here and start the zoom
  // again.
  StartZoomAndCover(this, m_PosZoom.get(), Bind(this, [this] { CutFruitsCtr::ResultCutFruits(); }), Bind(this, [this] {
                      CompleteCutFruits();
                      if (m_ResultCutFruits) {
                        // The kept piece becomes a child of the dish before the dish moves, so
                        // that it travels along.
                        KeepUnder(m_Keep, m_ResultCutFruits);
                        MoveResultFruits(CoverBGCtrl::kTimeFade);
                      }
                      // Outside the check above, so the camera returns even when there is no
                      // result dish.
                      ZoomOut();
                    }));
}

// ---------------------------------------------------------------- CutBananaCtr

void CutBananaCtr::Fields(FieldList<CutBananaCtr>& f) {
  CutSliceFruitCtrFields(f);
  f.add("m_ListPointTutorial", &CutBananaCtr::m_ListPointTutorial)
      .add("m_ClickEvent", &CutBananaCtr::m_ClickEvent)
      .add("m_Skin", &CutBananaCtr::m_Skin)
      .add("m_SkinAfter", &CutBananaCtr::m_SkinAfter)
      .add("m_CutFull", &CutBananaCtr::m_CutFull)
      .add("m_Cut0", &CutBananaCtr::m_Cut0)
      .add("m_Cut1", &CutBananaCtr::m_Cut1)
      .add("m_Cut2", &CutBananaCtr::m_Cut2)
      .add("m_Cut3", &CutBananaCtr::m_Cut3);
}

// Arms no knife line: the banana starts with the first tutorial pair and waits for the peel, and
// PickFruitsComplete arms the first cut.
void CutBananaCtr::StartC() {
  m_IsCheckRemoveShell = false;
  CopyColorDot(m_ColorDot1, m_ColorDot2);
  if (ClickEvent* ev = m_ClickEvent.get()) {
    m_Box = ev->gameObject()->GetComponent<BoxCollider2D>();
    // The drag position is ignored, since any drag on the touch area counts as peeling.
    ev->Drag += Bind<Vec3>(this, [this](Vec3) { RemoveShell(); });
  }
  Hint(m_ListPointTutorial, 0);
}

void CutBananaCtr::RemoveShell() {
  if (m_IsCheckRemoveShell) return;
  // Raised before anything else because a drag can report many times; the second report must not
  // restart the hint or the slip sound.
  m_IsCheckRemoveShell = true;
  HideHint();
  Hide(m_Skin);
  Show(m_SkinAfter);
  Hint(m_ListPointTutorial, 1);
  if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioSlip();
}

void CutBananaCtr::ActiveHandTutorial() { Hint(m_ListPointTutorial, 1); }

// The peeled picture gives way to the whole fruit for cutting, and the line armed is the one at
// the current m_CountCut.
void CutBananaCtr::PickFruitsComplete() {
  Hide(m_SkinAfter);
  Show(m_CutFull);
  SetUpKnifeVer();
}

void CutBananaCtr::EndCut(const std::string& _Name) {
  (void)_Name;
  switch (m_CountCut) {
    case 0:
      Hide(m_CutFull);
      Show(m_Cut0);
      StartAnimCut(m_Cut0, Bind(this, [this] { SetUpKnifeVer(); }));
      // The remaining slices appear together with the first, because m_CutFull, which stood for
      // all of them, has just been hidden.
      Show(m_Cut1);
      Show(m_Cut2);
      Show(m_Cut3);
      break;
    case 1:
      StartAnimCut(m_Cut1, Bind(this, [this] { SetUpKnifeVer(); }));
      break;
    case 2:
      // The wait starts at the landing, so the result comes 0.5 + 0.4 + 0.5 = 1.4 s after the last
      // cut.
      StartAnimCut(m_Cut2,
                   Bind(this, [this] { WaitCallAction(kTimeResult, Bind(this, [this] { ResultCutFruits(); })); }));
      break;
    default:
      return;
  }
  ++m_CountCut;
}

// ---------------------------------------------------------------- CutPineppleCtr

void CutPineppleCtr::Fields(FieldList<CutPineppleCtr>& f) {
  CutSliceFruitCtrFields(f);
  f.add("m_Cut1_0", &CutPineppleCtr::m_Cut1_0)
      .add("m_Cut1_1", &CutPineppleCtr::m_Cut1_1)
      .add("m_ResultCut2", &CutPineppleCtr::m_ResultCut2)
      .add("m_Cut3", &CutPineppleCtr::m_Cut3)
      .add("m_Cut4", &CutPineppleCtr::m_Cut4)
      .add("m_Cut5", &CutPineppleCtr::m_Cut5);
}

void CutPineppleCtr::StartC() {
  SetColorDot(m_ColorDot1, m_ColorDot2);
  SetUpKnifeVer();
}

// Five vertical cuts, counts 0 to 4. Apart from the first, the steps swap pictures and wait a
// fixed time instead of following a piece's landing.
void CutPineppleCtr::EndCut(const std::string& _Name) {
  (void)_Name;
  switch (m_CountCut) {
    case 0:
      StartAnimCut(m_Cut1_0, Bind(this, [this] {
                     if (GameObject* half = m_Cut1_1.get())
                       if (auto* drift = half->GetComponent<AnimCutFruitCtr>()) drift->Active();
                     WaitCallAction(kTimeLine1, Bind(this, [this] { SetUpKnifeVer(); }));
                   }));
      break;
    case 1:
      Hide(m_Cut1_1);
      Show(m_ResultCut2);
      WaitCallAction(kTimeLine2, Bind(this, [this] { SetUpKnifeVer(); }));
      break;
    case 2:
      Hide(m_Cut3);
      Show(m_Cut4);
      WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeVer(); }));
      break;
    case 3:
      Hide(m_Cut4);
      // m_ResultCut2 has been left on since cut 1 and goes only now, when m_Cut5 replaces it
      // together with m_Cut4.
      Hide(m_ResultCut2);
      Show(m_Cut5);
      WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeVer(); }));
      break;
    case 4:
      Hide(m_Cut5);
      Show(m_Result);
      Show(m_Keep);
      WaitCallAction(kTimeResult, Bind(this, [this] { ResultCutFruits(); }));
      break;
    default:
      return;
  }
  ++m_CountCut;
}

void CutPineppleCtr::ResultCutFruits() { RevealAndEnd(m_PosZoom.get(), true); }

// ---------------------------------------------------------------- CutWatermelonCtr

void CutWatermelonCtr::Fields(FieldList<CutWatermelonCtr>& f) {
  CutSliceFruitCtrFields(f);
  f.add("m_Cut1", &CutWatermelonCtr::m_Cut1)
      .add("m_Cut2", &CutWatermelonCtr::m_Cut2)
      .add("m_Cut3", &CutWatermelonCtr::m_Cut3)
      .add("m_Cut4", &CutWatermelonCtr::m_Cut4);
}

void CutWatermelonCtr::StartC() {
  SetColorDot(m_ColorDot1, m_ColorDot2);
  SetUpKnifeVer();
}

void CutWatermelonCtr::EndCut(const std::string& _Name) {
  (void)_Name;
  const int cut = m_CountCut++;  // raised before the step, so the next line is the new count
  switch (cut) {
    case 0:
      Hide(m_Cut1);
      Show(m_Cut2);
      WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeVer(); }));
      break;
    case 1:
      // The pieces of m_Cut2 jump without the drop, and each hides itself on landing, so m_Cut2
      // itself is not hidden. The jump takes 0.4 s and ends before the next line is armed at 0.6
      // s.
      if (GameObject* cut2 = m_Cut2.get())
        for (Transform* child : cut2->transform()->children())
          if (child->gameObject()->name() != kNamePos)
            if (auto* part = child->gameObject()->GetComponent<FruitPartCtr>()) part->AnimFinal(kTimeJump, nullptr);
      Show(m_Cut3);
      WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeVer(); }));
      break;
    case 2:
      Hide(m_Cut3);
      Show(m_Cut4);
      // The count is already 3 here, so entry 3 of the line list must be the horizontal line.
      WaitCallAction(kTimeNextLine, Bind(this, [this] { SetUpKnifeHor(); }));
      break;
    case 3:
      // Only the first child goes and the rest of m_Cut4 stays visible, so the order of its
      // children in the content matters.
      HideFirstChild(m_Cut4);
      Show(m_Result);
      Show(m_Keep);
      WaitCallAction(kTimeResult, Bind(this, [this] { ResultCutFruits(); }));
      break;
    default:
      break;
  }
}

ZS_COMPONENT(CutBananaCtr)
ZS_COMPONENT(CutPineppleCtr)
ZS_COMPONENT(CutWatermelonCtr)
