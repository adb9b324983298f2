/*
 * Runs the baking scene as a chain of steps, each started by a player action or by the completion
 * callback of the step before. Start loads the pie and shows the first hint; landed pieces come
 * back through EndGetFruit, and the last one leads to the close-up, the crust, the camera move and
 * the oven's two swipes, until FinalMachine schedules the storyboard. p_Status is the gate shared
 * with BakingFruitCtr, which also writes it directly: plate and pie presses act only in the status
 * that expects them. The drag hint runs beside this on an idle count kept in Update.
 */
#include "food/baking_manager.h"

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "food/baking_parts.h"
#include "frame/game_utils.h"
#include "menus/tutorial_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
// Runs during static initialisation. The && chain stops at the first Register that yields false,
// and the names after it would then stay unregistered.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<BakingManager>("ResetScene", &BakingManager::ResetScene) &&
    Messages::Register<BakingManager>("ChangeFruits", &BakingManager::ChangeFruits) &&
    Messages::Register<BakingManager>("LoadMenuCooking", &BakingManager::LoadMenuCooking) &&
    Messages::Register<BakingManager>("LoadMenu", &BakingManager::LoadMenu) &&
    Messages::Register<BakingManager>("AddUIChooseGL", &BakingManager::AddUIChooseGL) &&
    Messages::Register<BakingManager>("WaitClickCake", &BakingManager::WaitClickCake);

using S = DataCtr::FRUIT_SCENE;

TutorialCtr* Hand() { return TutorialCtr::ST_Instance(); }
Vec2 Flat(const Transform* t) { return {t->position().x, t->position().y}; }
}  // namespace

// The strings are the keys under which content sets these members, so renaming one means changing
// the content too. m_ListPointTutorialDragFruit is absent because Start builds it from the pie.
void BakingManager::Fields(FieldList<BakingManager>& f) {
  f.add("m_MachineCtr", &BakingManager::m_MachineCtr)
      .add("m_ListTransPosCam", &BakingManager::m_ListTransPosCam)
      .add("m_PosZoomCamFinal", &BakingManager::m_PosZoomCamFinal)
      .add("m_BGFinish", &BakingManager::m_BGFinish)
      .add("m_ValueZoomCameCake", &BakingManager::m_ValueZoomCameCake)
      .add("m_PosPointTutorialDragMachineOpen", &BakingManager::m_PosPointTutorialDragMachineOpen)
      .add("m_PosPointTutorialDragMachineClose", &BakingManager::m_PosPointTutorialDragMachineClose)
      .add("m_PosTutorialClickCake", &BakingManager::m_PosTutorialClickCake)
      .add("m_TimerActiveTutorial", &BakingManager::m_TimerActiveTutorial);
}

// The result's name picks both the pie template and the oven skin in Start, so a fruit added here
// needs both.
BakingManager::Fruit_Name BakingManager::BakingFruitFor(Fruit_Name fruit) {
  return fruit == Fruit_Name::Banana ? Fruit_Name::Banana : Fruit_Name::Apple;
}

BakingManager::Fruit_Name BakingManager::OtherBakingFruit(Fruit_Name fruit) {
  return fruit == Fruit_Name::Apple ? Fruit_Name::Banana : Fruit_Name::Apple;
}

// The first instance to wake keeps the slot; a later one leaves it alone.
void BakingManager::Awake() {
  if (!ST_Instance) ST_Instance = this;
  m_MainCam = Camera::main();
}

// Clears the slot only when it holds this object, so destroying a second instance does not unset
// the first.
void BakingManager::OnDestroy() {
  if (ST_Instance.get() == this) ST_Instance = nullptr;
}

// The order matters: the pie has to be loaded before its pieces can be turned into hints, and the
// hints have to exist before the first one is shown.
void BakingManager::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadMenu(); }));
  }

  DataCtr* data = DataCtr::ST_Instance();
  const std::string fruit(EnumName(BakingFruitFor(data->GetNameFruitEnum())));
  if (MachineBakingCtr* oven = m_MachineCtr.get()) oven->SetSkin(fruit);
  // The loader hands the template over within its first step, so the pie exists from here on.
  StartCoroutine(data->LoadGameObjBaking(
      fruit, Bind<std::shared_ptr<Prefab>>(this, [this](std::shared_ptr<Prefab> tpl) { OnTemplate(tpl); })));

  // Opens the plate: ClickGetFruit hands out a piece in this status only.
  p_Status = Status::WaitClickGetFruit;
  m_ListPointTutorialDragFruit.clear();
  if (BakingFruitCtr* pie = m_BakingFruitCtr.get())
    for (const BakingData& d : pie->p_ListData()) {
      // A piece lacking either object still gets an entry with that end unset;
      // ActiveTutorialDragFruit skips such entries.
      PointStartEnd p;
      if (GameObject* s = d.p_SkinStart.get()) p.p_TransStart = s->transform();
      if (GameObject* e = d.p_SkinEnd.get()) p.p_TransEnd = e->transform();
      m_ListPointTutorialDragFruit.push_back(p);
    }
  m_IndexSoundCombo = 1;
  // This only allows releases to start the idle count. m_IsCheckTutorial is still false, so after
  // the hint shown here the count begins with the first release.
  StartCheckActiveTutorialDragFruits();
  ActiveTutorialDragFruit();

  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayMusicBGRD();
}

