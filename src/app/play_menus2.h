// Autoplay players of the TV screen and the parental gate.
#pragma once

#include "app/autoplay.h"

namespace zs::app {

/// Answers the open parental gate as the goal says: `gate:pass` taps the right answer (the store
/// page is asked for), `gate:fail` taps wrong answers until the gate closes (the store page stays
/// closed). Reaches the route at the gate's end. Waits for the gate to open first.
Routine PlayGate(RouteGoal goal);

}  // namespace zs::app
