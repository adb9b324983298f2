// ClickEvent: the press, release, click, drag and end-drag callbacks of a touchable object.
// It converts each pointer event's screen position through the main camera to a world point on
// the plane z = 0, stores it in p_Pos and forwards the event to its owner's handlers. Delivery
// (hit test, drag threshold, order, drags staying with the pressed object) is the dispatcher's.
#pragma once

#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"

/// A callback slot holding zero or more handlers, called in the order they were added.
/// Assignment replaces the whole slot (nullptr empties it); += adds a handler.
template <class... Args>
class ClickHandlers {
 public:
  ClickHandlers& operator=(zs::Callback<Args...> cb) {
    m_List.clear();
    if (cb) m_List.push_back(std::move(cb));
    return *this;
  }
  ClickHandlers& operator+=(zs::Callback<Args...> cb) {
    if (cb) m_List.push_back(std::move(cb));
    return *this;
  }
  /// True when no handler would run (none set, or every owner destroyed).
  bool empty() const {
    for (auto& h : m_List)
      if (h.IsLive()) return false;
    return true;
  }
  void operator()(Args... args) const {
    auto handlers = m_List;  // a handler may re-install the slot while it runs
    for (auto& h : handlers) h(args...);
  }

 private:
  std::vector<zs::Callback<Args...>> m_List;
};

class ClickEvent : public zs::Component {
 public:
  ClickHandlers<> Click;
  ClickHandlers<> Down;
  ClickHandlers<> Up;
  /// Receives the world position just stored in p_Pos.
  ClickHandlers<zs::Vec3> Drag;
  ClickHandlers<> EndDrag;
  /// World position of the last click, press, release or drag; z is always 0.
  zs::Vec3 p_Pos{0, 0, 0};

  bool HandlesPointer() const override { return true; }
  bool WantsUpdate() const override { return false; }
  void OnPointerDown(const zs::PointerEventData& e) override;
  void OnPointerUp(const zs::PointerEventData& e) override;
  void OnPointerClick(const zs::PointerEventData& e) override;
  void OnDrag(const zs::PointerEventData& e) override;
  void OnEndDrag(const zs::PointerEventData& e) override;

 private:
  /// Stores the event's world point in p_Pos (kept as it was when there is no main camera).
  void StorePosition(const zs::PointerEventData& e);
};
