// Helpers shared by the popsicle and juice tests: the scene loaded on the game's content with a
// chosen fruit, and a finger that presses, drags and taps at world points through the real
// input path (screen points through the main camera, as a child's touch arrives).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/data_ctr.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "tests/support/test_world.h"

namespace food2_test {

using Fruit_Name = EnumCollectionFruit::Fruit_Name;

inline zs::WorldConfig Screen(int w, int h) {
  zs::WorldConfig cfg;
  cfg.screenWidth = w;
  cfg.screenHeight = h;
  return cfg;
}

/// The activity scene with `fruit` chosen, past its opening transition.
struct Activity {
  zs::test::TestWorld tw;
  explicit Activity(const std::string& scene, Fruit_Name fruit = Fruit_Name::Mango,
                    zs::WorldConfig cfg = zs::WorldConfig{})
      : tw("", cfg) {
    DataCtr::ST_Instance()->SaveNameFruit(fruit);
    loaded = tw->LoadSceneNow(scene);
    tw.StepSeconds(1.2f);
  }
  bool loaded = false;
};

/// The scene of dish manager `M`, loaded and past its opening as Activity does, with the
/// manager at hand. ready(): the scene loaded and has its manager.
template <class M>
struct Dish : Activity {
  explicit Dish(Fruit_Name fruit = Fruit_Name::Mango, zs::WorldConfig cfg = zs::WorldConfig{})
      : Activity(M::SceneSelf, fruit, cfg), manager(M::ST_Instance.get()) {}
  M* manager;
  bool ready() const { return loaded && manager; }
};

/// Both coordinates of `a` within `tol` of `b`'s (depth is left to each part).
inline void ExpectNear(zs::Vec3 a, zs::Vec3 b, float tol = 0.5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

/// The object of that name or path, active or not (World::Find sees active objects only).
inline zs::GameObject* Obj(const std::string& nameOrPath) {
  if (zs::GameObject* go = zs::World::Get().Find(nameOrPath)) return go;
  zs::GameObject* found = nullptr;
  zs::World::Get().ForEachObject([&](zs::GameObject* go) {
    if (!found && go->IsAlive() && (go->name() == nameOrPath || go->Path() == nameOrPath)) found = go;
  });
  return found;
}

inline zs::Vec3 PosOf(const std::string& nameOrPath) {
  zs::GameObject* go = Obj(nameOrPath);
  return go ? go->transform()->position() : zs::Vec3{};
}

inline bool TouchOn(const std::string& nameOrPath) {
  zs::GameObject* go = Obj(nameOrPath);
  zs::BoxCollider2D* box = go ? go->GetComponent<zs::BoxCollider2D>() : nullptr;
  return box && box->enabled() && go->activeInHierarchy();
}

inline zs::Vec2 ScreenOf(zs::Vec3 world) {
  zs::Camera* cam = zs::Camera::main();
  if (!cam) return {};
  zs::Vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

inline int CountTrace(zs::test::TestWorld& tw, const std::string& needle) {
  return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}
inline std::string SoundLine(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }
inline std::string AnimLine(const std::string& obj, const std::string& anim) {
  return "\"ev\":\"anim\",\"obj\":\"" + obj + "\",\"name\":\"" + anim + "\"";
}
inline const std::string kFadeExpand = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";

/// One finger: press at `from`, move to `to` over `frames` frames, release there. The screen
/// points are taken when the press starts (the camera may move during the drag).
inline void Drag(zs::test::TestWorld& tw, zs::Vec3 from, zs::Vec3 to, int frames = 20) {
  auto* in = tw->Sys<zs::InputSystem>();
  zs::Vec2 a = ScreenOf(from), b = ScreenOf(to);
  in->PushPointer(zs::PointerOp::Down, 0, a);
  tw.Step(1);
  for (int i = 1; i <= frames; ++i) {
    in->PushPointer(zs::PointerOp::Move, 0, zs::Vec2::Lerp(a, b, float(i) / float(frames)));
    tw.Step(1);
  }
  in->PushPointer(zs::PointerOp::Up, 0, b);
  tw.Step(1);
}

inline void Tap(zs::test::TestWorld& tw, zs::Vec3 at) { Drag(tw, at, at, 0); }

}  // namespace food2_test
