/*
 * Runs the cake scene as a chain of callbacks. Start picks the fruit and loads its cake template;
 * the decorator on it hands over its steps through CreateAction, and ActiveAction runs them one
 * per call. A step sets the bag or the plate to work, that tool reports its end here, the report
 * goes on to the decorator, and the decorator's answer leads, after a pause, back to ActiveAction.
 * The step list and its index are the state behind this loop: the index moves forward until
 * CreateAction rewinds it, and a call past the last step starts the final.
 */
#include "food/cake_decor_manager.h"

#include <filesystem>

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "components/click_event.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "food/cake_decor_parts.h"
#include "frame/game_utils.h"
#include "menus/tutorial_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
// Ties message names to methods during static initialisation. The strings are the lookup keys, so
// renaming a method leaves its message intact while changing a string does not. The && chain stops
// at the first Register that returns false.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<CakeDecorManager>("ResetScene", &CakeDecorManager::ResetScene) &&
    Messages::Register<CakeDecorManager>("LoadMenuCooking", &CakeDecorManager::LoadMenuCooking) &&
    Messages::Register<CakeDecorManager>("LoadMenu", &CakeDecorManager::LoadMenu) &&
    Messages::Register<CakeDecorManager>("LoadSTBScene", &CakeDecorManager::LoadSTBScene) &&
    Messages::Register<CakeDecorManager>("Next", &CakeDecorManager::Next) &&
    Messages::Register<CakeDecorManager>("Back", &CakeDecorManager::Back) &&
    Messages::Register<CakeDecorManager>("AddUIChooseGL", &CakeDecorManager::AddUIChooseGL);

using S = DataCtr::FRUIT_SCENE;
using Fruit_Name = CakeDecorManager::Fruit_Name;

// The enumerator's own name serves as the scene name, so renaming an FRUIT_SCENE value changes
// which scene is asked for.
void FadeTo(S scene) {
  CSceneTransitionManager::LoadSceneWithTransition(std::string(EnumName(scene)),
                                                   ENumCollection::SceneTransitionType::Fade);
}
}  // namespace

// m_CakeDecorCtr is absent because it is found at run time, in OnTemplate.
void CakeDecorManager::Fields(FieldList<CakeDecorManager>& f) {
  f.add("m_BgFinish", &CakeDecorManager::m_BgFinish)
      .add("m_PastryBagCtr", &CakeDecorManager::m_PastryBagCtr)
      .add("m_GetFruitsDecorCtr", &CakeDecorManager::m_GetFruitsDecorCtr)
      .add("m_TransPosCamEnd", &CakeDecorManager::m_TransPosCamEnd);
}

Fruit_Name CakeDecorManager::CakeFruitFor(Fruit_Name fruit) {
  return fruit == Fruit_Name::Apple ? Fruit_Name::Banana : fruit;
}

// Expects the neighbour already chosen, not the current fruit: it merely replaces Apple. Going
// forward onto Apple gives Banana, going back onto it gives Watermelon, and Cherries stays
// Cherries either way.
Fruit_Name CakeDecorManager::NeighbourFruit(Fruit_Name fruit, bool next) {
  if (fruit == Fruit_Name::Apple) return next ? Fruit_Name::Banana : Fruit_Name::Watermelon;
  return fruit;
}

// The first manager to wake keeps the slot; OnDestroy empties it only for its holder, so the end
// of a second manager leaves the first reachable.
void CakeDecorManager::Awake() {
  if (!ST_Instance) ST_Instance = this;
}

void CakeDecorManager::OnDestroy() {
  if (ST_Instance.get() == this) ST_Instance = nullptr;
}

