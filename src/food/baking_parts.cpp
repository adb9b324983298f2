/*
 * Holds the interactive parts that feed BakingManager. BakingFruitCtr lets each plate press start
 * a drag, turns the release into a hop and reports the landing; later it fades the crust on.
 * CheckDragCtr follows a swipe through a row of areas, and MachineBakingCtr uses it to arm the
 * door and then plays the oven's animations one after another. The parts reach the manager through
 * its static instance, and p_Status there decides which presses count. The food_draw helpers let
 * sprites and skeletons be coloured the same way.
 */
#include "food/baking_parts.h"

#include "components/click_event.h"
#include "components/spine_controll.h"
#include "food/baking_manager.h"
#include "frame/game_utils.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;

namespace {
// Looked up at each use and null when no manager is set, so callers test the result.
BakingManager* Manager() { return BakingManager::ST_Instance.get(); }

// The pointer's world point on the plane z = 0 (the origin without a camera).
Vec2 PointerWorld() {
  Camera* cam = Camera::main();
  if (!cam) return {0, 0};
  Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  return {w.x, w.y};
}

}  // namespace

// ---- drawing helpers ---------------------------------------------------------------------

namespace food_draw {
Renderer* RendererOf(GameObject* go) {
  if (!go) return nullptr;
  if (Renderer* r = go->GetComponent<Renderer>()) return r;
  return go->GetComponentInChildren<Renderer>(true);
}

namespace {
// The skeleton of a one-part picture, built on first use (its object may not have woken yet).
Skeleton* SkeletonOf(Renderer* r) {
  auto* k = dynamic_cast<SkeletonAnimation*>(r);
  if (!k) return nullptr;
  if (!k->valid()) k->Initialize();
  return k->skeleton();
}
}  // namespace

// A null renderer fails both casts and gives white, like a renderer of another kind; SetColor does
// nothing in those cases.
Color GetColor(Renderer* r) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(r)) return s->color();
  if (Skeleton* sk = SkeletonOf(r)) return sk->color;
  return Color::White();
}

void SetColor(Renderer* r, Color c) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(r))
    s->color(c);
  else if (Skeleton* sk = SkeletonOf(r))
    sk->color = c;
}

Tween TweenColor(Renderer* r, Color to, float seconds) {
  if (!r) return {};
  // The tween can outlast the renderer, so both callbacks hold a reference and test it at each
  // call instead of keeping the raw pointer.
  Ref<Renderer> ref(r);
  return Tweens::TweenColor(
      r, [ref] { return ref ? GetColor(ref.get()) : Color::White(); },
      [ref](Color c) {
        if (ref) SetColor(ref.get(), c);
      },
      to, seconds);
}
}  // namespace food_draw

// ---- BakingData --------------------------------------------------------------------------

bool zs::FieldCodec<BakingData>::Read(const Value& v, BakingData& out, ReadContext& ctx) {
  if (!v.isObject()) return false;
  bool ok = true;
  if (const Value* s = v.find("p_SkinStart")) ok &= FieldCodec<Ref<GameObject>>::Read(*s, out.p_SkinStart, ctx);
  if (const Value* e = v.find("p_SkinEnd")) ok &= FieldCodec<Ref<GameObject>>::Read(*e, out.p_SkinEnd, ctx);
  if (const Value* l = v.find("p_Layer")) ok &= FieldCodec<int>::Read(*l, out.p_Layer, ctx);
  return ok;
}

Value zs::FieldCodec<BakingData>::Write(const BakingData& d, const WriteContext& w) {
  Value o = Value::Object();
  o.set("p_SkinStart", FieldCodec<Ref<GameObject>>::Write(d.p_SkinStart, w));
  o.set("p_SkinEnd", FieldCodec<Ref<GameObject>>::Write(d.p_SkinEnd, w));
  o.set("p_Layer", FieldCodec<int>::Write(d.p_Layer, w));
  return o;
}

// ---- BakingFruitCtr ----------------------------------------------------------------------

