/*
 * Guides the knife along one dotted line at a time and reports to CutFruitsCtr when the cut is
 * done. Init or InitCutPeel sets the mode, LayOut replaces the old line, and a routine pops the
 * dots in before it sets up the knife. From then on Update hides the dots the knife has passed,
 * moves it with the pointer and, after a spell without a drag, demonstrates the cut. m_IsComplete
 * is true whenever no line is waiting to be cut, and it blocks both presses and demonstrations.
 */
#include "cutting/check_cut_manager.h"

#include <string>

#include "cutting/cooking_manager.h"
#include "cutting/cut_fruits_ctr.h"
#include "cutting/cut_steps.h"
#include "cutting/dot_line.h"
#include "cutting/knife_cooking_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
CookingManager* Manager() { return CookingManager::ST_Instance.get(); }

// Only x and y are compared, so the pointer's depth does not matter.
bool Contains(const BoxCollider2D& box, Vec3 p) { return box.bounds().Contains({p.x, p.y}); }
}  // namespace

void CheckCutManager::Fields(FieldList<CheckCutManager>& f) {
  f.add("m_Dot", &CheckCutManager::m_Dot)
      .add("m_Knife", &CheckCutManager::m_Knife)
      .add("m_BoxKnife", &CheckCutManager::m_BoxKnife)
      .add("m_Check", &CheckCutManager::m_Check)
      .add("m_CountDotTutorial", &CheckCutManager::m_CountDotTutorial)
      .add("m_ColorDot1", &CheckCutManager::m_ColorDot1)
      .add("m_ColorDot2", &CheckCutManager::m_ColorDot2);
}

void CheckCutManager::Awake() {
  // The first instance keeps the slot, and OnDestroy empties it only if this object holds it, so
  // destroying a second one leaves the first reachable.
  if (!ST_Instance) ST_Instance = this;
  m_ListDot.clear();
  m_IsComplete = true;
  if (GameObject* knife = m_Knife.get()) m_knifeCrt = knife->GetComponent<KnifeCookingCtr>();
  m_MainCamera = Camera::main();
}

void CheckCutManager::OnDestroy() {
  if (ST_Instance.get() == this) ST_Instance.reset();
}

Transform* CheckCutManager::KnifeRoot() const {
  GameObject* knife = m_Knife.get();
  return knife ? knife->transform() : nullptr;
}

Vec3 CheckCutManager::PointerWorld() const { return cut_steps::PointerWorld(m_MainCamera.get(), m_PosMouse); }

// ---- laying out ----

void CheckCutManager::SetColorDot(Color _Color1, Color _Color2) {
  m_ColorDot1 = _Color1;
  m_ColorDot2 = _Color2;
}

void CheckCutManager::Init(Transform* _PointStart, Transform* _PointEnd, float _DisDot, bool _IsVer) {
  m_IsUpdateDot = false;
  m_IsComplete = false;
  m_IsCutPeel = false;
  // An index of -1 marks a line that is not a peel; WaitActiveDot then picks the knife setup by
  // direction.
  LayOut(_PointStart, _PointEnd, _DisDot, _IsVer, -1);
}

void CheckCutManager::InitCutPeel(Transform* _PointStart, Transform* _PointEnd, float _DisDot, int _index) {
  m_IsUpdateDot = false;
  m_IsComplete = false;
  m_IsCutPeel = true;
  m_IsCheckCuting = false;
  // A negative index becomes 0, because WaitActiveDot would otherwise take the peel for an
  // ordinary line. Peels are always vertical.
  LayOut(_PointStart, _PointEnd, _DisDot, true, _index < 0 ? 0 : _index);
}

void CheckCutManager::LayOut(Transform* _PointStart, Transform* _PointEnd, float _DisDot, bool _IsVer, int _IndexMask) {
  // Stored before RemoveAllDot, whose ResetKnife sends the knife to m_PointStart: it glides to the
  // new line's start and not to the old one's.
  m_PointStart = _PointStart;
  m_PointEnd = _PointEnd;
  m_IsVer = _IsVer;
  // A new line throws the old one away (and its routines, and a running demonstration).
  RemoveAllDot();
  GameObject* tpl = m_Dot.get();
  if (!tpl || !_PointStart || !_PointEnd) return;

  // The template is turned before it is laid out, upright for a vertical line and by 90 degrees
  // for a horizontal one.
  tpl->transform()->eulerAngles({0, 0, _IsVer ? 0.f : 90.f});
  // A spacing of 0 or less never reaches the end: one dot only, so a bad line in content
  // cannot hang the game.
  const int maxDots = _DisDot > 0 ? kMaxDots : 1;
  if (_DisDot <= 0)
    Log::Warning("CheckCutManager: dot spacing " + std::to_string(_DisDot) + " is not above 0; one dot");
  dot_line::LayOut(m_ListDot, tpl, _PointStart->position(), _PointEnd->position(), _DisDot, _IsVer, maxDots,
                   m_ColorDot1, m_ColorDot2);
  // Has to follow RemoveAllDot, which stops all routines of this component.
  StartCoroutine(WaitActiveDot(kTimeDot, _IndexMask));
}

