/*
 * Supplies the default steps a fruit controller falls back on: registering the current instance,
 * playing the press sound, and an ending where ResultCutFruits swaps the pictures and
 * CompleteCutFruits passes the end delay to CookingManager. RevealAndEnd runs both under the
 * cover, then brings the camera back. CookingManager and the two picture references are tested
 * before use, so a missing one skips its own step.
 */
#include "cutting/cut_fruits_ctr.h"

#include "cutting/cooking_manager.h"
#include "cutting/cover_bg_ctrl.h"
#include "cutting/cut_steps.h"
#include "frame/game_utils.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

using namespace zs;

void CutFruitsCtr::Awake() {
  if (!ST_Instance) ST_Instance = this;
  m_CountCut = 0;
  AwakeC();
}

void CutFruitsCtr::Click() {
  if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioTake();
}

void CutFruitsCtr::ResultCutFruits() {
  if (GameObject* go = m_CutFruits.get()) go->SetActive(false);
  if (GameObject* go = m_ResultCutFruits.get()) go->SetActive(true);
  if (CookingManager* m = CookingManager::ST_Instance.get()) {
    m->PlayAudioShowPlate();
    m->PlayAudioEffect();
  }
}

void CutFruitsCtr::CompleteCutFruits() {
  if (CookingManager* m = CookingManager::ST_Instance.get()) m->EndCutFruits(m_TimerCallEndGame);
}

void CutFruitsCtr::RevealAndEnd(Transform* _PosZoom, bool _ResetFirst) {
  StartZoomAndCover(this, _PosZoom,
                    Bind(this,
                         [this] {
                           // The qualified call bypasses overrides: the mango and the strawberry
                           // override ResultCutFruits to call RevealAndEnd, so a virtual call
                           // would start the zoom again.
                           CutFruitsCtr::ResultCutFruits();
                           CompleteCutFruits();
                         }),
                    Bind(this, [_ResetFirst] { cut_steps::ZoomOut(_ResetFirst); }));
}

void CutFruitsCtr::MoveResultFruits(float _Timer) {
  if (GameObject* go = m_ResultCutFruits.get()) Tweens::DOMove(go->transform(), m_PosTargetMovePlate, _Timer);
}

void CutFruitsCtr::WaitCallAction(float _Timer, Action _Action) {
  StartCoroutine(GameUtils::DelayCallBack(_Timer, std::move(_Action)));
}

ZS_COMPONENT(CutFruitsCtr)
