/*
 * Holds the menu's dialog panels in one list and finds them by object name on each request, so
 * showing or hiding a panel only toggles that object's active state. The two typed dialogs go one
 * step further: they fetch the dialog component from the panel found and pass it the message or
 * callback. A name or component that isn't there makes the request a silent no-op. The static
 * instance is claimed in Awake, before the TV button is touched, and released in OnDestroy.
 */
#include "menus/dialog_host.h"

#include <algorithm>

#include "frame/utilities.h"
#include "menus/control_menu_fruits.h"
#include "menus/dialog_notification.h"
#include "menus/gate_dialog_verify.h"
#include "platform/content/fields.h"
#include "platform/core/singleton.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
// The && chain stops at the first registration that returns false, leaving the names after it
// unregistered.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<UIFruitsManager>("OnShowPanel", &UIFruitsManager::OnShowPanel) &&
    Messages::Register<UIFruitsManager>("OnHidePanel", &UIFruitsManager::OnHidePanel) &&
    Messages::Register<UIFruitsManager>("OnHideAllPanel", &UIFruitsManager::OnHideAllPanel) &&
    Messages::Register<UIFruitsManager>("HideDialogNotification", &UIFruitsManager::HideDialogNotification);
}  // namespace

void UIFruitsManager::Fields(FieldList<UIFruitsManager>& f) { f.add("panelList", &UIFruitsManager::panelList); }

void UIFruitsManager::Awake() {
  // A host that fails the claim leaves here, so it starts no second slide on the TV button.
  if (!ClaimSingleton(instance, this, Lifetime::Scene)) return;
  GameObject* tv = Utilities::FindObjectChild(gameObject(), TVButtonName);
  if (!tv) tv = Utilities::FindObject(gameObject(), TVButtonName);
  m_TVGO = tv;
  if (!tv) return;
  tv->SetActive(true);
  // Only a RectTransform has an anchored position to slide; a button with another transform is
  // activated and stays where it is.
  if (auto* rect = dynamic_cast<RectTransform*>(tv->transform()))
    Tweens::DOAnchorPosX(rect, 0, kTVSlideSeconds).SetEase(Ease::OutQuint).SetDelay(kTVSlideDelay);
}

void UIFruitsManager::OnDestroy() {
  // A rejected duplicate also passes through here, and the check keeps it from clearing the
  // surviving host's registration.
  if (instance.get() == this) instance.reset();
}

// Null and already listed panels are skipped, so adding the same panel twice leaves one entry.
void UIFruitsManager::AddPanel(GameObject* panel) {
  if (!panel) return;
  for (const Ref<GameObject>& p : panelList)
    if (p.get() == panel) return;
  panelList.push_back(panel);
}

void UIFruitsManager::RemovePanel(GameObject* panel) {
  panelList.erase(std::remove_if(panelList.begin(), panelList.end(),
                                 [panel](const Ref<GameObject>& p) { return p.get() == panel; }),
                  panelList.end());
}

void UIFruitsManager::RemoveAllPanel() { panelList.clear(); }

// The first match wins, so a second panel with the same name can't be reached. Null entries are
// skipped, and inactive panels are found too, which OnShowPanel relies on.
GameObject* UIFruitsManager::OnGetPanel(const std::string& panelName) const {
  for (const Ref<GameObject>& p : panelList)
    if (GameObject* go = p.get(); go && go->name() == panelName) return go;
  return nullptr;
}

void UIFruitsManager::OnShowPanel(const std::string& panelName) {
  if (GameObject* go = OnGetPanel(panelName)) go->SetActive(true);
}

void UIFruitsManager::OnHidePanel(const std::string& panelName) {
  if (GameObject* go = OnGetPanel(panelName)) go->SetActive(false);
}

void UIFruitsManager::OnHideAllPanel() {
  for (const Ref<GameObject>& p : panelList)
    if (GameObject* go = p.get()) go->SetActive(false);
}

// If the panel or its UIDialogVerify is absent, the callback is dropped without being run.
void UIFruitsManager::ShowDialogParentGate(Action callback) {
  if (GameObject* go = OnGetPanel(PanelParentGate))
    if (auto* gate = go->GetComponent<UIDialogVerify>()) gate->ShowVerify(std::move(callback));
}

void UIFruitsManager::ShowDialogNotification(const std::string& message, Action callback) {
  if (GameObject* go = OnGetPanel(PanelMessage))
    if (auto* box = go->GetComponent<UIDialogNotification>()) box->ShowMessage(message, std::move(callback));
}

void UIFruitsManager::ShowDialogNotification(const std::string& message, float textSize) {
  if (GameObject* go = OnGetPanel(PanelMessage))
    if (auto* box = go->GetComponent<UIDialogNotification>()) box->ShowMessage(message, textSize);
}

void UIFruitsManager::HideDialogNotification() { OnHidePanel(PanelMessage); }

// The gate passes false here when it is closed by its button or after too many wrong answers.
void UIFruitsManager::SetMenuBlockTouch(bool block) {
  if (ControlMenuFruits* menu = ControlMenuFruits::Instance()) menu->IsBlockTouch(block);
}

ZS_COMPONENT(UIFruitsManager)
