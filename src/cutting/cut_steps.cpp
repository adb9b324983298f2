/*
 * Connects the fruit controllers to the knife tracer, the tutorial hand, the sounds and the camera
 * zoom. The functions keep no state of their own: they look the shared instances up on each call,
 * so they can be used before or after those objects exist. Line and hint pairs are checked before
 * use, and an unusable one leaves the tracer or hand as it was.
 */
#include "cutting/cut_steps.h"

#include "cutting/check_cut_manager.h"
#include "cutting/cooking_manager.h"
#include "flow/screen_fit.h"
#include "menus/tutorial_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

using namespace zs;

namespace cut_steps {

namespace {
// Null for an index outside the list or a pair lacking either end. With three lines, k = 3 gives
// null, so arming past the last line does nothing. The pointer refers into `lines` and is valid
// only while that vector is unchanged.
const PointStartEnd* Entry(const std::vector<PointStartEnd>& lines, int k) {
  if (k < 0 || k >= int(lines.size())) return nullptr;
  const PointStartEnd& e = lines[size_t(k)];
  return (e.p_TransStart && e.p_TransEnd) ? &e : nullptr;
}
}  // namespace

void ArmLine(const std::vector<PointStartEnd>& lines, int k, bool vertical) {
  CheckCutManager* tracer = CheckCutManager::ST_Instance.get();
  const PointStartEnd* e = Entry(lines, k);
  if (tracer && e) tracer->Init(e->p_TransStart.get(), e->p_TransEnd.get(), kDisDot, vertical);
}

// The index serves twice, as the position in the list and as the number given to the tracer, so
// peel lines and peel masks must be in the same order.
void ArmPeel(const std::vector<PointStartEnd>& lines, int i) {
  CheckCutManager* tracer = CheckCutManager::ST_Instance.get();
  const PointStartEnd* e = Entry(lines, i);
  if (tracer && e) tracer->InitCutPeel(e->p_TransStart.get(), e->p_TransEnd.get(), kDisDot, i);
}

void Hint(const PointStartEnd& pair) {
  TutorialCtr* tut = TutorialCtr::ST_Instance();
  Transform* s = pair.p_TransStart.get();
  Transform* e = pair.p_TransEnd.get();
  if (!tut || !s || !e) return;
  // Positions are read once, at the call, and z is dropped; markers that move later need a new
  // Hint.
  const Vec3 a = s->position(), b = e->position();
  tut->InitHand({a.x, a.y}, {b.x, b.y});
}

void Hint(const std::vector<PointStartEnd>& pairs, int i) {
  if (i >= 0 && i < int(pairs.size())) Hint(pairs[size_t(i)]);
}

void HideHint() {
  if (TutorialCtr* tut = TutorialCtr::ST_Instance()) tut->DeActiveHand();
}

bool HintShowing() {
  TutorialCtr* tut = TutorialCtr::ST_Instance();
  return tut && tut->p_IsAcive();
}

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

void HideFirstChild(const Ref<GameObject>& go) {
  if (GameObject* g = go.get())
    if (Transform* c = g->transform()->GetChild(0)) c->gameObject()->SetActive(false);
}

void SetColorDot(Color c1, Color c2) {
  if (CheckCutManager* tracer = CheckCutManager::ST_Instance.get()) tracer->SetColorDot(c1, c2);
}

// Bypasses the tracer's SetColorDot, so whatever that method does is not triggered here.
void CopyColorDot(Color c1, Color c2) {
  if (CheckCutManager* tracer = CheckCutManager::ST_Instance.get()) {
    tracer->m_ColorDot1 = c1;
    tracer->m_ColorDot2 = c2;
  }
}

Vec3 WorldAt(Camera* cam, Vec2 screen, Vec3 none) {
  if (!cam) cam = Camera::main();
  if (!cam) return none;
  const Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // z is forced to 0 so that the point lies in the plane of the 2D scene, whatever depth the
  // camera conversion returns.
  return {w.x, w.y, 0};
}

Vec3 PointerWorld(Camera* cam, Vec3 none) { return WorldAt(cam, Input::mousePosition().xy(), none); }

void KeepUnder(const Ref<GameObject>& keep, const Ref<GameObject>& result) {
  GameObject* k = keep.get();
  GameObject* r = result.get();
  if (k && r) k->transform()->SetParent(r->transform());
}

// The two tests on `resetFirst` exclude each other, so the camera is reset once at most. Sound and
// reset are checked separately, and either one still happens when the other's manager is missing.
void ZoomOut(bool resetFirst) {
  CookingManager* m = CookingManager::ST_Instance.get();
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (resetFirst && zoom) zoom->ResetCamera();
  if (m) m->PlayAudioZoomOut();
  if (!resetFirst && zoom) zoom->ResetCamera();
}

}  // namespace cut_steps
