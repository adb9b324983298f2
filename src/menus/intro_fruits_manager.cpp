/*
 * Runs the title screen as a chain of callbacks. Start plays the title once and leaves a
 * completion listener on the skeleton's control. When it fires, the listener removes itself,
 * queues the idle loop, reveals the play button and starts the voice. The play button silences the
 * title music and requests the menu scene. A missing skeleton, button or audio bank skips its own
 * step.
 */
#include "menus/intro_fruits_manager.h"

#include "audio/audio_mn.h"
#include "components/spine_controll.h"
#include "flow/scene_transition.h"
#include "frame/game_utils.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/routine/routine.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
[[maybe_unused]] const bool kRegistered =
    Messages::Register<IntroFruitsManager>("ClickBtnPlay", &IntroFruitsManager::ClickBtnPlay) &&
    Messages::Register<IntroFruitsManager>("PlayAudioBtn", &IntroFruitsManager::PlayAudioBtn) &&
    Messages::Register<IntroFruitsManager>("SetSkin", &IntroFruitsManager::SetSkin);

AudioMN* Bank() { return AudioMN::Instance(); }
}  // namespace

void IntroFruitsManager::Fields(FieldList<IntroFruitsManager>& f) {
  f.add("m_SpineCtr", &IntroFruitsManager::m_SpineCtr).add("m_BtnPlay", &IntroFruitsManager::m_BtnPlay);
}

void IntroFruitsManager::Start() {
  // On the first start this makes the transition service, whose opening transition then
  // covers the screen for a second by itself.
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
  // The intro has no home button.
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->DeActiveAllBtn();

  ChangeAnim(NameAnim::Zestrels_Intro, false);
  // The idle loop waits for the end of the frame, so the skeleton's animation is not replaced from
  // inside its own completion callback. The button and the voice do not wait for it.
  AddAnim(Bind(this, [this] {
    WaitFrameCallAction(Bind(this, [this] { ChangeAnim(NameAnim::Zestrels_Intro_Loop, true); }));
    if (GameObject* btn = m_BtnPlay.get()) btn->SetActive(true);
  }));

  // Both stops come before the play. StopAudioBGIntro and PlayAudioBGIntro name the same clip, so
  // the reverse order would silence the music just started.
  StopAudioBGGame();
  StopAudioBGIntro();
  PlayAudioBGIntro();
}

void IntroFruitsManager::ChangeAnim(NameAnim _Anim, bool _Loop) {
  if (SpineControll* spine = m_SpineCtr.get()) spine->ChangeAnim(EnumName(_Anim), _Loop);
}

void IntroFruitsManager::AddAnim(Action _Action) {
  SpineControll* spine = m_SpineCtr.get();
  if (!spine) return;
  // Clears the listener before running _Action, so a new listener set by _Action would not be
  // wiped. The skeleton is looked up again because this runs later, when the reference may have
  // emptied.
  spine->p_Action(Bind<std::string>(this, [this, _Action](const std::string&) {
    if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
    if (_Action) _Action();
    PlayAudioVoice();
  }));
}

void IntroFruitsManager::ClickBtnPlay() {
  PlayAudioBtn();
  StopAudioBGIntro();
  LoadSceneMenu();
}

void IntroFruitsManager::PlayAudioBGIntro() {
  if (AudioMN* bank = Bank()) bank->PlayAudioSetting(ClipBGIntro, true, 1, 0, nullptr);
}

void IntroFruitsManager::StopAudioBGIntro() {
  if (AudioMN* bank = Bank()) bank->StopAudioST(ClipBGIntro);
}

void IntroFruitsManager::StopAudioBGGame() {
  if (AudioMN* bank = Bank()) bank->StopMusicBG();
}

void IntroFruitsManager::PlayAudioBtn() {
  if (AudioMN* bank = Bank()) bank->PlayAudioSetting(ClipBtn, false, 1, 0, nullptr);
}

void IntroFruitsManager::PlayAudioVoice() {
  if (AudioMN* bank = Bank()) bank->PlayAudioSetting(ClipVoice, false, 1, 0, nullptr);
}

void IntroFruitsManager::LoadSceneMenu() {
  // The service drops a request made while a transition runs, so a second tap does nothing;
  // the request carries the scene's name, so it holds whatever becomes of this scene.
  CSceneTransitionManager::LoadSceneWithTransition(SceneMenu, ENumCollection::SceneTransitionType::Fade);
}

void IntroFruitsManager::WaitFrameCallAction(Action _Action) {
  StartCoroutine(GameUtils::AtEndOfFrame(std::move(_Action)));
}

void IntroFruitsManager::SetSkin(int _Index) {
  if (SpineControll* spine = m_SpineCtr.get()) spine->ChangeSkin(std::to_string(_Index));
}

ZS_COMPONENT(IntroFruitsManager)
