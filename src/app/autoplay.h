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
  std::function<Routine()> run;
};

/// Every route, in registration order.
const std::vector<AutoplayRoute>& AutoplayRoutes();
const AutoplayRoute* FindAutoplayRoute(const std::string& name);
/// Starts the route on the global routine runner (it survives scene loads).
void StartAutoplay(const AutoplayRoute& route);

// Building blocks for routes.
/// Screen position (pixels) of the first active object with that name or path; false if none.
bool ScreenPointOf(const std::string& nameOrPath, Vec2& out);
/// Waits until the object exists and is active, then waits `settle` more seconds.
Routine WaitForObject(std::string nameOrPath, float settle = 0.f);
/// Presses and releases at the object's screen position (one frame apart).
Routine TapObject(std::string nameOrPath);
/// Presses at `from`, moves to `to` over `seconds` one step a frame, releases.
Routine DragScreen(Vec2 from, Vec2 to, float seconds);

}  // namespace zs::app
