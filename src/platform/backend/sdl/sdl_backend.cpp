// The window backend: SDL2 window with an OpenGL ES 3 context.
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <map>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/frame_output.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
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
    window_ = SDL_CreateWindow(cfg_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg_.width,
                               cfg_.height, flags);
    if (!window_) {
      *error = std::string("SDL cannot open a window: ") + SDL_GetError();
      return false;
    }
    if (!MakeContext(error)) return false;
    SDL_DisableScreenSaver();  // the screen never sleeps while the game runs
    UpdateSize();
    return true;
  }

  void PollEvents(World& w) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: w.quitRequested = true; break;
        case SDL_WINDOWEVENT: Window(w, e.window); break;
        case SDL_KEYDOWN:
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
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
        case SDL_FINGERUP: Finger(e.tfinger); break;
        default: break;
      }
    }
  }

  void Present(World& w) override {
    out_.AfterFrame(w, device_.get(), w_, h_);  // reads the back buffer before the swap
    screenshotsWritten = out_.written;
    if (window_) SDL_GL_SwapWindow(window_);
  }

  void FrameLimit(int fps) override {
    using clock = std::chrono::steady_clock;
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
    if (world_ && device_) {
      out_.Final(*world_, device_.get(), w_, h_);
      screenshotsWritten = out_.written;
      if (auto* rs = world_->FindSys<RenderSystem>()) rs->device(nullptr);
    }
    device_.reset();
    if (ctx_) SDL_GL_DeleteContext(ctx_);
    ctx_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlUp_ = false;
  }

  bool HasGL() const override { return device_ != nullptr; }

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

  void UpdateSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (dw <= 0 || dh <= 0) return;  // minimised
    w_ = dw;
    h_ = dh;
    scaleX_ = ww > 0 ? float(dw) / ww : 1.f;
    scaleY_ = wh > 0 ? float(dh) / wh : 1.f;
    world_->mutableConfig().screenWidth = w_;
    world_->mutableConfig().screenHeight = h_;
  }

  void Window(World& w, const SDL_WindowEvent& we) {
    switch (we.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
      case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; NotifyPause(w, true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; NotifyPause(w, true); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        UpdateSize();
        if (focused_) NotifyPause(w, false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        if (!minimised_) NotifyPause(w, false);
        break;
      case SDL_WINDOWEVENT_CLOSE: w.quitRequested = true; break;
      default: break;
    }
  }

  void ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::Warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
    UpdateSize();
  }

  std::string ShotName() {
    std::string dir = cfg_.screenshotDir.empty() ? "." : cfg_.screenshotDir;
    char stamp[64];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    return dir + "/zestrels-" + stamp + "-" + std::to_string(++f12Count_) + ".png";
  }

  // SDL counts from the top-left in window points; the game from the bottom-left in pixels.
  Vec2 WindowToScreen(int x, int y) const { return {x * scaleX_, h_ - y * scaleY_}; }

  void Push(PointerOp op, int id, Vec2 p) { world_->Sys<InputSystem>()->PushPointer(op, id, p); }

  void Finger(const SDL_TouchFingerEvent& f) {
    Vec2 p{f.x * w_, (1.f - f.y) * h_};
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
  int w_ = 0, h_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  bool sdlUp_ = false, down_ = false, mouseDown_ = false, minimised_ = false, focused_ = true;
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
