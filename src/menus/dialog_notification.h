// UIDialogNotification: a message box with an optional confirm button ("UIDialogMessage" in the
// menu's dialog host). Two forms: a message with a confirm button at the label's own place and
// font size 80, or a bare message at the panel's centre in a given size (closed by the host).
//
// Content sets: namePanel, p_txt (the message label), p_button (its click calls OnClickButton),
// p_hideOnStart.
#pragma once

#include <string>

#include "menus/dialog_base.h"
#include "platform/core/callback.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

class UIDialogNotification : public UIBase {
 public:
  static inline const std::string ClipConfirm = "Pop";
  /// Name of the property-changed notification that writes the message into the label.
  static inline const std::string PropertyMessage = "Message";

  UIEnum::PANEL_NAME namePanel = UIEnum::PANEL_NAME::DIALOG_MESSAGE;
  zs::Ref<zs::Text> p_txt;
  zs::Ref<zs::Button> p_button;
  bool p_hideOnStart = true;
  /// Runs on confirm.
  zs::Action OnClick;
  /// The label's local position, recorded at creation (world units of the canvas).
  zs::Vec3 textPosition{0, 0, 0};
  /// Font size of the message-with-button form (canvas units).
  float defaultTextSize = 80;

  const std::string& Message() const { return m_message; }
  /// Sets the message and raises the "Message" notification (which writes it into p_txt).
  void Message(std::string message);

  /// Shows the panel with its button; `onClick` runs on confirm.
  void ShowMessage(const std::string& message, zs::Action onClick);
  /// Shows the panel without a button, the label at the centre in `textSize`.
  void ShowMessage(const std::string& message, float textSize);
  /// The confirm button: OnClick, "Pop", then the panel hides.
  void OnClickButton();

  UIEnum::PANEL_NAME Name() const override { return namePanel; }
  zs::GameObject* Panel() const override { return gameObject(); }
  void Awake() override;
  void Start() override;
  static void Fields(zs::FieldList<UIDialogNotification>& f);

 private:
  void OnPropertyChanged(const std::string& name);
  std::string m_message;
};
