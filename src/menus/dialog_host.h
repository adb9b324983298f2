// UIFruitsManager: the main menu's dialog host. It keeps the menu's dialog panels (looked up by
// object name: "ParentGate" holds the parental gate, "UIDialogMessage" the message box) and slides
// in the menu's TV button, its child "TVBtn": activated at creation, then 1.5 s later its
// anchored x goes to 0 over 1 s (OutQuint), from wherever the scene placed it.
//
// One host at a time: a second one destroys itself at creation. The host is a per-scene object
// (it goes with the menu).
#pragma once

#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class UIFruitsManager : public zs::Component {
 public:
  static inline const std::string PanelParentGate = "ParentGate";
  static inline const std::string PanelMessage = "UIDialogMessage";
  static inline const std::string TVButtonName = "TVBtn";
  /// Seconds before the TV button slides, and how long it slides.
  static constexpr float kTVSlideDelay = 1.5f, kTVSlideSeconds = 1.f;

  static inline zs::Ref<UIFruitsManager> instance;
  static UIFruitsManager* Instance() { return instance.get(); }

  /// Dialog panels (set in the scene; looked up by object name).
  std::vector<zs::Ref<zs::GameObject>> panelList;
  /// The child "TVBtn", when there is one.
  zs::Ref<zs::GameObject> m_TVGO;

  void AddPanel(zs::GameObject* panel);
  void RemovePanel(zs::GameObject* panel);
  void RemoveAllPanel();
  void OnShowPanel(const std::string& panelName);
  void OnHidePanel(const std::string& panelName);
  /// The first listed panel of that name, or null.
  zs::GameObject* OnGetPanel(const std::string& panelName) const;
  void OnHideAllPanel();

  /// Opens the parental gate of "ParentGate"; `callback` runs once it is passed.
  void ShowDialogParentGate(zs::Action callback);
  void ShowDialogNotification(const std::string& message, zs::Action callback);
  void ShowDialogNotification(const std::string& message, float textSize);
  void HideDialogNotification();

  /// Tells the main menu, when one is loaded, to ignore touches (true) or accept them again.
  static void SetMenuBlockTouch(bool block);

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<UIFruitsManager>& f);
};
