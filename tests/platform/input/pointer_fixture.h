// A world with a main camera (size 384 on a 1024x768 screen, so one world unit is one pixel
// and world (0,0) is screen (512,384)) and a component that records the pointer events it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"

namespace zs::testing {

inline std::vector<std::string> g_events;

class PointerRecorder : public Component {
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Add("begin", e); }
  void OnDrag(const PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Add("end", e); }
  std::function<void(const std::string&)> onEvent;
  Vec2 last;

 private:
  void Add(const char* what, const PointerEventData& e) {
    last = e.position;
    std::string s = GetName() + "." + what;
    if (e.pointerId != 0) s += "#" + std::to_string(e.pointerId);
    g_events.push_back(s);
    if (onEvent) onEvent(what);
  }
};

class PointerWorld : public ::testing::Test {
 protected:
  PointerWorld() {
    g_events.clear();
    auto* cam = GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    cam->transform()->position({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize(384);
    camera = cam;
  }
  /// A touchable box of `size` world units at `pos`.
  PointerRecorder* Box(const std::string& name, Vec3 pos, Vec2 size = {100, 100}, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->position(pos);
    go->AddComponent<BoxCollider2D>()->size = size;
    return go->AddComponent<PointerRecorder>();
  }
  static Vec2 Screen(Vec2 world) { return {world.x + 512, world.y + 384}; }
  void Push(PointerOp op, Vec2 world, int id = 0) { input()->PushPointer(op, id, Screen(world)); }
  void Step() { w.Step(1.f / 60); }
  /// Push then step one frame.
  void Frame(PointerOp op, Vec2 world, int id = 0) {
    Push(op, world, id);
    Step();
  }
  InputSystem* input() { return w.Sys<InputSystem>(); }

  World w;
  GameObject* camera = nullptr;
};

using Events = std::vector<std::string>;

/// Sorting of a touchable sprite in the drawing-order tables.
struct Sorting {
  const char* layer = "Default";
  int order = 0;
  float z = 0;
};

/// Two overlapping sprites made in this order ("First", then "Second") and the one on top: drawn
/// last and taking the press. Shared by the input and the render tests, which must agree.
struct SortingCase {
  const char* name;
  Sorting first, second;
  const char* top;
};

// Layers draw BG, Default, Item, ... (by their draw order, not their ids).
inline const std::vector<SortingCase> kSortingCases = {
    {"all equal: created later", {}, {}, "Second"},
    {"higher order beats creation", {"Default", 5}, {"Default", 0}, "First"},
    {"later layer beats higher order", {"Item", 0}, {"Default", 90}, "First"},
    {"layer by draw order, not id", {"Default", 0}, {"BG", 0}, "First"},
    {"nearer z at equal sorting", {"Default", 0, -1}, {"Default", 0, 0}, "First"},
    {"made later but farther away: under", {"Default", 0, 0}, {"Default", 0, 3}, "First"},
    {"order beats z", {"Default", 1, 5}, {"Default", 0, -5}, "First"},
    {"negative order is below default", {"Default", 0}, {"Default", -1}, "First"},
    {"-0 and 0 are the same z", {"Default", 0, -0.f}, {"Default", 0, 0}, "Second"},
};

}  // namespace zs::testing
