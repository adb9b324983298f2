// Engine set-up: everything a world needs before the first frame, in one place.
#pragma once

#include <memory>

#include "platform/core/world.h"
#include "platform/prefs/prefs.h"  // DefaultDataDir() for the runner

namespace zs {

/// Makes a world, makes it current and sets up the engine services every world needs (content
/// loading, the key-value store in config.dataDir, ...). The runner and the tests both use it.
std::unique_ptr<World> CreateWorld(const WorldConfig& config);

}  // namespace zs
