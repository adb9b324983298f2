/*
 * Plays a tweened hand that demonstrates either a tap or a drag. The controller sets the mode on
 * the hand first and activates the object afterwards, because activation runs OnEnable, which
 * kills the running tweens and restarts a tap. Update paces the drag with a timer, while a
 * repeating tap schedules its own next press. Both modes keep their delayed step in m_PendingStep,
 * so StopPending serves either.
 */
#include "menus/tutorial_ctr.h"

#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

// ---- MN_Hand ----

void MN_Hand::Fields(FieldList<MN_Hand>& f) { f.add("p_ClickType", &MN_Hand::p_ClickType); }

void MN_Hand::Awake() {
  m_Render = GetComponent<SpriteRenderer>();
  // The motions scale by multiples of this: a hand at 0.5 pops to 0.6 (1.2 times) and settles back
  // at 0.5.
  Vec3 s = transform()->localScale();
  m_SizeHand = {s.x, s.y};
}

void MN_Hand::OnEnable() {
  // A tap hand restarts its tap cleanly; a drag hand waits for its timer.
  Tweens::Kill(transform());
  ProceedClickType();
}

void MN_Hand::OnDisable() {
  if (m_IsClick) StopPending();
}

void MN_Hand::OnDestroy() { StopPending(); }

void MN_Hand::StopPending() {
  if (m_PendingStep) StopCoroutine(m_PendingStep);
  m_PendingStep = {};
}

void MN_Hand::SetRender(bool on) {
  if (SpriteRenderer* r = m_Render.get()) r->enabled(on);
}

void MN_Hand::Init(Vec2 _PosStart, Vec2 _PosEnd) {
  m_IsClick = false;
  m_IsActiveHand = true;
  // Counts up to m_Timer: from 2.5 to 3 leaves 0.5 s, but an m_Timer of 5 would delay the first
  // glide by 2.5 s.
  m_Time = 2.5f;
  m_PosStart = _PosStart;
  m_PosEnd = _PosEnd;
  transform()->position({_PosStart.x, _PosStart.y, 0});
  Tweens::Kill(transform());
  StopPending();
}

void MN_Hand::Update() {
  if (!m_IsActiveHand) return;
  // Keep m_Timer above the 1.7 s of one glide (0.2 + 0.3 + 0.7 + 0.2 + 0.3), as MoveHand does not
  // stop a glide that is still running.
  if (m_Time > m_Timer) {
    m_Time = 0;
    MoveHand();
  } else {
    m_Time += Time::deltaTime();
  }
}

void MN_Hand::MoveHand() {
  Transform* t = transform();
  t->position({m_PosStart.x, m_PosStart.y, 0});
  SetRender(true);
  Tweens::DOScale(t, Rest(1.2f, 1.2f), 0.2f).OnComplete(Bind(this, [this] {
    Tweens::DOScale(transform(), Rest(), 0.3f).OnComplete(Bind(this, [this] {
      Tweens::DOMove(transform(), {m_PosEnd.x, m_PosEnd.y, 0}, 0.7f).OnComplete(Bind(this, [this] {
        Tweens::DOScale(transform(), Rest(1.2f, 1.2f), 0.2f).OnComplete(Bind(this, [this] {
          // A hand switched off during the glide schedules no hiding step.
          if (!gameObject()->activeInHierarchy()) return;
          m_PendingStep = StartCoroutine(GameUtils::DelayCallBack(0.3f, Bind(this, [this] { SetRender(false); })));
        }));
      }));
    }));
  }));
}

// Returns at once in drag mode, so OnEnable can call it in both modes.
void MN_Hand::ProceedClickType() {
  if (!m_IsClick) return;
  m_IsActiveHand = false;
  switch (p_ClickType) {
    case ClickType::ONE_CLICK:
      OneClick();
      break;
    case ClickType::INFINITE:
      ClickHand();
      break;
    default:
      break;
  }
}

