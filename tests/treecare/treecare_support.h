// Helpers of the tree-care tests: the real scene loaded with a stored fruit and first task,
// stepping until a condition holds, and trace counting.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "tests/support/test_world.h"
#include "treecare/manager_takecare.h"

namespace care_test {

inline int CountTrace(zs::test::TestWorld& tw, const std::string& needle) {
  return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}
inline std::string SoundLine(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }
inline std::string OpenLine(const std::string& task) { return "\"ev\":\"takecare_open\",\"task\":\"" + task + "\""; }

/// Steps frames until `done` holds or `seconds` pass; true when it held.
inline bool StepUntil(zs::test::TestWorld& tw, float seconds, const std::function<bool()>& done) {
  const float until = tw->time() + seconds;
  while (tw->time() < until) {
    if (done()) return true;
    tw.Step(1);
  }
  return done();
}

/// The tree-care scene for `fruit`; `firstTask` < 0 leaves "IndexTakecare" unstored.
inline ManagerTakecare* LoadCare(zs::test::TestWorld& tw, const std::string& fruit, int firstTask = -1) {
  zs::Prefs::SetString("NameFruit", fruit);
  if (firstTask >= 0) zs::Prefs::SetInt(ManagerTakecare::NameTestIndexTakecare, firstTask);
  if (!tw->LoadSceneNow("Zestrels_Takecare")) return nullptr;
  return ManagerTakecare::Instan();
}

/// Loads the scene and steps until its first task is open.
inline ManagerTakecare* OpenFirstTask(zs::test::TestWorld& tw, const std::string& fruit, int firstTask = -1) {
  ManagerTakecare* m = LoadCare(tw, fruit, firstTask);
  if (!m) return nullptr;
  StepUntil(tw, 10, [m] { return m->m_Sta == ManagerTakecare::Status::Play; });
  return m->m_Sta == ManagerTakecare::Status::Play ? m : nullptr;
}

inline zs::GameObject* Obj(const std::string& name) { return zs::World::Get().Find(name); }
inline bool Shown(const std::string& name) {
  zs::GameObject* go = Obj(name);
  return go && go->activeInHierarchy();
}

}  // namespace care_test

namespace care_test {

/// Screen pixel of a world point through the main camera.
inline zs::Vec2 Screen(zs::Vec3 world) {
  zs::Camera* cam = zs::Camera::main();
  return cam ? cam->WorldToScreenPoint(world).xy() : zs::Vec2{};
}

/// One finger on the screen, at world points: press, move (one step a frame), release.
struct Finger {
  zs::test::TestWorld& tw;
  zs::Vec3 at{0, 0, 0};
  void Push(zs::PointerOp op) { tw->Sys<zs::InputSystem>()->PushPointer(op, 0, Screen(at)); }
  void Down(zs::Vec3 p) {
    at = p;
    Push(zs::PointerOp::Down);
    tw.Step(1);
  }
  void MoveTo(zs::Vec3 p, float seconds) {
    const zs::Vec3 from = at;
    const int frames = std::max(1, int(seconds * 60));
    for (int i = 1; i <= frames; ++i) {
      float k = float(i) / float(frames);
      at = {from.x + (p.x - from.x) * k, from.y + (p.y - from.y) * k, 0};
      Push(zs::PointerOp::Move);
      tw.Step(1);
    }
  }
  void Up() {
    Push(zs::PointerOp::Up);
    tw.Step(1);
  }
  void Tap(zs::Vec3 p) {
    Down(p);
    Up();
  }
};

inline zs::Vec3 Pos(const std::string& name) {
  zs::GameObject* go = Obj(name);
  return go ? go->transform()->position() : zs::Vec3{0, 0, 0};
}

}  // namespace care_test
