// Worlds made one after the other in one process (as tests do) see nothing of each other:
// no objects, cameras, canvases, tweens, routines or script hooks of an earlier world.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

using namespace zs;

namespace {

class Clicks : public Component {
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

// Everything an earlier world leaves behind if it can: a camera, a canvas, a running tween
// and routine, and a script locator that sends object taps far away.
Tween FillFirstWorld(World& w) {
  auto* cam = GameObject::Create("Main Camera");
  cam->tag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject::Create("Canvas", nullptr, true)->AddComponent<Canvas>();
  Routines::StartGlobal([]() -> Routine { co_await Until{[] { return false; }}; }());
  w.Sys<ScriptPlayer>()->objectLocator = [](GameObject*) -> std::optional<Vec2> { return Vec2{-5000, -5000}; };
  Tween t = Tweens::DOMoveX(cam->transform(), 10, 5);
  w.Step(1.f / 60);
  return t;
}

TEST(Worlds, ALaterWorldSeesNothingOfAnEarlierOne) {
  Tween old;
  {
    World first;
    old = FillFirstWorld(first);
    ASSERT_NE(Camera::main(), nullptr);
    ASSERT_EQ(Canvas::All().size(), 1u);
  }
  World second;
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Canvas::All().empty());
  EXPECT_EQ(Find("Main Camera"), nullptr);
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(second.routines().Count(), 0u);

  // A scripted tap on an object goes through this world's camera, not the old locator.
  auto* cam = GameObject::Create("Main Camera");
  cam->tag("MainCamera");
  cam->transform()->position({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize(384);
  auto* box = GameObject::Create("Box");
  box->AddComponent<BoxCollider2D>()->size = {100, 100};
  auto* clicks = box->AddComponent<Clicks>();
  std::string err;
  auto script = ParseScript(R"({"t": 0, "op": "tap", "at": "object:Box"})", "tap.jsonl", &err);
  ASSERT_TRUE(script) << err;
  second.Sys<ScriptPlayer>()->Play(std::move(*script));
  for (int i = 0; i < 5; ++i) second.Step(1.f / 60);
  EXPECT_EQ(clicks->clicks, 1);
}

}  // namespace
