/*
 * Provides the hints, sounds, delays and scene changes that a derived manager calls from its own
 * steps. The hand, the sound bank and the button group are looked up on each call, and the call
 * does nothing when they are absent. The scene to reload is the name the derived class gave the
 * constructor.
 */
#include "food/dish_manager.h"

#include "audio/audio_mn.h"
#include "flow/scene_transition.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "menus/tutorial_ctr.h"
#include "menus/ui_controll_fruits.h"

using namespace zs;

void DishManager::PlaySetting(const std::string& clip) {
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayAudioSetting(clip, false, 1, 0, nullptr);
}

void DishManager::ActiveTutorialDrag(int _Index) {
  // The index comes from code but the list from content, so a short list must not be read past its
  // end: with two hints, 0 and 1 pass and 2 returns.
  if (_Index < 0 || _Index >= int(m_ListPointTutorialDarg.size())) return;
  const PointStartEnd& p = m_ListPointTutorialDarg[size_t(_Index)];
  TutorialCtr* hand = TutorialCtr::ST_Instance();
  if (!hand || !p.p_TransStart || !p.p_TransEnd) return;
  Vec3 a = p.p_TransStart->position(), b = p.p_TransEnd->position();
  hand->InitHand({a.x, a.y}, {b.x, b.y});
}

void DishManager::WaitCallAction(float _Timer, Action _Action) {
  // No wait asked still defers the call: to the end of this frame, after everything has drawn.
  StartCoroutine(_Timer > 0 ? GameUtils::DelayCallBack(_Timer, std::move(_Action))
                            : GameUtils::AtEndOfFrame(std::move(_Action)));
}

void DishManager::PlayAudioTake() { PlaySetting(ClipTake); }
void DishManager::PlayFailRoll() { PlaySetting(ClipFailRoll); }

void DishManager::Click() {
  if (TutorialCtr* hand = TutorialCtr::ST_Instance()) hand->DeActiveHand();
}

void DishManager::ResetScene() { CSceneTransitionManager::LoadSceneWithTransition(m_SceneSelf); }
void DishManager::LoadMenuCooking() { CSceneTransitionManager::LoadSceneWithTransition(SceneMenuCooking); }
void DishManager::LoadMenu() { CSceneTransitionManager::LoadSceneWithTransition(SceneMenu); }
void DishManager::LoadSTBScene() { CSceneTransitionManager::LoadSceneWithTransition(SceneSTB); }

void DishManager::AddUIChooseGL() {
  // Saved before the group is looked up, so the status is recorded even when there is no UI.
  DataCtr::ST_Instance()->SaveStatus(DataCtr::FRUIT_SCENE::Zestrels_MenuCooking);
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->ActiveGroupBtnGL();
}
