/*
 * Counts carried fruits towards m_CountMax and runs a hesitation timer that brings the hint back.
 * Click stops the timer, Up restarts it from zero, and UpdateC shows the hint when it runs out.
 * PickFruitsComplete calls the virtual ResultCutFruits, where the strawberry uses the shared
 * reveal and the grape chains its own camera and board moves.
 */
#include "cutting/cut_pick_ctrs.h"

#include "cutting/cooking_manager.h"
#include "cutting/cover_bg_ctrl.h"
#include "cutting/cut_steps.h"
#include "flow/screen_fit.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace zs;
using namespace cut_steps;

// ---------------------------------------------------------------- CutPickFruitCtr

void CutPickFruitCtr::StartC() {
  m_CountComplete = 0;
  ShowHint();
}

void CutPickFruitCtr::ShowHint() {
  // Carried fruits are deactivated, so the hint moves on to one still in place.
  const PointStartEnd* shown = nullptr;
  // The loop has no break, so a later match replaces an earlier one: with pairs 0 to 4 and fruit 4
  // carried off, pair 3 is shown. If no pair qualifies, no hint is requested.
  for (const PointStartEnd& pair : m_ListPointTutorial) {
    Transform* s = pair.p_TransStart.get();
    if (s && s->gameObject()->activeInHierarchy() && pair.p_TransEnd) shown = &pair;
  }
  if (shown) Hint(*shown);
}

void CutPickFruitCtr::Click() {
  CutFruitsCtr::Click();
  m_IsCheckTutorial = false;
  m_TimerCheckTutorial = 0;
}

void CutPickFruitCtr::Up() {
  m_IsCheckTutorial = true;
  m_TimerCheckTutorial = 0;
}

void CutPickFruitCtr::UpdateC() {
  if (!m_IsCheckTutorial) return;
  m_TimerCheckTutorial += Time::deltaTime();
  if (m_TimerCheckTutorial <= m_TimerActiveTutorial) return;
  // The timer fires once and then stays off until the next Up.
  m_IsCheckTutorial = false;
  m_TimerCheckTutorial = 0;
  if (!HintShowing()) ShowHint();
}

void CutPickFruitCtr::ActiveHandTutorial() {
  if (m_CountComplete == 0) ShowHint();
}

void CutPickFruitCtr::PickFruitsComplete() {
  // Testing for equality makes the result start once: with a maximum of 5, counts 1 to 4 do
  // nothing and a count past 5 would not start it again.
  if (++m_CountComplete == m_CountMax) ResultCutFruits();
}

// ---------------------------------------------------------------- CutStrawberryCtr

void CutStrawberryCtr::ResultCutFruits() { RevealAndEnd(m_PosZoom.get()); }

// ---------------------------------------------------------------- CutGrapeCtr

void CutGrapeCtr::Fields(FieldList<CutGrapeCtr>& f) {
  CutPickFruitCtrFields(f);
  f.add("m_ObjFinal", &CutGrapeCtr::m_ObjFinal)
      .add("m_ChoppingBoard", &CutGrapeCtr::m_ChoppingBoard)
      .add("m_PosChoppingBoardEnd", &CutGrapeCtr::m_PosChoppingBoardEnd);
}

void CutGrapeCtr::Click() {
  CutPickFruitCtr::Click();
  if (HintShowing()) HideHint();
}

void CutGrapeCtr::ResultCutFruits() {
  Show(m_ObjFinal);
  Transform* posZoom = m_PosZoom.get();
  // The ending is the last link of the chain below, so CompleteCutFruits is reached only if the
  // zoom target, camera, board and end point are all present.
  if (!posZoom) return;
  CookingManager* m = CookingManager::ST_Instance.get();
  if (m) {
    m->PlayAudioEffect();
    m->PlayAudioZoom();
  }
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (!zoom) return;
  const Vec3 at = posZoom->position();
  // Each step starts in the completion callback of the one before: zoom in, board slide, zoom out,
  // ending. The position is captured by value, so both zooms use the same centre.
  zoom->ZoomCamera(at, kSizeZoomResult, Bind(this, [this, at] {
                     GameObject* board = m_ChoppingBoard.get();
                     Transform* end = m_PosChoppingBoardEnd.get();
                     if (!board || !end) return;
                     Tweens::DOMove(board->transform(), end->position(), kTimeMoveBoard)
                         .SetEase(Ease::Linear)
                         .OnComplete(Bind(this, [this, at] {
                           if (CookingManager* cm = CookingManager::ST_Instance.get()) cm->PlayAudioZoomOut();
                           CameraZoomCtr* z = CameraZoomCtr::ST_Instance.get();
                           if (!z) return;
                           z->ZoomCamera(at, z->p_SizeDefault(), Bind(this, [this] { CompleteCutFruits(); }));
                         }));
                   }));
}

ZS_COMPONENT(CutStrawberryCtr)
ZS_COMPONENT(CutGrapeCtr)