// If nothing was instantiated both pie references stay unset, the hint list stays empty and the
// later steps skip the pie.
void BakingManager::OnTemplate(const std::shared_ptr<Prefab>& tpl) {
  GameObject* go = Instantiate(tpl);
  if (!go) return;
  m_BakingFruit = go;
  m_BakingFruitCtr = go->GetComponent<BakingFruitCtr>();
}

void BakingManager::Update() {
  // A release restarts the idle count while the pieces are being placed.
  if (m_IsCheckTutorialDragFruits && Input::GetMouseButtonUp(0)) {
    m_TimerCheckTutorial = 0;
    m_IsCheckTutorial = true;
  }
  if (!m_IsCheckTutorial) return;
  m_TimerCheckTutorial += Time::deltaTime();
  // Fires once per count: with the default of 5, the first frame whose sum exceeds 5 seconds
  // clears the flag, and another release is needed to count again. A hand already on screen is
  // left as it is.
  if (m_TimerCheckTutorial > m_TimerActiveTutorial) {
    m_IsCheckTutorial = false;
    TutorialCtr* hand = Hand();
    if (!hand || !hand->p_IsAcive()) ActiveTutorialDragFruit();
  }
}

void BakingManager::PlayAudio(const std::string& clip) {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayAudioSetting(clip, false, 1, 0, nullptr);
}

void BakingManager::PlayAudioTake() { PlayAudio(ClipTake); }

// Called once per landed piece. The tenth call plays "Combo-10" and leaves the index at 11, so
// further calls return at the check.
void BakingManager::PlayAudioCombo() {
  if (m_IndexSoundCombo > kComboCount) return;
  PlayAudio(ClipCombo + std::to_string(m_IndexSoundCombo));
  ++m_IndexSoundCombo;
}

// ClickGetFruit has set the status when it handed the piece out: EndGetFruit for the last piece,
// None for the others. None therefore means that more pieces remain, and the plate is opened
// again.
void BakingManager::EndGetFruit() {
  if (p_Status == Status::EndGetFruit) {
    AllPiecesPlaced();
    return;
  }
  p_Status = Status::WaitClickGetFruit;
}

// The status stays EndGetFruit during the zoom, so presses on the plate or the pie start nothing
// until WaitClickCake. That step hangs on the zoom's callback, hence the need for stop [0] and a
// CameraZoomCtr.
void BakingManager::AllPiecesPlaced() {
  if (BakingFruitCtr* pie = m_BakingFruitCtr.get()) pie->ShowFruitsFinal();
  StopCheckActiveTutorialDragFruits();
  if (!m_ListTransPosCam.empty() && m_ListTransPosCam[0])
    if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get())
      zoom->ZoomCamera(m_ListTransPosCam[0]->position(), m_ValueZoomCameCake, Bind(this, [this] { WaitClickCake(); }));
  PlayAudio(ClipGoodJob);
}

void BakingManager::WaitClickCake() {
  p_Status = Status::WaitClickCake;
  if (TutorialCtr* hand = Hand(); hand && m_PosTutorialClickCake) hand->ActiveClick(m_PosTutorialClickCake->position());
}

void BakingManager::ClickBaking(Action _Action) {
  if (p_Status != Status::WaitClickCake) return;
  // Left before the action runs, so a second press during the crust's fade cannot start the fade
  // again.
  p_Status = Status::None;
  if (_Action) _Action();
  PlayAudio(ClipCrust);
  DeActiveTutorial();
}

void BakingManager::MoveToMachine() {
  // All stops are checked before anything moves, so the camera does not set off on the first leg
  // when the second has no target.
  if (m_ListTransPosCam.size() < 3 || !m_ListTransPosCam[1] || !m_ListTransPosCam[2]) return;
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (!zoom) return;
  zoom->ZoomCamera(
      m_ListTransPosCam[1]->position(), zoom->p_SizeDefault(), Bind(this, [this] {
        // Looked up again because the zoom has taken time and either object may have gone since.
        Camera* cam = m_MainCam.get();
        Transform* stop = m_ListTransPosCam[2].get();
        if (!cam || !stop) return;
        Vec3 to = stop->position();
        // Keeps the camera's own depth, so the move changes x and y only and the stop's z has no
        // effect.
        to.z = cam->transform()->position().z;
        Tweens::DOMove(cam->transform(), to, kMoveToMachineSeconds).SetEase(Ease::Linear).OnComplete(Bind(this, [this] {
          InitMachine();
        }));
      }));
}

