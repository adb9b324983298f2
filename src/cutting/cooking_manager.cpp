/*
 * Runs the cutting scene from its start to the scene change that leaves it. Start reads the fruit
 * first, because the camera size and the closing voice both depend on m_Fruit, and the cutting set
 * arrives through a callback of the loading routine. Every way out, whether the ending, the home
 * button or a change of fruit, goes through LoadWithFade. The sound methods look up the bank at
 * each call and do nothing when there is none, so callers need no check of their own.
 */
#include "cutting/cooking_manager.h"

#include <memory>
#include <string>

#include "audio/audio_mn.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

using namespace zs;

namespace {
void LoadWithFade(const std::string& scene) {
  // The request carries the scene's name, so it holds whatever becomes of this scene; a
  // request made while a transition runs is dropped by the service.
  CSceneTransitionManager::LoadSceneWithTransition(scene, ENumCollection::SceneTransitionType::Fade);
}

// The enumerator's own name is the scene name that gets loaded, so renaming an enumerator in
// FRUIT_SCENE changes which scene is asked for.
std::string SceneName(DataCtr::FRUIT_SCENE s) { return std::string(EnumName(s)); }
}  // namespace

void CookingManager::Fields(FieldList<CookingManager>& f) {
  f.add("m_Fruit", &CookingManager::m_Fruit)
      .add("m_SizeScreenNotIpad", &CookingManager::m_SizeScreenNotIpad)
      .add("m_SizeScreenIpad", &CookingManager::m_SizeScreenIpad)
      .add("m_SizeScreenIpadGrape", &CookingManager::m_SizeScreenIpadGrape)
      .add("m_IndexSoundCombo", &CookingManager::m_IndexSoundCombo);
}

void CookingManager::Awake() {
  // A second manager alive at the same time does not replace the first; callers that go through
  // ST_Instance keep reaching the first one.
  if (!ST_Instance) ST_Instance = this;
}

void CookingManager::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
  Init();
  // Must follow Init: with m_Fruit still at its default Apple, a grape on a 4:3 screen would get
  // 640 instead of 750.
  SetUpScreen();
  AddUI();
  PlayMusicBG();
}

// ---- scene start ----

void CookingManager::Init() {
  m_Fruit = DataCtr::ST_Instance()->GetNameFruitEnum();
  StartCoroutine(LoadCuttingSet());
}

// Loads the set under the fruit's enumerator name, so that name has to match the content. The
// callback is bound to this manager and creates the set only while the manager lives.
Routine CookingManager::LoadCuttingSet() {
  // The loader hands the template over within its first step, so the set (and its
  // controller) exists from the first frame.
  DataCtr::TemplateCallback take = Bind<std::shared_ptr<Prefab>>(this, [](std::shared_ptr<Prefab> tpl) {
    // The copy is switched on explicitly, so a template stored inactive still appears; a failed
    // instantiation is skipped.
    if (GameObject* go = Instantiate(tpl)) go->SetActive(true);
  });
  co_await DataCtr::ST_Instance()->LoadGameObjCooking(std::string(EnumName(m_Fruit)), take);
}

void CookingManager::SetUpScreen() {
  if (CameraMultiResolution_2* fit = CameraMultiResolution_2::St_Instance.get()) {
    // Starts from the size for screens that are not 4:3 and replaces it only for the Ipad class.
    // With the defaults, a grape gets 750 on Ipad and 550 elsewhere, while an apple gets 640 and
    // 550.
    float size = m_SizeScreenNotIpad;
    if (fit->p_Device() == DEVICE::Ipad) size = m_Fruit == Fruit_Name::Grape ? m_SizeScreenIpadGrape : m_SizeScreenIpad;
    fit->SetOrthographicSize(size);
  }
  // Read back from the camera after the fit above, so the zoom service returns to the fitted size.
  // Without a fitter it takes whatever size the camera already has.
  if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get())
    if (Camera* cam = Camera::main()) zoom->p_SizeDefault(cam->orthographicSize());
}

void CookingManager::AddUI() {
  UIControllFruits* ui = UIControllFruits::Instance();
  if (!ui) return;
  // Hiding comes first; in the other order the home button would be hidden again straight after
  // being shown.
  ui->DeActiveAllBtn();
  ui->ActiveHome(Bind(this, [this] { LoadMenu(); }));
}

// ---- the activity ----

void CookingManager::EndCutFruits(float _TimerWait) {
  PlayAudioFinal();
  // The wait is a routine of this manager and its callback is bound to it, so the scene change
  // happens only if the manager is still there when the time is up.
  WaitCallAction(_TimerWait, Bind(this, [this] {
                   StopAudioEffect();
                   LoadSceneNext();
                 }));
}

