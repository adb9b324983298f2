// Autoplay in the storyboard: the story plays by itself and leaves on its own, so the child (and
// the route) only watches; the main menu's player reaches the route when the story has led back.
#include "app/autoplay.h"

namespace zs::app {
namespace {
Routine WatchStory(RouteGoal) { co_return; }
}  // namespace
ZS_SCENE_PLAYER("Zestrels_Storyboard", WatchStory);
}  // namespace zs::app
