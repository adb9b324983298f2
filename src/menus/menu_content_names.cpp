// Names the main menu's and the cooking menu's code asks the content for: the menu fruits' and
// the cooking scenes' animations and skins, the clips of both menus, the scenes they lead to,
// and the objects the autoplay players look for by name.
#include <string>

#include "frame/enum_collection_fruit.h"
#include "menus/control_menu_fruits.h"
#include "menus/menu_cooking.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/contract.h"

using zs::contract::At;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;
using FRUIT_SCENE = DataCtr::FRUIT_SCENE;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  // ---- main menu ----
  for (std::string_view anim : zs::EnumTraits<ClickBoxEvent::AnimName>::names)
    n.Animation(At::Field("ClickBoxEvent", "m_SpineCtr"), anim);
  n.Required("ClickBoxEvent", "m_SpineCtr");
  n.Required("ClickBoxEvent", "p_boxUtils");
  n.Child("ClickBoxEvent", "", "BoxCollider2D");
  n.Child("MenuFruitEntry", "", "BoxCollider2D");
  n.Required("ControlMenuFruits", "m_BGMenu");
  for (int i = 0; i < zs::EnumCount<Fruit_Name>(); ++i) {
    Fruit_Name fruit = Fruit_Name(i);
    n.Clip("ControlMenuFruits", "AudioMNFruit", ControlMenuFruits::VoiceClip(fruit));
    n.Clip("ControlMenuFruits", "AudioMNFruit", ControlMenuFruits::IntroClip(fruit));
  }
  n.Clip("ControlMenuFruits", "AudioMNFruit", ControlMenuFruits::ClipScroll);
  n.Clip("ControlMenuFruits", "AudioManager", ControlMenuFruits::ClipWatchVideos);
  n.Clip("MenuFruitEntry", "AudioManager", UIControllFruits::ClipBtn);
  for (const std::string* scene :
       {&ControlMenuFruits::SceneMenuCooking, &ControlMenuFruits::SceneIntro, &ControlMenuFruits::SceneMenu,
        &ControlMenuFruits::SceneTV, &ControlMenuFruits::SceneStoryboard, &ControlMenuFruits::SceneTakecare})
    n.Scene(*scene, "ControlMenuFruits::LoadScene");
  // The autoplay player of the menu turns pages with the arrows and opens the TV by name.
  for (const char* button : {"BtnNext", "BtnPrevious", "TVBtn"})
    n.Object("scenes/Zestrels_Menu", button, "the autoplay player of Zestrels_Menu", "Button");
  n.Object("scenes/Zestrels_Menu", "Main Camera", "ClickBoxEvent::OnClick", "CameraZoomCtr");

  // ---- cooking menu ----
  for (std::string_view anim : zs::EnumTraits<MenuCookingDataCtr::AnimName>::names)
    n.Animation(At::Field("MenuCookingDataCtr", "m_AnimCtr"), anim);
  for (int i = 1; i <= MenuCookingDataCtr::kSkinCount; ++i)
    n.Skin(At::Field("MenuCookingDataCtr", "m_AnimCtr"), MenuCookingDataCtr::NameSkin + std::to_string(i));
  n.Required("MenuCookingDataCtr", "m_AnimCtr");
  for (std::string_view fruit : zs::EnumTraits<Fruit_Name>::names)
    n.Template(DataCtr::FruitTemplatePath(DataCtr::FruitTemplate::MenuCooking, std::string(fruit)),
               "MenuCookingCtr::Start", "MenuCookingDataCtr");
  n.Required("Slot", "p_aimMenu");
  n.Required("Slot", "m_Event", "ClickEvent");
  n.Child("Slot", "", "BoxCollider2D");
  n.Clip("MenuCookingCtr", "AudioManager", MenuCookingCtr::ClipClick);
  for (FRUIT_SCENE dish : {FRUIT_SCENE::Zestrels_MNG_Baking, FRUIT_SCENE::Zestrels_MNG_Cake,
                           FRUIT_SCENE::Zestrels_MNG_Juice, FRUIT_SCENE::Zestrels_MNG_Popsicle})
    n.Clip("MenuCookingCtr", "AudioManager", MenuCookingCtr::DishVoice(dish));
  for (const std::string* scene :
       {&MenuCookingCtr::SceneCooking, &MenuCookingCtr::SceneMenu, &MenuCookingCtr::SceneMenuCooking})
    n.Scene(*scene, "MenuCookingCtr");
  n.Object("scenes/Zestrels_MenuCooking", "Main Camera", "MenuCookingCtr::Start", "CameraMultiResolution_2");
});