void BakingFruitCtr::Fields(FieldList<BakingFruitCtr>& f) {
  // Only the members content sets are listed; the drag state and m_IndexActive belong to the
  // running scene.
  f.add("m_ListData", &BakingFruitCtr::m_ListData)
      .add("m_ClickCtrPlate", &BakingFruitCtr::m_ClickCtrPlate)
      .add("m_ClickCtrBaking", &BakingFruitCtr::m_ClickCtrBaking)
      .add("m_LayerClick", &BakingFruitCtr::m_LayerClick)
      .add("m_FruitsFinal", &BakingFruitCtr::m_FruitsFinal)
      .add("m_FruitsRemove", &BakingFruitCtr::m_FruitsRemove)
      .add("m_RDCrustCover", &BakingFruitCtr::m_RDCrustCover);
}

void BakingFruitCtr::Start() {
  m_IndexActive = 0;
  if (ClickEvent* plate = m_ClickCtrPlate.get()) plate->Down += Bind(this, [this] { ClickGetFruit(); });
  if (ClickEvent* pie = m_ClickCtrBaking.get()) pie->Down += Bind(this, [this] { ClickBaking(); });
}

// The sound, the stopped idle count and the hidden hint come before the status check, so they
// happen on refused presses too. The release that follows starts the idle count again in the
// manager's Update while pieces are being placed.
void BakingFruitCtr::ClickGetFruit() {
  BakingManager* m = Manager();
  if (!m) return;
  m->PlayAudioTake();
  m->m_IsCheckTutorial = false;
  m->DeActiveTutorial();
  if (m->p_Status != BakingManager::Status::WaitClickGetFruit) return;
  // Also covers an empty list, where the first press already ends here.
  if (m_IndexActive >= int(m_ListData.size())) return;

  // The plate ignores presses while a piece is on its way; the last piece ends the step.
  bool last = m_IndexActive == int(m_ListData.size()) - 1;
  // This value decides what the manager's EndGetFruit does on landing. With three pieces, indices
  // 0 and 1 set None, which reopens the plate, and index 2 sets EndGetFruit, which ends the step.
  m->p_Status = last ? BakingManager::Status::EndGetFruit : BakingManager::Status::None;
  BakingData piece = m_ListData[size_t(m_IndexActive)];
  ++m_IndexActive;

  GameObject* start = piece.p_SkinStart.get();
  if (!start) return;
  if (Renderer* r = food_draw::RendererOf(start)) r->sortingOrder(m_LayerClick);
  m_TransObjDrag = start->transform();
  m_IsDrag = true;
  // The callback carries its own copy of the piece, because m_IndexActive already points at the
  // next one.
  m_ActionGetFruits = Bind(this, [this, piece] { ReleasePiece(piece); });
}

// While the button is held the piece sits exactly at the pointer with z set to 0. The first frame
// without it ends the drag.
void BakingFruitCtr::Update() {
  if (!m_IsDrag) return;
  if (Input::GetMouseButton(0)) {
    if (Transform* t = m_TransObjDrag.get()) {
      Vec2 p = PointerWorld();
      t->position({p.x, p.y, 0});
    }
    return;
  }
  // Released anywhere: there is no wrong drop.
  m_IsDrag = false;
  // Run from a local copy, so that code reached by the callback can clear m_ActionGetFruits
  // without destroying the action being run.
  Action release = m_ActionGetFruits;
  if (release) release();
}

void BakingFruitCtr::ReleasePiece(BakingData piece) {
  GameObject* start = piece.p_SkinStart.get();
  GameObject* end = piece.p_SkinEnd.get();
  if (!start) return;
  // Without a target object the piece hops on the spot, and the landing is still reported.
  Vec3 to = end ? end->transform()->position() : start->transform()->position();
  Tweens::DOJump(start->transform(), to, kJumpPower, 1, kJumpSeconds).OnComplete(Bind(this, [this, piece] {
    BakingManager* m = Manager();
    if (m) m->PlayAudioCombo();
    // The swap from plate piece to pie piece comes before EndGetFruit, which after the last piece
    // switches the whole picture through ShowFruitsFinal. The hidden plate piece also drops out of
    // the drag hints.
    if (GameObject* s = piece.p_SkinStart.get()) s->SetActive(false);
    if (GameObject* e = piece.p_SkinEnd.get()) e->SetActive(true);
    if (m) m->EndGetFruit();
    m_ActionGetFruits = nullptr;
  }));
}

