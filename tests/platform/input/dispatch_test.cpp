// Pointer dispatch: the delivery order owners rely on, hit selection, the event-system switch,
// several pointers.
#include <functional>

#include "platform/trace/trace.h"
#include "pointer_fixture.h"

using namespace zs;
using namespace zs::testing;

using Dispatch = PointerWorld;

TEST_F(Dispatch, PressAndReleaseInPlaceGiveDownUpClick) {
  auto* box = Box("A", {0, 0, 0});
  Frame(PointerOp::Down, {10, 10});
  EXPECT_EQ(g_events, Events({"A.down"}));
  Frame(PointerOp::Up, {12, 10});  // below the drag threshold: still a click, no drag
  EXPECT_EQ(g_events, Events({"A.down", "A.up", "A.click"}));
  // The recorder keeps positions in screen pixels, so world (12,10) is stored as (524,394).
  EXPECT_EQ(box->last, Screen({12, 10}));
}

// The box reaches 50 units from its centre. A release at 300 is off it and gives no click; one at
// 20 is on it and still gives a click even though a drag took place, between up and end.
TEST_F(Dispatch, DragKeepsTheTargetAndOrdersReleaseEvents) {
  struct Case {
    const char* name;
    Vec2 release;
    Events want;
  };
  const Case cases[] = {
      {"released elsewhere", {300, 0}, {"A.down", "A.begin", "A.drag", "A.drag", "A.drag", "A.up", "A.end"}},
      {"released over it", {20, 0}, {"A.down", "A.begin", "A.drag", "A.drag", "A.drag", "A.up", "A.click", "A.end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    auto* box = Box("A", {0, 0, 0});
    Frame(PointerOp::Down, {0, 0});
    Frame(PointerOp::Move, {5, 0});     // under 10 px: nothing yet
    Frame(PointerOp::Move, {40, 0});    // begin + drag
    Frame(PointerOp::Move, {200, 0});   // off the object: drags still come
    Step();                             // no movement: no drag
    Frame(PointerOp::Move, c.release);  // back or away
    // The release repeats the position of the last move, so it adds no drag: the three drags come
    // from the moves to 40, 200 and the release point.
    Frame(PointerOp::Up, c.release);
    EXPECT_EQ(g_events, c.want);
    EXPECT_EQ(box->last, Screen(c.release));
    // The box has to be gone before the next case, or two boxes named A would overlap at the
    // origin.
    Destroy(box->gameObject());
    Step();
  }
}

TEST_F(Dispatch, ManyMovesInOneFrameGiveOneDrag) {
  Box("A", {0, 0, 0});
  Frame(PointerOp::Down, {0, 0});
  // The four moves are queued without a step between them. They cross the threshold together and
  // are delivered as one begin and one drag.
  for (float x : {15.f, 30.f, 45.f, 60.f}) Push(PointerOp::Move, {x, 0});
  Step();
  EXPECT_EQ(g_events, Events({"A.down", "A.begin", "A.drag"}));
  // A press and release queued in one frame still arrive in order.
  g_events.clear();
  // The first release ends the drag begun above. At 60 it lies outside the box, which ends at 50,
  // so there is no click; the press and release at the centre that follow do give one.
  Push(PointerOp::Up, {60, 0});
  Push(PointerOp::Down, {0, 0});
  Push(PointerOp::Up, {0, 0});
  Step();
  EXPECT_EQ(g_events, Events({"A.up", "A.end", "A.down", "A.up", "A.click"}));
}

TEST_F(Dispatch, DragThresholdIsSettable) {
  Box("A", {0, 0, 0});
  input()->dragThreshold(50);
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Move, {40, 0});
  EXPECT_EQ(g_events, Events({"A.down"}));
  // The threshold is inclusive: a distance of exactly 50 starts the drag, while 40 did not.
  Frame(PointerOp::Move, {50, 0});
  EXPECT_EQ(g_events, Events({"A.down", "A.begin", "A.drag"}));
}

TEST_F(Dispatch, NothingReachesAnObjectThatCannotBeHit) {
  struct Case {
    const char* name;
    std::function<void(PointerRecorder*)> setup;
  };
  // Each row breaks one condition for a hit and leaves the others intact. The mask ~1u clears only
  // bit 0, so the camera leaves out the layer the box is on.
  const Case cases[] = {
      {"collider disabled", [](PointerRecorder* r) { r->GetComponent<BoxCollider2D>()->enabled(false); }},
      {"object inactive", [](PointerRecorder* r) { r->gameObject()->SetActive(false); }},
      {"handler disabled", [](PointerRecorder* r) { r->enabled(false); }},
      {"event system off", [](PointerRecorder*) { EventSystem::SetEnabled(false); }},
      {"no main camera", [this](PointerRecorder*) { camera->SetActive(false); }},
      {"camera does not see its layer",
       [this](PointerRecorder*) { camera->GetComponent<Camera>()->cullingMask = ~1u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    auto* box = Box("A", {0, 0, 0});
    c.setup(box);
    // Press, a move of 30 beyond the threshold and a release over the box would between them cause
    // all six event kinds, so an empty list rules out each of them.
    Frame(PointerOp::Down, {0, 0});
    Frame(PointerOp::Move, {30, 0});
    Frame(PointerOp::Up, {30, 0});
    EXPECT_EQ(g_events, Events{});
    // Restore for the next case.
    EventSystem::SetEnabled(true);
    // The camera belongs to the fixture and is shared by the rows, so its active state and mask
    // must be put back or the later rows would pass for the wrong reason.
    camera->SetActive(true);
    camera->GetComponent<Camera>()->cullingMask = ~0u;
    Destroy(box->gameObject());
    Step();
  }
}

TEST_F(Dispatch, SwitchingOffDropsThePressUnderWayButPollingGoesOn) {
  Box("A", {0, 0, 0});
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Move, {30, 0});
  // Switching off forgets the pressed target. Switching on again in mid-press does not bring it
  // back, so the later move and release reach nobody, while the button state keeps following the
  // pointer.
  EventSystem::SetEnabled(false);
  EXPECT_FALSE(EventSystem::IsEnabled());
  Frame(PointerOp::Move, {60, 0});
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(Screen({60, 0})));
  EventSystem::SetEnabled(true);
  Frame(PointerOp::Move, {0, 0});
  Frame(PointerOp::Up, {0, 0});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(g_events, Events({"A.down", "A.begin", "A.drag"}));  // nothing after the switch
  Frame(PointerOp::Down, {0, 0});                                // a new press is delivered again
  EXPECT_EQ(g_events.back(), "A.down");
}

TEST_F(Dispatch, HandlerSwitchingOffStopsTheRestOfTheRelease) {
  auto* box = Box("A", {0, 0, 0});
  // onEvent gets the bare event name, after the recorder has stored the event. That is why A.up is
  // in the list although its handler stops the click that would follow.
  box->onEvent = [](const std::string& what) {
    if (what == "up") EventSystem::SetEnabled(false);
  };
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Up, {0, 0});
  EXPECT_EQ(g_events, Events({"A.down", "A.up"}));
}

