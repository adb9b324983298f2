/*
 * Moves the cut pieces and the finished dish, mostly by starting tweens whose completion callbacks
 * carry the sequence on. Controllers start a piece and pass an action, which runs when the piece
 * lands; other components start themselves when enabled. The dish holder instead follows the
 * pointer and, on release, asks CutFruitManager whether it reached the plate, moving the shared
 * step forward if so.
 */
#include "cutting/fruit_parts.h"

#include "components/click_event.h"
#include "cutting/cooking_manager.h"
#include "cutting/cut_fruit_manager.h"
#include "cutting/cut_steps.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

// ---------------------------------------------------------------- FruitPartCtr

void FruitPartCtr::Fields(FieldList<FruitPartCtr>& f) { f.add("m_ObjFinal", &FruitPartCtr::m_ObjFinal); }

// The drop is measured from the piece's world height at the call, for example from y 300 to y 200.
// m_ObjFinal is looked at only after the drop, so a piece without one still falls, then stops
// there and `_Action` never runs.
void FruitPartCtr::StartAnimCut(Action _Action) {
  const float y = transform()->position().y - kDropY;
  Tweens::DOMoveY(transform(), y, kTimeDrop).OnComplete(Bind(this, [this, _Action] { AnimFinal(kTimeJump, _Action); }));
}

void FruitPartCtr::AnimFinal(float _Timer, Action _Action) {
  GameObject* final = m_ObjFinal.get();
  if (!final) return;
  // The target is read when the jump starts, so the final picture should not move during it.
  Tweens::DOJump(transform(), final->transform()->position(), kJumpPower, 1, _Timer)
      .SetEase(Ease::Linear)
      .OnComplete(Bind(this, [this, _Action] {
        // `_Action` may be empty, as when the watermelon's pieces jump. It runs before the
        // pictures are swapped, so code in it still finds this piece active and the final picture
        // not yet switched on by this step.
        if (_Action) _Action();
        // Looked up again because the object may have gone while the tween was running.
        if (GameObject* fin = m_ObjFinal.get()) fin->SetActive(true);
        gameObject()->SetActive(false);
      }));
}

// ---------------------------------------------------------------- AnimCutFruitCtr

void AnimCutFruitCtr::Fields(FieldList<AnimCutFruitCtr>& f) {
  f.add("m_IsAutoActive", &AnimCutFruitCtr::m_IsAutoActive)
      .add("m_IsMoveY", &AnimCutFruitCtr::m_IsMoveY)
      .add("m_ValueMoveY", &AnimCutFruitCtr::m_ValueMoveY)
      .add("m_SpeedMoveY", &AnimCutFruitCtr::m_SpeedMoveY)
      .add("m_IsMoveX", &AnimCutFruitCtr::m_IsMoveX)
      .add("m_ValueMoveX", &AnimCutFruitCtr::m_ValueMoveX)
      .add("m_SpeedMoveX", &AnimCutFruitCtr::m_SpeedMoveX)
      .add("m_IsRotate", &AnimCutFruitCtr::m_IsRotate)
      .add("m_ValueRotate", &AnimCutFruitCtr::m_ValueRotate)
      .add("m_SpeedRotate", &AnimCutFruitCtr::m_SpeedRotate);
}

void AnimCutFruitCtr::OnEnable() {
  // A piece that a controller starts by calling Active, such as the pineapple's second half, needs
  // m_IsAutoActive off, or it would already move when enabled.
  if (m_IsAutoActive) Active();
}

// The moves are offsets from the place at the call, so y 100 with m_ValueMoveY -50 ends at 50, and
// a second call after that would aim for 0. The turn goes to a set angle instead, so repeating it
// adds nothing. The parts that are switched on run at the same time.
void AnimCutFruitCtr::Active() {
  Transform* t = transform();
  if (m_IsMoveY) Tweens::DOMoveY(t, t->position().y + m_ValueMoveY, m_SpeedMoveY).SetEase(Ease::Linear);
  if (m_IsMoveX) Tweens::DOMoveX(t, t->position().x + m_ValueMoveX, m_SpeedMoveX).SetEase(Ease::Linear);
  if (m_IsRotate) {
    if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioJump();
    Tweens::DORotate(t, {0, 0, m_ValueRotate}, m_SpeedRotate).SetEase(Ease::Linear);
  }
}

// ---------------------------------------------------------------- ResultCu2tPineappleCtr

