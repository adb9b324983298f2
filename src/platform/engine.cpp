#include "platform/engine.h"

#include "platform/content/loader.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace zs {

// One line per service; keep it a plain list.
std::unique_ptr<World> CreateWorld(const WorldConfig& config) {
  auto w = std::make_unique<World>(config);
  w->MakeCurrent();
  InstallContentHooks(*w);
  Prefs::Open(config.dataDir);
  // Made up front so the backend can feed input from the first frame and the phase order is
  // fixed before any game code runs.
  w->Sys<InputSystem>();
  w->Sys<TweenSystem>();
  // Scripts address UI objects by their canvas screen point, world objects by the main camera.
  w->Sys<ScriptPlayer>()->objectLocator = [](GameObject* go) -> std::optional<Vec2> {
    Vec2 p;
    if (UI::ScreenPointOf(go, p)) return p;
    return std::nullopt;
  };
  return w;
}

}  // namespace zs