// Arms the door before showing the hint. In this status neither the plate nor the pie reacts to a
// press any more.
void BakingManager::InitMachine() {
  p_Status = Status::WaitOpenMachine;
  if (MachineBakingCtr* oven = m_MachineCtr.get()) oven->WaitOpenMachine();
  const PointStartEnd& hint = m_PosPointTutorialDragMachineOpen;
  if (TutorialCtr* hand = Hand(); hand && hint.p_TransStart && hint.p_TransEnd)
    hand->InitHand(Flat(hint.p_TransStart.get()), Flat(hint.p_TransEnd.get()));
}

// The hint goes as soon as the swipe passes; the closing swipe is armed only when the opening
// animation has completed.
void BakingManager::OpenMachine() {
  DeActiveTutorial();
  if (MachineBakingCtr* oven = m_MachineCtr.get()) oven->OpenMachine(Bind(this, [this] { WaitCloseMachine(); }));
}

// p_Status is not changed here and stays WaitOpenMachine to the end; the direction of the swipe is
// kept by CheckDragCtr.
void BakingManager::WaitCloseMachine() {
  if (MachineBakingCtr* oven = m_MachineCtr.get()) oven->WaitCloseMachine();
  const PointStartEnd& hint = m_PosPointTutorialDragMachineClose;
  if (TutorialCtr* hand = Hand(); hand && hint.p_TransStart && hint.p_TransEnd)
    hand->InitHand(Flat(hint.p_TransStart.get()), Flat(hint.p_TransEnd.get()));
}

void BakingManager::CloseMachine() {
  DeActiveTutorial();
  if (MachineBakingCtr* oven = m_MachineCtr.get()) oven->CloseMachine(Bind(this, [this] { FinalMachine(); }));
}

// Reached after the oven's last animation. The background, the two sounds and the timer start at
// once, whether or not a zoom is possible; only the voice waits for the zoom to end. The 5 seconds
// therefore count from here, not from the end of the zoom.
void BakingManager::FinalMachine() {
  if (Transform* at = m_PosZoomCamFinal.get())
    if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get())
      zoom->ZoomCamera(at->position(), zoom->p_SizeDefault(), Bind(this, [] {
                         if (AudioManager* voice = AudioManager::Instance()) voice->PlayNewSoundV1(ClipVoice, 1);
                       }));
  if (GameObject* bg = m_BGFinish.get()) bg->SetActive(true);
  PlayAudio(ClipHeaven);
  PlayAudio(ClipAppear);
  WaitCallAction(kFinishSeconds, Bind(this, [this] { LoadScene(std::string(EnumName(S::Zestrels_Storyboard))); }));
}

// The list follows the order in which pieces are handed out, and ReleasePiece deactivates a landed
// plate piece. With three pieces and the first one landed, entry 0 is skipped and the hand shows
// entry 1. With no usable entry the hand is not touched.
void BakingManager::ActiveTutorialDragFruit() {
  TutorialCtr* hand = Hand();
  if (!hand) return;
  for (const PointStartEnd& p : m_ListPointTutorialDragFruit) {
    Transform* s = p.p_TransStart.get();
    Transform* e = p.p_TransEnd.get();
    if (!s || !e || !s->gameObject()->activeInHierarchy()) continue;
    hand->InitHand(Flat(s), Flat(e));
    return;
  }
}

void BakingManager::DeActiveTutorial() {
  if (TutorialCtr* hand = Hand(); hand && hand->p_IsAcive()) hand->DeActiveHand();
}

void BakingManager::StartCheckActiveTutorialDragFruits() { m_IsCheckTutorialDragFruits = true; }

// Clears the running count as well as the permission; otherwise a count begun by the last release
// could bring the drag hint back during the close-up.
void BakingManager::StopCheckActiveTutorialDragFruits() {
  m_IsCheckTutorialDragFruits = false;
  m_IsCheckTutorial = false;
}

RoutineHandle BakingManager::WaitCallAction(float _Timer, Action _Action) {
  return StartCoroutine(GameUtils::DelayCallBack(_Timer, std::move(_Action)));
}

void BakingManager::LoadScene(const std::string& sceneName) {
  CSceneTransitionManager::LoadSceneWithTransition(sceneName, ENumCollection::SceneTransitionType::Fade);
}

void BakingManager::ResetScene() { LoadScene(std::string(EnumName(S::Zestrels_MNG_Baking))); }

// The fruit is stored before the reload because the new scene's Start reads it to choose the pie
// and the skin.
void BakingManager::ChangeFruits() {
  DataCtr* data = DataCtr::ST_Instance();
  data->SaveNameFruit(OtherBakingFruit(data->GetNameFruitEnum()));
  ResetScene();
}

void BakingManager::LoadMenuCooking() { LoadScene(std::string(EnumName(S::Zestrels_MenuCooking))); }

void BakingManager::LoadMenu() { LoadScene(std::string(EnumName(S::Zestrels_Menu))); }

void BakingManager::AddUIChooseGL() {
  DataCtr::ST_Instance()->SaveStatus(S::Zestrels_MenuCooking);
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->ActiveGroupBtnGL();
}

ZS_COMPONENT(BakingManager)