Routine CheckCutManager::WaitActiveDot(float _Timer, int _IndexMask) {
  for (size_t i = 0; i < m_ListDot.size(); ++i) {
    dot_line::PopIn(m_ListDot[i]);
    co_await WaitForSeconds{_Timer};
  }
  // The knife is set up only after the last dot's wait, so a line of 20 dots delays it by 20 times
  // kTimeDot. A missing start point places it at the origin.
  if (KnifeCookingCtr* knife = m_knifeCrt.get()) {
    Transform* start = m_PointStart.get();
    const Vec3 p = start ? start->position() : Vec3{};
    // The peel is tested first because a peel line also has m_IsVer set.
    if (_IndexMask >= 0)
      knife->SetupknifeCutPeel(p, _IndexMask);
    else if (m_IsVer)
      knife->SetupknifeVer(p);
    else
      knife->SetupknifeHor(p);
  }
  // Set last, so Update does not change which dots show during the pop-in.
  m_IsUpdateDot = true;
  StartCoroutine(ActiveAnimTutorial1());
}

Routine CheckCutManager::ActiveAnimTutorial1() {
  do {
    co_await WaitForSeconds{kTimeDotTutorial};
    dot_line::Drop(m_ListDot);
  } while (!m_IsComplete);
}

// Also clears the idle count and the demonstration flag, so a new line begins its wait from zero.
void CheckCutManager::RemoveAllDot() {
  dot_line::Clear(m_ListDot);
  StopAllCoroutines();
  ResetKnife();
  m_ValueCheckAutoMove = 0;
  m_IsAutoMove = false;
}

void CheckCutManager::ResetKnife() {
  Transform* root = KnifeRoot();
  Transform* start = m_PointStart.get();
  if (root && start) Tweens::DOMove(root, start->position(), kTimeResetKnife);
}

// The knife is switched off first, yet its root still glides back to the start through
// RemoveAllDot.
void CheckCutManager::DeActive() {
  if (KnifeCookingCtr* knife = m_knifeCrt.get()) knife->ActiveKnife(false);
  RemoveAllDot();
}

void CheckCutManager::ShowAllDot() { dot_line::ShowAll(m_ListDot); }

// ---- following the knife ----

int CheckCutManager::GetIndexActive(Vec3 _Pos) const { return dot_line::Nearest(m_ListDot, _Pos); }

void CheckCutManager::UpdateDot() {
  Transform* root = KnifeRoot();
  if (!root) return;
  // Measured from the knife's root and not from the pointer, so the dots also follow the knife
  // during a demonstration.
  m_IndexActive = GetIndexActive(root->position());
  dot_line::ShowFrom(m_ListDot, m_IndexActive);
}

