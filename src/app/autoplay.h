// Autoplay: named routes that play the game through the real input path (pointer actions
// pushed into the input system at the screen position of what a child would touch), never by
// calling game methods.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/routine/routine.h"

namespace zs::app {

struct AutoplayRoute {
  std::string name;
  std::string description;
  std::function<Routine()> run;  ///< empty for a goal route (played scene by scene, below)
};

/// Every fixed route, in registration order.
const std::vector<AutoplayRoute>& AutoplayRoutes();
/// A fixed route, or a goal route `kind:Fruit:detail` made on demand; null when the name is
/// neither (`why`, when given, says what is wrong with it).
const AutoplayRoute* FindAutoplayRoute(const std::string& name, std::string* why = nullptr);
/// One line per route form, for messages: "intro, cook:<Fruit>:<Dish>, ...".
std::string AutoplayRouteForms();
/// Before the start scene loads: a goal route that starts past the menus stores what the menus
/// would have (the fruit, the dish scene) and runs the presets of its kind.
void PrepareAutoplay(const AutoplayRoute& route, const std::string& startScene);
/// Starts the route on the global routine runner (it survives scene loads).
void StartAutoplay(const AutoplayRoute& route);

// ---- Goal routes -------------------------------------------------------------------------
// `cook:<Fruit>:<Dish>` (Dish: Baking, Cake, Popsicle, Juice), `care:<Fruit>`,
// `care:<Fruit>:<Task>`, `story:<Fruit>`, `tv:all`, `gate:pass`, `gate:fail`. Each time a scene
// loads, its player (if any) is started with the goal and the previous scene's player stopped.
struct RouteGoal {
  std::string route;   ///< the whole name
  std::string kind;    ///< "cook"
  std::string fruit;   ///< "Orange" ("" for tv and gate)
  std::string detail;  ///< "Baking", a task, "all", "pass"...
};
using ScenePlayer = std::function<Routine(RouteGoal)>;
using RoutePreset = std::function<void(const RouteGoal&)>;
/// What a child does in one scene to move the goal along; one player per scene.
bool RegisterScenePlayer(const std::string& scene, ScenePlayer player);
/// Store writes a kind needs before its start scene loads (only for what no input can choose).
bool RegisterRoutePreset(const std::string& kind, RoutePreset preset);
#define ZS_AUTOPLAY_CAT2(a, b) a##b
#define ZS_AUTOPLAY_CAT(a, b) ZS_AUTOPLAY_CAT2(a, b)
#define ZS_SCENE_PLAYER(SceneName, Fn) \
  static const bool ZS_AUTOPLAY_CAT(zs_scene_player_, __LINE__) = ::zs::app::RegisterScenePlayer(SceneName, Fn)
#define ZS_ROUTE_PRESET(Kind, Fn) \
  static const bool ZS_AUTOPLAY_CAT(zs_route_preset_, __LINE__) = ::zs::app::RegisterRoutePreset(Kind, Fn)
/// The route has reached its end: traced as `autoplay_reached`; a headless run ends a second later.
void ReachRoute(const std::string& where);
/// Whether the running route has reached its end.
bool RouteReached();
/// Scenes loaded since the route started, the start scene first.
const std::vector<std::string>& VisitedScenes();
/// True when `scene` was loaded before the current scene during this route.
bool VisitedBefore(const std::string& scene);

// Building blocks for routes.
/// Screen position (pixels) of the first active object with that name or path; false if none.
bool ScreenPointOf(const std::string& nameOrPath, Vec2& out);
/// Waits until the object exists and is active, then waits `settle` more seconds.
Routine WaitForObject(std::string nameOrPath, float settle = 0.f);
/// Presses and releases at the object's screen position (one frame apart).
Routine TapObject(std::string nameOrPath);
/// Presses at `from`, moves to `to` over `seconds` one step a frame, releases.
Routine DragScreen(Vec2 from, Vec2 to, float seconds);
/// Drags from one object's screen position to another's (warns and returns if either is missing).
Routine DragObject(std::string from, std::string to, float seconds);
/// One press along a path of screen points, at even speed over `seconds`, then release.
Routine HoldAndDrag(std::vector<Vec2> screenPoints, float seconds);
Routine WaitSeconds(float seconds);
/// A world point's screen position (pixels) through the main camera ({0,0} when there is none).
Vec2 WorldToScreen(Vec3 world);

}  // namespace zs::app
