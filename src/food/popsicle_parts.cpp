/*
 * Holds the movable and animated parts of the popsicle scene and decides which touch or contact
 * counts at a given moment. The blender tracks its ingredients with two flags, while the tray and
 * the fridge each keep a status that makes them ignore input out of turn. An accepted input starts
 * an animation or a glide, whose end calls the manager, and the manager then arms the next part
 * through methods such as ActiveDragInto or InitRefrigerator. Completion callbacks on p_Action
 * clear themselves first, so a later animation on the same skeleton does not repeat the step.
 */
#include "food/popsicle_parts.h"

#include <algorithm>

#include "components/click_event.h"
#include "components/my_bone_ctroll.h"
#include "components/spine_controll.h"
#include "food/popsicle_blender_manager.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "menus/tutorial_ctr.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
PopsicleBlenderManager* Manager() { return PopsicleBlenderManager::ST_Instance.get(); }

void ClearTracksOf(SpineControll* spine) {
  if (spine && spine->p_Skele)
    if (AnimationState* st = spine->p_Skele->state()) st->ClearTracks();
}

// Toggles the collider and not the object, so the thing stays visible while it takes no touches or
// contacts.
void SetBox(GameObject* go, bool on) {
  if (go)
    if (BoxCollider2D* box = go->GetComponent<BoxCollider2D>()) box->enabled(on);
}

/// The skeleton of a loaded template: on its root, else the first one below.
SkeletonAnimation* SkeletonOf(GameObject* go) {
  if (!go) return nullptr;
  if (auto* s = go->GetComponent<SkeletonAnimation>()) return s;
  return go->GetComponentInChildren<SkeletonAnimation>(true);
}
}  // namespace

// ---- PopsicleBlenderCtr ----------------------------------------------------------------------

void PopsicleBlenderCtr::Fields(FieldList<PopsicleBlenderCtr>& f) {
  f.add("m_SpineCtr", &PopsicleBlenderCtr::m_SpineCtr)
      .add("m_BoneCtr", &PopsicleBlenderCtr::m_BoneCtr)
      .add("m_CheckClickStart", &PopsicleBlenderCtr::m_CheckClickStart);
}

void PopsicleBlenderCtr::Awake() {
  // A reference set by the scene wins; the object's own component is the fallback.
  if (!m_SpineCtr) m_SpineCtr = GetComponent<SpineControll>();
  if (!m_BoneCtr) m_BoneCtr = GetComponent<MyBoneCtroll>();
}

void PopsicleBlenderCtr::ChangeAnim(NameAnim _Name, bool _Loop) {
  if (SpineControll* spine = m_SpineCtr.get()) spine->ChangeAnim(EnumName(_Name), _Loop);
}

void PopsicleBlenderCtr::ChangeSkin(const std::string& _Name) {
  if (SpineControll* spine = m_SpineCtr.get()) spine->ChangeSkin(_Name);
}

void PopsicleBlenderCtr::ClearTracks() { ClearTracksOf(m_SpineCtr.get()); }

// Accepts the plate once, then the milk once, in that order. Milk that arrives while m_FruitIn is
// false matches neither branch, and as this runs on entering, it has to leave and enter again to
// be taken.
void PopsicleBlenderCtr::OnTriggerEnter2D(Collider2D* other) {
  GameObject* go = other ? other->gameObject() : nullptr;
  if (!go) return;
  if (go->name() == NameObjPlate && !m_FruitIn)
    AddFruit(go);
  else if (go->name() == NameObjMilk && m_FruitIn && !m_MilkIn)
    AddMilk(go);
}

