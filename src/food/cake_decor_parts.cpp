/*
 * Carries out the decoration steps and tells CakeDecorManager when they are over. The bag and the
 * plate are small state machines: a press counts only in WaitClick and leaves that status at once,
 * and a tween's completion then prepares the next dollop or piece or reports the end of the step.
 * The decorators choose the order of the steps and answer that report with a flourish or directly,
 * which lets the manager move on. Decorators and tools meet only through the manager, and progress
 * depends on those completion callbacks.
 */
#include "food/cake_decor_parts.h"

#include <cmath>

#include "components/click_event.h"
#include "food/baking_parts.h"
#include "food/cake_decor_manager.h"
#include "frame/game_utils.h"
#include "menus/tutorial_ctr.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
// Looked up at each use instead of being stored. It is null while no manager holds the slot, so
// callers test the result.
CakeDecorManager* Manager() { return CakeDecorManager::ST_Instance.get(); }

Vec2 PointerWorld() {
  Camera* cam = Camera::main();
  // Without a main camera the pointer counts as being at the world origin.
  if (!cam) return {0, 0};
  Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  return {w.x, w.y};
}

// The sorting order of a dollop: its own picture's, or its first child's; none: -1.
int DollopOrder(GameObject* dollop) {
  if (Renderer* r = dollop->GetComponent<Renderer>()) return r->sortingOrder();
  Transform* t = dollop->transform();
  // Only the first child is looked at; a picture on a later child or deeper down does not count.
  if (t->childCount() > 0)
    if (Renderer* r = t->GetChild(0)->gameObject()->GetComponent<Renderer>()) return r->sortingOrder();
  // MoveToCream takes any negative order as "no picture", so a dollop drawn at -3 is treated like
  // one without a renderer.
  return -1;
}
}  // namespace

// ---- PastryBagCtr ------------------------------------------------------------------------

void PastryBagCtr::Fields(FieldList<PastryBagCtr>& f) {
  f.add("m_Speed", &PastryBagCtr::m_Speed)
      .add("m_Skin", &PastryBagCtr::m_Skin)
      .add("m_LayerMove", &PastryBagCtr::m_LayerMove)
      .add("m_ClickEvent", &PastryBagCtr::m_ClickEvent)
      .add("m_PosTutorial", &PastryBagCtr::m_PosTutorial);
}

void PastryBagCtr::Awake() {
  m_RDSkin = food_draw::RendererOf(m_Skin.get());
  // Taken before the first squeeze, because the squeeze tweens change the scale and stop partway.
  m_ScaleRest = transform()->localScale();
}

void PastryBagCtr::Start() {
  // Added with +=, once per bag, so handlers set elsewhere survive. The plate assigns its handlers
  // instead, since its Init runs again for each fruit step.
  if (ClickEvent* click = m_ClickEvent.get()) click->Down += Bind(this, [this] { ClickBag(); });
}

// The picture is shown again because CreamDone hides it at the end of a cream step. The list needs
// at least one dollop: the end is reported from CreamDone, which an empty list never reaches.
void PastryBagCtr::Init(const std::vector<Ref<GameObject>>& _ListCream) {
  m_Index = 0;
  if (GameObject* skin = m_Skin.get()) skin->SetActive(true);
  m_ListCreamDecor = _ListCream;
  MoveToCream();
}

void PastryBagCtr::MoveToCream() {
  if (m_Index >= int(m_ListCreamDecor.size())) return;
  GameObject* dollop = m_ListCreamDecor[size_t(m_Index)].get();
  // From here m_Index names the next dollop while m_CreamActive holds the current one; CreamDone
  // relies on this to see whether any are left.
  ++m_Index;
  m_CreamActive = dollop;
  if (!dollop) return;  // a missing dollop stops the step
  // The bag travels on its own high layer so that it passes over the cake, and drops to just above
  // the dollop on arrival.
  if (Renderer* r = m_RDSkin.get()) r->sortingOrder(m_LayerMove);
  Vec3 to = dollop->transform()->position();
  // The bag keeps its own depth, so the distance below is measured in x and y alone.
  to.z = transform()->position().z;
  Vec3 d = to - transform()->position();
  // Speed is turned into a duration: at 300 units per second, an offset of (300, 400) is 500 units
  // and takes about 1.67 s. A speed of zero or less moves the bag at once instead of dividing by
  // it.
  float seconds = m_Speed > 0 ? std::sqrt(d.x * d.x + d.y * d.y) / m_Speed : 0.f;
  Tweens::DOMove(transform(), to, seconds).OnComplete(Bind(this, [this] {
    GameObject* at = m_CreamActive.get();
    if (!at) return;
    int order = DollopOrder(at);
    // A dollop at order 7 puts the bag at 8; one without a picture puts it at 20.
    if (Renderer* r = m_RDSkin.get()) r->sortingOrder(order < 0 ? kLayerNoSprite : order + 1);
    if (CakeDecorManager* m = Manager()) m->WaitClickCreateCream();
    // Taps are accepted from this point on, so one made during the glide is ignored.
    m_Status = Status::WaitClick;
  }));
}

