// Autoplay in the scenes that play by themselves and leave on their own: the logo moves on to
// the intro, the storyboard tells its story and leads back to the main menu (whose player
// reaches the route then). The child, and the route, only watch.
#include "app/autoplay.h"

namespace zs::app {
namespace {
Routine Watch(RouteGoal) { co_return; }
}  // namespace
ZS_SCENE_PLAYER("Logo", Watch);
ZS_SCENE_PLAYER("Zestrels_Storyboard", Watch);
}  // namespace zs::app