void PopsicleBlenderCtr::AddFruit(GameObject* plate) {
  // Set at contact rather than at the end of the animation, so a second contact meanwhile is
  // ignored.
  m_FruitIn = true;
  // The bone named after the plate stops being updated, as the plate is about to disappear.
  if (MyBoneCtroll* bones = m_BoneCtr.get()) bones->SetUpdateBone(NameObjPlate, false);
  if (ItemDragCtr* item = plate->GetComponent<ItemDragCtr>()) item->p_IsComplete = true;
  plate->SetActive(false);
  ChangeAnim(NameAnim::Zestrel_MNG_Popsicle_AddFruit, false);
  if (PopsicleBlenderManager* m = Manager()) m->PlayFailRoll();
  if (SpineControll* spine = m_SpineCtr.get())
    spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
      if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
      // The milk is unlocked from here, once the fruit has finished dropping in.
      if (PopsicleBlenderManager* m = Manager()) m->StartPopsicleBlender();
    }));
}

void PopsicleBlenderCtr::AddMilk(GameObject* milk) {
  m_MilkIn = true;
  if (ItemDragCtr* item = milk->GetComponent<ItemDragCtr>()) item->p_IsComplete = true;
  milk->SetActive(false);
  // Removes what is left of the fruit animation before the milk animation takes over.
  ClearTracks();
  ChangeAnim(NameAnim::Zestrel_MNG_Popsicle_AddMilk, false);
  SpineControll* spine = m_SpineCtr.get();
  if (!spine) return;
  spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
    if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
    // Put off to the end of the frame so that the waiting animation does not replace the track
    // whose completion is still being reported. The start button is enabled in the same deferred
    // call, after the camera move and the hint below have been requested.
    StartCoroutine(GameUtils::AtEndOfFrame(Bind(this, [this] {
      ChangeAnim(NameAnim::Zestrel_MNG_Popsicle_Wait2, false);
      ActiveStartButton();
    })));
    if (PopsicleBlenderManager* m = Manager()) {
      m->ZoomCamera(0);
      m->ActiveTutorialClick(0);
    }
  }));
}

void PopsicleBlenderCtr::ActiveStartButton() {
  ClickEvent* button = m_CheckClickStart.get();
  if (!button) return;
  SetBox(button->gameObject(), true);
  // Assigned rather than added, so calling this again replaces the handler and a press still
  // starts one mix.
  button->Down = Bind(this, [this] { StartMachine(); });
}

// The button's collider doubles as the permission to start: the first press finds it enabled and
// switches it off, and a second one finds it disabled and returns before any sound or animation.
void PopsicleBlenderCtr::StartMachine() {
  ClickEvent* button = m_CheckClickStart.get();
  // A press already on its way when the collider went off must not start a second mix.
  if (button) {
    BoxCollider2D* box = button->gameObject()->GetComponent<BoxCollider2D>();
    if (box && !box->enabled()) return;
    SetBox(button->gameObject(), false);
  }
  if (PopsicleBlenderManager* m = Manager()) m->Click();
  ChangeAnim(NameAnim::Zestrel_MNG_Popsicle_Mix, false);
  if (SpineControll* spine = m_SpineCtr.get())
    spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
      if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
      // The tray and the jug's handle are armed from here, so neither can be used while the
      // blender is mixing.
      if (PopsicleBlenderManager* m = Manager()) m->EndStartPopsicleBlender();
    }));
}

// Counterpart of the call in AddFruit that switches the plate's bone off: the jug's bone starts
// being updated once mixing is over.
void PopsicleBlenderCtr::FollowCup() {
  if (MyBoneCtroll* bones = m_BoneCtr.get()) bones->SetUpdateBone(NameObjCup, true);
}

ZS_COMPONENT(PopsicleBlenderCtr)

// ---- ShelfPopsicleCtr ------------------------------------------------------------------------

void ShelfPopsicleCtr::Fields(FieldList<ShelfPopsicleCtr>& f) {
  f.add("p_Status", &ShelfPopsicleCtr::p_Status)
      .add("m_ClickEvent", &ShelfPopsicleCtr::m_ClickEvent)
      .add("m_SpineCtrCasting", &ShelfPopsicleCtr::m_SpineCtrCasting)
      .add("m_InitDecor", &ShelfPopsicleCtr::m_InitDecor);
}

void ShelfPopsicleCtr::Awake() {
  m_Box2d = GetComponent<BoxCollider2D>();
  if (!m_ClickEvent) m_ClickEvent = GetComponent<ClickEvent>();
}

