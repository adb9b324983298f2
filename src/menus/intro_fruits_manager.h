// IntroFruitsManager: the title screen. Plays the title animation once, then its idle loop,
// shows the play button once the title has played and speaks the game's title; the play
// button fades to the main menu. Being the first scene after the logo, it is also where the
// transition service is first made (its opening transition covers the first second).
//
// Scene content sets m_SpineCtr (the title skeleton's control) and m_BtnPlay (kept inactive
// in the scene until the title has played). Every sound goes through the persistent bank.
#pragma once

#include <string>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"

class SpineControll;

#define ZS_INTRO_NAME_ANIM_LIST(X) X(Zestrels_Intro) X(Zestrels_Intro_Loop)

class IntroFruitsManager : public zs::Component {
 public:
  /// The title skeleton's animation names.
  ZS_ENUM_NESTED(NameAnim, ZS_INTRO_NAME_ANIM_LIST)

  // Clip names of the intro.
  static inline const std::string ClipBGIntro = "Peace-Innocence-Of-A-Child-cut";
  static inline const std::string ClipBtn = "Bonus-Item";
  static inline const std::string ClipVoice = "Pippora fruits";
  static inline const std::string SceneMenu = "Zestrels_Menu";

  /// The title animation (set in the scene).
  zs::Ref<SpineControll> m_SpineCtr;
  /// The play button (set in the scene, hidden there until the title has played).
  zs::Ref<zs::GameObject> m_BtnPlay;

  /// Plays `_Anim` on track 0 of the title skeleton, when it is set.
  void ChangeAnim(NameAnim _Anim, bool _Loop);
  /// One-shot completion listener: clears itself, runs `_Action` if set, then speaks the title.
  void AddAnim(zs::Action _Action);
  /// The play button's handler: button sound, title music off, fade to the main menu.
  void ClickBtnPlay();

  void PlayAudioBGIntro();
  void StopAudioBGIntro();
  /// Stops the bank's background music.
  void StopAudioBGGame();
  void PlayAudioBtn();
  void PlayAudioVoice();

  /// Fade transition whose covered-screen step loads the main menu.
  void LoadSceneMenu();
  /// Runs `_Action` at the end of the current frame (on this object).
  void WaitFrameCallAction(zs::Action _Action);
  /// Title skin named by the decimal digits of `_Index` ("2" for 2).
  void SetSkin(int _Index);

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<IntroFruitsManager>& f);
};

ZS_ENUM_TRAITS(IntroFruitsManager::NameAnim, ZS_INTRO_NAME_ANIM_LIST)
