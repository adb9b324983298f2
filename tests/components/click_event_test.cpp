// ClickEvent on the engine's pointer dispatch: callback order, the stored world position on the
// plane z = 0, empty slots, replaced and added handlers, and objects that cannot be hit.
#include "components/click_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

using namespace zs;

namespace {

using Events = std::vector<std::string>;

// The camera conversion is exact only to float precision; z must be exactly 0.
void ExpectAt(Vec3 got, float x, float y) {
  EXPECT_NEAR(got.x, x, 1e-3f);
  EXPECT_NEAR(got.y, y, 1e-3f);
  EXPECT_EQ(got.z, 0.f);
}

// Main camera of size 384 on the 1024x768 screen: one world unit is one pixel, and the camera's
// x/y are added to the world point (screen (512, 384) shows the camera's position).
class ClickEventTest : public ::testing::Test {
 protected:
  ClickEventTest() {
    cam = GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    cam->transform()->position({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize(384);
  }
  /// A touchable 100x100 box at `pos` recording every callback.
  ClickEvent* Box(Vec3 pos, bool withDrag = true) {
    auto* go = GameObject::Create("Box");
    go->transform()->position(pos);
    go->AddComponent<BoxCollider2D>()->size = {100, 100};
    auto* ce = go->AddComponent<ClickEvent>();
    ce->Down = Bind(ce, [this, ce] { Note("down", ce->p_Pos); });
    ce->Up = Bind(ce, [this, ce] { Note("up", ce->p_Pos); });
    ce->Click = Bind(ce, [this, ce] { Note("click", ce->p_Pos); });
    if (withDrag)
      ce->Drag = Bind<Vec3>(ce, [this, ce](Vec3 p) {
        EXPECT_EQ(p, ce->p_Pos);  // exactly the stored vector
        Note("drag", p);
      });
    ce->EndDrag = Unowned([this] { events.push_back("end"); });
    return ce;
  }
  void Note(const char* what, Vec3 p) {
    events.push_back(what);
    seen.push_back(p);
  }
  /// Screen point showing world `p` while the camera is at (camX, camY).
  Vec2 Screen(Vec2 p) const {
    Vec3 c = cam->transform()->position();
    return {p.x - c.x + 512, p.y - c.y + 384};
  }
  void Frame(PointerOp op, Vec2 world) {
    w.Sys<InputSystem>()->PushPointer(op, 0, Screen(world));
    w.Step(1.f / 60);
  }

  World w;
  GameObject* cam = nullptr;
  Events events;
  std::vector<Vec3> seen;
};

}  // namespace

TEST_F(ClickEventTest, TapGivesDownUpClickWithTheReleasePosition) {
  auto* ce = Box({0, 0, 0});
  Frame(PointerOp::Down, {10, 20});
  ExpectAt(ce->p_Pos, 10, 20);
  Frame(PointerOp::Up, {13, 22});  // below the drag threshold
  EXPECT_EQ(events, (Events{"down", "up", "click"}));
  ExpectAt(ce->p_Pos, 13, 22);
  ExpectAt(seen[1], 13, 22);
}

TEST_F(ClickEventTest, DragAwayGivesNoClickAndEndsAtTheReleasePosition) {
  auto* ce = Box({0, 0, 0});
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Move, {40, 0});
  Frame(PointerOp::Move, {120, 10});  // off the box: drags still come
  Frame(PointerOp::Move, {300, 30});
  Frame(PointerOp::Up, {300, 30});
  EXPECT_EQ(events, (Events{"down", "drag", "drag", "drag", "up", "end"}));
  ExpectAt(seen[1], 40, 0);
  ExpectAt(seen[3], 300, 30);
  ExpectAt(ce->p_Pos, 300, 30);

  // Released back over the box after a drag: the click comes between up and end.
  events.clear();
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Move, {40, 0});
  Frame(PointerOp::Up, {40, 0});
  EXPECT_EQ(events, (Events{"down", "drag", "up", "click", "end"}));
}

