// The real pixel size of a window's surface, asked of the window system itself. SDL's own
// figure is what it asked for (see WindowSizes in window_rules.h).
#pragma once

struct SDL_Window;

namespace zs {

/// True with the size in pixels where the window system can tell it (X11); false elsewhere.
bool NativeWindowPixels(SDL_Window* window, int& w, int& h);

}  // namespace zs
