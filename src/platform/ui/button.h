// Buttons: a click (press and release over the button) runs the content-bound handlers, then
// the listeners added by code. A button that is not interactable, or under a canvas group that
// is not, ignores the pointer and shows its disabled tint.
#pragma once

#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/ui/graphic.h"

namespace zs {

/// A handler named in content: `method` on the first component of `target` that registered it
/// with Messages (see messages.h), with an optional argument.
struct PersistentCall {
  Ref<GameObject> target;
  std::string method;
  std::string arg;
};

/// Click listeners. Listeners added by code are lifetime-bound: one whose owner died is skipped.
class ClickEvent {
 public:
  /// Returns an id for RemoveListener.
  int AddListener(Action a);
  void RemoveListener(int id);
  /// Removes every listener bound to `owner`.
  void RemoveListeners(const Object* owner);
  /// Removes the listeners added by code (content-bound handlers stay, as in the usual engines).
  void RemoveAllListeners();
  /// Number of live listeners added by code.
  int ListenerCount() const;
  /// Runs the content handlers, then the listeners, in the order they were added.
  void Invoke();

  std::vector<PersistentCall> persistent;

 private:
  struct Entry {
    int id;
    Action action;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

namespace ui_enums {
#define ZS_UI_TRANSITION(X) X(None) X(ColorTint)
ZS_ENUM_NESTED(Transition, ZS_UI_TRANSITION)
}  // namespace ui_enums
using Transition = ui_enums::Transition;

class Button : public Component {
 public:
  bool HandlesPointer() const override { return true; }
  void Awake() override;
  /// Keeps the tint in step with canvas groups changed by others.
  void LateUpdate() override { ApplyTint(); }
  void OnEnable() override;
  void OnDisable() override;

  ClickEvent onClick;

  bool interactable() const { return interactable_; }
  void interactable(bool on) {
    interactable_ = on;
    ApplyTint();
  }
  /// Interactable and not blocked by a canvas group, and active.
  bool IsInteractable() const;
  /// The graphic tinted by the state (this object's Graphic when unset).
  Graphic* targetGraphic() const { return target_.get(); }
  void targetGraphic(Graphic* g) {
    target_ = g;
    ApplyTint();
  }

  Transition transition = Transition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  bool pressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

  /// Re-applies the state tint (call after a canvas group's interactable changed, if needed at once).
  void ApplyTint();
  static void Fields(FieldList<Button>& f);

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> target_;
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::ui_enums::Transition, ZS_UI_TRANSITION)
