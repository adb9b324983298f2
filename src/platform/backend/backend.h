// Backend: the window (or its headless stand-in) the runner drives each frame.
//
//   auto be = Backend::Create(cfg);
//   if (!be->Init(world, &err)) { print err; exit }
//   while (!world.quitRequested) {
//     be->PollEvents(world);    // window events -> InputSystem, quit, pause, resize
//     world.Step(dt);           // the Render phase draws through the RenderSystem
//     be->Present(world);       // swap, screenshots, stats
//     be->FrameLimit(60);       // sleeps to the target rate (vertical sync is off)
//   }
//   be->Shutdown();
//
// The headless backend draws nothing unless screenshots were asked for; then it renders
// offscreen where a GL context can be made, else says so once and goes on without pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app_settings.h"  // FrameRate, which FrameLimit is given
#include "platform/core/callback.h"

namespace zs {

class World;

struct BackendConfig {
  bool headless = false;
  int width = 1024, height = 768;  ///< window or offscreen size, pixels
  std::string title = "Zestrels";
  bool fullscreen = false;
  std::string screenshotDir;     ///< non-empty: write DIR/NNNNN.png periodically and at the end
  double screenshotEvery = 1.0;  ///< seconds of game time between periodic screenshots
  bool stats = false;            ///< emit one "stats" trace event per second
  bool inspector = false;        ///< window backend: show the inspector from the start
};

class Backend {
 public:
  /// Makes the SDL window backend, or the headless one (always the headless one in a build
  /// without display libraries).
  static std::unique_ptr<Backend> Create(const BackendConfig& cfg);
  virtual ~Backend() = default;

  /// Opens the window / context; false with a one-line `error` when it cannot.
  virtual bool Init(World& w, std::string* error) = 0;
  /// Handles pending window events: pointer input to the InputSystem, quit on close
  /// (world.quitRequested), pause on minimise or focus loss, resize, F11 fullscreen (Escape
  /// leaves it), F12 shot. While the window is minimised or hidden it first blocks up to
  /// kIdleWaitMs for an event and the frame that follows draws nothing (window_rules.h).
  virtual void PollEvents(World& w) = 0;
  /// Ends the frame: swaps buffers, writes due screenshots, emits stats.
  virtual void Present(World& w) = 0;
  /// Sleeps until 1/targetFps seconds after the previous call (no-op headless, and while
  /// PollEvents paces idle frames).
  virtual void FrameLimit(int targetFps) = 0;
  /// Writes a screenshot of the next presented frame to `path` (PNG) and logs where.
  virtual void RequestScreenshot(const std::string& path) = 0;
  /// Writes the final screenshot (when asked for) and closes everything.
  virtual void Shutdown() = 0;
  /// True when a GL context exists (pictures can be made).
  virtual bool HasGL() const = 0;
  /// Shows or hides the inspector (F1 in a window); false where there is none (headless).
  virtual bool ShowInspector(bool on) {
    (void)on;
    return false;
  }

  /// Called with true when the game should pause (window minimised or unfocused) and false
  /// when it resumes. The audio device joins here; the world clock is paused by the backend.
  std::vector<Callback<bool>> onPauseChanged;
  /// Screenshots written so far (paths), for tests and logs.
  std::vector<std::string> screenshotsWritten;

 protected:
  void NotifyPause(World& w, bool paused);
  bool paused_ = false;
};

/// Makes the window backend; set by the SDL code where it is built in.
using BackendFactory = std::function<std::unique_ptr<Backend>(const BackendConfig&)>;
BackendFactory& WindowBackendFactory();

}  // namespace zs
