/*
 * Turns the press, drag and release of a carried fruit into either a take or a return. Up passes
 * to Check, which measures the distance from the start and calls the virtual Complete or ComeBack.
 * PickGrapesCtr overrides these so that the hand stays attached until the grape has landed or gone
 * back. The scene's controller, manager and hand are reached through their static instances, and a
 * missing one is skipped.
 */
#include "cutting/pick_fruits_contr.h"

#include "components/click_event.h"
#include "cutting/cooking_manager.h"
#include "cutting/cut_fruits_ctr.h"
#include "cutting/cut_steps.h"
#include "cutting/hand_cooking_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
// Looked up on each call, so a fruit reports to whichever controller is current at that moment.
CutFruitsCtr* Controller() { return CutFruitsCtr::ST_Instance.get(); }
HandCookingCtr* Hand() { return HandCookingCtr::ST_Instance.get(); }
}  // namespace

// ---------------------------------------------------------------- PickFruitsContr

void PickFruitsContr::Awake() {
  m_Collider = GetComponent<CircleCollider2D>();
  m_ClickEvent = GetComponent<ClickEvent>();
  m_Rd = GetComponent<SpriteRenderer>();
}

void PickFruitsContr::Start() {
  cut_steps::ListenDragDownUp(m_ClickEvent.get(), this);
  // Read before the first carry raises the order to kLayerCarried; otherwise ResetLayer would
  // restore the raised value.
  if (SpriteRenderer* rd = m_Rd.get()) m_LayerDefault = rd->sortingOrder();
  m_PosStart = transform()->position();
}

void PickFruitsContr::Down() {
  if (HandCookingCtr* hand = Hand())
    if (ClickEvent* ev = m_ClickEvent.get()) hand->ActiveHandPick(ev->p_Pos);
  SetLayer(kLayerCarried);
  if (CutFruitsCtr* c = Controller()) c->Click();
}

void PickFruitsContr::Drag(Vec3 _Pos) {
  transform()->position(_Pos);
  if (HandCookingCtr* hand = Hand()) hand->UpdateHandPick(_Pos);
}

void PickFruitsContr::Up() {
  if (HandCookingCtr* hand = Hand()) hand->DeActiveHandPick();
  // The controller hears Up before Check can send it PickFruitsComplete or ActiveHandTutorial.
  if (CutFruitsCtr* c = Controller()) c->Up();
  Check();
}

void PickFruitsContr::Check() {
  // The limit itself does not count as taken: an offset of (120, 160) is exactly 200 long and goes
  // back, while (150, 160), about 219, is taken.
  if ((transform()->position() - m_PosStart).Length() > kDistancePick) {
    Complete();
    return;
  }
  ComeBack();
  if (CutFruitsCtr* c = Controller()) c->ActiveHandTutorial();
}

void PickFruitsContr::Complete() {
  gameObject()->SetActive(false);
  if (CutFruitsCtr* c = Controller()) c->PickFruitsComplete();
}

void PickFruitsContr::ComeBack() {
  transform()->position(m_PosStart);
  ResetLayer();
}

void PickFruitsContr::SetLayer(int _Value) {
  if (SpriteRenderer* rd = m_Rd.get()) rd->sortingOrder(_Value);
}

void PickFruitsContr::ResetLayer() { SetLayer(m_LayerDefault); }

// ---------------------------------------------------------------- PickGrapesCtr

void PickGrapesCtr::Fields(FieldList<PickGrapesCtr>& f) { f.add("m_FruitFinal", &PickGrapesCtr::m_FruitFinal); }

void PickGrapesCtr::Down() {
  // As a child of the grape the hand moves along with it, which is why Drag has no hand to update.
  if (HandCookingCtr* hand = Hand()) hand->SetParentHand(transform());
  SetLayer(kLayerCarried);
  if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioTake();
  if (CutFruitsCtr* c = Controller()) c->Click();
}

void PickGrapesCtr::Drag(Vec3 _Pos) { transform()->position(_Pos); }

void PickGrapesCtr::Up() {
  if (CutFruitsCtr* c = Controller()) c->Up();
  Check();
}

void PickGrapesCtr::ComeBack() {
  PickFruitsContr::ComeBack();
  if (HandCookingCtr* hand = Hand()) hand->SetParentHand(nullptr);
}

void PickGrapesCtr::Complete() {
  GameObject* final = m_FruitFinal.get();
  if (!final) return;
  const Vec3 to = final->transform()->position();
  // Flight time grows with distance to hold the speed constant: 750 units take 0.5 s.
  const float seconds = (to - transform()->position()).Length() / kSpeedComplete;
  Tweens::DOMove(transform(), to, seconds).SetEase(Ease::Linear).OnComplete(Bind(this, [this] {
    // The hand must leave before the grape is deactivated; left as its child, it could not be seen
    // again while the grape stays inactive.
    if (HandCookingCtr* hand = Hand()) hand->SetParentHand(nullptr);
    // The final picture appears before the grape goes, so the fruit does not vanish in between.
    if (GameObject* fin = m_FruitFinal.get()) fin->SetActive(true);
    if (CutFruitsCtr* c = Controller()) c->PickFruitsComplete();
    gameObject()->SetActive(false);
    if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioJumpShort();
  }));
}

ZS_COMPONENT(PickFruitsContr)
ZS_COMPONENT(PickGrapesCtr)
