// Autoplay in the logo: it plays by itself and moves on to the intro; nothing to touch.
#include "app/autoplay.h"

namespace zs::app {
namespace {
Routine WatchLogo(RouteGoal) { co_return; }
}  // namespace
ZS_SCENE_PLAYER("Logo", WatchLogo);
}  // namespace zs::app
