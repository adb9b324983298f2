#include "platform/engine.h"

#include "platform/content/loader.h"
#include "platform/prefs/prefs.h"

namespace zs {

// One line per service; keep it a plain list.
std::unique_ptr<World> CreateWorld(const WorldConfig& config) {
  auto w = std::make_unique<World>(config);
  w->MakeCurrent();
  InstallContentHooks(*w);
  Prefs::Open(config.dataDir);
  return w;
}

}  // namespace zs
