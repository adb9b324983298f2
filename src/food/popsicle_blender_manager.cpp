/*
 * Runs the popsicle scene as a chain of short steps. Start fits the camera, passes the chosen
 * fruit's name to the blender and the tray, and shows the first drag hint. From then on the parts
 * call in through ST_Instance when a contact, animation or glide ends, and the step called arms
 * the next part and moves the hint or the camera. FinalGame ends the chain with two timed waits
 * and the change to the storyboard.
 */
#include "food/popsicle_blender_manager.h"

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "components/spine_controll.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "food/popsicle_parts.h"
#include "frame/data_ctr.h"
#include "menus/tutorial_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/physics/collider.h"

using namespace zs;

namespace {
// The initialiser is run for its side effect, the registration at program start; the constant
// itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = DishManager::RegisterSceneButtons<PopsicleBlenderManager>();
}  // namespace

void PopsicleBlenderManager::Fields(FieldList<PopsicleBlenderManager>& f) {
  f.add("m_Popsicle_Blender", &PopsicleBlenderManager::m_Popsicle_Blender)
      .add("m_Milk", &PopsicleBlenderManager::m_Milk)
      .add("m_MachineTarget", &PopsicleBlenderManager::m_MachineTarget)
      .add("m_ShelfPopsicleCtr", &PopsicleBlenderManager::m_ShelfPopsicleCtr)
      .add("m_RefrigeratorCtr", &PopsicleBlenderManager::m_RefrigeratorCtr)
      .add("m_ListTransPosCamera", &PopsicleBlenderManager::m_ListTransPosCamera)
      .add("m_TransPosActiveRefri", &PopsicleBlenderManager::m_TransPosActiveRefri)
      .add("m_ListPointTutorialDarg", &PopsicleBlenderManager::m_ListPointTutorialDarg)
      .add("m_ListPointTutorialClick", &PopsicleBlenderManager::m_ListPointTutorialClick)
      .add("m_BgFinish", &PopsicleBlenderManager::m_BgFinish)
      .add("m_SizeScreenNotIpad", &PopsicleBlenderManager::m_SizeScreenNotIpad)
      .add("m_SizeScreenIpad", &PopsicleBlenderManager::m_SizeScreenIpad);
}

void PopsicleBlenderManager::Awake() {
  // The first manager to wake keeps the instance; a later one does not replace it.
  if (!ST_Instance) ST_Instance = this;
  if (GameObject* blender = m_Popsicle_Blender.get())
    m_PopsicleBlenderCtr = blender->GetComponent<PopsicleBlenderCtr>();
}

void PopsicleBlenderManager::OnDestroy() {
  // A manager that never became the instance must not clear the pointer of the one that did.
  if (ST_Instance.get() == this) ST_Instance.reset();
}

void PopsicleBlenderManager::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);

  if (CameraMultiResolution_2* cam = CameraMultiResolution_2::St_Instance.get()) {
    cam->GetDevice();
    // With the default fields an Ipad-class screen gets size 700 and any other class 615; the
    // scene can override both.
    cam->SetOrthographicSize(cam->p_Device() == DEVICE::Ipad ? m_SizeScreenIpad : m_SizeScreenNotIpad);
  }

  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    // All buttons go off first and Home comes on after; the other way round Home would be hidden
    // again.
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadMenu(); }));
  }

  // One name drives the blender's skin, the tray's skin and the finished popsicle's template, so
  // the three match.
  const std::string fruit = DataCtr::ST_Instance()->GetNameFruit();
  if (PopsicleBlenderCtr* blender = m_PopsicleBlenderCtr.get()) blender->ChangeSkin(fruit);
  if (ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get()) {
    shelf->ChangeSkin(fruit);
    shelf->LoadDecor(fruit);
  }

  ActiveTutorialDrag(0);
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayMusicBGRD();
}

// ---- steps ----

void PopsicleBlenderManager::StartPopsicleBlender() {
  // Switched on after the fruit animation, not at contact: the blender sets m_FruitIn as soon as
  // the plate touches it, so that flag alone would not hold the milk back while the fruit drops
  // in.
  SetActiveBoxCollider(m_Milk.get(), true);
  ActiveTutorialDrag(1);
}

void PopsicleBlenderManager::EndStartPopsicleBlender() {
  // The tray is armed before the jug's handle can be dragged, because its trigger ignores the
  // handle in any status but Click.
  if (ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get()) shelf->ActiveShelfPopsicle();
  SetActiveBoxCollider(m_MachineTarget.get(), true);
  ActiveTutorialDrag(2);
  if (PopsicleBlenderCtr* blender = m_PopsicleBlenderCtr.get()) blender->FollowCup();
}

// Called by the tray, which has already left its Click status, so the jug cannot start a second
// pouring. The casting animation runs once, and its completion leads to EndJuicePouring.
void PopsicleBlenderManager::JuicePouring() {
  if (GameObject* blender = m_Popsicle_Blender.get()) blender->SetActive(false);
  Click();
  ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get();
  if (!shelf) return;
  SpineControll* casting = shelf->m_SpineCtrCasting.get();
  if (casting && casting->p_Skele)
    if (AnimationState* st = casting->p_Skele->state()) st->ClearTracks();
  shelf->ChangeAnim(ShelfPopsicleCtr::NameAnim::Zestrels_MNG_Popsicle_Casting, false);
  if (!casting) return;
  casting->p_Action(Bind<std::string>(this, [this](const std::string&) {
    if (ShelfPopsicleCtr* s = m_ShelfPopsicleCtr.get())
      if (SpineControll* c = s->m_SpineCtrCasting.get()) c->p_Action(nullptr);
    EndJuicePouring();
  }));
}

