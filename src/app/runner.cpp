#include "app/runner.h"

#include "platform/core/world.h"

namespace zs::app {
int Main(int, char**) {
  World w;
  for (int i = 0; i < 10; ++i) w.Step(1.f / 60);
  return 0;
}
}  // namespace zs::app