// The fade is handed over as an action instead of being started here: the manager runs it only in
// WaitClickCake and drops the press otherwise.
void BakingFruitCtr::ClickBaking() {
  if (BakingManager* m = Manager()) m->ClickBaking(Bind(this, [this] { ShowCrust(); }));
}

// The fade starts from the crust's present colour, which BakingTint may have set. The camera move
// waits for its end, so the oven is not approached with a half-covered pie.
void BakingFruitCtr::ShowCrust() {
  Tween t = food_draw::TweenColor(m_RDCrustCover.get(), Color::White(), BakingManager::kCrustSeconds);
  Action next = Bind(this, [] {
    if (BakingManager* m = Manager()) m->MoveToMachine();
  });
  if (t)
    t.OnComplete(Bind(this, [next] { next(); }));
  else
    next();  // no crust to fade: go on at once
}

void BakingFruitCtr::ShowFruitsFinal() {
  if (GameObject* g = m_FruitsFinal.get()) g->SetActive(true);
  if (GameObject* g = m_FruitsRemove.get()) g->SetActive(false);
}

// ---- CheckDragCtr ------------------------------------------------------------------------

void CheckDragCtr::Fields(FieldList<CheckDragCtr>& f) {
  // The direction read from content lasts only until a check is armed, since both start methods
  // overwrite it.
  f.add("m_ListBox", &CheckDragCtr::m_ListBox).add("m_IsCheckDragDown", &CheckDragCtr::m_IsCheckDragDown);
}

void CheckDragCtr::StartCheckDragDown(Action _Action) {
  m_IsCheckDragDown = true;
  m_IsCheck = true;
  m_IndexDrag = 0;
  m_ActionComplete = std::move(_Action);
}

// Starts at the bottom: with four areas the first one expected is index 3. An empty row gives -1
// and has no area to match, so the pointer cannot pass it.
void CheckDragCtr::StartCheckDragUp(Action _Action) {
  m_IsCheckDragDown = false;
  m_IsCheck = true;
  m_IndexDrag = int(m_ListBox.size()) - 1;
  m_ActionComplete = std::move(_Action);
}

// The check stays armed with its direction and callback; only progress is lost, so a swipe has to
// be made in one stroke.
void CheckDragCtr::Reset() {
  m_IsDrag = false;
  m_IndexDrag = m_IsCheckDragDown ? 0 : int(m_ListBox.size()) - 1;
}

void CheckDragCtr::EndCheck() { Pass(); }

void CheckDragCtr::Pass() {
  // Disarmed before the callback runs; clearing the flag afterwards would switch off a check that
  // the callback had just armed.
  m_IsCheck = false;
  Action done = m_ActionComplete;  // the callback may arm the next check
  if (done) done();
}

void CheckDragCtr::Update() {
  if (!m_IsCheck) return;
  CheckPointer(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), PointerWorld());
}

// A release wins over a press or hold in the same frame. Positions count only after a press seen
// while the check is armed, and only in the area at m_IndexDrag, so touching a later area early
// has no effect.
void CheckDragCtr::CheckPointer(bool pressed, bool held, bool released, Vec2 world) {
  if (!m_IsCheck) return;
  if (pressed) m_IsDrag = true;
  if (released) {
    Reset();
    return;
  }
  if (!held || !m_IsDrag) return;
  const int last = int(m_ListBox.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    BoxCollider2D* box = m_ListBox[size_t(i)].get();
    if (!box || i != m_IndexDrag || !box->bounds().Contains(world)) continue;
    // With four areas, a downward swipe takes areas 0, 1 and 2; the index then becomes 3, the
    // last, and the check passes without area 3 being touched. Upward it takes 3, 2 and 1, and
    // passes when the index becomes 0.
    if (m_IsCheckDragDown) {
      // Going down the next area may count in the same frame.
      m_IndexDrag = i + 1;
      if (m_IndexDrag == last) return Pass();
    } else {
      m_IndexDrag = i - 1;
      if (m_IndexDrag == 0) return Pass();
      return;  // the area expected next lies before this one
    }
  }
}

// ---- MachineBakingCtr --------------------------------------------------------------------

void MachineBakingCtr::Fields(FieldList<MachineBakingCtr>& f) {
  f.add("m_CheckDragCtr", &MachineBakingCtr::m_CheckDragCtr).add("m_Cake", &MachineBakingCtr::m_Cake);
}