void CakeDecorManager::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadMenu(); }));
  }

  DataCtr* data = DataCtr::ST_Instance();
  const std::string fruit(EnumName(CakeFruitFor(data->GetNameFruitEnum())));
  // A fruit without a cake of its own decorates the banana's, rather than leaving the child
  // in a scene without steps.
  const std::string own = DataCtr::FruitTemplatePath(DataCtr::FruitTemplate::CakeDecor, fruit);
  // With an error_code the file test reports failure as false instead of throwing, so an
  // unreadable path also ends in the Banana cake.
  std::error_code ec;
  const bool hasOwn = std::filesystem::is_regular_file(Resources::AssetPath("Resources/" + own + ".json"), ec);
  StartCoroutine(data->LoadGameObjCakeDecor(
      hasOwn ? fruit : std::string(EnumName(Fruit_Name::Banana)),
      Bind<std::shared_ptr<Prefab>>(this, [this](std::shared_ptr<Prefab> tpl) { OnTemplate(tpl); })));

  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->StopAllAudioST();
}

// If the template's object has no CakeDecorCtr the reference stays null, and the calls that would
// be passed on to the decorator do nothing.
void CakeDecorManager::OnTemplate(const std::shared_ptr<Prefab>& tpl) {
  GameObject* go = Instantiate(tpl);
  if (!go) return;
  m_CakeDecorCtr = go->GetComponent<CakeDecorCtr>();
}

// An empty list does not clear the steps: the former ones stay and are run again from index 0.
void CakeDecorManager::CreateAction(std::vector<Action> _ListAction) {
  if (!_ListAction.empty()) m_ListAction = std::move(_ListAction);
  m_IndexAction = 0;
}

// For Banana's two steps, the first call runs the cream (index 0 to 1), the second the fruit (1 to
// 2), and the third finds 2 < 2 false and starts the final. The first call comes from the
// decorator's RunSteps, later ones from EndDecorAllCream and EndDecorAllFruit.
void CakeDecorManager::ActiveAction() {
  if (m_IndexAction < int(m_ListAction.size())) {
    // The step is copied and the index advanced before the call, so a step that itself calls
    // CreateAction or ActiveAction neither destroys the running callable nor repeats itself.
    Action step = m_ListAction[size_t(m_IndexAction)];
    ++m_IndexAction;
    if (step) step();
    return;
  }
  ActiveFinalGame();
}

void CakeDecorManager::ActiveDecorCream(const std::vector<Ref<GameObject>>& _ListCream) {
  if (PastryBagCtr* bag = m_PastryBagCtr.get()) bag->Init(_ListCream);
}

void CakeDecorManager::ActiveDecorFruits(const std::vector<PointStartEnd>& _ListFruits, Ref<ClickEvent> _ClickEvent) {
  // The combo sounds count up within one fruit step, so another fruit step starts again at the
  // first.
  m_IndexSoundCombo = 1;
  if (GetFruitsDecorCtr* plate = m_GetFruitsDecorCtr.get()) plate->Init(_ListFruits, std::move(_ClickEvent));
}

// Called by the bag after its last dollop. The step runner does not advance here; it waits until
// the decorator answers with EndDecorAllCream.
void CakeDecorManager::FinalCreateCream() {
  if (CakeDecorCtr* d = m_CakeDecorCtr.get()) d->FinalDecorCream();
}

void CakeDecorManager::FinalDecorFruit() {
  if (CakeDecorCtr* d = m_CakeDecorCtr.get()) d->FinalDecorFruit();
}

void CakeDecorManager::EndDecorAllCream() {
  WaitCallAction(kAfterFlourishSeconds, Bind(this, [this] { ActiveAction(); }));
}

void CakeDecorManager::EndDecorAllFruit() {
  WaitCallAction(kAfterFlourishSeconds, Bind(this, [this] { ActiveAction(); }));
}

// Measured from the last ActiveAction: the decorator's end object shows at 0 s, zoom and music
// start at 1 s, and the storyboard is loaded at 8 s (1 + 7).
void CakeDecorManager::ActiveFinalGame() {
  if (CakeDecorCtr* d = m_CakeDecorCtr.get()) d->ActiveFinalGame();
  WaitCallAction(kFinalZoomDelay, Bind(this, [this] {
                   // The finish background and the voice hang on the zoom's completion, so without
                   // a camera target or a CameraZoomCtr both are left out. The music and the
                   // storyboard timer below run regardless.
                   if (Transform* at = m_TransPosCamEnd.get())
                     if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get())
                       zoom->ZoomCamera(at->position(), zoom->p_SizeDefault(), Bind(this, [this] {
                                          if (GameObject* bg = m_BgFinish.get()) bg->SetActive(true);
                                          if (AudioManager* voice = AudioManager::Instance())
                                            voice->PlayNewSoundV1(ClipVoice, 1);
                                        }));
                   PlayAudioFinal();
                   WaitCallAction(kFinalWaitSeconds, Bind(this, [this] { LoadSTBScene(); }));
                 }));
}

