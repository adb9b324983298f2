#include "cutting/check_cut_ctr.h"

#include <limits>

#include "cutting/anim_dot_ctr.h"
#include "cutting/check_cut_manager.h"
#include "cutting/cut_fruits_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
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
  m_IsActive = false;
  m_IsComplete = false;
  if (m_Point.p_TransStart && m_Point.p_TransEnd)
    InitGetPeel(m_Point.p_TransStart.get(), m_Point.p_TransEnd.get(), m_Dis);
}

Vec3 CheckCutCtr::PointerWorld() const {
  Camera* cam = m_MainCamera.get();
  if (!cam) cam = Camera::main();
  if (!cam) return {};
  Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  return {w.x, w.y, 0};
}

void CheckCutCtr::RemoveDots() {
  for (auto& d : m_ListDot)
    if (GameObject* dot = d.get()) Destroy(dot);
  m_ListDot.clear();
}

void CheckCutCtr::InitGetPeel(Transform* _PointStart, Transform* _PointEnd, float _Dis) {
  m_IsUpdateDot = false;
  m_IsActive = true;
  RemoveDots();
  GameObject* tpl = m_Dot.get();
  if (!tpl) return;
  tpl->transform()->eulerAngles({0, 0, 0});
  if (_Dis > 1 && _PointStart && _PointEnd) {
    const Vec3 start = _PointStart->position();
    const float endY = _PointEnd->position().y;
    Transform* parent = tpl->transform()->parent();
    for (int k = 0; k < CheckCutManager::kMaxDots; ++k) {
      const Vec3 p{start.x, start.y - float(k) * _Dis, start.z};
      if (!(p.y > endY)) break;
      GameObject* dot = Instantiate(tpl, parent);
      if (!dot) break;
      dot->name(tpl->name() + std::to_string(k));
      dot->transform()->position(p);
      dot->SetActive(true);
      if (AnimDotCtr* anim = dot->GetComponent<AnimDotCtr>()) {
        anim->ActiveSkin(k == 0 ? 0 : 1);
        anim->SetColor(m_ColorDot1, m_ColorDot2);
      }
      m_ListDot.push_back(dot);
    }
  }
  StopAllCoroutines();
  StartCoroutine(WaitActiveDot(CheckCutManager::kTimeDot));
}

Routine CheckCutCtr::WaitActiveDot(float _Timer) {
  for (size_t i = 0; i < m_ListDot.size(); ++i) {
    if (GameObject* dot = m_ListDot[i].get())
      if (AnimDotCtr* anim = dot->GetComponent<AnimDotCtr>()) {
        anim->Show();
        anim->AnimActive1();
      }
    co_await WaitForSeconds{_Timer};
  }
  m_IsUpdateDot = true;
  StartCoroutine(ActiveAnimTutorial1());
}

Routine CheckCutCtr::ActiveAnimTutorial1() {
  do {
    co_await WaitForSeconds{CheckCutManager::kTimeDotTutorial};
    for (auto& d : m_ListDot)
      if (GameObject* dot = d.get())
        if (AnimDotCtr* anim = dot->GetComponent<AnimDotCtr>()) anim->AnimTutorial1(dot->transform()->position());
  } while (!m_IsComplete);
}

int CheckCutCtr::GetIndexActive(Vec3 _Pos) const {
  if (m_ListDot.size() < 2 || !m_ListDot[0]) return 0;
  int best = 0;
  float bestDis = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < m_ListDot.size(); ++i) {
    GameObject* dot = m_ListDot[i].get();
    if (!dot) continue;
    const float d = (dot->transform()->position() - _Pos).Length();
    if (d < bestDis) {
      bestDis = d;
      best = int(i);
    }
  }
  return best;
}

void CheckCutCtr::UpdateDot() {
  for (size_t i = 0; i < m_ListDot.size(); ++i) {
    GameObject* dot = m_ListDot[i].get();
    AnimDotCtr* anim = dot ? dot->GetComponent<AnimDotCtr>() : nullptr;
    if (!anim) continue;
    if (int(i) < m_IndexActive) {
      if (anim->p_IsShow) anim->Hide();
    } else if (!anim->p_IsShow) {
      anim->Show();
    }
  }
}

void CheckCutCtr::ShowAllDot() {
  for (auto& d : m_ListDot)
    if (GameObject* dot = d.get())
      if (AnimDotCtr* anim = dot->GetComponent<AnimDotCtr>()) anim->Show();
}

void CheckCutCtr::Update() {
  if (!m_IsActive) return;
  if (Input::GetMouseButtonDown(0)) {
    m_IndexActive = GetIndexActive(PointerWorld());
    m_IsDrag = m_IndexActive < kIndexStartMax;
  }
  if (Input::GetMouseButtonUp(0)) {
    m_IsDrag = false;
    if (!m_IsComplete) ShowAllDot();
  }
  if (Input::GetMouseButton(0) && m_IsDrag) {
    const Vec3 p = PointerWorld();
    BoxCollider2D* box = m_Box.get();
    if (!box || !box->bounds().Contains({p.x, p.y})) return;
    m_IndexActive = GetIndexActive(p);
    if (m_IsUpdateDot) UpdateDot();
    if (m_IndexActive >= int(m_ListDot.size()) - 1) {
      m_IsDrag = false;
      m_IsComplete = true;
      RemoveDots();
      if (CutFruitsCtr* ctr = CutFruitsCtr::ST_Instance.get()) ctr->EndCut(gameObject()->name());
    }
  }
}

ZS_COMPONENT(CheckCutCtr)