void ResultCu2tPineappleCtr::Fields(FieldList<ResultCu2tPineappleCtr>& f) {
  f.add("m_HalftFruitRight", &ResultCu2tPineappleCtr::m_HalftFruitRight)
      .add("m_HalftFruitLeft", &ResultCu2tPineappleCtr::m_HalftFruitLeft)
      .add("m_TransMask", &ResultCu2tPineappleCtr::m_TransMask)
      .add("m_TranSkin2", &ResultCu2tPineappleCtr::m_TranSkin2);
}

// The halves open only after the right half has dropped and landed, 0.9 s after enabling. Without
// its FruitPartCtr and final picture, OpenHalves is not reached.
void ResultCu2tPineappleCtr::OnEnable() {
  Transform* right = m_HalftFruitRight.get();
  FruitPartCtr* part = right ? right->gameObject()->GetComponent<FruitPartCtr>() : nullptr;
  if (part) part->StartAnimCut(Bind(this, [this] { OpenHalves(); }));
}

// Needs both the skin and the mask, otherwise neither moves and no sound plays. The two tweens run
// together. A mask with y scale 700, for example, goes to world x 200.
void ResultCu2tPineappleCtr::OpenHalves() {
  Transform* skin2 = m_TranSkin2.get();
  Transform* mask = m_TransMask.get();
  if (!skin2 || !mask) return;
  if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioJump();
  Tweens::DOScale(skin2, Vec3{1, 1, 1}, kTimeSkin2);
  // The base is the mask's own y scale, not a position: the content places the mask for it.
  Tweens::DOMoveX(mask, mask->localScale().y - kMaskOffsetX, kTimeMask);
}

// ---------------------------------------------------------------- FruitsCutCompleteControll

void FruitsCutCompleteControll::Awake() {
  // Found in Awake so that the references are ready when Start subscribes to the events.
  m_ClickEvent = GetComponent<ClickEvent>();
  m_Box = GetComponent<BoxCollider2D>();
}

void FruitsCutCompleteControll::Start() {
  cut_steps::ListenDragDownUp(m_ClickEvent.get(), this);
  // The place at Start is the home that ComeBack returns to, so the holder must already be in
  // position by then.
  m_PosStart = transform()->position();
}

void FruitsCutCompleteControll::Drag(Vec3 _Pos) { transform()->position(_Pos); }

// Called on each release. Outside Step2 it returns at once, leaving the holder where it was
// dragged.
void FruitsCutCompleteControll::CheckActiveOnPlate() {
  CutFruitManager* m = CutFruitManager::ST_Instance.get();
  if (!m || m->p_Step != CutFruitManager::STEP::Step2) return;
  if (!m->CheckInPlate(transform()->position())) {
    ComeBack();
    return;
  }
  // The step moves on before EndCutFruit is called, so a further release stops at the check above
  // and cannot end the arrangement twice.
  m->p_Step = CutFruitManager::STEP::Step3;
  // Snaps to the plate's centre point, since a release anywhere that CheckInPlate accepts will do.
  if (BoxCollider2D* plate = m->p_BoxPlate()) transform()->position(plate->transform()->position());
  m->EndCutFruit();
  if (BoxCollider2D* box = m_Box.get()) box->enabled(false);
}

void FruitsCutCompleteControll::ComeBack() { transform()->position(m_PosStart); }

// ---------------------------------------------------------------- GetFruitsCutFinal

void GetFruitsCutFinal::Fields(FieldList<GetFruitsCutFinal>& f) {
  f.add("m_ListTransSetParent", &GetFruitsCutFinal::m_ListTransSetParent)
      .add("m_LayerAdd", &GetFruitsCutFinal::m_LayerAdd);
}

// Unset entries are skipped; each remaining part is moved under this object and then has its
// sorting order raised.
void GetFruitsCutFinal::SetParent() {
  for (auto& r : m_ListTransSetParent)
    if (Transform* t = r.get()) {
      t->SetParent(transform());
      SetLayer(t);
    }
}

// The addition is relative, so parts keep their order among themselves: 3 and 5 with m_LayerAdd 10
// become 13 and 15. Only the renderer on the part itself changes, not those on its children.
void GetFruitsCutFinal::SetLayer(Transform* _Trans) {
  if (!_Trans) return;
  if (SpriteRenderer* rd = _Trans->gameObject()->GetComponent<SpriteRenderer>())
    rd->sortingOrder(rd->sortingOrder() + m_LayerAdd);
}

ZS_COMPONENT(FruitPartCtr)
ZS_COMPONENT(AnimCutFruitCtr)
ZS_COMPONENT(ResultCu2tPineappleCtr)
ZS_COMPONENT(FruitsCutCompleteControll)
ZS_COMPONENT(GetFruitsCutFinal)