void PastryBagCtr::ClickBag() {
  if (m_Status != Status::WaitClick) return;
  // Left before anything else happens, so a second tap while the dollop grows cannot start another
  // squeeze or another CreamDone.
  m_Status = Status::None;
  CakeDecorManager* m = Manager();
  if (m) {
    m->ClickCreateCream();
    m->PlayAudioCream();
  }
  Transform* t = transform();
  // These loops have no end of their own; CreamDone kills them. Their targets come from the rest
  // scale, so they do not build up over many dollops: a rest height of 2 aims at 2.04 each time.
  Tweens::DOScaleY(t, m_ScaleRest.y * 1.02f, kSqueezeSeconds).SetLoops(-1, LoopType::Yoyo);
  Tweens::DOScaleX(t, m_ScaleRest.x * 1.05f, kSqueezeSeconds).SetLoops(-1, LoopType::Yoyo);
  GameObject* dollop = m_CreamActive.get();
  if (!dollop) return;
  Tweens::DOScale(dollop->transform(), Vec3{1, 1, 1}, kCreamSeconds).OnComplete(Bind(this, [this] { CreamDone(); }));
}

void PastryBagCtr::CreamDone() {
  // Has to come before MoveToCream, whose glide is a tween on this same transform and would be
  // killed with the squeeze.
  Tweens::Kill(transform());  // the squeeze stops where it stands
  // With three dollops, m_Index is 1 after the first and 2 after the second, so the bag moves on;
  // after the third it is 3 and the step ends.
  if (m_Index < int(m_ListCreamDecor.size())) {
    MoveToCream();
    return;
  }
  m_Status = Status::End;
  if (GameObject* skin = m_Skin.get()) skin->SetActive(false);
  if (CakeDecorManager* m = Manager()) m->FinalCreateCream();
}

// ---- GetFruitsDecorCtr -------------------------------------------------------------------

void GetFruitsDecorCtr::Fields(FieldList<GetFruitsDecorCtr>& f) {
  f.add("m_LayerClick", &GetFruitsDecorCtr::m_LayerClick)
      .add("m_TimerActiveTutorial", &GetFruitsDecorCtr::m_TimerActiveTutorial);
}

void GetFruitsDecorCtr::Init(const std::vector<PointStartEnd>& _ListFruits, Ref<ClickEvent> _ClickEvent) {
  if (ClickEvent* click = _ClickEvent.get()) {
    // Assignment replaces the handlers of an earlier step. Up and Drag are left empty because
    // Update follows the pointer and notices the release by itself.
    click->Down = Bind(this, [this] { ClickGetFruit(); });
    click->Up = Bind(this, [] {});
    click->Drag = Bind<Vec3>(this, [](Vec3) {});
  }
  m_ListPointDecorFruits = _ListFruits;
  m_ListPointTutorialDragFruit = _ListFruits;
  m_Index = 0;
  m_Status = Status::WaitClick;
  StartCheckTutorial();
}

// Called at the start of a fruit step and, through the manager, after each landed piece but the
// last, so the idle time is counted afresh for every piece waiting on the plate.
void GetFruitsDecorCtr::StartCheckTutorial() {
  m_TimerCheckTutorial = 0;
  m_IsCheckTutorial = true;
}

