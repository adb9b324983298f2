/*
 * Runs the handlers of a click and keeps a graphic tinted to match the button's state. Pointer
 * down and up set and clear pressed_, and a click that began on the same button goes through
 * ClickEvent::Invoke, first to the handlers bound in content, then to the listeners added by code.
 * ApplyTint works out the colour afresh from the current state, so it needs no order of calls.
 */
#include "platform/ui/button.h"

#include "platform/content/fields.h"
#include "platform/input/pointer.h"
#include "platform/log/log.h"
#include "platform/trace/trace.h"
#include "platform/ui/canvas.h"
#include "platform/ui/messages.h"

namespace zs {

// ---- content codec of a handler: {"target": "Path/To/Object", "method": "Name", "arg": "..."} ----
template <>
struct FieldCodec<PersistentCall> {
  static bool Read(const Value& v, PersistentCall& out, ReadContext& ctx) {
    if (!v.isObject()) return false;
    out.method = v["method"].asString();
    // A number is kept as text, because Invoke parses arg again into its float and int forms.
    out.arg = v["arg"].isNumber() ? TraceNumber(v["arg"].asNumber()) : v["arg"].asString();
    if (out.method.empty())
      ctx.Error("click handler without \"method\"");
    else if (!Messages::Known(out.method))
      ctx.Error("click handler \"" + out.method + "\" is not a registered method");
    return FieldCodec<Ref<GameObject>>::Read(v["target"], out.target, ctx);
  }
  static Value Write(const PersistentCall& c, const WriteContext& w) {
    Value v = Value::Object();
    v.set("target", FieldCodec<Ref<GameObject>>::Write(c.target, w));
    v.set("method", c.method);
    if (!c.arg.empty()) v.set("arg", c.arg);
    return v;
  }
};

// The content side of a click event is its list of handlers; code listeners are not saved.
template <>
struct FieldCodec<ClickEvent> {
  static bool Read(const Value& v, ClickEvent& out, ReadContext& ctx) {
    return FieldCodec<std::vector<PersistentCall>>::Read(v, out.persistent, ctx);
  }
  static Value Write(const ClickEvent& e, const WriteContext& w) {
    return FieldCodec<std::vector<PersistentCall>>::Write(e.persistent, w);
  }
};

// ---- ClickEvent ----

int ClickEvent::AddListener(Action a) {
  // Ids count up from 1 and are not reused, so removing with an old id does nothing.
  int id = nextId_++;
  listeners_.push_back({id, std::move(a)});
  return id;
}
void ClickEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}
void ClickEvent::RemoveListeners(const Object* owner) {
  std::erase_if(listeners_, [owner](const Entry& e) { return e.action.Owner() == owner; });
}
void ClickEvent::RemoveAllListeners() { listeners_.clear(); }
int ClickEvent::ListenerCount() const {
  int n = 0;
  for (auto& e : listeners_) n += e.action.IsLive() ? 1 : 0;
  return n;
}
void ClickEvent::Invoke() {
  // Copies: a handler may add or remove listeners, or destroy the button.
  std::vector<PersistentCall> calls = persistent;
  for (auto& c : calls) {
    GameObject* go = c.target.get();
    if (!go) continue;
    MessageArg arg;
    arg.s = c.arg;
    // The text is passed in three forms: "12.7" also gives the float 12.7 and the int 12, while
    // text that is no number gives 0 for both.
    arg.f = std::strtof(c.arg.c_str(), nullptr);
    arg.i = int(std::strtol(c.arg.c_str(), nullptr, 10));
    if (!Messages::Send(go, c.method, arg))
      Log::Warning("Click handler \"" + c.method + "\" found no receiver on " + go->name());
  }
  std::erase_if(listeners_, [](const Entry& e) { return !e.action.IsLive(); });
  // Copied after the content handlers ran, so a listener they add still runs in this click; one
  // added by a listener waits for the next.
  std::vector<Entry> ls = listeners_;
  for (auto& e : ls) e.action();
}

// ---- Button ----

void Button::Awake() {
  if (!target_) target_ = GetComponent<Graphic>();
}
void Button::OnEnable() { ApplyTint(); }
void Button::OnDisable() {
  // A button disabled while held must not come back looking pressed.
  pressed_ = false;
  ApplyTint();
}

bool Button::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

void Button::ApplyTint() {
  Graphic* g = target_.get();
  if (!g) return;
  if (transition != Transition::ColorTint) return;
  // Not being interactable wins over a press; a button still held shows pressedColor once it is
  // interactable again.
  Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  // LateUpdate comes here every frame, so the graphic is written only on a change.
  if (!(g->tint() == c)) g->tint(c);
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}
void Button::OnPointerUp(const PointerEventData&) {
  // Cleared without asking IsInteractable, so a button switched off during a press does not stay
  // pressed.
  pressed_ = false;
  ApplyTint();
}
void Button::OnPointerClick(const PointerEventData& e) {
  // A click needs a press on this button too (the dispatcher only checks the release).
  if (!IsInteractable() || e.pressTarget.get() != gameObject()) return;
  TraceEvent("click").Str("obj", gameObject()->name()).Emit();
  onClick.Invoke();
}

void Button::Fields(FieldList<Button>& f) {
  // These entries name the members, not the setters that tint; OnEnable and LateUpdate bring the
  // tint in step.
  f.add("interactable", &Button::interactable_)
      .add("targetGraphic", &Button::target_)
      .add("transition", &Button::transition)
      .add("normalColor", &Button::normalColor)
      .add("pressedColor", &Button::pressedColor)
      .add("disabledColor", &Button::disabledColor)
      .add("onClick", &Button::onClick);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::Button, Button)
