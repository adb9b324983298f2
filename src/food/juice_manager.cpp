/*
 * Carries the juice activity from scene start to the storyboard. Awake finds the components on the
 * four stage objects, Start gives them the saved fruit's skin and leaves only the first machine
 * showing, and the step methods then switch the objects on and off in turn. Delays, tweens and
 * camera moves continue through callbacks bound to this manager. The chosen fruit lives in
 * DataCtr, so changing it means saving there and reloading the scene, where Start reads it again.
 */
#include "food/juice_manager.h"

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "components/my_bone_ctroll.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "food/juice_parts.h"
#include "frame/data_ctr.h"
#include "menus/tutorial_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
// The value is not read; initialising it is what registers the button messages.
[[maybe_unused]] const bool kRegistered = DishManager::RegisterSceneButtons<MakeJuiceManager>();

/// The target of the first binding named `bone` on `go`'s bone control; null when none.
Transform* BindingTarget(GameObject* go, const std::string& bone) {
  MyBoneCtroll* bones = go ? go->GetComponent<MyBoneCtroll>() : nullptr;
  if (!bones) return nullptr;
  // The first match wins, so a later binding with the same name is ignored.
  for (const DataControllBone& b : bones->p_ListDataBone)
    if (b.p_NameBone == bone) return b.p_Target.get();
  return nullptr;
}

void SetLocalScale(Transform* t, float s) {
  if (t) t->localScale({s, s, s});
}
}  // namespace

void MakeJuiceManager::Fields(FieldList<MakeJuiceManager>& f) {
  // The hint list is declared in DishManager but added here. The component and bone target
  // references are left out because Awake and SetupPourIntoGlass fill them.
  f.add("m_JuiceMachine1", &MakeJuiceManager::m_JuiceMachine1)
      .add("m_JuiceMachine2", &MakeJuiceManager::m_JuiceMachine2)
      .add("m_JuicePouring", &MakeJuiceManager::m_JuicePouring)
      .add("m_PlateCtr", &MakeJuiceManager::m_PlateCtr)
      .add("m_JuiceDecor", &MakeJuiceManager::m_JuiceDecor)
      .add("m_BGFinish", &MakeJuiceManager::m_BGFinish)
      .add("m_TransPosMove", &MakeJuiceManager::m_TransPosMove)
      .add("m_TransPosCamera", &MakeJuiceManager::m_TransPosCamera)
      .add("m_TransPosCameraEnd", &MakeJuiceManager::m_TransPosCameraEnd)
      .add("m_ValueZoomCam1", &MakeJuiceManager::m_ValueZoomCam1)
      .add("m_ValueZoomCam2", &MakeJuiceManager::m_ValueZoomCam2)
      .add("m_ListPointTutorialDarg", &MakeJuiceManager::m_ListPointTutorialDarg)
      .add("m_TransPosClick", &MakeJuiceManager::m_TransPosClick)
      .add("m_SizeBGFnIpad", &MakeJuiceManager::m_SizeBGFnIpad)
      .add("m_SizeBGFnNotIpad", &MakeJuiceManager::m_SizeBGFnNotIpad);
}

void MakeJuiceManager::Awake() {
  // The first manager keeps the slot; OnDestroy clears it only for that same object, so a second
  // one going away leaves it intact.
  if (!ST_Instance) ST_Instance = this;
  if (GameObject* go = m_JuiceMachine1.get()) m_JuiceMachineCtr = go->GetComponent<JuiceMachineCtr>();
  if (GameObject* go = m_JuiceMachine2.get()) m_JuiceMachineCtr2 = go->GetComponent<JuiceMachineCtr2>();
  if (GameObject* go = m_JuicePouring.get()) m_GlassCtr = go->GetComponent<GlassCtr>();
  if (GameObject* go = m_JuiceDecor.get()) m_MakeJuiceDecorCtr = go->GetComponent<MakeJuiceDecorCtr>();
}

void MakeJuiceManager::OnDestroy() {
  if (ST_Instance.get() == this) ST_Instance.reset();
}

void MakeJuiceManager::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);

  // Stays true when there is no camera control, which selects m_SizeBGFnIpad.
  bool ipad = true;
  if (CameraMultiResolution_2* cam = CameraMultiResolution_2::St_Instance.get()) {
    cam->GetDevice();
    ipad = cam->p_Device() == DEVICE::Ipad;
  }
  SetSizeBGFinsh(ipad ? m_SizeBGFnIpad : m_SizeBGFnNotIpad);
  SetSizeCam(m_ValueZoomCam1);

  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadMenu(); }));
  }

  const std::string fruit = DataCtr::ST_Instance()->GetNameFruit();
  // Skins are set on all four now, so the later steps only have to activate an object.
  if (JuiceMachineCtr* c = m_JuiceMachineCtr.get()) c->ChangeSkin(fruit);
  if (JuiceMachineCtr2* c = m_JuiceMachineCtr2.get()) c->ChangeSkin(fruit);
  if (GlassCtr* c = m_GlassCtr.get()) c->ChangeSkin(fruit);
  if (MakeJuiceDecorCtr* c = m_MakeJuiceDecorCtr.get()) c->ChangeSkin(fruit);
  for (GameObject* go : {m_JuiceMachine2.get(), m_JuicePouring.get(), m_JuiceDecor.get()})
    if (go) go->SetActive(false);

  ActiveTutorialDrag(0);
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayMusicBGRD();
}

// ---- steps ----

void MakeJuiceManager::SetUpMachine() {
  if (GameObject* blender = m_JuiceMachine2.get()) blender->SetActive(true);
  MoveAndZoomCam(m_TransPosCamera.get(), m_ValueZoomCam2, kZoomBlenderSpeed);
  ActiveTutorialClick();
}

