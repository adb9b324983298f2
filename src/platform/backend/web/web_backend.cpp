// The browser backend: a WebGL 2 context on the page's canvas through emscripten's html5.h
// (no SDL: emscripten's SDL2 is a download port, and the page's own events are all we need),
// mouse and touch on the canvas, device-pixel sizing, pause while the tab is hidden.
// The frames themselves are paced by the browser (RunBrowserLoop, one per animation frame).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <map>

#include "platform/backend/backend.h"
#include "platform/backend/frame_output.h"
#include "platform/backend/web/web.h"
#include "platform/backend/window_rules.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/gl/gl_device.h"

namespace zs {
namespace {

constexpr const char* kCanvas = "#canvas";

class WebBackend : public Backend {
 public:
  explicit WebBackend(BackendConfig cfg) : cfg_(std::move(cfg)) { out_.Configure(cfg_); }
  ~WebBackend() override { Shutdown(); }

  bool Init(World& w, std::string* error) override {
    world_ = &w;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_TRUE;  // UI masks draw through the stencil
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    ctx_ = emscripten_webgl_create_context(kCanvas, &a);
    if (ctx_ <= 0) {
      *error = "this browser cannot draw the game (no WebGL 2)";
      web::ShowPageMessage(
          "This browser cannot show the game: it has no WebGL 2. "
          "Try a recent browser, or turn on hardware acceleration.");
      return false;
    }
    emscripten_webgl_make_context_current(ctx_);
    device_ = std::make_unique<GlDevice>();
    device_->makeCurrent = [this] { emscripten_webgl_make_context_current(ctx_); };
    if (!device_->Init(error)) {
      device_.reset();
      web::ShowPageMessage("This browser cannot show the game: " + *error);
      return false;
    }
    world_->Sys<RenderSystem>()->device(device_.get());
    Listen();
    UpdateSize();
    hidden_ = Hidden();
    return true;
  }

  void PollEvents(World& w) override {
    if (resized_) UpdateSize();
    resized_ = false;
    // Browsers stop animation frames in hidden tabs anyway; the clock and the sound stop too,
    // so the game does not jump ahead or play on when the tab comes back.
    NotifyPause(w, hidden_);
    w.Sys<RenderSystem>()->device(hidden_ ? nullptr : device_.get());
  }

  void Present(World& w) override {
    if (hidden_ || !device_) return;
    out_.AfterFrame(w, device_.get(), metrics_.width, metrics_.height);
    screenshotsWritten = out_.written;
    web::NoteFrame();
    // The browser shows the canvas when the animation frame returns.
  }

  void FrameLimit(int) override {}  // the browser paces the frames

  void RequestScreenshot(const std::string& path) override { out_.Request(path); }

  void Shutdown() override {
    if (down_) return;
    down_ = true;
    Listen(false);
    if (world_ && device_) {
      if (auto* rs = world_->FindSys<RenderSystem>()) rs->device(nullptr);
    }
    device_.reset();
    if (ctx_ > 0) emscripten_webgl_destroy_context(ctx_);
    ctx_ = 0;
  }

  bool HasGL() const override { return device_ != nullptr; }

 private:
  static bool Hidden() {
    EmscriptenVisibilityChangeEvent v;
    return emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden;
  }

  // One list for subscribing and unsubscribing, so the two cannot drift apart: off passes no
  // user data and no handler, which removes the page's listener.
  void Listen(bool on = true) {
    void* u = on ? this : nullptr;
    auto mouse = on ? OnMouse : nullptr;
    auto touch = on ? OnTouch : nullptr;
    emscripten_set_mousedown_callback(kCanvas, u, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(kCanvas, u, EM_TRUE, touch);
    emscripten_set_touchmove_callback(kCanvas, u, EM_TRUE, touch);
    emscripten_set_touchend_callback(kCanvas, u, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(kCanvas, u, EM_TRUE, touch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, on ? OnResize : nullptr);
    emscripten_set_visibilitychange_callback(u, EM_TRUE, on ? OnVisibility : nullptr);
  }

  // The canvas is laid out by the page (CSS pixels); its drawing buffer gets the device's own
  // pixels so a phone's screen is drawn sharp.
  void UpdateSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double dpr = emscripten_get_device_pixel_ratio();
    if (!(dpr > 0) || !std::isfinite(dpr)) dpr = 1;
    WindowSizes s;
    s.windowW = int(std::lround(cssW));
    s.windowH = int(std::lround(cssH));
    s.drawableW = int(std::lround(cssW * dpr));
    s.drawableH = int(std::lround(cssH * dpr));
    if (!WindowMetrics::From(s, metrics_)) return;  // laid out at zero size: keep the last
    emscripten_set_canvas_element_size(kCanvas, metrics_.width, metrics_.height);
    world_->mutableConfig().screenWidth = metrics_.width;
    world_->mutableConfig().screenHeight = metrics_.height;
  }

  void Push(PointerOp op, int id, float cssX, float cssY) {
    world_->Sys<InputSystem>()->PushPointer(op, id, metrics_.WindowToScreen(cssX, cssY));
  }

  // Mouse: the left button only; moves count only while it is down (no hover in a touch game).
  // Up and move are heard on the window so a drag that leaves the canvas still ends.
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    double x = 0, y = 0;
    self->CanvasPoint(e->clientX, e->clientY, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      self->mouseDown_ = true;
      self->Push(PointerOp::Down, 0, float(x), float(y));
      return EM_TRUE;
    }
    if (!self->mouseDown_) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
      self->mouseDown_ = false;
      self->Push(PointerOp::Up, 0, float(x), float(y));
    } else {
      self->Push(PointerOp::Move, 0, float(x), float(y));
    }
    return EM_TRUE;
  }

  void CanvasPoint(double clientX, double clientY, double& x, double& y) const {
    double left = 0, top = 0;
    web::CanvasOrigin(left, top);
    x = clientX - left;
    y = clientY - top;
  }

  // Fingers: the first one down is pointer 0, like the mouse; others take the lowest free id.
  // Handled here (true) so the browser sends no imitation mouse events after them.
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      float x = float(t.targetX), y = float(t.targetY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        int id = 0;
        for (bool used = true; used;) {
          used = false;
          for (auto& [k, v] : self->fingers_) used |= v == id;
          if (used) ++id;
        }
        self->fingers_[t.identifier] = id;
        self->Push(PointerOp::Down, id, x, y);
        continue;
      }
      auto it = self->fingers_.find(t.identifier);
      if (it == self->fingers_.end()) continue;
      bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      self->Push(ends ? PointerOp::Up : PointerOp::Move, it->second, x, y);
      if (ends) self->fingers_.erase(it);
    }
    return EM_TRUE;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebBackend*>(user)->resized_ = true;
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebBackend*>(user)->hidden_ = e->hidden;
    return EM_FALSE;
  }

  BackendConfig cfg_;
  FrameOutput out_;
  World* world_ = nullptr;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx_ = 0;
  std::unique_ptr<GlDevice> device_;
  WindowMetrics metrics_;
  bool down_ = false, mouseDown_ = false, resized_ = false, hidden_ = false;
  std::map<int, int> fingers_;
};

const bool kRegistered = [] {
  WindowBackendFactory() = [](const BackendConfig& cfg) -> std::unique_ptr<Backend> {
    return std::make_unique<WebBackend>(cfg);
  };
  return true;
}();

}  // namespace
}  // namespace zs
