// Singletons kept as weak handles: the first instance registers itself; a later copy destroys
// its whole object at creation (a scene that brings its own copy must not replace the live one).
#pragma once

#include "platform/core/world.h"

namespace zs {

enum class Lifetime { Scene, Persistent };

/// Registers `self` in `slot` unless another live instance is there; then destroys `self`'s
/// object and returns false. Persistent instances survive scene loads.
template <class T>
bool ClaimSingleton(Ref<T>& slot, T* self, Lifetime lifetime) {
  if (slot && slot.get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  slot = self;
  if (lifetime == Lifetime::Persistent) DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace zs
