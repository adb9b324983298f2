// What is drawn on top is what takes the press: the draw order and the pointer's ranking of
// overlapping objects use one key (sorting layer, order in layer, z nearer the camera, then
// creation), checked case by case against each other.
#include <functional>

#include "../input/pointer_fixture.h"
#include "platform/render/sprite.h"

using namespace zs;
using namespace zs::testing;

namespace {

class DrawnOnTop : public PointerWorld {
 protected:
  DrawnOnTop() { w.Sys<RenderSystem>()->alwaysBuild = true; }
  /// A touchable box with a sprite renderer of the given sorting; its texture carries its name.
  SpriteRenderer* Sprite(const std::string& name, Sorting s) {
    PointerRecorder* r = Box(name, {0, 0, s.z});
    auto* sr = r->gameObject()->AddComponent<SpriteRenderer>();
    sr->sprite(zs::Sprite::Create(std::make_shared<Texture>(name, 1, 1), {0.5f, 0.5f}, 0.01f));
    sr->sortingLayerName(s.layer);
    sr->sortingOrder(s.order);
    return sr;
  }
  /// Name of the object that took a tap at the world origin ("" for none).
  std::string Pressed() {
    g_events.clear();
    Frame(PointerOp::Down, {0, 0});
    Frame(PointerOp::Up, {0, 0});
    if (g_events.empty()) return "";
    return g_events.front().substr(0, g_events.front().find('.'));
  }
  /// Name of the sprite drawn last, over the others.
  std::string DrawnLast() {
    auto* rs = w.Sys<RenderSystem>();
    rs->BuildFrame();
    const auto& items = rs->list().items();
    return items.empty() || !items.back().texture ? "" : items.back().texture->name();
  }
};

}  // namespace

TEST_F(DrawnOnTop, TheSpriteDrawnLastTakesThePress) {
  for (const SortingCase& c : kSortingCases) {
    SCOPED_TRACE(c.name);
    auto* a = Sprite("First", c.first);
    auto* b = Sprite("Second", c.second);
    EXPECT_EQ(DrawnLast(), c.top);
    EXPECT_EQ(Pressed(), c.top);
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Step();
  }
}

TEST_F(DrawnOnTop, SwitchingARendererOffAndOnKeepsItsPlace) {
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer*)> offAndOn;  // on the sprite made first
  };
  const Case cases[] = {
      {"component",
       [](SpriteRenderer* r) {
         r->enabled(false);
         r->enabled(true);
       }},
      {"object",
       [](SpriteRenderer* r) {
         r->gameObject()->SetActive(false);
         r->gameObject()->SetActive(true);
       }},
      {"across a frame",
       [this](SpriteRenderer* r) {
         r->enabled(false);
         Step();
         r->enabled(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* first = Sprite("First", {});
    auto* second = Sprite("Second", {});
    c.offAndOn(first);
    EXPECT_EQ(DrawnLast(), "Second");
    EXPECT_EQ(Pressed(), "Second");
    Destroy(first->gameObject());
    Destroy(second->gameObject());
    Step();
  }
}

TEST_F(DrawnOnTop, MovingNearerTheCameraBringsASpriteToTheFront) {
  auto* back = Sprite("Back", {});
  Sprite("Front", {});
  EXPECT_EQ(DrawnLast(), "Front");
  back->transform()->position({0, 0, -1});
  EXPECT_EQ(DrawnLast(), "Back");  // a kept order from the last frame must not hide the change
  EXPECT_EQ(Pressed(), "Back");
  back->transform()->position({0, 0, 0});
  EXPECT_EQ(DrawnLast(), "Front");
}
