// The browser build's glue to the page (tools/web/shell.html): the frame loop, the page's
// message box and frame figures. Only in the browser build (__EMSCRIPTEN__).
#pragma once

#include <functional>
#include <string>

namespace zs::web {

/// Runs `frame` once per browser animation frame until it returns false, then stops. Returns at
/// once: the browser calls the frames after main has returned (nothing may block the page).
void RunBrowserLoop(std::function<bool()> frame);

/// Shows `text` in the page in place of the canvas (no WebGL 2, a start-up failure).
void ShowPageMessage(const std::string& text);

/// Counts a presented frame in the page's figures (window.zsFrames: time of each frame, ms).
void NoteFrame();

/// The canvas's top-left corner in CSS pixels of the viewport.
void CanvasOrigin(double& left, double& top);

}  // namespace zs::web
