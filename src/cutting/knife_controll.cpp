/*
 * Carries a knife through two phases. During the drag, Update compares its box with
 * p_BoxCheckKnife and, on contact, sets m_IsActiveKnife and runs p_OnActiveKnife. An ActiveKnife
 * method then takes over the transform: it clears m_IsDrag so that drags no longer move the knife,
 * chains its tweens through OnComplete and hides the object at the end. Both p_ members must be
 * set before contact: without a box nothing is tested, and without a callback the contact is used
 * up silently.
 */
#include "cutting/knife_controll.h"

#include "components/click_event.h"
#include "cutting/cut_fruit_manager.h"
#include "cutting/cut_steps.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

void KnifeControll::Fields(FieldList<KnifeControll>& f) {
  f.add("m_Shadow", &KnifeControll::m_Shadow).add("m_Hand", &KnifeControll::m_Hand);
}

void KnifeControll::Awake() {
  m_ClickEvent = GetComponent<ClickEvent>();
  m_BoxKnife = GetComponent<BoxCollider2D>();
}

void KnifeControll::Start() {
  cut_steps::ListenDragDownUp(m_ClickEvent.get(), this);
  // The knife has to be in place before its first run, because ComeBack and the shadow test both
  // measure from the position read here.
  m_PosStart = transform()->position();
  m_EulerStart = transform()->eulerAngles();
  m_IsDrag = true;
  m_IsCheckKnife = false;
  m_IsActiveKnife = false;
}

void KnifeControll::Down() {
  if (GameObject* hand = m_Hand.get()) hand->SetActive(true);
  m_IsCheckKnife = true;
}

void KnifeControll::Drag(Vec3 _Pos) {
  if (m_IsDrag) transform()->position(_Pos);
}

void KnifeControll::Up() {
  // After contact a cut owns the transform, so a release must not throw the knife back to its
  // resting place.
  if (m_IsActiveKnife) return;
  ComeBack();
  m_IsCheckKnife = true;
  if (GameObject* hand = m_Hand.get()) hand->SetActive(false);
}

void KnifeControll::ComeBack() {
  transform()->position(m_PosStart);
  transform()->eulerAngles(m_EulerStart);
}

void KnifeControll::Update() {
  if (GameObject* shadow = m_Shadow.get())
    shadow->SetActive((transform()->position() - m_PosStart).Length() <= kShadowDistance);
  if (!m_IsCheckKnife) return;
  BoxCollider2D* knife = m_BoxKnife.get();
  BoxCollider2D* target = p_BoxCheckKnife.get();
  if (!knife || !target) return;
  if (knife->bounds().Overlaps(target->bounds())) {
    m_IsCheckKnife = false;
    m_IsActiveKnife = true;
    if (p_OnActiveKnife) p_OnActiveKnife();
  }
}

void KnifeControll::ActiveKnifeVertical(Vec3 _Pos, float _Half, Action _Done) {
  m_IsDrag = false;
  if (BoxCollider2D* box = m_BoxKnife.get()) box->enabled(false);
  // For _Pos (100, 200) and _Half 80 the knife starts at (140, 280) and the stroke ends at y = 280
  // - 160 = 120, which is 80 below the centre.
  transform()->position({_Pos.x + kCutOffset, _Pos.y + _Half, _Pos.z});
  Tweens::DORotate(transform(), {0, 0, 0}, kTimeCut).OnComplete(Bind(this, [this, _Half, _Done] {
    const float y = transform()->position().y - 2 * _Half;
    Tweens::DOMoveY(transform(), y, kTimeCut).OnComplete(Bind(this, [this, _Done] {
      if (_Done) _Done();
      gameObject()->SetActive(false);
    }));
  }));
}

void KnifeControll::ActiveKnifeHorizontal(Vec3 _Pos, float _Half, Action _Done) {
  m_IsDrag = false;
  if (BoxCollider2D* box = m_BoxKnife.get()) box->enabled(false);
  // With the same numbers the slice starts at (20, 240) and ends at x = 20 + 160 = 180.
  transform()->position({_Pos.x - _Half, _Pos.y + kCutOffset, _Pos.z});
  Tweens::DORotate(transform(), {0, 0, 90}, kTimeCut).OnComplete(Bind(this, [this, _Half, _Done] {
    const float x = transform()->position().x + 2 * _Half;
    Tweens::DOMoveX(transform(), x, kTimeCut).OnComplete(Bind(this, [this, _Done] {
      if (_Done) _Done();
      gameObject()->SetActive(false);
    }));
  }));
}

void KnifeControll::ActiveKnifeRotate(Vec3 _Pos, int _CountLoop, Action _Fruit) {
  Log::Error("ActiveKnife1");
  m_IsDrag = false;
  const float seconds = (_Pos - transform()->position()).Length() / kSpeedMoveRotate;
  Tweens::DOMove(transform(), _Pos, seconds).SetEase(Ease::Linear).OnComplete(Bind(this, [this, _CountLoop, _Fruit] {
    Tweens::DORotate(transform(), {0, 0, 0}, kTimeCut).OnComplete(Bind(this, [this, _CountLoop, _Fruit] {
      // Yoyo counts each one-way swing as a loop, so _CountLoop 4 lasts 4 x 0.2 = 0.8 s and ends
      // upright again.
      Tweens::DORotate(transform(), {0, 0, kRockAngle}, kTimeRock)
          .SetEase(Ease::Linear)
          .SetLoops(_CountLoop, LoopType::Yoyo)
          .OnStart(Bind(this,
                        [_Fruit] {
                          if (_Fruit) _Fruit();
                        }))
          .OnComplete(Bind(this, [this] {
            if (BoxCollider2D* box = m_BoxKnife.get()) box->enabled(false);
            ComeBack();
            gameObject()->SetActive(false);
            // The manager is told last, when the knife is already back at its resting place and
            // hidden.
            NotifyBowlCut();
          }));
    }));
  }));
}

void KnifeControll::NotifyBowlCut() {
  if (CutFruitManager* m = CutFruitManager::ST_Instance.get()) m->ActiveCut();
}

ZS_COMPONENT(KnifeControll)