void ShelfPopsicleCtr::Start() {
  // Taken before any drag can move the tray; Reset returns to this point.
  m_PosStart = transform()->position();
  if (ClickEvent* ev = m_ClickEvent.get()) {
    // The handlers are attached once and stay; p_Status decides whether they do anything.
    ev->Down = Bind(this, [this] { Down(); });
    ev->Drag = Bind<Vec3>(this, [this](Vec3 p) { Drag(p); });
    ev->Up = Bind(this, [this] { Up(); });
  }
}

void ShelfPopsicleCtr::SetCollider(bool on) {
  if (BoxCollider2D* box = m_Box2d.get()) box->enabled(on);
}

// Despite its name, Click is the status in which the tray waits for the jug's contact. Presses do
// nothing in it, since Down, Drag and Up all require DragAndClick.
void ShelfPopsicleCtr::ActiveShelfPopsicle() {
  SetCollider(true);
  p_Status = Status::Click;
}

void ShelfPopsicleCtr::ActiveDragInto() {
  SetCollider(true);
  p_Status = Status::DragAndClick;
}

void ShelfPopsicleCtr::OnTriggerEnter2D(Collider2D* other) {
  if (p_Status != Status::Click || !other || other->gameObject()->name() != NameObjMachine) return;
  // Left at the first contact, so a jug dragged out and back in does not pour again.
  p_Status = Status::None;
  if (PopsicleBlenderManager* m = Manager()) m->JuicePouring();
}

void ShelfPopsicleCtr::Down() {
  if (p_Status != Status::DragAndClick) return;
  // Records that the press began while dragging was allowed. If the finger was already on the tray
  // when ActiveDragInto was called, Down had returned early, so the Drag and Up of that press are
  // ignored and the tray stays put.
  m_Dragged = true;
  if (PopsicleBlenderManager* m = Manager()) {
    m->PlayAudioTake();
    m->Click();
  }
}

void ShelfPopsicleCtr::Drag(Vec3 _Pos) {
  if (p_Status != Status::DragAndClick || !m_Dragged) return;
  // The finger supplies x and y; the tray keeps its own z and with it its depth in the scene.
  transform()->position({_Pos.x, _Pos.y, transform()->position().z});
}

// Letting go anywhere sends the tray to the fridge, even after a press without movement; there is
// no test for being near the door.
void ShelfPopsicleCtr::Up() {
  if (p_Status != Status::DragAndClick || !m_Dragged) return;
  m_Dragged = false;
  // Status and collider are both shut before the glide begins, so the tray cannot be grabbed again
  // on its way.
  p_Status = Status::None;
  SetCollider(false);
  if (PopsicleBlenderManager* m = Manager()) m->PutInTheCupboard();
}

void ShelfPopsicleCtr::PutInTheCupboard(Vec3 _Pos, Action _Action) {
  Vec3 from = transform()->position();
  // Taking z from the tray keeps the glide flat, so the distance below is measured in x and y
  // alone.
  Vec3 to{_Pos.x, _Pos.y, from.z};
  // Speed-based: the same pace from wherever the tray was let go.
  float seconds = std::max(Vec3::Distance(from, to) / kSpeedIntoFridge, 1e-3f);
  Tween t = Tweens::DOMove(transform(), to, seconds);
  if (_Action) t.OnComplete(std::move(_Action));
}

void ShelfPopsicleCtr::LoadDecor(const std::string& _Fruit) {
  DataCtr* hub = DataCtr::ST_Instance();
  if (!hub) return;
  // The template arrives later through the callback; until then, or if instantiating gives null,
  // m_Decor stays null and StartAnimDecor does nothing.
  StartCoroutine(hub->LoadGameObjPopsiclesDecor(
      _Fruit, Bind<std::shared_ptr<Prefab>>(this, [this](std::shared_ptr<Prefab> prefab) {
        GameObject* decor = Instantiate(prefab, m_InitDecor.get());
        if (!decor) return;
        decor->transform()->localPosition({0, 0, 0});
        // Frozen and out of sight until the fridge opens for the end.
        if (SkeletonAnimation* sk = SkeletonOf(decor)) sk->timeScale = 0;
        decor->SetActive(false);
        m_Decor = decor;
      })));
}

