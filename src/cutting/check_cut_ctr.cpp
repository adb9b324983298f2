/*
 * Lays out a dotted line, pops its dots in one by one, then follows the pointer along it until the
 * last dot is the nearest. Start arms the line through InitGetPeel when both end points are set.
 * The dot list is shared by Update and the routines, and m_IsUpdateDot keeps tracing from changing
 * which dots show until all have popped in.
 */
#include "cutting/check_cut_ctr.h"

#include "cutting/check_cut_manager.h"
#include "cutting/cut_fruits_ctr.h"
#include "cutting/cut_steps.h"
#include "cutting/dot_line.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

using namespace zs;

void CheckCutCtr::Fields(FieldList<CheckCutCtr>& f) {
  f.add("m_Dot", &CheckCutCtr::m_Dot)
      .add("m_Point", &CheckCutCtr::m_Point)
      .add("m_Dis", &CheckCutCtr::m_Dis)
      .add("m_ColorDot1", &CheckCutCtr::m_ColorDot1)
      .add("m_ColorDot2", &CheckCutCtr::m_ColorDot2);
}

void CheckCutCtr::Awake() { m_Box = GetComponent<BoxCollider2D>(); }

void CheckCutCtr::Start() {
  m_MainCamera = Camera::main();
  // Reset before InitGetPeel, which sets m_IsActive again; in the other order the line would stay
  // unarmed.
  m_IsActive = false;
  m_IsComplete = false;
  if (m_Point.p_TransStart && m_Point.p_TransEnd)
    InitGetPeel(m_Point.p_TransStart.get(), m_Point.p_TransEnd.get(), m_Dis);
}

Vec3 CheckCutCtr::PointerWorld() const { return cut_steps::PointerWorld(m_MainCamera.get(), {}); }

void CheckCutCtr::InitGetPeel(Transform* _PointStart, Transform* _PointEnd, float _Dis) {
  m_IsUpdateDot = false;
  m_IsActive = true;
  dot_line::Clear(m_ListDot);
  GameObject* tpl = m_Dot.get();
  if (!tpl) return;
  tpl->transform()->eulerAngles({0, 0, 0});
  if (_Dis > 1 && _PointStart && _PointEnd)
    dot_line::LayOut(m_ListDot, tpl, _PointStart->position(), _PointEnd->position(), _Dis, true,
                     CheckCutManager::kMaxDots, m_ColorDot1, m_ColorDot2);
  // Ends routines left from an earlier call, so that two pop-in runs never work on the same list.
  StopAllCoroutines();
  StartCoroutine(WaitActiveDot(CheckCutManager::kTimeDot));
}

Routine CheckCutCtr::WaitActiveDot(float _Timer) {
  // By index: a trace finished meanwhile empties the list.
  for (size_t i = 0; i < m_ListDot.size(); ++i) {
    dot_line::PopIn(m_ListDot[i]);
    co_await WaitForSeconds{_Timer};
  }
  m_IsUpdateDot = true;
  StartCoroutine(ActiveAnimTutorial1());
}

// The flag is tested after the drop, so a completed line still goes through one last wait before
// the routine ends.
Routine CheckCutCtr::ActiveAnimTutorial1() {
  do {
    co_await WaitForSeconds{CheckCutManager::kTimeDotTutorial};
    dot_line::Drop(m_ListDot);
  } while (!m_IsComplete);
}

int CheckCutCtr::GetIndexActive(Vec3 _Pos) const { return dot_line::Nearest(m_ListDot, _Pos); }

void CheckCutCtr::UpdateDot() { dot_line::ShowFrom(m_ListDot, m_IndexActive); }

void CheckCutCtr::Update() {
  if (!m_IsActive) return;
  if (Input::GetMouseButtonDown(0)) {
    m_IndexActive = GetIndexActive(PointerWorld());
    // Dots 0, 1 and 2 can start a trace; a press nearest dot 3 or later is ignored until the next
    // press.
    m_IsDrag = m_IndexActive < kIndexStartMax;
  }
  if (Input::GetMouseButtonUp(0)) {
    m_IsDrag = false;
    if (!m_IsComplete) dot_line::ShowAll(m_ListDot);
  }
  if (Input::GetMouseButton(0) && m_IsDrag) {
    const Vec3 p = PointerWorld();
    BoxCollider2D* box = m_Box.get();
    // Leaving the box only pauses the trace: m_IsDrag stays set, so it goes on when the pointer
    // comes back with the button held.
    if (!box || !box->bounds().Contains({p.x, p.y})) return;
    m_IndexActive = GetIndexActive(p);
    if (m_IsUpdateDot) UpdateDot();
    // With 10 dots, the trace completes when dot 9 is the nearest, even if the pointer skipped
    // some on the way.
    if (m_IndexActive >= int(m_ListDot.size()) - 1) {
      m_IsDrag = false;
      m_IsComplete = true;
      dot_line::Clear(m_ListDot);
      if (CutFruitsCtr* ctr = CutFruitsCtr::ST_Instance.get()) ctr->EndCut(gameObject()->name());
    }
  }
}

ZS_COMPONENT(CheckCutCtr)
