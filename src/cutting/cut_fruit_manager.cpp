/*
 * Guides the pieces of a fruit from the bowl through cutting, one at a time. A press on the bowl
 * makes the piece at index p_CountFruits current in m_CutFruitsCtr, and the manager forwards the
 * later cutting events to that piece until another is picked. CutFruitsControll turns the pointer
 * into Down, Drag and Up calls and asks the manager whether a point lies on the board or the
 * plate. The manager also traces a cut line through a list of areas, which ends in the current
 * piece's EndCut.
 */
#include "cutting/cut_fruit_manager.h"

#include "components/click_event.h"
#include "cutting/cut_steps.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"

using namespace zs;

namespace {
// Only x and y are compared, so depth plays no part; a box that is not set counts as not hit.
bool InBounds(const BoxCollider2D* box, Vec3 p) { return box && box->bounds().Contains({p.x, p.y}); }

// Without any camera the screen point itself stands in.
Vec3 ScreenToWorld0(Camera* cam, Vec2 screen) { return cut_steps::WorldAt(cam, screen, {screen.x, screen.y, 0}); }
}  // namespace

// ---------------------------------------------------------------- CutFruits

void CutFruits::Fields(FieldList<CutFruits>& f) {
  f.add("m_ListFruitActive", &CutFruits::m_ListFruitActive).add("m_FruitsComplete", &CutFruits::m_FruitsComplete);
}

// ---------------------------------------------------------------- CutFruitManager

void CutFruitManager::Fields(FieldList<CutFruitManager>& f) {
  f.add("p_Step", &CutFruitManager::p_Step)
      .add("m_BoxChoppingBoard", &CutFruitManager::m_BoxChoppingBoard)
      .add("m_BoxPlate", &CutFruitManager::m_BoxPlate)
      .add("m_EventBowl", &CutFruitManager::m_EventBowl)
      .add("m_TransHandPick", &CutFruitManager::m_TransHandPick)
      .add("m_Knife", &CutFruitManager::m_Knife)
      .add("m_Fruits", &CutFruitManager::m_Fruits)
      .add("m_LineTutorial", &CutFruitManager::m_LineTutorial)
      .add("m_ListBoxCheckCutLine", &CutFruitManager::m_ListBoxCheckCutLine)
      .add("m_TransFruitsCutComplete", &CutFruitManager::m_TransFruitsCutComplete);
}

void CutFruitManager::Awake() {
  if (!ST_Instance) ST_Instance = this;
}

void CutFruitManager::Start() {
  p_CountFruits = 0;
  if (ClickEvent* ev = m_EventBowl.get()) ev->Down += Bind(this, [this] { ClickBowl(); });
  if (GameObject* fruits = m_Fruits.get()) m_CutFruits = fruits->GetComponent<CutFruits>();
  // Needs m_CutFruits from the line above. Without it the list keeps its present content, and with
  // an empty list the bowl gives nothing.
  if (CutFruits* cf = m_CutFruits.get()) m_ListFruitsActive = cf->p_ListFruitActive();
  m_MainCamera = Camera::main();
}

Vec3 CutFruitManager::PointerWorld() const { return ScreenToWorld0(m_MainCamera.get(), Input::mousePosition().xy()); }

void CutFruitManager::ClickBowl() {
  // The second test also protects the index below: with 3 pieces, counts 0 to 2 pass and 3 is
  // refused.
  if (p_Step != STEP::Step1 || p_CountFruits >= int(m_ListFruitsActive.size())) return;
  Transform* piece = m_ListFruitsActive[size_t(p_CountFruits)].get();
  if (!piece) return;
  CutFruitsControll* ctr = piece->gameObject()->GetComponent<CutFruitsControll>();
  if (!ctr) return;
  // Stored before PickFruits, so anything the piece calls on the manager while being picked up
  // already reaches this piece.
  m_CutFruitsCtr = ctr;
  ctr->PickFruits(PointerWorld());
}

bool CutFruitManager::CheckInChoppingBoard(Vec3 _PosCheck) const {
  return InBounds(m_BoxChoppingBoard.get(), _PosCheck);
}
bool CutFruitManager::CheckInPlate(Vec3 _PosCheck) const { return InBounds(m_BoxPlate.get(), _PosCheck); }

void CutFruitManager::ActiveHandPickLeaves(Vec3 _Pos) {
  if (Transform* hand = m_TransHandPick.get()) {
    hand->position(_Pos);
    hand->gameObject()->SetActive(true);
  }
}

void CutFruitManager::UpdateHandPickLeaves(Vec3 _Pos) {
  if (Transform* hand = m_TransHandPick.get()) hand->position(_Pos);
}

void CutFruitManager::DeActiveHandPickLeaves() {
  if (Transform* hand = m_TransHandPick.get()) hand->gameObject()->SetActive(false);
}

// This and the two methods below do nothing until a first piece has been picked from the bowl.
void CutFruitManager::EndLeaveTheLeaf() {
  if (CutFruitsControll* c = m_CutFruitsCtr.get()) c->EndLeaveTheLeaf();
}
void CutFruitManager::ActiveCut() {
  if (CutFruitsControll* c = m_CutFruitsCtr.get()) c->ActiveCut();
}
void CutFruitManager::EndCut() {
  if (CutFruitsControll* c = m_CutFruitsCtr.get()) c->EndCut();
}

// Only arms the check; tracing itself begins with a press that Update sees afterwards.
void CutFruitManager::StartCheckCutLine() { m_IsCheckCutLine = true; }

void CutFruitManager::CutLineComplete() {
  Log::Info("CutLineComplete");
  EndCut();
}