// Meant to be called once: a further call would add another listener and report each cycle twice.
// Without a skeleton the popsicle still grows, but no cycles are reported.
void ShelfPopsicleCtr::StartAnimDecor(float scale, float seconds, int sortingOrder, Action _OnCycle) {
  GameObject* decor = m_Decor.get();
  if (!decor) return;
  decor->SetActive(true);
  if (SkeletonAnimation* sk = SkeletonOf(decor)) {
    sk->timeScale = 1;
    sk->sortingOrder(sortingOrder);
    // Comes before state() is asked for, because the listener needs an existing animation state to
    // attach to.
    sk->Initialize();
    if (AnimationState* st = sk->state()) {
      AnimationListeners l;
      l.complete = Bind<TrackEntry&>(this, [this, _OnCycle](TrackEntry&) {
        ++m_DecorCycles;
        if (_OnCycle) _OnCycle();
      });
      st->AddListener(std::move(l));
    }
  }
  // Growth runs from the current scale to the same value on all three axes; the manager passes 2.4
  // over 0.7 s.
  Tweens::DOScale(decor->transform(), Vec3{scale, scale, scale}, seconds);
}

void ShelfPopsicleCtr::ChangeSkin(const std::string& _Name) {
  if (SpineControll* spine = m_SpineCtrCasting.get()) spine->ChangeSkin(_Name);
}

void ShelfPopsicleCtr::ChangeAnim(NameAnim _Name, bool _Loop) {
  if (SpineControll* spine = m_SpineCtrCasting.get()) spine->ChangeAnim(EnumName(_Name), _Loop);
}

// Restores the position only; p_Status and the collider stay as they are.
void ShelfPopsicleCtr::Reset() { transform()->position(m_PosStart); }

ZS_COMPONENT(ShelfPopsicleCtr)

// ---- RefrigeratorCtr -------------------------------------------------------------------------

void RefrigeratorCtr::Fields(FieldList<RefrigeratorCtr>& f) {
  f.add("p_Status", &RefrigeratorCtr::p_Status)
      .add("m_DoorOpen", &RefrigeratorCtr::m_DoorOpen)
      .add("m_DoorClose", &RefrigeratorCtr::m_DoorClose)
      .add("m_Thermometer", &RefrigeratorCtr::m_Thermometer)
      .add("m_RdSnow", &RefrigeratorCtr::m_RdSnow)
      .add("m_ClickEventCtr", &RefrigeratorCtr::m_ClickEventCtr);
}

void RefrigeratorCtr::Start() {
  if (GameObject* th = m_Thermometer.get()) th->SetActive(false);
  if (ClickEvent* ev = m_ClickEventCtr.get()) ev->Down = Bind(this, [this] { Click(); });
}

// Statuses run WaitOpen, PutInTheCupboard, WaitClose, None, WaitOpenEnd, None. A tap moves on from
// the three waiting ones; the manager sets WaitClose when the tray has arrived, and the
// thermometer's end sets WaitOpenEnd. Taps in between reach the default case and do nothing.
void RefrigeratorCtr::Click() {
  PopsicleBlenderManager* m = Manager();
  switch (p_Status) {
    case Status::WaitOpen:
      Open();
      p_Status = Status::PutInTheCupboard;
      if (m) {
        m->WaitPutInTheCupboard();
        m->PlayAudioTake();
      }
      break;
    case Status::WaitClose:
      // None blocks further taps while the thermometer runs, so the cooling cannot be started
      // twice.
      p_Status = Status::None;
      if (m) m->Click();
      Close();
      ActivemThermometer();
      StartAnimRefrigerator();
      if (m) m->PlayAudioTake();
      break;
    case Status::WaitOpenEnd:
      // Leaving the state: a second tap must not start the finish again.
      p_Status = Status::None;
      // The frost goes before the door opens, so it does not cover the finished popsicle.
      if (SpriteRenderer* snow = m_RdSnow.get()) snow->gameObject()->SetActive(false);
      Open();
      if (m) {
        m->Click();
        m->FinalGame();
      }
      break;
    default:
      break;
  }
}

