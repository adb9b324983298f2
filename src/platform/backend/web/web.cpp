#include "platform/backend/web/web.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace zs::web {
namespace {

EM_JS(void, zs_page_message, (const char* text), {
  var t = UTF8ToString(text);
  if (typeof Module.zsShowMessage === 'function') Module.zsShowMessage(t);
  else console.error(t);
});

// The page's frame figures: when each frame was presented and how long the game took in it
// (ms), read by the browser test.
EM_JS(void, zs_note_frame, (double workMs), {
  var f = Module.zsFrames || (Module.zsFrames = []);
  var w = Module.zsWork || (Module.zsWork = []);
  f.push(performance.now());
  w.push(workMs);
  if (f.length > 20000) { f.splice(0, 10000); w.splice(0, 10000); }  // the last minutes are enough
});

EM_JS(double, zs_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, zs_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });

double gFrameStart = 0;

struct Loop {
  std::function<bool()> frame;
  bool done = false;
};

void Tick(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->done) return;
  gFrameStart = emscripten_get_now();
  if (!loop->frame()) {
    loop->done = true;
    emscripten_cancel_main_loop();
    // The loop object stays: this call is still inside it, and the page has nothing left to run.
  }
}

}  // namespace

void RunBrowserLoop(std::function<bool()> frame) {
  auto* loop = new Loop{std::move(frame)};
  // 0 fps: requestAnimationFrame. Not simulating an endless loop: main returns normally and
  // the runtime stays (EXIT_RUNTIME=0), so nothing is unwound under the game's feet.
  emscripten_set_main_loop_arg(Tick, loop, 0, 0);
}

void ShowPageMessage(const std::string& text) { zs_page_message(text.c_str()); }

void NoteFrame() { zs_note_frame(emscripten_get_now() - gFrameStart); }

void CanvasOrigin(double& left, double& top) {
  left = zs_canvas_left();
  top = zs_canvas_top();
}

}  // namespace zs::web