void GetFruitsDecorCtr::ClickGetFruit() {
  if (m_Status != Status::WaitClick) return;
  // A press ends the idle count, so the hand cannot appear during a drag.
  m_IsCheckTutorial = false;
  if (TutorialCtr* hand = TutorialCtr::ST_Instance(); hand && hand->p_IsAcive()) hand->DeActiveHand();
  if (m_Index >= int(m_ListPointDecorFruits.size())) return;
  // Stays None until the piece has landed, so a second press cannot hand out another piece while
  // one is held or in the air.
  m_Status = Status::None;
  PointStartEnd piece = m_ListPointDecorFruits[size_t(m_Index)];
  ++m_Index;
  // The index has already moved on: with four pieces, the fourth press takes it from 3 to 4, which
  // equals the size.
  const bool last = m_Index == int(m_ListPointDecorFruits.size());
  Transform* start = piece.p_TransStart.get();
  if (!start || !piece.p_TransEnd) return;  // a piece without its place leaves the plate waiting
  if (Renderer* r = food_draw::RendererOf(start->gameObject())) r->sortingOrder(m_LayerClick);
  m_TransObjDrag = start;
  m_IsDrag = true;
  // The piece and the last flag are captured by value, so the release works with what this press
  // handed out whatever the index does later.
  m_ActionGetFruits = Bind(this, [this, piece, last] { ReleasePiece(piece, last); });
}

void GetFruitsDecorCtr::Update() {
  if (m_IsDrag) {
    // Polling the button catches a release outside the plate's press area as well.
    if (Input::GetMouseButton(0)) {
      if (Transform* t = m_TransObjDrag.get()) {
        Vec2 p = PointerWorld();
        t->position({p.x, p.y, 0});
      }
    } else {
      // Released anywhere: the piece goes to its place.
      m_IsDrag = false;
      // Called through a copy, because the jump's completion sets m_ActionGetFruits to null.
      Action release = m_ActionGetFruits;
      if (release) release();
    }
  }
  if (!m_IsCheckTutorial) return;
  m_TimerCheckTutorial += Time::deltaTime();
  // Fires once per StartCheckTutorial: with the default of 5, the hand shows in the first frame
  // past five idle seconds and does not return until the count is restarted. A hand already on
  // screen is left alone.
  if (m_TimerCheckTutorial > m_TimerActiveTutorial) {
    m_IsCheckTutorial = false;
    TutorialCtr* hand = TutorialCtr::ST_Instance();
    if (!hand || !hand->p_IsAcive()) ActiveTutorialDragFruit();
  }
}

void GetFruitsDecorCtr::ActiveTutorialDragFruit() {
  TutorialCtr* hand = TutorialCtr::ST_Instance();
  if (!hand) return;
  // Landed pieces have been deactivated by ReleasePiece, so after two of them the search stops at
  // the third pair. If none is left the hand stays away.
  for (const PointStartEnd& p : m_ListPointTutorialDragFruit) {
    Transform* s = p.p_TransStart.get();
    Transform* e = p.p_TransEnd.get();
    if (!s || !e || !s->gameObject()->activeInHierarchy()) continue;
    hand->InitHand({s->position().x, s->position().y}, {e->position().x, e->position().y});
    return;
  }
}

void GetFruitsDecorCtr::ReleasePiece(PointStartEnd piece, bool last) {
  Transform* start = piece.p_TransStart.get();
  Transform* end = piece.p_TransEnd.get();
  if (!start || !end) return;
  Tweens::DOJump(start, end->position(), kJumpPower, 1, kJumpSeconds).OnComplete(Bind(this, [this, piece, last] {
    // The dragged piece does not become part of the cake: it is hidden on landing and the object
    // already standing at the end point is shown in its stead.
    if (Transform* s = piece.p_TransStart.get()) s->gameObject()->SetActive(false);
    if (Transform* e = piece.p_TransEnd.get()) e->gameObject()->SetActive(true);
    m_ActionGetFruits = nullptr;
    CakeDecorManager* m = Manager();
    if (m) m->PlayAudioCombo();
    // After the last piece the status remains None, so the plate ignores presses until the next
    // Init.
    if (last) {
      if (m) m->FinalDecorFruit();
      return;
    }
    m_Status = Status::WaitClick;
    if (m) m->WaitClickGetFruit();
  }));
}

// ---- CakeDecorCtr and the decorators -----------------------------------------------------