// The door is two objects, one for each position; Open and Close switch both so that one shows at
// a time.
void RefrigeratorCtr::Open() {
  if (GameObject* closed = m_DoorClose.get()) closed->SetActive(false);
  if (GameObject* open = m_DoorOpen.get()) open->SetActive(true);
}

void RefrigeratorCtr::Close() {
  if (GameObject* open = m_DoorOpen.get()) open->SetActive(false);
  if (GameObject* closed = m_DoorClose.get()) closed->SetActive(true);
}

void RefrigeratorCtr::ActivemThermometer() {
  GameObject* th = m_Thermometer.get();
  if (!th) return;
  // Activated before its skeleton is used, since Start left the object hidden.
  th->SetActive(true);
  SpineControll* spine = th->GetComponent<SpineControll>();
  if (!spine) return;
  ClearTracksOf(spine);
  spine->SetSpeed(1);
  spine->ChangeAnim(EnumName(THERMOMETER_ANIM::Zestrels_MNG_Popsicle_Thermometer), false);
  // The end of this animation is what brings the fridge to its last opening, so the thermometer
  // object needs a SpineControll for the activity to go on.
  spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
    GameObject* t = m_Thermometer.get();
    if (SpineControll* s = t ? t->GetComponent<SpineControll>() : nullptr) s->p_Action(nullptr);
    if (t) t->SetActive(false);
    // The status changes before the manager shows the hint, so a quick tap on the door is already
    // accepted.
    StopRefrigerator();
    if (PopsicleBlenderManager* m = Manager()) m->WaitStartRefrigerator();
  }));
}

void RefrigeratorCtr::StartAnimRefrigerator() {
  SpriteRenderer* snow = m_RdSnow.get();
  if (!snow) return;
  snow->gameObject()->SetActive(true);
  Ref<SpriteRenderer> ref = snow;
  // Fades from whatever colour the scene gave the frost to white, which shows the sprite untinted.
  // Both callbacks go through the Ref, so if the renderer is gone in mid-fade the getter returns
  // white and the setter does nothing.
  Tweens::TweenColor(
      snow, [ref] { return ref ? ref->color() : Color::White(); },
      [ref](Color c) {
        if (ref) ref->color(c);
      },
      Color::White(), kFrostSeconds);
}

// These three set the status without looking at the current one, so the caller is responsible for
// the order. StartRefrigerator means that the door may now be closed, and StopRefrigerator that it
// may be opened for the end.
void RefrigeratorCtr::InitRefrigerator() { p_Status = Status::WaitOpen; }
void RefrigeratorCtr::StopRefrigerator() { p_Status = Status::WaitOpenEnd; }
void RefrigeratorCtr::StartRefrigerator() { p_Status = Status::WaitClose; }

ZS_COMPONENT(RefrigeratorCtr)

// ---- ItemDragCtr -----------------------------------------------------------------------------

void ItemDragCtr::Fields(FieldList<ItemDragCtr>& f) {
  f.add("p_IsComplete", &ItemDragCtr::p_IsComplete).add("m_ClickEvent", &ItemDragCtr::m_ClickEvent);
}

void ItemDragCtr::Awake() { UseOwnClickEvent(); }

void ItemDragCtr::Down() {
  if (PopsicleBlenderManager* m = Manager()) m->PlayAudioTake();
  // The take sound plays in either case, but a completed item leaves the hand alone, as the hint
  // may already belong to the next step.
  if (!p_IsComplete)
    if (TutorialCtr* hand = TutorialCtr::ST_Instance()) hand->DeActiveHand();
}

ZS_COMPONENT(ItemDragCtr)
