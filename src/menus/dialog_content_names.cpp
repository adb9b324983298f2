// Names the dialogs, the parental gate, the TV screen, the promotion and the activity-choice panel
// ask the content for: their templates and settings, the objects they look up by name, the clips
// they play through the sound service, and the objects the autoplay players tap.
#include <string>

#include "flow/menu_icon_ctr.h"
#include "frame/enum_collection_fruit.h"
#include "menus/dialog_host.h"
#include "menus/dialog_notification.h"
#include "menus/gate_dialog_verify.h"
#include "menus/promotion.h"
#include "menus/tv_fruits_ui.h"
#include "platform/content/contract.h"

using Fruit_Name = EnumCollectionFruit::Fruit_Name;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  // The menu's dialogs come as templates under Dialogs/, placed under the dialog host; the
  // objects asked for below prove each file is there.
  n.Text(AppPromote::SettingsPath, "AppPromote::Start");
  for (const std::string* clip : {&UIDialogVerify::ClipClose, &UIDialogVerify::ClipRight})
    n.Clip("UIDialogVerify", "AudioManager", *clip);
  n.Clip("UIDialogNotification", "AudioManager", UIDialogNotification::ClipConfirm);
  n.Clip("AppPromote", "AudioManager", AppPromote::ClipTap);
  n.Required("UIDialogVerify", "p_QuestionTM");
  n.Required("UIDialogVerify", "p_DialogPanel");
  n.Required("AppPromote", "Img");
  // The gate's autoplay player taps the answer buttons by name.
  for (int i = 0; i < 4; ++i)
    n.Object("Resources/Dialogs/ParentGate", "GateAnswer" + std::to_string(i), "PlayGate", "Button");
  n.Object("Resources/Dialogs/AppPromote", "PromoteImg", "the menu player's gate route", "Button");
  n.Object("Resources/Dialogs/" + UIFruitsManager::PanelMessage, "BtnOk", "UIFruitsManager::ShowDialogNotification",
           "Button");

  // The TV screen: one panel child per fruit, each with its button; the fruit's name is said.
  n.Scene(CFruitsTVUI::SceneStoryboard, "CFruitsTVUI::LoadSTBScene");
  n.Scene(CFruitsTVUI::SceneMenu, "CFruitsTVUI::LoadMenucene");
  for (int i = 0; i < zs::EnumCount<Fruit_Name>(); ++i) {
    std::string fruit(zs::EnumName(Fruit_Name(i)));
    n.Child("CFruitsTVUI", CFruitsTVUI::PanelName + "/" + fruit + "/" + CFruitsTVUI::ButtonName, "Button");
    n.Clip("CFruitsTVUI", "AudioManager", CFruitsTVUI::ClipFruitPrefix + fruit);
  }

  // The activity-choice panel's icons and the gameplay fruit buttons.
  n.Required("BtnLoadSceneCtr", "m_ClickEvent");
  n.Required("BtnLoadSceneCtr", "m_ImageLight");
  n.Clip("BtnLoadSceneCtr", "AudioManager", BtnLoadSceneCtr::ClipBonus);
  n.Clips("AudioManager", "BtnLoadSceneCtr", "m_buttonVoiceName");
  n.Clip("CUIGamePlay", "AudioManager", CUIGamePlay::ClipNextPre);
  n.Child("CUIGamePlay", CUIGamePlay::PanelName + "/" + CUIGamePlay::NextName, "Button");
  n.Child("CUIGamePlay", CUIGamePlay::PanelName + "/" + CUIGamePlay::PreviousName, "Button");
});