TEST_F(Dispatch, TopmostObjectWins) {
  struct Case {
    const char* name;
    float zA, zB;
    const char* winner;
  };
  // The camera looks along +z: smaller z is in front; at equal z the later object is on top.
  const Case cases[] = {{"B nearer", 0, -1, "B"}, {"A nearer", -1, 0, "A"}, {"same z", 0, 0, "B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    // A covers x from -50 to 50 and B from -30 to 70, so the tap at 10 lies in both and only the
    // depth or the creation order can decide.
    auto* a = Box("A", {0, 0, c.zA});
    auto* b = Box("B", {20, 0, c.zB});
    Frame(PointerOp::Down, {10, 0});
    Frame(PointerOp::Up, {10, 0});
    // A std::string is needed here because two C strings cannot be joined with +.
    std::string w = c.winner;
    EXPECT_EQ(g_events, Events({w + ".down", w + ".up", w + ".click"}));
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Step();
  }
}

TEST_F(Dispatch, HitWithoutHandlerGoesToNearestAncestorWithOne) {
  // The parent has a recorder but no collider and the child the reverse. The hit lands on C, and
  // the events carry P's name because P's recorder receives them.
  auto* parent = GameObject::Create("P");
  parent->AddComponent<PointerRecorder>();
  auto* child = GameObject::Create("C", parent->transform());
  child->AddComponent<BoxCollider2D>()->size = {50, 50};
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Up, {0, 0});
  EXPECT_EQ(g_events, Events({"P.down", "P.up", "P.click"}));
}

TEST_F(Dispatch, PointersAreIndependent) {
  Box("A", {-200, 0, 0});
  Box("B", {200, 0, 0});
  // Both presses are queued for the same frame. The recorder adds #1 for pointer 1 and nothing for
  // pointer 0.
  Push(PointerOp::Down, {-200, 0}, 0);
  Push(PointerOp::Down, {200, 0}, 1);
  Step();
  Push(PointerOp::Move, {-100, 0}, 0);  // finger 0 drags A off it
  Step();
  Frame(PointerOp::Up, {200, 0}, 1);  // finger 1 taps B
  // Pointer 0 is at -100, outside A's range of -250 to -150, so A gets up and end without a click.
  // Pointer 1 pressed and released on B without moving, so B gets its click.
  Frame(PointerOp::Up, {-100, 0}, 0);
  EXPECT_EQ(g_events, Events({"A.down", "B.down#1", "A.begin", "A.drag", "B.up#1", "B.click#1", "A.up", "A.end"}));
}

