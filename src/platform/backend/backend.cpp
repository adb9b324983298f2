/*
 * Picks the window backend when a factory is registered and headless is not asked for, and passes
 * changes of the pause state on to the world and then to the live callbacks.
 */
#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/world.h"

namespace zs {

// A function-local static exists from its first use, so registration during static initialisation
// works in any order.
BackendFactory& WindowBackendFactory() {
  static BackendFactory f;
  return f;
}

std::unique_ptr<Backend> Backend::Create(const BackendConfig& cfg) {
  if (!cfg.headless && WindowBackendFactory()) return WindowBackendFactory()(cfg);
  return std::make_unique<HeadlessBackend>(cfg);
}

void Backend::NotifyPause(World& w, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  w.SetPaused(paused);
  std::erase_if(onPauseChanged, [](const Callback<bool>& c) { return !c.IsLive(); });
  for (auto& cb : onPauseChanged) cb(paused);
}

}  // namespace zs