void PopsicleBlenderManager::EndJuicePouring() {
  ZoomCamera(1);
  ActiveTutorialClick(2);
  // The fridge ignores taps until this puts it into WaitOpen.
  if (RefrigeratorCtr* fridge = m_RefrigeratorCtr.get()) fridge->InitRefrigerator();
}

void PopsicleBlenderManager::WaitPutInTheCupboard() {
  if (ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get()) shelf->ActiveDragInto();
  ActiveTutorialClick(1);
}

void PopsicleBlenderManager::PutInTheCupboard() {
  ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get();
  Transform* inside = m_TransPosActiveRefri.get();
  if (!shelf || !inside) return;
  // The fridge starts waiting to be closed when the glide has finished, so the door cannot be shut
  // on a tray still on its way.
  shelf->PutInTheCupboard(inside->position(), Bind(this, [this] {
                            if (RefrigeratorCtr* fridge = m_RefrigeratorCtr.get()) fridge->StartRefrigerator();
                            ActiveTutorialClick(3);
                            PlayAudioTake();
                          }));
}

// By the time this is called the fridge is already in WaitOpenEnd, so the door the hint points at
// accepts the tap.
void PopsicleBlenderManager::WaitStartRefrigerator() {
  ActiveTutorialClick(2);
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayAudio(ClipIdea);
}

void PopsicleBlenderManager::FinalGame() {
  p_Status = Status::FinalGame;
  if (ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get())
    shelf->StartAnimDecor(kDecorScale, kDecorGrowSeconds, kDecorSortingOrder, Bind(this, [this] { OnDecorCycle(); }));
  ZoomCamera(2);
  // The waits are nested, so the second counts from the end of the first: background at 0.3 s,
  // storyboard at 8.3 s. The popsicle grows for 0.7 s, so the background appears while it is still
  // growing.
  WaitCallAction(kFinishBgDelay, Bind(this, [this] {
                   if (GameObject* bg = m_BgFinish.get()) bg->SetActive(true);
                   PlaySetting(ClipHeaven);
                   PlaySetting(ClipAppear);
                   WaitCallAction(kFinishLeaveDelay, Bind(this, [this] {
                                    p_Status = Status::EndGame;
                                    LoadSTBScene();
                                  }));
                 }));
}

// Runs at the end of an animation cycle, so the voice is first heard after one full cycle and not
// when the growth starts.
void PopsicleBlenderManager::OnDecorCycle() {
  if (AudioManager* sound = AudioManager::Instance()) sound->PlayNewSoundV1(ClipVoice, 1);
}

void PopsicleBlenderManager::ZoomCamera(int _Index) {
  // With three stops, 0 to 2 are valid; -1 or 3 leaves the camera where it is.
  if (_Index < 0 || _Index >= int(m_ListTransPosCamera.size())) return;
  Transform* stop = m_ListTransPosCamera[size_t(_Index)].get();
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (!stop || !zoom) return;
  // The size passed is the default one for any stop, so a stop changes the camera's position and
  // not its zoom.
  zoom->ZoomCamera(stop->position(), zoom->p_SizeDefault(), nullptr);
}

// Shows the hint without enabling any input; the step that calls it has to arm the part as well.
void PopsicleBlenderManager::ActiveTutorialClick(int _Index) {
  if (_Index < 0 || _Index >= int(m_ListPointTutorialClick.size())) return;
  Transform* at = m_ListPointTutorialClick[size_t(_Index)].get();
  TutorialCtr* hand = TutorialCtr::ST_Instance();
  if (!hand || !at) return;
  hand->ActiveClick(at->position());
}

void PopsicleBlenderManager::SetActiveBoxCollider(GameObject* _Obj, bool _Active) {
  if (!_Obj) return;
  if (BoxCollider2D* box = _Obj->GetComponent<BoxCollider2D>()) box->enabled(_Active);
}

// Null until the template has loaded and been instantiated, which happens some time after Start
// asks for it.
GameObject* PopsicleBlenderManager::Decor() const {
  ShelfPopsicleCtr* shelf = m_ShelfPopsicleCtr.get();
  return shelf ? shelf->m_Decor.get() : nullptr;
}

// ---- scene changes ----

void PopsicleBlenderManager::LoadNext() {
  // The new choice has to be stored before the reset, because Start reads the fruit's name from
  // DataCtr.
  DataCtr::ST_Instance()->SaveFruitNext();
  ResetScene();
}

void PopsicleBlenderManager::LoadBack() {
  DataCtr::ST_Instance()->SaveFruitBack();
  ResetScene();
}

// ---- entry points that no step uses; they open the same steps by hand ----

void PopsicleBlenderManager::AddFruits() {
  // Restores the stage and the hint only; the blender keeps its own record of what has gone in.
  p_Status = Status::AddFruits;
  ActiveTutorialDrag(0);
}

void PopsicleBlenderManager::EndAddFruit() { StartPopsicleBlender(); }

void PopsicleBlenderManager::EndAddMilk() {
  // The blender's milk callback does these same three things itself, but also plays its waiting
  // animation and holds the button back to the end of the frame.
  if (PopsicleBlenderCtr* blender = m_PopsicleBlenderCtr.get()) blender->ActiveStartButton();
  ZoomCamera(0);
  ActiveTutorialClick(0);
}

void PopsicleBlenderManager::StartRefrigerator() {
  // Puts the fridge into WaitClose from whatever status it had, without checking that the tray is
  // inside.
  if (RefrigeratorCtr* fridge = m_RefrigeratorCtr.get()) fridge->StartRefrigerator();
}

void PopsicleBlenderManager::EndRefrigerator() { WaitStartRefrigerator(); }

ZS_COMPONENT(PopsicleBlenderManager)
