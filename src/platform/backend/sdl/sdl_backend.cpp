// The window backend: SDL2 window with an OpenGL ES 3 context.
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <map>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/frame_output.h"
#include "platform/backend/sdl/inspector_view.h"
#include "platform/backend/sdl/native_size.h"
#include "platform/backend/window_rules.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/net/http.h"
#include "platform/render/gl/gl_device.h"

namespace zs {
namespace {

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(BackendConfig cfg) : cfg_(std::move(cfg)) { out_.Configure(cfg_); }
  ~SdlBackend() override { Shutdown(); }

  bool Init(World& w, std::string* error) override {
    world_ = &w;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      *error = std::string("SDL cannot start video: ") + SDL_GetError();
      return false;
    }
    sdlUp_ = true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as finger events only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (cfg_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    WindowPlacement at = Placement();
    window_ = SDL_CreateWindow(cfg_.title.c_str(), at.x, at.y, at.w, at.h, flags);
    if (!window_) {
      *error = std::string("SDL cannot open a window: ") + SDL_GetError();
      return false;
    }
    if (!MakeContext(error)) return false;
    SDL_DisableScreenSaver();  // the screen never sleeps while the game runs
    UrlOpener::SetHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    UpdateSize();
    if (cfg_.inspector) ShowInspector(true);
    return true;
  }

  void PollEvents(World& w) override {
    // While nobody can see the window, sleep in the event wait instead of drawing frames.
    SDL_Event e;
    if (plan_.waitMs > 0 && SDL_WaitEventTimeout(&e, plan_.waitMs)) Handle(w, e);
    while (SDL_PollEvent(&e)) Handle(w, e);
    Uint32 flags = SDL_GetWindowFlags(window_);
    WindowState state;
    state.minimised = flags & SDL_WINDOW_MINIMIZED;
    state.hidden = flags & SDL_WINDOW_HIDDEN;
    state.focused = focused_;
    plan_ = PlanFrame(state);
    NotifyPause(w, plan_.paused);
    // Without a device the render phase builds nothing.
    RenderDevice* dev = plan_.draw ? device_.get() : nullptr;
    if (inspector_) {  // made on first showing: until then the inspector costs nothing
      dev = inspector_->Device(dev);
      inspector_->FrameStart(w);
    }
    w.Sys<RenderSystem>()->device(dev);
  }

  void Handle(World& w, const SDL_Event& e) {
    if (inspector_ && inspector_->HandleEvent(e)) return;  // typed into or clicked on the inspector
    switch (e.type) {
      case SDL_QUIT:
        w.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        Window(w, e.window);
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F1) ShowInspector(!(inspector_ && inspector_->shown()));
        if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!IsFullscreen());
        if (e.key.keysym.sym == SDLK_ESCAPE && IsFullscreen()) SetFullscreen(false);
        if (e.key.keysym.sym == SDLK_F12) RequestScreenshot(ShotName());
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        Push(mouseDown_ ? PointerOp::Down : PointerOp::Up, 0, WindowToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Only drags move the pointer; hovering has no meaning on a touch game.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        Push(PointerOp::Move, 0, WindowToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        Finger(e.tfinger);
        break;
      default:
        break;
    }
  }

  void Present(World& w) override {
    if (!plan_.draw) return;              // nothing was drawn; due screenshots wait for the next picture
    if (inspector_) inspector_->Draw(w);  // over the game, before screenshots read the frame
    out_.AfterFrame(w, device_.get(), metrics_.width, metrics_.height);  // reads the back buffer before the swap
    screenshotsWritten = out_.written;
    if (window_) SDL_GL_SwapWindow(window_);
  }