TEST_F(Dispatch, TargetDestroyedDuringPressGetsNothingMore) {
  auto* box = Box("A", {0, 0, 0});
  // The object is destroyed from inside its own press handler. The move of 50 would otherwise
  // begin a drag, so its absence shows that the target was dropped; the test no longer uses box
  // after this frame.
  box->onEvent = [box](const std::string& what) {
    if (what == "down") Destroy(box->gameObject());
  };
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Move, {50, 0});
  Frame(PointerOp::Up, {50, 0});
  EXPECT_EQ(g_events, Events({"A.down"}));
}

namespace {
// Stands in for the UI toolkit: everything inside its rectangle is "UI".
class FakeUi : public PointerRaycaster {
 public:
  Ref<GameObject> target;
  // In screen pixels, as Raycast compares it with the screen point directly.
  Rect area;
  int Priority() const override { return 100; }
  // With no target or a point outside the area nothing is added, which leaves the hit to the other
  // raycasters.
  void Raycast(Vec2 screen, std::vector<RaycastHit>& out) override {
    if (target && area.Contains(screen)) out.push_back({target, 0, 0});
  }
};
}  // namespace

TEST_F(Dispatch, UiRaycasterAnswersFirstAndBlocksTheWorld) {
  Box("World", {0, 0, 0});
  auto* button = GameObject::Create("Button", nullptr, true);
  button->AddComponent<PointerRecorder>();
  auto ui = std::make_shared<FakeUi>();
  ui->target = button;
  // Covers x 500 to 540 and y 370 to 410. World (0,0) is screen (512,384), inside; world (40,0) is
  // (552,384), outside it but still on the world box, which ends at 562.
  ui->area = {500, 370, 40, 40};  // over the world box's middle
  // The input system does not keep the raycaster alive: the test's shared pointer is the owner,
  // and resetting it further down removes the UI from hit selection.
  input()->AddRaycaster(ui);

  Frame(PointerOp::Down, {0, 0});
  EXPECT_TRUE(input()->IsPointerOverUI(0));
  EXPECT_TRUE(input()->IsAnyPointerOverUI());
  Frame(PointerOp::Up, {0, 0});
  Frame(PointerOp::Down, {40, 0});  // outside the UI area: the world box
  EXPECT_FALSE(input()->IsPointerOverUI(0));
  Frame(PointerOp::Up, {40, 0});
  EXPECT_EQ(g_events, Events({"Button.down", "Button.up", "Button.click", "World.down", "World.up", "World.click"}));

  ui.reset();  // a raycaster whose owner drops it is forgotten
  g_events.clear();
  Frame(PointerOp::Down, {0, 0});
  EXPECT_EQ(g_events, Events({"World.down"}));
  // An id that has sent no input answers false instead of failing.
  EXPECT_FALSE(input()->IsPointerOverUI(7));  // never seen
}

TEST_F(Dispatch, PollingIsTrueForExactlyTheFrame) {
  Frame(PointerOp::Down, {0, 0});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // A step without new input ends the one-frame flags, while the held state stays and the touch
  // turns from Began to Stationary.
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Frame(PointerOp::Move, {5, 0});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 0));
  Frame(PointerOp::Up, {5, 0});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A released touch is still listed, as Ended, during the release frame and leaves the list on
  // the next step. The mouse position outlives it.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec3(Screen({5, 0})));
}

TEST_F(Dispatch, AppliedActionsAreTraced) {
  Trace::CaptureInMemory(true);
  // Capturing is on before the lines are cleared and off again before they are read, so the list
  // holds just what these frames wrote.
  Trace::ClearLines();
  Frame(PointerOp::Down, {0, 0});
  Frame(PointerOp::Move, {0, 0});  // no change: not applied
  Frame(PointerOp::Up, {0, 0});
  Frame(PointerOp::Up, {0, 0});  // not down: not applied
  // Pointer 2 was never pressed, yet its move changes its position and is traced: 1.5 + 512 =
  // 513.5. The id is written only when it is not 0.
  Frame(PointerOp::Move, {1.5f, 0}, 2);
  Trace::CaptureInMemory(false);
  std::vector<std::string> input;
  // Keeps the input events and cuts off whatever stands before "ev" in the line, so the comparison
  // does not depend on those leading fields.
  for (auto& l : Trace::Lines())
    if (l.find("\"ev\":\"input\"") != std::string::npos) input.push_back(l.substr(l.find("\"ev\"")));
  EXPECT_EQ(input, (std::vector<std::string>{
                       R"("ev":"input","op":"down","x":512,"y":384})",
                       R"("ev":"input","op":"up","x":512,"y":384})",
                       R"("ev":"input","op":"move","x":513.5,"y":384,"id":2})",
                   }));
}
