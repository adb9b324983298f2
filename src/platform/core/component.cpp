/*
 * Forwards queries and routine requests to the owning object and its world, with fallbacks when
 * there is none, and turns changes of the enabled flag into OnEnable or OnDisable calls.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/routine/routine.h"

namespace zs {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
const std::string& Component::GetName() const {
  // Static, because the returned reference must outlive the call.
  static const std::string none;
  return owner_ ? owner_->name() : none;
}
bool Component::isActiveAndEnabled() const { return enabled_ && IsAlive() && owner_ && owner_->activeInHierarchy(); }
void Component::enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // The new flag is already stored, but no hook runs here; GameObject's Attach or PropagateActive
  // reads it when the component wakes or its object becomes active.
  if (!owner_ || !IsAlive() || !owner_->activeInHierarchy() || !awoken_) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}
RoutineHandle Component::StartCoroutine(Routine r) {
  World* w = owner_ ? owner_->world() : World::Current();
  if (!w || !IsAlive() || (owner_ && !owner_->activeInHierarchy())) return {};  // inactive objects run no routines
  return w->routines().Start(std::move(r), this);
}
void Component::StopCoroutine(const RoutineHandle& h) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->routines().Stop(h);
}
void Component::StopAllCoroutines() {
  if (World* w = owner_ ? owner_->world() : nullptr) w->routines().StopOwnedBy(this);
}

}  // namespace zs
