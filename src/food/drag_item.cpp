/*
 * Turns a click event's drag and release into movement of the piece, both gated by p_IsComplete,
 * while a press reaches Down regardless.
 */
#include "food/drag_item.h"

#include "components/click_event.h"
#include "platform/core/callback.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

using namespace zs;

void DragItem::UseOwnClickEvent() {
  // A reference already set is kept. Call this before Start, which reads m_ClickEvent once.
  if (!m_ClickEvent) m_ClickEvent = GetComponent<ClickEvent>();
}

void DragItem::Start() {
  if (ClickEvent* ev = m_ClickEvent.get()) {
    ev->Down = Bind(this, [this] { Down(); });
    ev->Drag = Bind<Vec3>(this, [this](Vec3 p) { Drag(p); });
    ev->Up = Bind(this, [this] { Up(); });
  }
  m_PosStart = transform()->position();
}

void DragItem::Drag(Vec3 _Pos) {
  if (p_IsComplete) return;
  transform()->position({_Pos.x, _Pos.y, transform()->position().z});
}

void DragItem::Up() {
  if (!p_IsComplete) transform()->position(m_PosStart);
}
