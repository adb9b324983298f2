/*
 * Drives a Button through a running World by pushing pointer events and stepping frames, then
 * checks clicks, tint and which listeners run. ButtonScene builds a fresh world, canvas, image and
 * button, and counts clicks through a listener of its own. Push and Tap step a frame after each
 * event, so a test can read the outcome as soon as they return. Destroying a listener's owner or
 * changing a group above the button is followed by an explicit Frame before the result is checked.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "ui_fixture.h"

using namespace zs;
using namespace zs::uitest;

namespace {

// A 100x100 button in the middle of a 1024x768 screen (screen pixels 462..562, 334..434).
struct ButtonScene {
  // Must stay the first member: the initialisers below run in declaration order and create their
  // objects in this world.
  World w;
  Canvas* canvas = MakeCanvas(MakeCamera());
  Image* image = MakeImage("Btn", canvas->transform());
  Button* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  ButtonScene() {
    // The listener holds this, so a scene must not be copied or moved while its button can still
    // be clicked.
    button->onClick.AddListener(Unowned([this] { ++clicks; }));
  }

  void Frame() { w.Step(1.f / 60); }
  void Push(PointerOp op, Vec2 p) {
    w.Sys<InputSystem>()->PushPointer(op, 0, p);
    Frame();
  }
  // Down and up land in separate frames, so the button passes through its pressed state in
  // between.
  void Tap(Vec2 p) {
    Push(PointerOp::Down, p);
    Push(PointerOp::Up, p);
  }
};

constexpr Vec2 kOn{512, 384}, kOff{900, 700};

}  // namespace

TEST(Button, ClickNeedsPressAndReleaseOverTheButton) {
  struct Gesture {
    const char* name;
    std::vector<std::pair<PointerOp, Vec2>> steps;
    int clicks;
  };
  const Gesture cases[] = {
      {"tap", {{PointerOp::Down, kOn}, {PointerOp::Up, kOn}}, 1},
      {"press on, release off", {{PointerOp::Down, kOn}, {PointerOp::Move, kOff}, {PointerOp::Up, kOff}}, 0},
      {"press off, release on", {{PointerOp::Down, kOff}, {PointerOp::Move, kOn}, {PointerOp::Up, kOn}}, 0},
      {"wander off and back",
       {{PointerOp::Down, kOn}, {PointerOp::Move, kOff}, {PointerOp::Move, kOn}, {PointerOp::Up, kOn}},
       1},
  };
  for (const auto& c : cases) {
    ButtonScene s;
    for (auto& [op, p] : c.steps) s.Push(op, p);
    EXPECT_EQ(s.clicks, c.clicks) << c.name;
    // Wherever the release lands, the pressed state must be gone afterwards.
    EXPECT_FALSE(s.button->pressed()) << c.name;
  }
}

TEST(Button, NotInteractableBlocksClicksAndShowsDisabledTint) {
  ButtonScene s;
  s.button->interactable(false);
  s.Tap(kOn);
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.image->tint(), s.button->disabledColor);

  s.button->interactable(true);
  // No frame has been stepped since the setter ran, so the setter itself has to refresh the tint.
  EXPECT_EQ(s.image->tint(), s.button->normalColor);
  s.Push(PointerOp::Down, kOn);
  EXPECT_EQ(s.image->tint(), s.button->pressedColor);
  s.Push(PointerOp::Up, kOn);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.image->tint(), s.button->normalColor);
  EXPECT_EQ(s.image->color(), Color::White());  // the tint never touches the colour

  // A group above that is not interactable blocks too, and the tint follows within a frame.
  auto* group = s.canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  s.Frame();
  EXPECT_EQ(s.image->tint(), s.button->disabledColor);
  s.Tap(kOn);
  EXPECT_EQ(s.clicks, 1);
}

TEST(Button, ListenersAddRemoveAndDieWithTheirOwners) {
  ButtonScene s;
  std::vector<std::string> calls;
  auto* ownerGo = GameObject::Create("Owner");
  auto* owner = ownerGo->AddComponent<Camera>();  // any component will do as an owner
  int a = s.button->onClick.AddListener(Unowned([&] { calls.push_back("a"); }));
  s.button->onClick.AddListener(Bind(owner, [&] { calls.push_back("owned"); }));
  s.button->onClick.AddListener(Unowned([&] {
    calls.push_back("adder");
    // Added while clicking: runs from the next click on.
    s.button->onClick.AddListener(Unowned([&] { calls.push_back("late"); }));
  }));

  s.Tap(kOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "owned", "adder"}));

  calls.clear();
  s.button->onClick.RemoveListener(a);
  Destroy(ownerGo);
  s.Frame();
  s.Tap(kOn);
  // The first tap added one late listener, which runs now. This tap adds a second, which has to
  // wait, so late shows up once.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "late"}));

  calls.clear();
  s.button->onClick.RemoveAllListeners();
  s.Tap(kOn);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(s.button->onClick.ListenerCount(), 0);

  // Removing by owner.
  auto* keeper = GameObject::Create("Keeper")->AddComponent<Camera>();
  s.button->onClick.AddListener(Bind(keeper, [&] { calls.push_back("k"); }));
  s.button->onClick.AddListener(Unowned([&] { calls.push_back("free"); }));
  s.button->onClick.RemoveListeners(keeper);
  s.Tap(kOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
}

TEST(Button, DestroyedDuringClickIsSafe) {
  ButtonScene s;
  int after = 0;
  s.button->onClick.AddListener(Unowned([&] { Destroy(s.button->gameObject()); }));
  s.button->onClick.AddListener(Unowned([&] { ++after; }));  // still runs: the click was under way
  s.Tap(kOn);
  s.Frame();
  EXPECT_EQ(after, 1);
  // The button is gone by now, so this tap reaches no listener and the count stays at 1.
  s.Tap(kOn);
  EXPECT_EQ(after, 1);
}
