// The window backend's decisions, kept apart from SDL so that they can be tested headless:
// how window sizes map pointer positions to screen pixels, how large the window opens, and
// what a frame does while nobody can see the window.
#pragma once

#include "platform/core/math.h"

namespace zs {

/// Sizes of a window as the window system reports them.
///
/// SDL's own figures can be what it asked for rather than what it got: a fullscreen switch
/// with no window manager to carry it out leaves the window as it was while SDL reports the
/// desktop size. The surface's real size, where the platform can tell it, wins.
struct WindowSizes {
  int windowW = 0, windowH = 0;      ///< window size as SDL reports it, window points
  int drawableW = 0, drawableH = 0;  ///< drawable size as SDL reports it, pixels
  int nativeW = 0, nativeH = 0;      ///< the surface's real size, pixels; 0 when unknown
};

/// How the game's screen lies in the window.
struct WindowMetrics {
  int width = 0, height = 0;                       ///< the game's screen, pixels
  float pixelsPerPointX = 1, pixelsPerPointY = 1;  ///< pixels per window point (high-density screens: > 1)
  float pointsW = 0, pointsH = 0;                  ///< SDL's window size, by which it normalises fingers

  /// Mouse position in window points (origin top-left, y down) -> screen pixels (origin
  /// bottom-left, y up).
  Vec2 WindowToScreen(float x, float y) const;
  /// Finger position as SDL gives it (0..1 of the window, origin top-left) -> screen pixels.
  Vec2 FingerToScreen(float nx, float ny) const;

  /// Metrics for the reported sizes. False, with `out` untouched, when there is no surface to
  /// draw on (a minimised window reports zero sizes): keep the previous metrics.
  static bool From(const WindowSizes& s, WindowMetrics& out);
};

/// Where a window opens, in desktop coordinates (points).
struct WindowPlacement {
  int x = 0, y = 0, w = 0, h = 0;
};

/// Room left around a window for its frame (title bar, borders), points.
inline constexpr int kWindowFrameW = 16, kWindowFrameH = 48;

/// The window for a request of `wantW` x `wantH` points on a desktop whose usable area
/// (without panels and docks) is `usable`: the request itself when it fits with its frame,
/// else the largest size of the same aspect that does (the game is laid out for 4:3, the
/// default request). Centred in the usable area.
WindowPlacement FitWindow(int wantW, int wantH, const WindowPlacement& usable);

/// What the window shows, as the frame loop needs to know it.
struct WindowState {
  bool minimised = false;
  bool hidden = false;
  bool focused = true;
};

/// Longest wait for window events per frame while the game is idle, milliseconds. Short
/// enough that the frame and time limits of a run and a quit still answer within a frame
/// or two of real time.
inline constexpr int kIdleWaitMs = 100;

/// What one frame of the window loop does.
struct FramePlan {
  bool paused = false;  ///< game clock and sound stopped
  bool draw = true;     ///< build, draw and present a picture
  int waitMs = 0;       ///< block on window events this long before the frame (0: only poll)
};

/// Minimised or hidden: paused, nothing drawn, block on events. Visible without focus: paused
/// and still drawn (uncovered parts must show the game) but at the idle pace, since a paused
/// picture does not change. Otherwise: run at full pace.
FramePlan PlanFrame(const WindowState& s);

}  // namespace zs