  void FrameLimit(int fps) override {
    using clock = std::chrono::steady_clock;
    if (plan_.waitMs > 0) {  // the event wait paces idle frames; start afresh when they end
      next_ = {};
      return;
    }
    auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, fps)));
    auto now = clock::now();
    if (next_.time_since_epoch().count() == 0 || now - next_ > period * 4) next_ = now;  // after a stall, start over
    next_ += period;
    if (next_ > now) std::this_thread::sleep_until(next_);
  }

  void RequestScreenshot(const std::string& path) override { out_.Request(path); }

  void Shutdown() override {
    if (down_) return;
    down_ = true;
    UrlOpener::SetHandler(nullptr);
    if (world_ && device_) {
      out_.Final(*world_, device_.get(), metrics_.width, metrics_.height);
      screenshotsWritten = out_.written;
      if (auto* rs = world_->FindSys<RenderSystem>()) rs->device(nullptr);
    }
    inspector_.reset();  // its GL objects go while the context is still there
    device_.reset();
    if (ctx_) SDL_GL_DeleteContext(ctx_);
    ctx_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlUp_ = false;
  }

  bool HasGL() const override { return device_ != nullptr; }

  bool ShowInspector(bool on) override {
    if (!inspector_ && on) {
      inspector_ = std::make_unique<InspectorView>();
      std::string why;
      if (!inspector_->Init(window_, ctx_, &why)) {
        Log::Warning("The inspector cannot be shown: " + why);
        inspector_.reset();
        return false;
      }
    }
    if (inspector_) inspector_->Show(on, *world_);
    return inspector_ != nullptr;
  }

 private:
  bool MakeContext(std::string* error) {
    ctx_ = SDL_GL_CreateContext(window_);
    if (!ctx_) {
      *error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, ctx_);
    SDL_GL_SetSwapInterval(0);  // vertical sync off; FrameLimit paces the frames
    device_ = std::make_unique<GlDevice>();
    device_->makeCurrent = [this] { SDL_GL_MakeCurrent(window_, ctx_); };
    if (!device_->Init(error)) {
      device_.reset();
      return false;
    }
    // Textures keep their pixels on the CPU, so a new context simply uploads them again.
    world_->Sys<RenderSystem>()->device(device_.get());
    return true;
  }

  // Where the window opens: the asked size, shrunk to fit the usable desktop.
  WindowPlacement Placement() const {
    WindowPlacement at{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), cfg_.width, cfg_.height};
    SDL_Rect usable;
    if (cfg_.fullscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0) return at;
    WindowPlacement fit = FitWindow(cfg_.width, cfg_.height, {usable.x, usable.y, usable.w, usable.h});
    if (fit.w != cfg_.width || fit.h != cfg_.height)
      Log::Info("The window opens at " + std::to_string(fit.w) + "x" + std::to_string(fit.h) + " to fit the desktop (" +
                std::to_string(usable.w) + "x" + std::to_string(usable.h) + " usable)");
    return fit;
  }

  // Called on the window's own size events (and at start): the game's screen and the input
  // mapping follow what the window system reports, never what was asked of it.
  void UpdateSize() {
    WindowSizes s;
    SDL_GetWindowSize(window_, &s.windowW, &s.windowH);
    SDL_GL_GetDrawableSize(window_, &s.drawableW, &s.drawableH);
    bool native = NativeWindowPixels(window_, s.nativeW, s.nativeH);
    if (!WindowMetrics::From(s, metrics_)) return;  // minimised: keep the last size
    // Said once per switch: while a window is being resized by hand the two may differ briefly.
    if (switching_ && native && (s.nativeW != s.drawableW || s.nativeH != s.drawableH))
      Log::Info("Fullscreen switch not carried out (no window manager?): the window is " + std::to_string(s.nativeW) +
                "x" + std::to_string(s.nativeH) + " although SDL reports " + std::to_string(s.drawableW) + "x" +
                std::to_string(s.drawableH) + "; the game follows the window");
    switching_ = false;
    world_->mutableConfig().screenWidth = metrics_.width;
    world_->mutableConfig().screenHeight = metrics_.height;
  }

  bool IsFullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN; }

  // Pause and idling follow the window's flags once the events are read (PollEvents); here
  // only what the flags do not tell.
  void Window(World& w, const SDL_WindowEvent& we) {
    switch (we.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        UpdateSize();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        w.quitRequested = true;
        break;
      default:
        break;
    }
  }

  // The new size arrives with the window's size events, once the window system has acted.
  void SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      Log::Warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
    else
      switching_ = true;
  }

  std::string ShotName() {
    std::string dir = cfg_.screenshotDir.empty() ? "." : cfg_.screenshotDir;
    char stamp[64];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    return dir + "/zestrels-" + stamp + "-" + std::to_string(++f12Count_) + ".png";
  }

  Vec2 WindowToScreen(int x, int y) const { return metrics_.WindowToScreen(float(x), float(y)); }

  void Push(PointerOp op, int id, Vec2 p) { world_->Sys<InputSystem>()->PushPointer(op, id, p); }

  void Finger(const SDL_TouchFingerEvent& f) {
    Vec2 p = metrics_.FingerToScreen(f.x, f.y);
    auto key = std::make_pair(f.touchId, f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
      int id = 0;  // the first finger is pointer 0, like the mouse
      for (bool used = true; used; ++id) {
        used = false;
        for (auto& [k, v] : fingers_) used |= v == id;
        if (!used) break;
      }
      fingers_[key] = id;
      Push(PointerOp::Down, id, p);
      return;
    }
    auto it = fingers_.find(key);
    if (it == fingers_.end()) return;
    Push(f.type == SDL_FINGERUP ? PointerOp::Up : PointerOp::Move, it->second, p);
    if (f.type == SDL_FINGERUP) fingers_.erase(it);
  }

  BackendConfig cfg_;
  FrameOutput out_;
  World* world_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext ctx_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<InspectorView> inspector_;
  WindowMetrics metrics_;
  FramePlan plan_;
  bool sdlUp_ = false, down_ = false, mouseDown_ = false, focused_ = true, switching_ = false;
  int f12Count_ = 0;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::chrono::steady_clock::time_point next_{};
};

const bool kRegistered = [] {
  WindowBackendFactory() = [](const BackendConfig& cfg) -> std::unique_ptr<Backend> {
    return std::make_unique<SdlBackend>(cfg);
  };
  return true;
}();

}  // namespace
}  // namespace zs
