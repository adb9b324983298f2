// What the autoplay players share: knowing when the screen can be touched, waiting for a state
// of the scene to show, tapping.
#pragma once

#include <functional>

#include "app/autoplay.h"

namespace zs::app {

/// No transition covers the screen and input is on: what a child sees can be touched.
bool Uncovered();
/// Waits until `ready` answers true, then `settle` more seconds. Name the predicate before the
/// co_await that calls this (g++ 12 mis-copies capturing lambdas built inside one).
Routine WaitUntil(std::function<bool()> ready, float settle);
/// Waits until the screen is uncovered, then `settle` more seconds.
Routine WaitUncovered(float settle);
/// Presses and releases at a screen point (pixels), one frame apart.
Routine TapScreen(Vec2 p);

}  // namespace zs::app
