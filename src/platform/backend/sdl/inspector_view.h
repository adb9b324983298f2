// The inspector's window: the inspector model drawn with Dear ImGui over the game, in the
// window build only. Hidden, it does nothing at all each frame; F1 shows it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/inspector/inspector.h"
#include "platform/render/draw.h"

struct SDL_Window;
union SDL_Event;

namespace zs {

class World;

class InspectorView {
 public:
  InspectorView();
  ~InspectorView();
  InspectorView(const InspectorView&) = delete;
  InspectorView& operator=(const InspectorView&) = delete;

  /// Makes the ImGui context and its GL objects; the window's GL context must be current.
  bool Init(SDL_Window* window, void* glContext, std::string* error);
  bool shown() const { return shown_; }
  /// Hiding gives the game its clock back (no pause, no slow motion left behind).
  void Show(bool on, World& w);

  /// Gives the event to the inspector first; true when it took it (the game must not see it).
  bool HandleEvent(const SDL_Event& e);
  /// Called once the frame's events are read, before the world steps.
  void FrameStart(World& w);
  /// The device the world draws through while shown: the real one, timed.
  RenderDevice* Device(RenderDevice* real);
  /// Draws the inspector over the frame (before it is read for screenshots and presented).
  void Draw(World& w);

  inspector::InspectorClock& clock() { return clock_; }

 private:
  struct Gl;
  class TimedDevice;
  void BuildWindow(World& w);
  void SceneTab(World& w);
  void ServicesTab(World& w);
  void FramesTab(World& w);
  void TraceTab();

  bool shown_ = false, ready_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Gl> gl_;
  std::unique_ptr<TimedDevice> timed_;
  inspector::InspectorClock clock_;
  inspector::FrameHistory frames_;
  inspector::TraceTail tail_;
  std::chrono::steady_clock::time_point frameStart_{};
  // A weak handle: a destroyed selection reads as none instead of dangling.
  Ref<GameObject> selected_;
  std::string refusal_;  // the last refused edit and why
  char filter_[64] = {};
};

}  // namespace zs