// Zeroes the local pose first, so each repeat starts from the same place. The tweens share one
// length, so the end of the returned one marks the end of the press. At a rest scale of 1 the hand
// ends 0.8 wide and 0.7 high, at local (-30, 30).
Tween MN_Hand::Press(float seconds) {
  Transform* t = transform();
  SetRender(true);
  t->localEulerAngles({0, 0, 0});
  t->localPosition({0, 0, 0});
  // Down and to the left, squashed.
  Tweens::DOLocalRotate(t, {0, 0, -0.8f}, seconds);
  Tweens::DOScaleY(t, 0.7f * m_SizeHand.y, seconds);
  Tweens::DOLocalMoveY(t, 30, seconds);
  Tweens::DOLocalMoveX(t, -30, seconds);
  return Tweens::DOScaleX(t, 0.8f * m_SizeHand.x, seconds);
}

void MN_Hand::ClickHand() {
  Press(0.2f).OnComplete(Bind(this, [this] {
    Tweens::DOLocalMove(transform(), {0, 0, 0}, 0.3f);
    Tweens::DOScale(transform(), Rest(), 0.3f).OnComplete(Bind(this, [this] {
      if (!gameObject()->activeInHierarchy()) return;
      m_PendingStep = StartCoroutine(GameUtils::DelayCallBack(0.2f, Bind(this, [this] { ClickHand(); })));
    }));
  }));
}

void MN_Hand::OneClick() { Press(0.4f); }

void MN_Hand::ReleaseClick() {
  Tweens::DOLocalMove(transform(), {0, 0, 0}, 0.4f);
  Tweens::DOScale(transform(), Rest(), 0.4f);
}

// ---- TutorialCtr ----

void TutorialCtr::Fields(FieldList<TutorialCtr>& f) { f.add("Hand", &TutorialCtr::Hand); }

void TutorialCtr::Awake() {
  if (!s_Instance) s_Instance = this;
  if (GameObject* hand = Hand.get()) {
    m_HandCtr = hand->GetComponent<MN_Hand>();
    // Kept so that ResetParent can undo SetParent.
    m_ParentDefault = hand->transform()->parent();
  }
}

void TutorialCtr::OnDestroy() {
  if (s_Instance.get() == this) s_Instance.reset();
}

void TutorialCtr::InitHand(Vec2 _PosStart, Vec2 _PosEnd) {
  m_IsActive = true;
  if (MN_Hand* h = m_HandCtr.get()) h->Init(_PosStart, _PosEnd);
  ActiveHand();
}

// The mode must be set before ProceedClickType, which ignores a hand in drag mode. That direct
// call starts the tap on a hand already active; on an inactive one, OnEnable starts it afresh.
void TutorialCtr::ActiveClick(Vec3 _Pos) {
  m_IsActive = true;
  SetPosHand(_Pos);
  if (MN_Hand* h = m_HandCtr.get()) {
    h->IsClick(true);
    h->ProceedClickType();
  }
  ActiveHand();
}

void TutorialCtr::DeActiveHand() {
  m_IsActive = false;
  if (GameObject* hand = Hand.get()) hand->SetActive(false);
}

void TutorialCtr::ActiveHand() {
  if (GameObject* hand = Hand.get()) hand->SetActive(true);
}

// Moves the hand's current parent, because Press puts the hand itself at local zero. A hand
// without a parent stays where it is.
void TutorialCtr::SetPosHand(Vec3 _Pos) {
  GameObject* hand = Hand.get();
  if (!hand) return;
  if (Transform* root = hand->transform()->parent()) root->position(_Pos);
}

void TutorialCtr::SetParent(Transform* _Parent) {
  if (GameObject* hand = Hand.get()) hand->transform()->SetParent(_Parent);
}

void TutorialCtr::ResetParent() { SetParent(m_ParentDefault.get()); }

ZS_COMPONENT(MN_Hand)
ZS_COMPONENT(TutorialCtr)