void MakeJuiceManager::DeActiveAddFruits(float _Timer) {
  // The wait runs on the manager, not on the machine it hides.
  WaitCallAction(_Timer, Bind(this, [this] {
                   if (GameObject* go = m_JuiceMachine1.get()) go->SetActive(false);
                 }));
}

void MakeJuiceManager::SetupPourIntoGlass() {
  if (GameObject* glass = m_JuicePouring.get()) glass->SetActive(true);

  // Kept in members because the tween callbacks below read two of them again after this method has
  // returned.
  m_transCupTarget1 = BindingTarget(m_JuiceMachine2.get(), BoneCup);
  m_transMachineTarget = BindingTarget(m_JuiceMachine2.get(), BoneMachine);
  m_transCupTarget2 = BindingTarget(m_JuicePouring.get(), BoneCup);
  m_transGlassTarget = BindingTarget(m_JuicePouring.get(), BoneGlass);

  // The blender's cup vanishes in the same call that shows the pouring one, so the two are not
  // seen together.
  SetLocalScale(m_transCupTarget1.get(), 0);
  SetLocalScale(m_transCupTarget2.get(), 1);

  Transform* away = m_TransPosMove.get();
  // The blender is deactivated only when its machine has finished moving away, after 1 second.
  // Without a target or a place to move to, it stays active.
  if (Transform* machine = m_transMachineTarget.get(); machine && away) {
    Tweens::DOMove(machine, away->position(), kMoveMachineSeconds).OnComplete(Bind(this, [this] {
      SetLocalScale(m_transMachineTarget.get(), 0);
      if (GameObject* blender = m_JuiceMachine2.get()) blender->SetActive(false);
    }));
  }

  if (Transform* glass = m_transGlassTarget.get(); glass && away) {
    // Read before the glass is moved away, since this is where the jump must land; read
    // afterwards, it would give the away position.
    Vec3 home = glass->position();
    glass->position(away->position());
    SetLocalScale(glass, 1);
    // The collider on the cup target's parent is enabled only once the glass has landed.
    Tweens::DOJump(glass, home, kGlassJumpHeight, 1, kGlassJumpSeconds).OnComplete(Bind(this, [this] {
      Transform* cup = m_transCupTarget2.get();
      Transform* handle = cup ? cup->parent() : nullptr;
      if (BoxCollider2D* box = handle ? handle->gameObject()->GetComponent<BoxCollider2D>() : nullptr)
        box->enabled(true);
    }));
  }

  ActiveTutorialDrag(1);
}

void MakeJuiceManager::EndJuicePouring() {
  if (GameObject* glass = m_JuicePouring.get()) glass->SetActive(false);
  if (GameObject* decor = m_JuiceDecor.get()) decor->SetActive(true);
}

void MakeJuiceManager::ActiveFinalGame() {
  // The second wait starts together with the camera move, not on its arrival, so the scene is left
  // 6 + 5 = 11 seconds after this call. Both run on the manager, so EndJuicePouring hiding the
  // glass does not stop them.
  WaitCallAction(kFinalDelay, Bind(this, [this] {
                   MoveCam(m_TransPosCameraEnd.get(), kMoveCamEndSpeed);
                   if (GameObject* bg = m_BGFinish.get()) bg->SetActive(true);
                   PlayAudioFinal();
                   WaitCallAction(kLeaveAfterMove, Bind(this, [this] { EndGame(); }));
                 }));
}

void MakeJuiceManager::EndGame() { LoadSTBScene(); }

void MakeJuiceManager::ActiveTutorialClick() {
  TutorialCtr* hand = TutorialCtr::ST_Instance();
  if (hand && m_TransPosClick) hand->ActiveClick(m_TransPosClick->position());
}

void MakeJuiceManager::MoveAndZoomCam(Transform* _Target, float _Size, float _Speed) {
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (!_Target || !zoom) return;
  zoom->ZoomCamera(_Target->position(), _Size, _Speed, nullptr);
}

void MakeJuiceManager::MoveCam(Transform* _Target, float _Speed) {
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (!_Target || !zoom) return;
  // The voice hangs on the arrival callback, so a missing target or zoom control skips it as well.
  zoom->MoveCamera(_Target->position(), _Speed, Bind(this, [] {
                     if (AudioManager* sound = AudioManager::Instance()) sound->PlayNewSoundV1(ClipVoice, 1);
                   }));
}

void MakeJuiceManager::SetSizeCam(float _Size) {
  if (CameraMultiResolution_2* cam = CameraMultiResolution_2::St_Instance.get()) cam->SetOrthographicSize(_Size);
}

void MakeJuiceManager::SetSizeBGFinsh(Vec2 _Size) {
  if (GameObject* bg = m_BGFinish.get()) bg->transform()->localScale({_Size.x, _Size.y, 0});
}

void MakeJuiceManager::PlayAudioFinal() {
  PlaySetting(ClipAward);
  PlaySetting(ClipAppear);
}

// ---- scene changes ----

void MakeJuiceManager::StepFruit(bool next) {
  DataCtr* hub = DataCtr::ST_Instance();
  // Two passes at most. If the first save lands on Banana, the second moves one further in the
  // same direction; on another fruit the loop ends after one save.
  for (int step = 0; step < 2; ++step) {
    if (next)
      hub->SaveFruitNext();
    else
      hub->SaveFruitBack();
    if (hub->GetNameFruit() != FruitSkipped) break;
  }
}

void MakeJuiceManager::LoadNext() {
  // Must come before the reload, because the new scene's Start takes its skins from the saved
  // fruit.
  StepFruit(true);
  ResetScene();
}

void MakeJuiceManager::LoadBack() {
  StepFruit(false);
  ResetScene();
}

ZS_COMPONENT(MakeJuiceManager)