// The release is hit-tested before Up runs, so an owner that switches its collider off in Up
// still gets the click of that release (and the end of its drag); the next press gets nothing.
TEST_F(ClickEventTest, AnUpThatDisablesTheColliderStillGetsItsClick) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // pointer moves between press and release
    Events want;
  };
  const Case cases[] = {
      {"tap", {}, {"down", "up", "click"}},
      {"drag back over the box", {{40, 0}, {3, 2}}, {"down", "drag", "drag", "up", "click", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    auto* ce = Box({0, 0, 0});
    auto* box = ce->GetComponent<BoxCollider2D>();
    ce->Up = Bind(ce, [this, ce, box] {
      Note("up", ce->p_Pos);
      box->enabled(false);
    });
    Frame(PointerOp::Down, {0, 0});
    for (Vec2 m : c.moves) Frame(PointerOp::Move, m);
    Frame(PointerOp::Up, {3, 2});  // within the drag threshold of the press
    EXPECT_EQ(events, c.want);
    ExpectAt(ce->p_Pos, 3, 2);

    events.clear();
    Frame(PointerOp::Down, {0, 0});
    Frame(PointerOp::Up, {0, 0});
    EXPECT_TRUE(events.empty());
    Destroy(ce->gameObject());
    w.Step(1.f / 60);
  }
}

TEST_F(ClickEventTest, WithoutADragHandlerThePositionStaysAtThePress) {
  auto* ce = Box({0, 0, 0}, /*withDrag=*/false);
  Frame(PointerOp::Down, {5, 5});
  for (float x : {30.f, 80.f, 200.f}) {
    Frame(PointerOp::Move, {x, 5});
    ExpectAt(ce->p_Pos, 5, 5);
  }
  Frame(PointerOp::Up, {200, 5});
  EXPECT_EQ(events, (Events{"down", "up", "end"}));
  ExpectAt(ce->p_Pos, 200, 5);
}

TEST_F(ClickEventTest, PositionsLieOnZeroDepthAndFollowTheCamera) {
  struct Case {
    Vec3 camera, box;
  };
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}},
      {{0, 0, -500}, {0, 0, 40}},
      {{200, -100, 25}, {200, -100, -7}},  // a moved camera: the conversion uses it at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera.z);
    events.clear();
    cam->transform()->position(c.camera);
    auto* ce = Box(c.box);
    Frame(PointerOp::Down, {c.box.x + 7, c.box.y - 9});
    Frame(PointerOp::Move, {c.box.x + 60, c.box.y});
    Frame(PointerOp::Up, {c.box.x + 60, c.box.y});
    EXPECT_EQ(events, (Events{"down", "drag", "up", "end"}));
    for (const Vec3& p : seen) EXPECT_EQ(p.z, 0.f);
    ExpectAt(ce->p_Pos, c.box.x + 60, c.box.y);
    Destroy(ce->gameObject());
    w.Step(1.f / 60);
  }
}

TEST_F(ClickEventTest, ObjectsThatCannotBeHitGetNothing) {
  struct Case {
    const char* name;
    void (*off)(ClickEvent*);
  };
  const Case cases[] = {
      {"collider disabled", [](ClickEvent* ce) { ce->GetComponent<BoxCollider2D>()->enabled(false); }},
      {"object inactive", [](ClickEvent* ce) { ce->gameObject()->SetActive(false); }},
      {"pointer events off", [](ClickEvent*) { EventSystem::SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    auto* ce = Box({0, 0, 0});
    c.off(ce);
    Frame(PointerOp::Down, {0, 0});
    Frame(PointerOp::Move, {50, 0});
    Frame(PointerOp::Up, {0, 0});
    EXPECT_TRUE(events.empty());
    ExpectAt(ce->p_Pos, 0, 0);
    EventSystem::SetEnabled(true);
    Destroy(ce->gameObject());
    w.Step(1.f / 60);
  }
}

TEST_F(ClickEventTest, SlotsReplaceOnAssignAddOnPlusAndSkipDeadOwners) {
  auto* ce = Box({0, 0, 0});
  Events order;
  ce->Click = Unowned([&] { order.push_back("first"); });
  ce->Click = Unowned([&] { order.push_back("second"); });  // replaces
  ce->Click += Unowned([&] { order.push_back("third"); });  // adds behind
  auto* owner = GameObject::Create("Owner");
  ce->Click += Bind(owner, [&] { order.push_back("owned"); });
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Up, {0, 0});
  EXPECT_EQ(order, (Events{"second", "third", "owned"}));

  order.clear();
  Destroy(owner);
  w.Step(1.f / 60);
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Up, {0, 0});
  EXPECT_EQ(order, (Events{"second", "third"}));

  // A handler that re-installs its own slot while running does not disturb this call.
  order.clear();
  ce->Down = Unowned([&] {
    order.push_back("down");
    ce->Down = nullptr;
  });
  ce->Down += Unowned([&] { order.push_back("down2"); });
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Up, {0, 0});
  Frame(PointerOp::Down, {0, 0});
  EXPECT_EQ(order, (Events{"down", "down2", "second", "third"}));
}
