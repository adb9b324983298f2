// Names the menus' code asks the content for: the title animations and the sounds of the intro,
// the sounds and the place of the control layer, the tutorial hand's parts.
#include "menus/intro_fruits_manager.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/contract.h"

using zs::contract::At;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  for (std::string_view anim : zs::EnumTraits<IntroFruitsManager::NameAnim>::names)
    n.Animation(At::Field("IntroFruitsManager", "m_SpineCtr"), anim);
  // Without the play button the title never leads anywhere.
  n.Required("IntroFruitsManager", "m_BtnPlay");
  for (const std::string* clip :
       {&IntroFruitsManager::ClipBGIntro, &IntroFruitsManager::ClipBtn, &IntroFruitsManager::ClipVoice})
    n.Clip("IntroFruitsManager", "AudioMN", *clip);
  n.Scene(IntroFruitsManager::SceneMenu, "IntroFruitsManager::LoadSceneMenu");
  // The autoplay route "intro" (src/app/autoplay.cpp) waits for the play button by name.
  n.Object("scenes/Zestrels_Intro", "BtnPlay", "the autoplay route intro", "Button");

  // The control layer is made once, in the first scene, and looked up there by name.
  n.Object("scenes/Zestrels_Intro", UIControllFruits::ObjectName, "UIControllFruits::Instance", "UIControllFruits");
  n.Clip("UIControllFruits", "AudioManager", UIControllFruits::ClipHomeArm);
  n.Clip("UIControllFruits", "AudioManager", UIControllFruits::ClipHomeGo);
  n.Clip("UIControllFruits", "AudioMN", UIControllFruits::ClipBtn);
  n.Assets("UIControllFruits", "m_SpriteBtnHomeActive", zs::contract::Asset::Image);

  n.Required("TutorialCtr", "Hand", "MN_Hand");
  n.Child("MN_Hand", "", "SpriteRenderer");
});