void CookingManager::LoadSceneNext() { LoadWithFade(DataCtr::ST_Instance()->GetSceneNext()); }
void CookingManager::LoadMenu() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_Menu)); }
void CookingManager::LoadScene() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_Takecare)); }
void CookingManager::LoadSceneCake_Decor() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_MNG_Cake)); }
void CookingManager::LoadSceneMake_Juice() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_MNG_Juice)); }
void CookingManager::LoadScenePopsicle() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_MNG_Popsicle)); }
void CookingManager::LoadSceneBaking() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_MNG_Baking)); }
void CookingManager::ResetScene() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_MNG_Cooking)); }
void CookingManager::LoadMenuCooking() { LoadWithFade(SceneName(DataCtr::FRUIT_SCENE::Zestrels_MenuCooking)); }

// The new fruit has to be stored before the reload, because the reloaded scene's manager reads it
// from the data hub in Init. m_Fruit of this manager stays as it was.
void CookingManager::Next() {
  DataCtr::ST_Instance()->SaveFruitNext();
  ResetScene();
}

void CookingManager::Back() {
  DataCtr::ST_Instance()->SaveFruitBack();
  ResetScene();
}

void CookingManager::WaitCallAction(float _Timer, Action _Action) {
  StartCoroutine(GameUtils::DelayCallBack(_Timer, std::move(_Action)));
}

// ---- sounds ----

void CookingManager::PlayOnce(const std::string& clip, float volume) {
  // The second argument is the loop flag: false here, true in PlayAudioCutFruit1, which is why
  // that sound needs its matching stop call.
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayAudioSetting(clip, false, volume, 0, nullptr);
}

void CookingManager::Stop(const std::string& clip) {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->StopAudioST(clip);
}

void CookingManager::PlayAudioTake() { PlayOnce(ClipTake); }
void CookingManager::PlayAudioSlip() { PlayOnce(ClipSlip, 0.3f); }
void CookingManager::PlayAudioJump() { PlayOnce(ClipJump); }
void CookingManager::PlayAudioJumpShort() { PlayOnce(ClipJumpShort); }
void CookingManager::PlayAudioZoom() { PlayOnce(ClipZoom); }
void CookingManager::PlayAudioZoomOut() { PlayOnce(ClipZoomOut); }
void CookingManager::PlayAudioShowPlate() { PlayOnce(ClipShowPlate); }
void CookingManager::PlayAudioEffect() { PlayOnce(ClipEffect); }
void CookingManager::StopAudioEffect() { Stop(ClipEffect); }
void CookingManager::PlayAudioWin() { PlayOnce(ClipWin); }
void CookingManager::PlayAudioExactly() { PlayOnce(ClipExactly); }

void CookingManager::PlayAudioFinal() {
  if (m_Fruit == Fruit_Name::Cherries || m_Fruit == Fruit_Name::Grape)
    PlayAudioExactly();
  else
    PlayAudioWin();
}

void CookingManager::PlayAudioTutorialCut() { PlayOnce(ClipTutorialCut); }
void CookingManager::StopAudioTutorialCur() { Stop(ClipTutorialCut); }

void CookingManager::PlayAudioCutFruit1() {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayAudioSetting(ClipCutFruit1, true, 1, 0, nullptr);
}
void CookingManager::StopAudioCutFruit1() { Stop(ClipCutFruit1); }
void CookingManager::PlayAudioCutFruitVertical() { PlayOnce(ClipCutFruitVertical); }
void CookingManager::StopAudioCutFruitVertical() { Stop(ClipCutFruitVertical); }
void CookingManager::PlayAudioCutFruitHorizontal() { PlayOnce(ClipCutFruitHorizontal); }
void CookingManager::StopAudioCutFruitHorizontal() { Stop(ClipCutFruitHorizontal); }

// The number is checked before it is used, so 10 still plays "Combo-10", the counter becomes 11
// and later calls return at once. The counter grows even when there is no bank to play the voice,
// and nothing in this class sets it back.
void CookingManager::PlayAudioCombo() {
  if (m_IndexSoundCombo > kMaxSoundCombo) return;
  PlayOnce(ClipComboPrefix + std::to_string(m_IndexSoundCombo));
  ++m_IndexSoundCombo;
}

void CookingManager::PlayMusicBG() {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayMusicBGRD();
}

ZS_COMPONENT(CookingManager)
