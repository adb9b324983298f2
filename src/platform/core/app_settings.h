// Process settings: what the game asks of the process at start (frame rate) and the runner and
// window backend honour. The window backend always swaps without vertical sync and keeps the
// screen awake.
#pragma once

namespace zs {

/// The target frame rate the runner paces a window to, frames a second (60 unless set).
struct FrameRate {
  static int target();
  /// Values of 0 or less fall back to 60.
  static void target(int fps);
};

}  // namespace zs