// The object's own SpineControll is preferred over one below it. The reference can stay unset, so
// it is tested wherever it is used.
void MachineBakingCtr::Awake() {
  SpineControll* spine = gameObject()->GetComponent<SpineControll>();
  if (!spine) spine = gameObject()->GetComponentInChildren<SpineControll>(true);
  m_AnimCtr = spine;
}

// Only the swipe is armed here. Its callback goes to the manager, which hides the hint and then
// calls OpenMachine on this oven with the step to follow.
void MachineBakingCtr::WaitOpenMachine() {
  if (CheckDragCtr* door = m_CheckDragCtr.get())
    door->StartCheckDragDown(Bind(this, [] {
      if (BakingManager* m = Manager()) m->OpenMachine();
    }));
}

void MachineBakingCtr::WaitCloseMachine() {
  if (CheckDragCtr* door = m_CheckDragCtr.get())
    door->StartCheckDragUp(Bind(this, [] {
      if (BakingManager* m = Manager()) m->CloseMachine();
    }));
}

void MachineBakingCtr::SetSkin(const std::string& _Name) {
  if (SpineControll* spine = m_AnimCtr.get()) spine->ChangeSkin(_Name);
}

// The animation name is copied into the callback, and the SpineControll is looked up again at the
// end of the frame, when it may have gone.
void MachineBakingCtr::ChangeAnim(ANIM_NAME _Name, bool _Loop) {
  std::string name(EnumName(_Name));
  StartCoroutine(GameUtils::AtEndOfFrame(Bind(this, [this, name, _Loop] {
    if (SpineControll* spine = m_AnimCtr.get()) spine->ChangeAnim(name, _Loop);
  })));
}

// Without a SpineControll nothing plays and _Next does not run, so the scene's progress through
// the oven steps depends on one being found in Awake. The string handed to the listener is
// ignored.
void MachineBakingCtr::PlayStep(ANIM_NAME _Name, Action _Next) {
  SpineControll* spine = m_AnimCtr.get();
  if (!spine) return;
  spine->p_Action(Bind<std::string>(this, [this, _Next](const std::string&) {
    // Cleared before _Next, because _Next may call PlayStep and install the following listener;
    // clearing afterwards would remove that one and break the chain.
    if (SpineControll* s = m_AnimCtr.get()) s->p_Action(nullptr);
    if (_Next) _Next();
  }));
  ChangeAnim(_Name, false);
}

void MachineBakingCtr::OpenMachine(Action _Next) { PlayStep(ANIM_NAME::Zestrels_Mini_LamBanh_Open, std::move(_Next)); }

// Each step is started from the completion of the one before, and _Next is carried through the
// nested callbacks by value until Final has ended.
void MachineBakingCtr::CloseMachine(Action _Next) {
  PlayStep(ANIM_NAME::Zestrels_Mini_LamBanh_Close, Bind(this, [this, _Next] {
             PlayStep(ANIM_NAME::Zestrels_Mini_LamBanh_Baking, Bind(this, [this, _Next] {
                        PlayStep(ANIM_NAME::Zestrels_Mini_LamBanh_Final, Bind(this, [this, _Next] {
                                   // The growth is relative to the current scale: 1 becomes 1.3
                                   // and 0.5 becomes 0.65. _Next runs as the tween starts and does
                                   // not wait the 0.7 seconds.
                                   if (Transform* pie = m_Cake.get())
                                     Tweens::DOScale(pie, pie->localScale() * 1.3f, 0.7f);
                                   if (_Next) _Next();
                                 }));
                      }));
           }));
}

// ---- BakingTint --------------------------------------------------------------------------

void BakingTint::Fields(FieldList<BakingTint>& f) { f.add("color", &BakingTint::color); }

// Sets the colour at creation, so a later TweenColor on the same renderer starts from it. An
// object without a renderer is left alone, since SetColor accepts null.
void BakingTint::Awake() { food_draw::SetColor(food_draw::RendererOf(gameObject()), color); }

ZS_COMPONENT(BakingFruitCtr)
ZS_COMPONENT(BakingTint)
ZS_COMPONENT(CheckDragCtr)
ZS_COMPONENT(MachineBakingCtr)
