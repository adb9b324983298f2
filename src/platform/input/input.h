// Pointer input: one model for mouse and touch.
//
// Backends (window, headless, script player) queue raw actions with PushPointer; once per
// frame, in PreUpdate (before any Update), the InputSystem applies them in order:
//   1. polling state (Input::GetMouseButtonDown, mousePosition, touches...) is updated;
//   2. pointer events are dispatched to components, when the event system is on:
//        press   -> hit test through the raycasters (highest priority first; the first one
//                   with a hit wins; its topmost hit counts: the one drawn on top, see
//                   Collider2D::drawRank and ui.h), then walk up to the nearest
//                   object with an active component whose HandlesPointer() is true: that
//                   object is the press target and gets OnPointerDown on each such component;
//        move    -> once the pointer is `dragThreshold` px from the press point: OnBeginDrag,
//                   then one OnDrag per frame in which the pointer moved, always to the press
//                   target (even when the pointer has left it);
//        release -> OnPointerUp to the press target, OnPointerClick when the pointer is still
//                   over it (also after a drag), then OnEndDrag when a drag took place.
// Pointers are independent; pointer 0 is the mouse or the first finger and drives the
// "mouse" polling calls. Switching the event system off drops every press under way: those
// pointers get no further events, even after it is switched back on, until pressed again.
//
// Every applied action is traced: {"ev":"input","op":"down|move|up","x":PX,"y":PX} (plus
// "id" for pointers other than 0); a move to the position the pointer already has is dropped.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/pointer.h"

namespace zs {

enum class PointerOp { Down, Move, Up };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;       ///< screen pixels, origin bottom-left
  Vec2 deltaPosition;  ///< pixels moved this frame
  TouchPhase phase = TouchPhase::Stationary;
};

class InputSystem : public System {
 public:
  /// Before every other system, so events reach objects before their Update.
  int Order() const override { return -100; }
  void PreUpdate() override;
  void OnSceneUnload() override;

  /// Queues a raw action; applied at the next PreUpdate. `screen` in pixels, origin bottom-left.
  void PushPointer(PointerOp op, int pointerId, Vec2 screen);

  // ---- dispatch ----
  /// Registers a hit tester. The system keeps a weak reference: a raycaster whose owner
  /// drops it is forgotten.
  void AddRaycaster(const std::shared_ptr<PointerRaycaster>& r);
  void RemoveRaycaster(const PointerRaycaster* r);
  /// Hits of the first raycaster (by priority) that hits anything at `screen`, topmost first.
  std::vector<RaycastHit> Raycast(Vec2 screen) const;
  /// Every UI hit (raycasters of priority >= kUiPriority) at `screen`, in raycaster order.
  std::vector<RaycastHit> RaycastUI(Vec2 screen) const;
  static constexpr int kUiPriority = 100;

  /// Distance in pixels from the press point at which a drag begins (10 by default).
  float dragThreshold() const { return dragThreshold_; }
  void dragThreshold(float px) { dragThreshold_ = px < 0 ? 0 : px; }

  /// The event-system switch. Off: nothing is dispatched and presses under way are dropped.
  bool eventsEnabled() const { return eventsEnabled_; }
  void eventsEnabled(bool on);

  /// True when a UI raycaster hits something at the pointer (false for a pointer never seen).
  bool IsPointerOverUI(int pointerId) const;
  /// True when the mouse or any pressed finger is over UI.
  bool IsAnyPointerOverUI() const;

  // ---- polling (state of the current frame) ----
  bool PressedThisFrame(int pointerId) const;
  bool ReleasedThisFrame(int pointerId) const;
  /// Down now, or pressed during this frame.
  bool Held(int pointerId) const;
  /// Last known position of the pointer (the origin for a pointer never seen).
  Vec2 Position(int pointerId) const;
  /// Pointers down now or released this frame, by pointer id.
  std::vector<Touch> Touches() const;

 private:
  struct Action {
    PointerOp op;
    int id;
    Vec2 pos;
  };
  struct Pointer {
    Vec2 pos, framePos;  // now / at the start of the frame
    bool down = false;
    bool pressed = false, released = false;  // this frame
    // dispatch
    Ref<GameObject> target;
    bool tracking = false;  // a press under way that still gets events
    bool dragging = false;
    bool dragPending = false;  // moved this frame; one OnDrag due
    Vec2 pressPos, lastEventPos;
  };
  void Apply(const Action& a);
  void PressDispatch(int id, Pointer& p);
  void MoveDispatch(int id, Pointer& p);
  void FlushDrag(int id, Pointer& p);
  void ReleaseDispatch(int id, Pointer& p);
  GameObject* HandlerAt(Vec2 screen) const;
  PointerEventData EventFor(int id, const Pointer& p) const;
  template <class F>
  void Deliver(GameObject* go, F&& call);
  std::vector<std::shared_ptr<PointerRaycaster>> LiveRaycasters() const;

  std::vector<Action> queue_;
  std::map<int, Pointer> pointers_;
  mutable std::vector<std::weak_ptr<PointerRaycaster>> raycasters_;
  float dragThreshold_ = 10;
  bool eventsEnabled_ = true;
};

/// Polling of the primary pointer, in the style the game was written against. Mouse button 0
/// is pointer 0 (the mouse, or the first finger on a touch screen); other buttons read false.
struct Input {
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// Pointer 0's position in pixels (z = 0).
  static Vec3 mousePosition();
  static int touchCount();
  /// Touch `i` of touchCount() (by pointer id); a default Touch when out of range.
  static Touch GetTouch(int i);
};

/// The UI event-system switch of the current world (the scene-transition service uses it).
struct EventSystem {
  static void SetEnabled(bool on);
  static bool IsEnabled();
};

}  // namespace zs
