#include "platform/backend/window_rules.h"

#include <algorithm>
#include <cmath>

namespace zs {

bool WindowMetrics::From(const WindowSizes& s, WindowMetrics& out) {
  if (s.drawableW <= 0 || s.drawableH <= 0 || s.windowW <= 0 || s.windowH <= 0) return false;
  WindowMetrics m;
  // SDL's two figures may both be stale, but they are stale together: their ratio is still
  // the density of the screen.
  m.pixelsPerPointX = float(s.drawableW) / float(s.windowW);
  m.pixelsPerPointY = float(s.drawableH) / float(s.windowH);
  bool native = s.nativeW > 0 && s.nativeH > 0;
  m.width = native ? s.nativeW : s.drawableW;
  m.height = native ? s.nativeH : s.drawableH;
  m.pointsW = float(s.windowW);
  m.pointsH = float(s.windowH);
  out = m;
  return true;
}

Vec2 WindowMetrics::WindowToScreen(float x, float y) const {
  return {x * pixelsPerPointX, float(height) - y * pixelsPerPointY};
}

Vec2 WindowMetrics::FingerToScreen(float nx, float ny) const {
  // SDL divides by the window size it believes in, so multiply back by the same figure.
  return WindowToScreen(nx * pointsW, ny * pointsH);
}

WindowPlacement FitWindow(int wantW, int wantH, const WindowPlacement& usable) {
  WindowPlacement p;
  wantW = std::max(1, wantW);
  wantH = std::max(1, wantH);
  int roomW = std::max(1, usable.w - kWindowFrameW);
  int roomH = std::max(1, usable.h - kWindowFrameH);
  double scale = std::min({1.0, double(roomW) / wantW, double(roomH) / wantH});
  // Rounded: the limiting side lands on its room exactly, the other cannot pass its own.
  p.w = std::max(1, int(std::lround(wantW * scale)));
  p.h = std::max(1, int(std::lround(wantH * scale)));
  // Centred with its frame, whose title bar is above the window and whose borders are even.
  int titleH = kWindowFrameH - kWindowFrameW / 2;
  p.x = usable.x + (usable.w - p.w) / 2;
  p.y = usable.y + (usable.h - p.h - kWindowFrameH) / 2 + titleH;
  return p;
}

FramePlan PlanFrame(const WindowState& s) {
  FramePlan p;
  if (s.minimised || s.hidden) {
    p.paused = true;
    p.draw = false;
    p.waitMs = kIdleWaitMs;
  } else if (!s.focused) {
    p.paused = true;
    p.waitMs = kIdleWaitMs;
  }
  return p;
}

}  // namespace zs