void CutFruitManager::AddFruitsCutComplete(Transform* _Trans) {
  if (_Trans && m_TransFruitsCutComplete) _Trans->SetParent(m_TransFruitsCutComplete.get());
}

void CutFruitManager::ActiveFruitsCutComplete() {
  if (Transform* holder = m_TransFruitsCutComplete.get())
    if (BoxCollider2D* box = holder->gameObject()->GetComponent<BoxCollider2D>()) box->enabled(true);
}

// Opens the bowl again and moves on. p_CountFruits is both the number of finished pieces and the
// index of the next one: with 3 pieces, the third call makes it 3, so CheckAllCompleteFruits turns
// true and ClickBowl refuses.
void CutFruitManager::ActiveNextFruits() {
  p_Step = STEP::Step1;
  ++p_CountFruits;
}

// An empty list counts as complete from the start, since 0 equals 0.
bool CutFruitManager::CheckAllCompleteFruits() const { return p_CountFruits == int(m_ListFruitsActive.size()); }

GameObject* CutFruitManager::GetFruitsComplete() const {
  CutFruits* cf = m_CutFruits.get();
  return cf ? cf->p_FruitsComplete() : nullptr;
}

void CutFruitManager::EndCutFruit() {
  // Leaving Step1 also closes the bowl, as ClickBowl accepts presses in that step only.
  p_Step = STEP::Step3;
  if (CutFruitsControll* c = m_CutFruitsCtr.get()) c->EndCutAllFruits();
  Log::Error("EndCutFruit");
}

void CutFruitManager::Update() {
  if (!m_IsCheckCutLine) return;
  // Each press starts again at area 0, so a line released halfway has to be traced from its
  // beginning. With no areas a trace never starts.
  if (Input::GetMouseButtonDown(0) && !m_ListBoxCheckCutLine.empty()) {
    m_IsCutLine = true;
    m_IndexCheckCutLine = 0;
  }
  if (Input::GetMouseButtonUp(0)) m_IsCutLine = false;
  if (!Input::GetMouseButton(0) || !m_IsCutLine) return;
  const Vec3 p = PointerWorld();
  // Areas are tested in list order, so several in a row can count within one frame.
  for (size_t i = 0; i < m_ListBoxCheckCutLine.size(); ++i) {
    // Only the awaited area counts, so none can be skipped. If the pointer is inside areas 0 and 1
    // at once, i = 0 raises the index to 1 and i = 1 then matches in the same pass.
    if (int(i) != m_IndexCheckCutLine || !InBounds(m_ListBoxCheckCutLine[i].get(), p)) continue;
    // The end is set by the constant, not by the list's length, so the list must reach that index
    // for the line to complete.
    if (int(i) == kIndexCheckCutLineLast) {
      // Disarmed before the completion call, so a StartCheckCutLine made from within it is not
      // undone.
      m_IsCheckCutLine = false;
      CutLineComplete();
      return;
    }
    m_IndexCheckCutLine = int(i) + 1;
  }
}

// ---------------------------------------------------------------- CutFruitsControll

void CutFruitsControll::Awake() { m_CameraMain = Camera::main(); }

Vec3 CutFruitsControll::PointerWorld() const { return ScreenToWorld0(m_CameraMain.get(), Input::mousePosition().xy()); }

void CutFruitsControll::PickFruits(Vec3 _Pos) {
  (void)_Pos;  // the pointer is read again: the press may have come from anywhere on the bowl
  m_Pos = PointerWorld();
  Down(m_Pos);
  // The press landed on the bowl, not on this piece, so the flag is set by hand to let Update
  // follow the pointer until release.
  m_IsDrag = true;
}

// Gives every listed renderer the same sorting order and skips entries that are not set.
void CutFruitsControll::SetLayer(int _Value) {
  for (auto& r : m_ListRd)
    if (SpriteRenderer* rd = r.get()) rd->sortingOrder(_Value);
}

void CutFruitsControll::SetLayerLeaves(int _Value) {
  for (auto& r : m_ListRdLeaves)
    if (SpriteRenderer* rd = r.get()) rd->sortingOrder(_Value);
}

// Without a live manager the answer is false, so the point counts as off the board; CheckInPlate
// follows the same rule.
bool CutFruitsControll::CheckInChoppingBoard(Vec3 _PosCheck) const {
  CutFruitManager* m = CutFruitManager::ST_Instance.get();
  return m && m->CheckInChoppingBoard(_PosCheck);
}

bool CutFruitsControll::CheckInPlate(Vec3 _PosCheck) const {
  CutFruitManager* m = CutFruitManager::ST_Instance.get();
  return m && m->CheckInPlate(_PosCheck);
}

void CutFruitsControll::OnPointerDown(const PointerEventData& e) {
  // Uses the event's own position, and m_Pos is not written until Update handles the drag.
  Down(ScreenToWorld0(m_CameraMain.get(), e.position));
  m_IsDrag = true;
}

void CutFruitsControll::Update() {
  if (Input::GetMouseButton(0) && m_IsDrag) {
    m_Pos = PointerWorld();
    Drag(m_Pos);
  }
  if (Input::GetMouseButtonUp(0) && m_IsDrag) {
    // Cleared before Up, so Up already sees the drag as ended and a new one started inside it
    // would last.
    m_IsDrag = false;
    m_Pos = PointerWorld();
    Up(m_Pos);
  }
  // Runs every frame, dragging or not, and after the pointer handling, so during a drag it sees
  // this frame's m_Pos.
  UpdateChild();
}

ZS_COMPONENT(CutFruits)
ZS_COMPONENT(CutFruitManager)
ZS_COMPONENT(CutFruitsControll)