namespace {
// A template, because each decorator registers through a FieldList of its own type even for
// inherited members. The three helpers build on one another, so a decorator calls just the one
// matching its base class.
template <class C>
void BaseDecorFields(FieldList<C>& f) {
  f.add("m_ListPointDecorFruits", &CakeDecorCtr::m_ListPointDecorFruits)
      .add("m_ListObjDecorCream", &CakeDecorCtr::m_ListObjDecorCream)
      .add("pr_ClickEvent", &CakeDecorCtr::pr_ClickEvent)
      .add("pr_DecorEnd", &CakeDecorCtr::pr_DecorEnd)
      .add("pr_FruitInPlateFinal", &CakeDecorCtr::pr_FruitInPlateFinal);
}
template <class C>
void CreamFlourishFields(FieldList<C>& f) {
  BaseDecorFields(f);
  f.add("m_ListCreamFinal", &CakeDecorCreamFlourish::m_ListCreamFinal)
      .add("m_SpeedCreamFinal", &CakeDecorCreamFlourish::m_SpeedCreamFinal);
}
template <class C>
void BothFlourishesFields(FieldList<C>& f) {
  CreamFlourishFields(f);
  f.add("m_ListFruitFinal", &CakeDecorBothFlourishes::m_ListFruitFinal)
      .add("m_SpeedFruitFinal", &CakeDecorBothFlourishes::m_SpeedFruitFinal);
}
}  // namespace

void CakeDecorCtr::Fields(FieldList<CakeDecorCtr>& f) { BaseDecorFields(f); }

void CakeDecorCtr::ActiveFinalGame() {
  if (GameObject* end = pr_DecorEnd.get()) end->SetActive(true);
}

// The list must be set before the first ActiveAction, which would otherwise run a former list or
// go straight to the final. Without a manager the steps are dropped.
void CakeDecorCtr::RunSteps(std::vector<Action> steps) {
  CakeDecorManager* m = Manager();
  if (!m) return;
  m->CreateAction(std::move(steps));
  m->ActiveAction();
}

// Nothing happens when this is called; the returned action reads the dollop list when the manager
// runs it. FruitStep works the same way.
Action CakeDecorCtr::CreamStep() {
  return Bind(this, [this] {
    if (CakeDecorManager* m = Manager()) m->ActiveDecorCream(m_ListObjDecorCream);
  });
}

Action CakeDecorCtr::FruitStep() {
  return Bind(this, [this] {
    if (CakeDecorManager* m = Manager()) m->ActiveDecorFruits(m_ListPointDecorFruits, pr_ClickEvent);
  });
}

void CakeDecorCtr::CreamFlourish(const std::vector<Ref<Transform>>& swirls, float speed) {
  StartCoroutine(CreamFlourishRun(swirls, speed));
}

void CakeDecorCtr::FruitFlourish(const std::vector<Ref<Transform>>& pieces, float fade, float interval) {
  StartCoroutine(FruitFlourishRun(pieces, fade, interval));
}

// The list is taken by value so that the coroutine owns it across its waits, when the caller's
// argument may be gone.
Routine CakeDecorCtr::CreamFlourishRun(std::vector<Ref<Transform>> swirls, float speed) {
  if (!swirls.empty())
    if (CakeDecorManager* m = Manager()) m->PlayAudioCreamEnd();
  for (const Ref<Transform>& swirl : swirls) {
    Transform* t = swirl.get();
    if (!t) continue;
    Tweens::DOScale(t, Vec3{1, 1, 1}, speed);
    // Each swirl is grown before the next begins: three at 0.7 s take 2.1 s, and the manager's
    // pause brings the next step at 2.8 s. An empty reference costs no time.
    co_await GameUtils::Delay(speed);
  }
  // Reached with an empty list too, silently and at once, so a cake without swirls still advances.
  if (CakeDecorManager* m = Manager()) m->EndDecorAllCream();
}