void CakeDecorManager::WaitClickCreateCream() {
  TutorialCtr* hand = TutorialCtr::ST_Instance();
  PastryBagCtr* bag = m_PastryBagCtr.get();
  // The bag calls this once its glide has ended; m_PosTutorial moves with the bag, so reading it
  // earlier would place the hand along the way.
  if (hand && bag && bag->m_PosTutorial) hand->ActiveClick(bag->m_PosTutorial->position());
}

void CakeDecorManager::ClickCreateCream() {
  if (TutorialCtr* hand = TutorialCtr::ST_Instance(); hand && hand->p_IsAcive()) hand->DeActiveHand();
}

void CakeDecorManager::WaitClickGetFruit() {
  if (GetFruitsDecorCtr* plate = m_GetFruitsDecorCtr.get()) plate->StartCheckTutorial();
}

// The scene's effects and music pass through here and stay silent without an AudioMNFruit. The
// final voice is the exception and goes through AudioManager.
void CakeDecorManager::PlayAudio(const std::string& clip) {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayAudioSetting(clip, false, 1, 0, nullptr);
}

void CakeDecorManager::PlayAudioCream() { PlayAudio(ClipCream); }
void CakeDecorManager::PlayAudioCreamEnd() { PlayAudio(ClipCreamEnd); }

void CakeDecorManager::PlayAudioCombo() {
  // The index runs from 1 to 10. After the tenth piece it stands at 11, so further pieces in the
  // same step land without a combo sound.
  if (m_IndexSoundCombo > kComboCount) return;
  PlayAudio(ClipCombo + std::to_string(m_IndexSoundCombo));
  ++m_IndexSoundCombo;
}

void CakeDecorManager::PlayAudioFinal() {
  PlayAudio(ClipFinalMusic);
  PlayAudio(ClipAppear);
}

void CakeDecorManager::PlayAudioFinalGetFruit() { PlayAudio(ClipGoodJob); }

void CakeDecorManager::StopAudioCreamEnd() {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->StopAudioST(ClipCreamEnd);
}

// The callers in this class drop the returned handle, so once started they let a delay run on.
RoutineHandle CakeDecorManager::WaitCallAction(float seconds, Action action) {
  return StartCoroutine(GameUtils::DelayCallBack(seconds, std::move(action)));
}

void CakeDecorManager::ResetScene() { FadeTo(S::Zestrels_MNG_Cake); }
void CakeDecorManager::LoadMenuCooking() { FadeTo(S::Zestrels_MenuCooking); }
void CakeDecorManager::LoadMenu() { FadeTo(S::Zestrels_Menu); }
void CakeDecorManager::LoadSTBScene() { FadeTo(S::Zestrels_Storyboard); }

// The new fruit is saved before the scene is loaded again, because Start reads the fruit from
// DataCtr to choose the cake. Back follows the same order.
void CakeDecorManager::Next() {
  DataCtr* data = DataCtr::ST_Instance();
  data->SaveNameFruit(NeighbourFruit(data->GetNameFruitNext(true), true));
  ResetScene();
}

void CakeDecorManager::Back() {
  DataCtr* data = DataCtr::ST_Instance();
  data->SaveNameFruit(NeighbourFruit(data->GetNameFruitNext(false), false));
  ResetScene();
}

void CakeDecorManager::AddUIChooseGL() {
  // The status is saved even when there is no UI to show the button group.
  DataCtr::ST_Instance()->SaveStatus(S::Zestrels_MenuCooking);
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->ActiveGroupBtnGL();
}

ZS_COMPONENT(CakeDecorManager)
