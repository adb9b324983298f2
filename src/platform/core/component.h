// Component: behaviour attached to a GameObject.
//
// Lifecycle contract (what each hook may assume on entry):
//   Awake      once, when the object is first active in the hierarchy (or at creation if it
//              is); only the component's own fields and its object's components exist.
//   OnEnable   every time the component becomes enabled and active in the hierarchy. May repeat.
//   Start      once, before the first Update, and only once active; every sibling has awoken.
//              Components created during a frame start on the next frame.
//   Update / LateUpdate / FixedUpdate  every frame (fixed: every 0.02 s of game time) while active.
//   OnDisable  every time it stops being enabled and active (also once before OnDestroy).
//   OnDestroy  once, at the end of the frame in which Destroy was requested, after OnDisable.
// Routines started on a component stop when its object is deactivated or destroyed.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {

class GameObject;
class Transform;
class Collider2D;
class Routine;
struct RoutineHandle;
struct PointerEventData;
template <class C>
class FieldList;  // see platform/content/fields.h

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& GetName() const override;
  /// Registered type name (as used in content files).
  const std::string& TypeName() const { return typeName_; }

  /// Only behaviours can be switched off; a disabled component gets no Update and no pointer events.
  bool enabled() const { return enabled_; }
  void enabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Starts a routine owned by this component (stops when its object is deactivated or destroyed).
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(const RoutineHandle& h);
  void StopAllCoroutines();

  // Hooks (see the contract above).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Pointer hooks, delivered by the input dispatcher to the object hit.
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  /// True when the component wants pointer events (the dispatcher skips the others quickly).
  virtual bool HandlesPointer() const { return false; }

  // Trigger hooks, evaluated on the fixed step between overlapping 2D colliders.
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  /// True for components whose Update/LateUpdate/FixedUpdate do real work; the world only
  /// iterates those (override to return false for pure-data components). Start runs either way.
  virtual bool WantsUpdate() const { return true; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;      // OnDestroy delivered
  int updateSlot_ = -1;         // index in the world's update list
  int startSlot_ = -1;          // index in the world's pending-start list
  uint64_t createdFrame_ = 0;
};

}  // namespace zs
