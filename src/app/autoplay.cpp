#include "app/autoplay.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"

namespace zs::app {
namespace {

Routine IntroRoute() {
  // The title plays first; the play button appears when it has finished.
  co_await WaitForObject("BtnPlay", 0.3f);
  co_await TapObject("BtnPlay");
}

std::vector<AutoplayRoute>& Table() {
  static std::vector<AutoplayRoute> routes = {
      {"intro", "waits for the title's play button and taps it", IntroRoute},
  };
  return routes;
}

}  // namespace

const std::vector<AutoplayRoute>& AutoplayRoutes() { return Table(); }
const AutoplayRoute* FindAutoplayRoute(const std::string& name) {
  for (auto& r : Table())
    if (r.name == name) return &r;
  return nullptr;
}
void StartAutoplay(const AutoplayRoute& route) {
  TraceEvent("autoplay").Str("route", route.name).Emit();
  Routines::StartGlobal(route.run(), "AUTOPLAY");
}

bool ScreenPointOf(const std::string& nameOrPath, Vec2& out) {
  GameObject* go = World::Get().Find(nameOrPath);
  if (!go) return false;
  if (UI::ScreenPointOf(go, out)) return true;  // UI elements map through their canvas camera
  Camera* cam = Camera::main();
  if (!cam) return false;
  out = cam->WorldToScreenPoint(go->transform()->position()).xy();
  return true;
}

Routine WaitForObject(std::string nameOrPath, float settle) {
  // A named predicate: g++ 12 mis-copies lambdas built inside a co_await expression.
  std::function<bool()> found = [nameOrPath] { return World::Get().Find(nameOrPath) != nullptr; };
  co_await Until{found};
  if (settle > 0) co_await WaitForSeconds{settle};
}

Routine TapObject(std::string nameOrPath) {
  Vec2 p;
  if (!ScreenPointOf(nameOrPath, p)) {
    Log::Warning("autoplay: nothing to tap named '" + nameOrPath + "'");
    co_return;
  }
  auto* in = World::Get().Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, p);
  co_await NextFrame{};
  in->PushPointer(PointerOp::Up, 0, p);
  co_await NextFrame{};
}

Routine DragScreen(Vec2 from, Vec2 to, float seconds) {
  auto* in = World::Get().Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, from);
  co_await NextFrame{};
  float t = 0;
  while (t < seconds) {
    t += Time::deltaTime();
    float k = seconds > 0 ? std::min(1.f, t / seconds) : 1.f;
    in->PushPointer(PointerOp::Move, 0, Vec2::Lerp(from, to, k));
    co_await NextFrame{};
  }
  in->PushPointer(PointerOp::Up, 0, to);
  co_await NextFrame{};
}

}  // namespace zs::app
