// Kept in a file of its own: the X11 headers define macros (None, Status, Bool) that would
// clash with the engine's names.
#include "platform/backend/sdl/native_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace zs {

bool NativeWindowPixels(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loads the X library at run time, so the game does not link it either: borrow SDL's.
  using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  static GetAttributes get = [] {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libX11.so.6", RTLD_LAZY);
    return lib ? reinterpret_cast<GetAttributes>(dlsym(lib, "XGetWindowAttributes")) : nullptr;
  }();
  XWindowAttributes a;
  if (!get || !get(info.info.x11.display, info.info.x11.window, &a)) return false;
  if (a.width <= 0 || a.height <= 0) return false;
  w = a.width;
  h = a.height;
  return true;
#else
  (void)window;
  (void)w;
  (void)h;
  return false;
#endif
}

}  // namespace zs
