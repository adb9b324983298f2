/*
 * Turns queued raw pointer actions into polling state and component events. PushPointer only
 * stores an action; PreUpdate clears the last frame's flags, runs the waiting actions in order
 * through Apply, then sends the drag events that have built up. Apply hands each action to the
 * press, move or release step; these share one Pointer record per id and reach handlers through
 * Deliver. Polling reads the same records, so it keeps working while events are switched off.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/trace/trace.h"

namespace zs {

namespace {
const char* OpName(PointerOp op) {
  switch (op) {
    case PointerOp::Down:
      return "down";
    case PointerOp::Move:
      return "move";
    case PointerOp::Up:
      return "up";
  }
  return "?";
}
}  // namespace

void InputSystem::PushPointer(PointerOp op, int pointerId, Vec2 screen) { queue_.push_back({op, pointerId, screen}); }

// The pressed and released flags last one frame, so they are cleared before new actions can set
// them; framePos becomes the base for Touch::deltaPosition.
void InputSystem::PreUpdate() {
  for (auto& [id, p] : pointers_) {
    p.pressed = p.released = false;
    p.framePos = p.pos;
  }
  // Handlers may queue more actions (autoplay); those wait for the next frame.
  std::vector<Action> q;
  q.swap(queue_);
  for (const Action& a : q) Apply(a);
  for (auto& [id, p] : pointers_) FlushDrag(id, p);
}

// Ends event delivery for every press but leaves down and pos alone: Held stays true while the
// finger rests, and the later Up is still accepted yet sends no events.
void InputSystem::OnSceneUnload() {
  for (auto& [id, p] : pointers_) {
    p.tracking = p.dragging = p.dragPending = false;
    p.target.reset();
  }
}

// The first switch drops actions that would change nothing before they are traced; the second
// applies the rest.
void InputSystem::Apply(const Action& a) {
  Pointer& p = pointers_[a.id];
  switch (a.op) {
    case PointerOp::Down:
      if (p.down) return;  // a repeated press without release: the first one stands
      break;
    case PointerOp::Move:
      if (a.pos == p.pos) return;
      break;
    case PointerOp::Up:
      if (!p.down) return;
      break;
  }
  TraceEvent ev("input");
  ev.Str("op", OpName(a.op)).Num("x", a.pos.x).Num("y", a.pos.y);
  if (a.id != 0) ev.Int("id", a.id);
  ev.Emit();

  switch (a.op) {
    case PointerOp::Down:
      FlushDrag(a.id, p);
      p.down = p.pressed = true;
      p.pos = a.pos;
      PressDispatch(a.id, p);
      break;
    case PointerOp::Move:
      p.pos = a.pos;
      MoveDispatch(a.id, p);
      break;
    case PointerOp::Up:
      if (a.pos != p.pos) {  // the release point counts as a last movement
        p.pos = a.pos;
        MoveDispatch(a.id, p);
      }
      // A movement still waiting goes out first, so the target gets its last OnDrag before
      // OnPointerUp.
      FlushDrag(a.id, p);
      p.down = false;
      p.released = true;
      ReleaseDispatch(a.id, p);
      break;
  }
}

// The delta counts from lastEventPos, which moves on a press and on OnDrag but not on OnBeginDrag.
// With a press at x = 100 and a move to 112, OnBeginDrag and the OnDrag after it both report 12; a
// move to 115 in the next frame then reports 3.
PointerEventData InputSystem::EventFor(int id, const Pointer& p) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p.pos;
  e.pressPosition = p.pressPos;
  e.delta = p.pos - p.lastEventPos;
  e.dragging = p.dragging;
  e.pressTarget = p.target;
  return e;
}

template <class F>
void InputSystem::Deliver(GameObject* go, F&& call) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  // Snapshot first: handlers may add, remove or destroy components.
  std::vector<Ref<Component>> handlers;
  for (auto& c : go->components())
    if (c->IsAlive() && c->HandlesPointer()) handlers.emplace_back(c.get());
  for (auto& h : handlers) {
    if (!eventsEnabled_) return;  // a handler switched the event system off
    Component* c = h.get();
    if (c && c->isActiveAndEnabled()) call(c);
  }
}

void InputSystem::PressDispatch(int id, Pointer& p) {
  p.pressPos = p.lastEventPos = p.pos;
  p.dragging = p.dragPending = false;
  p.target.reset();
  // Fixed at press time: a press made while events are off stays silent until its release, even if
  // they come back on meanwhile.
  p.tracking = eventsEnabled_;
  if (!p.tracking) return;
  p.target = HandlerAt(p.pos);
  PointerEventData e = EventFor(id, p);
  Deliver(p.target.get(), [&](Component* c) { c->OnPointerDown(e); });
}

void InputSystem::MoveDispatch(int id, Pointer& p) {
  if (!p.tracking || !p.target) return;
  if (!p.dragging) {
    // With a threshold of 10, a distance of 9.9 waits and 10 begins the drag. Later moves skip
    // this test, so returning to the press point does not end the drag.
    if (Vec2::Distance(p.pos, p.pressPos) < dragThreshold_) return;
    p.dragging = true;
    PointerEventData e = EventFor(id, p);
    Deliver(p.target.get(), [&](Component* c) { c->OnBeginDrag(e); });
    // OnBeginDrag may have switched events off, which clears tracking; no OnDrag may follow then.
    if (!p.tracking) return;
  }
  p.dragPending = true;
}

void InputSystem::FlushDrag(int id, Pointer& p) {
  if (!p.dragPending) return;
  p.dragPending = false;
  if (!p.tracking || !p.dragging) return;
  PointerEventData e = EventFor(id, p);
  // Moved up only after the event is built, or its delta would be zero.
  p.lastEventPos = p.pos;
  Deliver(p.target.get(), [&](Component* c) { c->OnDrag(e); });
}

void InputSystem::ReleaseDispatch(int id, Pointer& p) {
  if (p.tracking) {
    GameObject* target = p.target.get();
    // Hit-tested before Up runs, so the click reflects where the pointer was released.
    bool over = target && HandlerAt(p.pos) == target;
    // Copied because a handler that switches events off clears p.dragging. For the same reason
    // tracking and the target are read afresh before the click and the end of the drag.
    bool dragged = p.dragging;
    PointerEventData e = EventFor(id, p);
    Deliver(target, [&](Component* c) { c->OnPointerUp(e); });
    if (over && p.tracking) Deliver(p.target.get(), [&](Component* c) { c->OnPointerClick(e); });
    if (dragged && p.tracking) Deliver(p.target.get(), [&](Component* c) { c->OnEndDrag(e); });
  }
  p.tracking = p.dragging = p.dragPending = false;
  p.target.reset();
}

// ---- hit testing ----
void InputSystem::AddRaycaster(const std::shared_ptr<PointerRaycaster>& r) {
  if (!r) return;
  RemoveRaycaster(r.get());
  raycasters_.push_back(r);
}

void InputSystem::RemoveRaycaster(const PointerRaycaster* r) {
  std::erase_if(raycasters_, [r](const std::weak_ptr<PointerRaycaster>& w) {
    auto s = w.lock();
    return !s || s.get() == r;
  });
}

// Purges expired entries, which is why raycasters_ is mutable, and returns owning pointers so that
// no raycaster can die while a caller loops over them.
std::vector<std::shared_ptr<PointerRaycaster>> InputSystem::LiveRaycasters() const {
  std::erase_if(raycasters_, [](const std::weak_ptr<PointerRaycaster>& w) { return w.expired(); });
  std::vector<std::shared_ptr<PointerRaycaster>> out;
  for (auto& w : raycasters_)
    if (auto s = w.lock()) out.push_back(std::move(s));
  // Highest priority first; equal priorities keep their registration order.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->Priority() > b->Priority(); });
  return out;
}

std::vector<RaycastHit> InputSystem::Raycast(Vec2 screen) const {
  std::vector<RaycastHit> hits;
  for (auto& r : LiveRaycasters()) {
    hits.clear();
    r->Raycast(screen, hits);
    // A raycaster whose hits all lack an object counts as a miss, and the next one is asked.
    std::erase_if(hits, [](const RaycastHit& h) { return !h.object; });
    if (!hits.empty()) return hits;
  }
  return {};
}

std::vector<RaycastHit> InputSystem::RaycastUI(Vec2 screen) const {
  std::vector<RaycastHit> hits;
  for (auto& r : LiveRaycasters())
    if (r->Priority() >= kUiPriority) r->Raycast(screen, hits);
  std::erase_if(hits, [](const RaycastHit& h) { return !h.object; });
  return hits;
}

// Objects below the topmost hit are not tried: when neither it nor a parent has an active handler,
// the result is null even if another handler lies underneath.
GameObject* InputSystem::HandlerAt(Vec2 screen) const {
  std::vector<RaycastHit> hits = Raycast(screen);
  if (hits.empty()) return nullptr;
  // The topmost hit decides; an object without handlers passes the event to its parents.
  for (Transform* t = hits.front().object->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (auto& c : go->components())
      if (c->IsAlive() && c->HandlesPointer() && c->isActiveAndEnabled()) return go;
  }
  return nullptr;
}

void InputSystem::eventsEnabled(bool on) {
  eventsEnabled_ = on;
  if (on) return;
  for (auto& [id, p] : pointers_) {
    p.tracking = p.dragging = p.dragPending = false;
    p.target.reset();
  }
}

bool InputSystem::IsPointerOverUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && !RaycastUI(it->second.pos).empty();
}

bool InputSystem::IsAnyPointerOverUI() const {
  // Records stay in pointers_ after a release, so fingers lifted in earlier frames must be
  // skipped; pointer 0 counts even when up, since a mouse hovers.
  for (auto& [id, p] : pointers_)
    if ((id == 0 || p.down || p.released) && !RaycastUI(p.pos).empty()) return true;
  return false;
}

// ---- polling ----
bool InputSystem::PressedThisFrame(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.pressed;
}
bool InputSystem::ReleasedThisFrame(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.released;
}
bool InputSystem::Held(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && (it->second.down || it->second.pressed);
}
Vec2 InputSystem::Position(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() ? it->second.pos : Vec2{};
}

std::vector<Touch> InputSystem::Touches() const {
  std::vector<Touch> out;
  for (auto& [id, p] : pointers_) {
    if (!p.down && !p.released) continue;
    Touch t;
    t.fingerId = id;
    t.position = p.pos;
    t.deltaPosition = p.pos - p.framePos;
    // A finger pressed and lifted within one frame reads as ended.
    if (p.released)
      t.phase = TouchPhase::Ended;
    else if (p.pressed)
      t.phase = TouchPhase::Began;
    else if (p.pos != p.framePos)
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    out.push_back(t);
  }
  return out;
}

namespace {
InputSystem& Sys() { return *World::Get().Sys<InputSystem>(); }
}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && Sys().PressedThisFrame(0); }
bool Input::GetMouseButton(int b) { return b == 0 && Sys().Held(0); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && Sys().ReleasedThisFrame(0); }
Vec3 Input::mousePosition() { return Vec3(Sys().Position(0)); }
int Input::touchCount() { return int(Sys().Touches().size()); }
// The list is rebuilt on each call and ordered by id, so an index can shift when a lower id is
// lifted; fingerId stays the same for a finger.
Touch Input::GetTouch(int i) {
  auto ts = Sys().Touches();
  return (i >= 0 && i < int(ts.size())) ? ts[size_t(i)] : Touch{};
}

void EventSystem::SetEnabled(bool on) { Sys().eventsEnabled(on); }
bool EventSystem::IsEnabled() { return Sys().eventsEnabled(); }

}  // namespace zs
