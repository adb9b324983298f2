// The cutting scene's autoplay player and the hook through which a fruit adds its own moves.
//
// The player looks at what the scene shows, once a move is over: an armed knife (the knife
// picture "Knife/Skin" shown, dots "Dot<k>" beside the tracer's template) is drawn past its
// last dot; a finger line (an object with dots "Dot<k>" of its own) is traced from its first
// dot to its last in one press; a pickup (an active object named "Pick..." with a collider)
// is carried 300 units towards the board ("Board"), or up when it lies near the board's
// middle. A fruit's plan, when registered, is asked first and may answer a move of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "platform/core/math.h"

namespace zs::app {

/// One gesture: a press along screen points (pixels) over `seconds`, then a release.
struct CuttingMove {
  std::vector<Vec2> path;
  float seconds = 0.5f;
  std::string what;  ///< traced with the move ("knife", "finger", "pickup" or the plan's own)
};

/// A fruit's own look at the scene: fills `out` and answers true to play it; false leaves the
/// frame to the generic moves. Called whenever the player looks for its next move.
using CuttingPlan = std::function<bool(const RouteGoal& goal, CuttingMove& out)>;
/// Registers the plan of a fruit (a Fruit_Name value name: "Apple").
bool RegisterCuttingPlan(const std::string& fruit, CuttingPlan plan);
#define ZS_CUTTING_PLAN(Fruit, Fn) \
  static const bool ZS_AUTOPLAY_CAT(zs_cutting_plan_, __LINE__) = ::zs::app::RegisterCuttingPlan(Fruit, Fn)

// The generic moves, for plans that reuse them.
/// The armed knife drawn along its line past the last dot.
bool KnifeLineMove(CuttingMove& out);
/// The first finger line with dots, traced through them.
bool FingerLineMove(CuttingMove& out);
/// The first pickup carried away from where it lies.
bool PickupMove(CuttingMove& out);

}  // namespace zs::app
