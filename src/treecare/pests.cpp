/*
 * Turns trigger overlaps with the hand into catches and counts those catches down to the end of
 * the task. A pest that accepts a contact latches m_IsActive, starts the hand's grab and, 0.3 s
 * later, raises a flag that its own Update acts on. The pests share one hand instance and the
 * manager's static counters tp_SumInsecth and tp_SumBird; the pest that brings its counter to zero
 * calls EndTakecare. A bird must be placed at its start, with p_Position and p_Chimbay set, before
 * BeginFlight reads them.
 */
#include "treecare/pests.h"

#include <algorithm>
#include <cmath>

#include "components/click_event.h"
#include "components/spine_controll.h"
#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/animator.h"
#include "treecare/manager_takecare.h"

using namespace zs;

namespace {
/// Delays of the pests run on the manager's routines, as the rest of the activity's steps do;
/// without a manager (a test fixture) on the asking component.
void Later(Component* self, float seconds, Action action) {
  // Without a manager, a delay of zero or less still waits one frame, so the action does not run
  // inside the caller.
  if (ManagerTakecare* m = ManagerTakecare::Instan())
    m->WaitCallAction(seconds, std::move(action));
  else
    self->StartCoroutine(seconds > 0 ? GameUtils::DelayCallBack(seconds, std::move(action))
                                     : GameUtils::DelayOneFrameCallback(std::move(action)));
}
// The object is matched by name, but the state comes from the registered instance, so a non-null
// ST_Instance is certain once this returns true.
bool IsHandTouch(Collider2D* other) {
  if (!other || other->gameObject()->name() != HandInsectCtr::NameHand) return false;
  HandInsectCtr* hand = HandInsectCtr::ST_Instance();
  return hand && hand->ActiveCheckTrigger();
}
float Distance(Vec3 a, Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
Vec3 MoveTowards(Vec3 from, Vec3 to, float step) {
  float d = Distance(from, to);
  // Returning the target itself prevents overshoot and a division by zero. With 100 units to go
  // and a step of 78, the first call covers 78 and the second, with 22 left, lands exactly.
  if (d <= step || d == 0) return to;
  float k = step / d;
  return {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k};
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  // Bird::Update passes a factor that keeps growing with time; without the clamp it could exceed 1
  // and carry the bird past its perch.
  t = std::clamp(t, 0.f, 1.f);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

// ---- the hand ---------------------------------------------------------------------------

void HandInsectCtr::Fields(FieldList<HandInsectCtr>& f) {
  f.add("m_Animator", &HandInsectCtr::m_Animator)
      .add("m_ClickEvent", &HandInsectCtr::m_ClickEvent)
      .add("m_Speed", &HandInsectCtr::m_Speed);
}

void HandInsectCtr::Awake() {
  if (!s_Instance) s_Instance = this;
}

// Only the registered hand clears the pointer, so destroying a second one leaves the first in use.
void HandInsectCtr::OnDestroy() {
  if (s_Instance.get() == this) s_Instance = nullptr;
}

// A grab cut short by disabling must not leave the flag set, or Update would go on ignoring
// presses.
void HandInsectCtr::OnEnable() { p_IsActive = false; }

void HandInsectCtr::Start() {
  if (ClickEvent* click = m_ClickEvent.get()) {
    click->Down += Bind(this, [this] { Down(); });
    click->Up += Bind(this, [this] { Up(); });
    click->Drag += Bind<Vec3>(this, [this](Vec3 p) { Drag(p); });
  }
}

void HandInsectCtr::Update() {
  if (Input::GetMouseButtonDown(0) && !p_IsActive) {
    if (Camera* cam = Camera::main()) {
      Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
      m_PosTarget = {p.x, p.y, 0};
      m_IsMove = true;
    }
  }
  if (!m_IsMove) return;
  Vec3 here = transform()->position();
  Vec3 next = MoveTowards(here, m_PosTarget, m_Speed * Time::deltaTime());
  transform()->position(next);
  // Arrival within 1 unit is enough and the hand is not snapped to the target. Clearing m_IsMove
  // is also what lets contacts catch again.
  if (Distance(next, m_PosTarget) < 1) m_IsMove = false;
}

void HandInsectCtr::Drag(Vec3 _Pos) {
  Vec3 p = transform()->position();
  transform()->position({_Pos.x, _Pos.y, p.z});
  // Cancels any travel to a tapped point; otherwise Update would pull the hand away from the drag
  // and contacts would stay refused.
  m_IsMove = false;
}

void HandInsectCtr::ActiveHand() {
  p_IsActive = true;
  m_IsMove = false;
  PlayAnimHand();
}

void HandInsectCtr::PlayAnimHand() {
  if (Animator* a = m_Animator.get()) a->Play(TriggerActive);
  // The timer, not the animator, ends the grab, so a hand without m_Animator also accepts presses
  // again.
  Later(this, kGrabSeconds, Bind(this, [this] { p_IsActive = false; }));
}

// ---- insects ----------------------------------------------------------------------------

void Insect::Fields(FieldList<Insect>&) {}

// Position, active state and tp_SumInsecth are left alone; the caller has to restore those itself.
void Insect::ResetInsect() {
  m_IsActive = false;
  m_IsFlyEnd = false;
  transform()->localEulerAngles({0, 0, 0});
}

void Insect::OnPointerDown(const PointerEventData&) {
  if (ManagerTakecare* m = ManagerTakecare::Instan()) m->PlayAudioJump();
}

void Insect::Touch(Collider2D* other) {
  // Both enter and stay events arrive here, so the latch keeps one catch from counting twice. Stay
  // events matter when the hand travels onto an insect: the contact is refused until the hand
  // stops, then accepted.
  if (m_IsActive || !IsHandTouch(other)) return;
  m_IsActive = true;
  HandInsectCtr::ST_Instance()->ActiveHand();
  Later(this, 0.3f, Bind(this, [this] {
          m_IsFlyEnd = true;
          if (ManagerTakecare* m = ManagerTakecare::Instan()) m->PlayAudioThrow();
        }));
}

void Insect::Update() {
  if (!m_IsFlyEnd) return;
  Vec3 p = transform()->position();
  // The height is tested before moving. From y = 100, ten steps of 65 reach 750, and the eleventh
  // frame does the parking below.
  if (p.y < kTopY) {
    transform()->position(p + kFlyStep);
    Vec3 e = transform()->localEulerAngles();
    // Each frame turns by a share of the angle left to -170: with a 0.02 s frame k is 0.2, so 0
    // becomes -34. The clamp stops frames longer than 0.1 s from overshooting.
    float k = std::clamp(10 * Time::deltaTime(), 0.f, 1.f);
    transform()->localEulerAngles({0, 0, e.z + (-170 - e.z) * k});
    return;
  }
  // Cleared before counting so that this insect is subtracted once. m_IsActive stays set, which
  // blocks another catch until ResetInsect.
  m_IsFlyEnd = false;
  --ManagerTakecare::tp_SumInsecth;
  transform()->position(kParkPosition);
  gameObject()->SetActive(false);
  if (ManagerTakecare::tp_SumInsecth <= 0)
    if (ManagerTakecare* m = ManagerTakecare::Instan()) m->EndTakecare();
}

// ---- birds ------------------------------------------------------------------------------

void Bird::Fields(FieldList<Bird>& f) { f.add("m_AnimControll", &Bird::m_AnimControll); }

void Bird::ChangeAnim(ANIM_BIRD _Anim, bool _Loop) {
  std::string name(EnumName(_Anim));
  StartCoroutine(GameUtils::AtEndOfFrame(Bind(this, [this, name, _Loop] {
    if (SpineControll* s = m_AnimControll.get()) s->ChangeAnim(name, _Loop);
  })));
}

void Bird::Start() {
  m_Started = true;
  BeginFlight();
}

void Bird::BeginFlight() {
  if (!m_Started) return;  // the first run does it, with the fields the manager has set by then
  // Distance and start time are taken from where the bird stands now, so it has to be moved to its
  // starting point before this call.
  m_journeyLength = Distance(transform()->position(), p_Position);
  m_StartTime = Time::time();
  m_ChimBay = p_Chimbay;
  // Clearing every stage flag lets a bird that was chased off earlier be caught again.
  m_Vacham = m_chimbitat = m_Chimbaydi = m_IsTutorial = m_IsActive = m_IsUpdateSoundHappy = false;
  Face(p_Position.x - transform()->position().x);
  ChangeAnim(ANIM_BIRD::Zestrels_TakeCare_Chim_Bay, true);
}

void Bird::Face(float dx) {
  // The drawing looks to the left.
  Vec3 s = transform()->localScale();
  // The sign is rebuilt from the absolute value, so repeated calls do not flip the bird back and
  // forth: a scale of -0.8 stays -0.8 for a move to the right and becomes 0.8 for one to the left.
  s.x = std::fabs(s.x) * (dx > 0 ? -1.f : 1.f);
  transform()->localScale(s);
}

void Bird::OnPointerDown(const PointerEventData&) {
  if (ManagerTakecare* m = ManagerTakecare::Instan()) m->PlayAudioJump();
}

void Bird::Touch(Collider2D* other) {
  if (m_IsActive || !IsHandTouch(other)) return;
  m_IsActive = true;
  HandInsectCtr::ST_Instance()->ActiveHand();
  Later(this, 0.3f, Bind(this, [this] { m_Vacham = true; }));
}

void Bird::OnLanded() {
  // Stops listening first, so that later pecking cycles do not run the landing again.
  if (SpineControll* s = m_AnimControll.get()) s->p_Action(nullptr);
  if (m_Chimbaydi) return;
  m_IsTutorial = true;
  if (ManagerTakecare* m = ManagerTakecare::Instan()) m->StartCheckTutorial();
  ChangeAnim(ANIM_BIRD::Zestrels_TakeCare_Chim_GoGo, true);
  m_IsUpdateSoundHappy = true;
  // Starting at the full interval makes the first happy sound play on the next Update instead of 3
  // s later.
  m_TimerTestPlaySoundHappy = kHappyEvery;
}

void Bird::Update() {
  const float dt = Time::deltaTime();
  if (m_ChimBay) {
    // This is seconds divided by distance, not a share of the path covered. For 1000 units, after
    // 0.5 s it is 0.0005, and the Lerp below closes 0.0025 of the remaining gap that frame; the
    // share grows with time, so the approach speeds up from a slow start.
    m_fracJourney = m_journeyLength > 0 ? (Time::time() - m_StartTime) / m_journeyLength : 1.f;
    Vec3 p = transform()->position();
    // Only x decides the landing.
    if (std::fabs(p.x - p_Position.x) < 1) {
      m_ChimBay = false;
      ChangeAnim(ANIM_BIRD::Zestrels_TakeCare_Chim_DapXuong, false);
      // The landing starts at the end of this frame; listen from the next one.
      StartCoroutine(GameUtils::DelayOneFrameCallback(Bind(this, [this] {
        if (SpineControll* s = m_AnimControll.get())
          s->p_Action(Bind<std::string>(this, [this](const std::string&) { OnLanded(); }));
      })));
    } else {
      transform()->position(Lerp(p, p_Position, 5 * m_fracJourney));
    }
  }

  if (m_IsUpdateSoundHappy) {
    if (m_TimerTestPlaySoundHappy >= kHappyEvery) {
      m_TimerTestPlaySoundHappy = 0;
      if (ManagerTakecare* m = ManagerTakecare::Instan()) m->PlayAudioWoodpeckerHappy();
    } else {
      m_TimerTestPlaySoundHappy += dt;
    }
  }

  // m_Vacham stays true after the catch; m_chimbitat is what limits this block, and the decrement
  // in it, to one run per flight.
  if (m_Vacham && !m_Chimbaydi && !m_chimbitat && ManagerTakecare::tp_SumBird > 0) {
    ChangeAnim(ANIM_BIRD::Zestrels_TakeCare_Chim_BiDuoi, false);
    m_IsUpdateSoundHappy = false;
    if (ManagerTakecare* m = ManagerTakecare::Instan()) m->PlayAudioWoodpeckerScareHight();
    m_chimbitat = true;
    // Ends the flight in, which would otherwise overwrite the position that the jump is animating.
    m_ChimBay = false;
    Vec3 p = transform()->position();
    // The jump takes 0.4 s and is over before the flight away starts at 1 s, so the two do not
    // both move the bird.
    Tweens::DOJump(transform(), p + kStartle, 60, 1, 0.4f);
    --ManagerTakecare::tp_SumBird;
    if (ManagerTakecare::tp_SumBird == 0)
      if (ManagerTakecare* m = ManagerTakecare::Instan()) m->EndTakecare();
    Later(this, 1, Bind(this, [this] {
            m_IsTutorial = false;
            m_Chimbaydi = true;
            ChangeAnim(ANIM_BIRD::Zestrels_TakeCare_Chim_Bay, true);
          }));
  }

  if (m_Chimbaydi) {
    // Side 1 leaves to the right; any other value leaves to the left.
    Vec3 target = p_IdBird == 1 ? m_vitribaydi1 : m_vitribaydi2;
    Vec3 p = transform()->position();
    Vec3 next = MoveTowards(p, {target.x, target.y, p.z}, kFlyAwaySpeed * dt);
    transform()->position(next);
    if (std::fabs(next.x - target.x) < 5) {
      m_Chimbaydi = false;
      gameObject()->SetActive(false);
    }
  }
}

ZS_COMPONENT(HandInsectCtr)
ZS_COMPONENT(Insect)
ZS_COMPONENT(Bird)
