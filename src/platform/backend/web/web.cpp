#include "platform/backend/web/web.h"

#include <emscripten/emscripten.h>

#include <memory>

// The page side, in web_library.js.
extern "C" {
void zs_page_message(const char* text);
void zs_note_frame(double workMs);  // the frame figures the browser test reads
double zs_canvas_left();
double zs_canvas_top();
}

namespace zs::web {
namespace {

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