Routine CakeDecorCtr::FruitFlourishRun(std::vector<Ref<Transform>> pieces, float fade, float interval) {
  for (const Ref<Transform>& piece : pieces) {
    Transform* t = piece.get();
    Renderer* r = t ? food_draw::RendererOf(t->gameObject()) : nullptr;
    if (!r) continue;
    // Made transparent before it is activated, so the piece is not seen at full strength before
    // its fade.
    food_draw::SetColor(r, Color{1, 1, 1, 0});
    t->gameObject()->SetActive(true);
    food_draw::TweenColor(r, Color::White(), fade);
    // The wait is the interval, not the fade, so fades may overlap. With a fade of 0.7 and an
    // interval of 0.3, three pieces start at 0, 0.3 and 0.6 s, and the manager is told at 0.9 s
    // while the last is still fading.
    co_await GameUtils::Delay(interval);
  }
  if (CakeDecorManager* m = Manager()) m->EndDecorAllCream();
}

void CakeDecorCreamFlourish::FinalDecorCream() { CreamFlourish(m_ListCreamFinal, m_SpeedCreamFinal); }

void CakeDecorBananaCtr::Fields(FieldList<CakeDecorBananaCtr>& f) { CreamFlourishFields(f); }

void CakeDecorBananaCtr::StartChild() { RunSteps({CreamStep(), FruitStep()}); }
void CakeDecorBananaCtr::FinalDecorFruit() {
  // With no fruit flourish to wait for, the end is reported directly; without this call the run
  // would stop after the fruit.
  if (CakeDecorManager* m = Manager()) m->EndDecorAllFruit();
}

void CakeDecorStrawberryCtr::Fields(FieldList<CakeDecorStrawberryCtr>& f) { BothFlourishesFields(f); }

void CakeDecorStrawberryCtr::StartChild() { RunSteps({FruitStep(), CreamStep()}); }
void CakeDecorStrawberryCtr::FinalDecorFruit() {
  FruitFlourish(m_ListFruitFinal, m_SpeedCreamFinal, m_SpeedCreamFinal);
}

void CakeDecorCherriesCtr::Fields(FieldList<CakeDecorCherriesCtr>& f) { BothFlourishesFields(f); }

// The single step means that the end of the fruit flourish leads straight to the final.
void CakeDecorCherriesCtr::StartChild() { RunSteps({FruitStep()}); }
void CakeDecorCherriesCtr::FinalDecorFruit() {
  // Hidden before the flourish starts, so the plate is empty while the pieces on the cake fade in.
  if (GameObject* last = pr_FruitInPlateFinal.get()) last->SetActive(false);
  FruitFlourish(m_ListFruitFinal, m_SpeedCreamFinal, m_SpeedFruitFinal);
}

// ---- AnimShowDecor -----------------------------------------------------------------------

void AnimShowDecor::Fields(FieldList<AnimShowDecor>& f) {
  f.add("m_ListRd", &AnimShowDecor::m_ListRd).add("m_Speed", &AnimShowDecor::m_Speed);
}

void AnimShowDecor::Awake() {
  m_ListColorDefault.clear();
  for (const Ref<Renderer>& ref : m_ListRd) {
    Renderer* r = ref.get();
    // An empty reference still gets an entry, which keeps both lists in step by index for
    // OnEnable. The colour is recorded before the alpha is cleared below, or the fade would have
    // an invisible target.
    m_ListColorDefault.push_back(r ? food_draw::GetColor(r) : Color::White());
    if (r) {
      Color c = food_draw::GetColor(r);
      c.a = 0;
      food_draw::SetColor(r, c);
    }
  }
}

// Relies on Awake having recorded the colours. The second bound leaves out renderers added to the
// list since then, as they have no colour to fade to.
void AnimShowDecor::OnEnable() {
  for (size_t i = 0; i < m_ListRd.size() && i < m_ListColorDefault.size(); ++i)
    if (Renderer* r = m_ListRd[i].get()) food_draw::TweenColor(r, m_ListColorDefault[i], m_Speed).SetEase(Ease::Linear);
}

ZS_COMPONENT(PastryBagCtr)
ZS_COMPONENT(GetFruitsDecorCtr)
ZS_COMPONENT(CakeDecorCtr)
ZS_COMPONENT(CakeDecorBananaCtr)
ZS_COMPONENT(CakeDecorStrawberryCtr)
ZS_COMPONENT(CakeDecorCherriesCtr)
ZS_COMPONENT(CakeDecorOrangeCtr)
ZS_COMPONENT(AnimShowDecor)
