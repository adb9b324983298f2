/*
 * Switches one label and one button between two layouts, a confirmable message and a bare one.
 * Both ShowMessage forms activate the panel, send the text through the Message setter to the
 * label, then set the label's place and size. The confirm form relies on the position saved in
 * Awake, because the bare form moves the label away from it.
 */
#include "menus/dialog_notification.h"

#include "audio/audio_manager.h"
#include "platform/content/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
[[maybe_unused]] const bool kRegistered =
    Messages::Register<UIDialogNotification>("OnClickButton", &UIDialogNotification::OnClickButton);
}  // namespace

void UIDialogNotification::Fields(FieldList<UIDialogNotification>& f) {
  f.add("namePanel", &UIDialogNotification::namePanel)
      .add("p_txt", &UIDialogNotification::p_txt)
      .add("p_button", &UIDialogNotification::p_button)
      .add("p_hideOnStart", &UIDialogNotification::p_hideOnStart)
      .add("defaultTextSize", &UIDialogNotification::defaultTextSize);
}

void UIDialogNotification::Awake() {
  // Read before any bare message moves the label to zero; read later, the original place would be
  // lost.
  if (Text* t = p_txt.get()) textPosition = t->transform()->localPosition();
}

void UIDialogNotification::Start() {
  if (p_hideOnStart) gameObject()->SetActive(false);
}

void UIDialogNotification::Message(std::string message) {
  m_message = std::move(message);
  OnPropertyChanged(PropertyMessage);
}

// Other property names are ignored; without a label the message is still stored in m_message.
void UIDialogNotification::OnPropertyChanged(const std::string& name) {
  if (name != PropertyMessage) return;
  if (Text* t = p_txt.get()) t->text(m_message);
}

void UIDialogNotification::ShowMessage(const std::string& message, Action onClick) {
  gameObject()->SetActive(true);
  if (Button* b = p_button.get()) b->gameObject()->SetActive(true);
  Message(message);
  // Replaces the callback of the previous message; an empty one is fine, since OnClickButton tests
  // it.
  OnClick = std::move(onClick);
  if (Text* t = p_txt.get()) {
    t->transform()->localPosition(textPosition);
    t->fontSize = defaultTextSize;
  }
}

void UIDialogNotification::ShowMessage(const std::string& message, float textSize) {
  gameObject()->SetActive(true);
  // OnClick keeps its earlier value in this form, but the hidden button offers no way to tap it.
  if (Button* b = p_button.get()) b->gameObject()->SetActive(false);
  Message(message);
  if (Text* t = p_txt.get()) {
    t->transform()->localPosition({0, 0, 0});
    t->fontSize = textSize;
  }
}

// The callback runs first, while the panel is still active and showing its message.
void UIDialogNotification::OnClickButton() {
  if (OnClick) OnClick();
  if (AudioManager* am = AudioManager::Instance()) am->PlayNewSoundV1(ClipConfirm, 1, false, false, nullptr);
  gameObject()->SetActive(false);
}

ZS_COMPONENT(UIDialogNotification)