void CheckCutManager::Update() {
  BoxCollider2D* box = m_BoxKnife.get();
  if (!box) return;
  if (m_IsUpdateDot) UpdateDot();

  if (Input::GetMouseButtonDown(0) && !m_IsComplete) {
    m_PosMouse = PointerWorld();
    if (Transform* check = m_Check.get()) check->position(m_PosMouse);
    if (Contains(*box, m_PosMouse)) {
      m_IsDag = true;
      // The drag starts from the press point, so the knife moves by later pointer steps and does
      // not jump to the pointer.
      m_PosMouseCur = m_PosMouse;
      // A press on the knife stops a demonstration midway.
      if (Transform* root = KnifeRoot()) Tweens::Kill(root);
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    // Letting go before the end undoes the attempt: the knife returns, all dots show again and the
    // idle wait restarts. The demonstration flag is cleared here too, since one stopped by the
    // press may not reach the callback that clears it.
    if (!m_IsComplete && m_IsDag) {
      ResetKnife();
      ShowAllDot();
      m_ValueCheckAutoMove = 0;
      m_IsAutoMove = false;
    }
    m_IsDag = false;
    StopSoundCuting();
  }
  if (Input::GetMouseButton(0)) CheckDragKnife();

  // Idle time counts only while a line is waiting, the knife is not held and no demonstration is
  // running.
  if (!m_IsDag && !m_IsComplete && !m_IsAutoMove) {
    if (m_ValueCheckAutoMove < kTimeAutoMove) {
      m_ValueCheckAutoMove += Time::deltaTime();
    } else {
      m_ValueCheckAutoMove = 0;
      ActiveTutorial();
    }
  }
}

void CheckCutManager::CheckDragKnife() {
  if (!m_IsDag) return;
  Transform* root = KnifeRoot();
  if (!root) return;
  m_PosMouse = PointerWorld();
  Vec3 p = root->position();
  // Only movement along the line counts: on a vertical line, a pointer going from (5, 100) to (9,
  // 92) lowers the knife by 8 and leaves its x alone.
  const float move = m_IsVer ? m_PosMouse.y - m_PosMouseCur.y : m_PosMouse.x - m_PosMouseCur.x;
  if (m_IsVer)
    p.y += move;
  else
    p.x += move;
  root->position(p);
  m_PosMouseCur = m_PosMouse;

  // Uses the position just set, so the cut can complete in the same update that brings the knife
  // to the last dot.
  m_IndexActive = GetIndexActive(p);
  if (m_IndexActive >= int(m_ListDot.size()) - 1) Complete();

  // Runs after the completion test, in the same step.
  if (move == 0) {
    // A short halt does not cut the sound: still time has to add up to kTimeStopCut first, and
    // PlaySoundCuting sets it back to zero.
    if (m_TimerCheckStopCut < kTimeStopCut)
      m_TimerCheckStopCut += Time::deltaTime();
    else if (m_IsCheckCuting)
      StopSoundCuting();
  } else if (!m_IsCheckCuting) {
    PlaySoundCuting();
  }
}

// The order matters: the peel mask is finished before DeActive switches the knife off, and EndCut
// comes last, so a line begun from inside it would not be torn down by DeActive.
void CheckCutManager::Complete() {
  m_IsDag = false;
  m_IsComplete = true;
  if (CookingManager* m = Manager()) m->StopAudioCutFruit1();
  if (m_IsCutPeel)
    if (KnifeCookingCtr* knife = m_knifeCrt.get()) knife->GetMaskComplete();
  DeActive();
  if (CutFruitsCtr* ctr = CutFruitsCtr::ST_Instance.get()) ctr->EndCut("");
}

void CheckCutManager::ActiveTutorial() {
  // The dot at index m_CountDotTutorial is read below, so a count of 5 needs at least 6 dots;
  // shorter lines get no demonstration.
  if (int(m_ListDot.size()) <= m_CountDotTutorial) return;
  Transform* root = KnifeRoot();
  GameObject* far = m_ListDot[size_t(m_CountDotTutorial)].get();
  GameObject* first = m_ListDot[0].get();
  if (!root || !far || !first) return;
  m_IsAutoMove = true;
  if (CookingManager* m = Manager()) m->PlayAudioTutorialCut();
  // Copied as a position, because the first dot may have been removed by the time the outward move
  // ends.
  const Vec3 back = first->transform()->position();
  Tweens::DOMove(root, far->transform()->position(), kTimeTutorialOut).OnComplete(Bind(this, [this, back] {
    Transform* r = KnifeRoot();
    if (!r) return;
    Tweens::DOMove(r, back, kTimeTutorialBack).OnComplete(Bind(this, [this] {
      m_ValueCheckAutoMove = 0;
      m_IsAutoMove = false;
    }));
  }));
}

// ---- sounds ----

void CheckCutManager::PlaySoundCuting() {
  m_TimerCheckStopCut = 0;
  m_IsCheckCuting = true;
  CookingManager* m = Manager();
  if (!m) return;
  m->StopAudioCutFruitHorizontal();
  if (m_IsCutPeel)
    m->PlayAudioCutFruit1();
  else if (m_IsVer)
    m->PlayAudioCutFruitVertical();
  else
    m->PlayAudioCutFruitHorizontal();
}

// The flag is cleared even without a manager. The modes are tested in the same order as in
// PlaySoundCuting, so the sound stopped is the one that was started.
void CheckCutManager::StopSoundCuting() {
  m_IsCheckCuting = false;
  CookingManager* m = Manager();
  if (!m) return;
  if (m_IsCutPeel)
    m->StopAudioCutFruit1();
  else if (m_IsVer)
    m->StopAudioCutFruitVertical();
  else
    m->StopAudioCutFruitHorizontal();
}

ZS_COMPONENT(CheckCutManager)
