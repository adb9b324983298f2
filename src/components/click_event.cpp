#include "components/click_event.h"

#include "platform/content/fields.h"
#include "platform/input/pointer.h"
#include "platform/render/camera.h"

using namespace zs;

void ClickEvent::StorePosition(const PointerEventData& e) {
  // Converted afresh each time: the camera may be zooming or gliding.
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 w = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
  p_Pos = {w.x, w.y, 0};
}

void ClickEvent::OnPointerDown(const PointerEventData& e) {
  StorePosition(e);
  Down();
}

void ClickEvent::OnPointerUp(const PointerEventData& e) {
  StorePosition(e);
  Up();
}

void ClickEvent::OnPointerClick(const PointerEventData& e) {
  StorePosition(e);
  Click();
}

void ClickEvent::OnDrag(const PointerEventData& e) {
  if (Drag.empty()) return;  // without a drag handler the position is not followed either
  StorePosition(e);
  Drag(p_Pos);
}

void ClickEvent::OnEndDrag(const PointerEventData&) { EndDrag(); }

ZS_COMPONENT(ClickEvent)
