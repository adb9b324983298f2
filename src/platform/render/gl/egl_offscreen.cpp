// Offscreen rendering without any display: EGL on Mesa's surfaceless platform (a real ES 3
// context on the software renderer), drawing into a framebuffer object.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <memory>

#include "platform/render/gl/gl_device.h"
#include "platform/render/gpu.h"

namespace zs {
namespace {

// One display for the process; never terminated, since other targets may still use it.
EGLDisplay Display(std::string* error) {
  // These statics make the first call's outcome final: a failure is not retried, and later callers
  // get the same stored message.
  static EGLDisplay dpy = EGL_NO_DISPLAY;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    EGLDisplay d = EGL_NO_DISPLAY;
    if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Falls back to the default display when the extension function is absent or yields no
    // display.
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major, minor;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      failure = "no EGL display (surfaceless platform unavailable)";
    } else {
      dpy = d;
    }
  }
  if (dpy == EGL_NO_DISPLAY && error) *error = failure;
  return dpy;
}

class EglTarget : public OffscreenTarget {
 public:
  // The context must be current before any GL name is deleted, and dev_ goes first because
  // GlDevice's destructor makes GL calls too. The context is released before it is destroyed,
  // since EGL puts off destroying one that is still current. With no context, Open failed early
  // and there is nothing to free.
  ~EglTarget() override {
    if (ctx_ == EGL_NO_CONTEXT) return;
    MakeCurrent();
    dev_.reset();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[2] = {color_, depth_};
    glDeleteRenderbuffers(2, rbs);
    eglMakeCurrent(dpy_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy_, ctx_);
  }

  // Needs a non-null error, as the failure branches write through it unchecked. After a false
  // return the destructor frees whatever was already made.
  bool Open(int w, int h, std::string* error) {
    dpy_ = Display(error);
    if (dpy_ == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
      *error = "EGL cannot bind OpenGL ES";
      return false;
    }
    const EGLint cfgAttr[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint n = 0;
    eglChooseConfig(dpy_, cfgAttr, &cfg, 1, &n);
    const EGLint ctxAttr[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // When no config matches, asks for a context without one.
    ctx_ = eglCreateContext(dpy_, n > 0 ? cfg : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttr);
    if (ctx_ == EGL_NO_CONTEXT) {
      *error = "EGL cannot make an OpenGL ES 3 context";
      return false;
    }
    if (!MakeCurrent()) {
      *error = "EGL cannot make the context current without a surface";
      return false;
    }
    // Must come before the device is set up: it creates fbo_, whose name is copied into
    // dev_->framebuffer below. Later resizes keep that name, so the copy stays valid.
    if (!Resize(w, h)) {
      *error = "cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " framebuffer";
      return false;
    }
    dev_ = std::make_unique<GlDevice>();
    // Captures this, which holds because the target owns the device. GlDevice calls it before
    // drawing, reading back and deleting its objects.
    dev_->makeCurrent = [this] { MakeCurrent(); };
    dev_->framebuffer = fbo_;
    if (!dev_->Init(error)) return false;
    return true;
  }

  bool MakeCurrent() { return eglMakeCurrent(dpy_, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx_); }

  RenderDevice& device() override { return *dev_; }
  int width() const override { return w_; }
  int height() const override { return h_; }

  bool Resize(int w, int h) override {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    MakeCurrent();
    // Names are generated once; later calls only give the same renderbuffers new storage.
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenRenderbuffers(1, &color_);
      glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Stencil bits are needed as well as colour, because GlDevice draws masks with the stencil
    // test.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    w_ = w;
    h_ = h;
    return true;
  }

 private:
  EGLDisplay dpy_ = EGL_NO_DISPLAY;
  EGLContext ctx_ = EGL_NO_CONTEXT;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
  std::unique_ptr<GlDevice> dev_;
};

// Initialising this constant installs the factory that Offscreen::Create calls; with none
// installed, Create reports that the build has no GL.
const bool kRegistered = [] {
  Offscreen::factory() = [](int w, int h, std::string* error) -> std::unique_ptr<OffscreenTarget> {
    auto t = std::make_unique<EglTarget>();
    // A local string lets Open write its message even when the caller passed null.
    std::string err;
    if (!t->Open(w, h, &err)) {
      if (error) *error = err;
      return nullptr;
    }
    return t;
  };
  return true;
}();

}  // namespace
}  // namespace zs
