/*
 * Holds the process-wide target frame rate in one plain global.
 */
#include "platform/core/app_settings.h"

namespace zs {
namespace {
int gTargetFps = 60;
}
int FrameRate::target() { return gTargetFps; }
void FrameRate::target(int fps) { gTargetFps = fps > 0 ? fps : 60; }
}  // namespace zs
