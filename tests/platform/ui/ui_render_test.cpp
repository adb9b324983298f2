// UI drawn by the GL device into an offscreen context, checked at a few pixels. Skipped where
// no GL context can be made.
#include <gtest/gtest.h>

#include "platform/render/gpu.h"
#include "platform/render/sprite.h"
#include "ui_fixture.h"

using namespace zs;
using namespace zs::uitest;

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

}  // namespace

TEST(UIRender, CameraCanvasDrawsOverTheWorldInScreenPlace) {
  WorldConfig cfg;
  cfg.screenWidth = cfg.screenHeight = 64;
  World w(cfg);
  std::string err;
  auto target = Offscreen::Create(64, 64, &err);
  if (!target) GTEST_SKIP() << "no GL context can be made here: " << err;
  w.Sys<RenderSystem>()->device(&target->device());

  // A camera away from the origin: the canvas must follow it.
  Camera* cam = MakeCamera({100, 0, -10}, 32);
  cam->backgroundColor({0, 0, 1, 1});
  auto white = std::make_shared<Texture>("white", 1, 1);
  white->SetPixel(0, 0, Color::White());
  auto* world = GameObject::Create("WorldRed")->AddComponent<SpriteRenderer>();
  world->sprite(Sprite::Create(white, {0.5f, 0.5f}, 1));
  world->transform()->position({100, 0, 0});
  world->transform()->localScale({64, 64, 1});
  world->color({1, 0, 0, 1});
  world->sortingOrder(10);  // a higher order than the canvas, but on a lower layer

  Canvas* canvas = MakeCanvas(cam);
  canvas->GetComponent<CanvasScaler>()->referenceResolution = {64, 64};
  canvas->sortingLayerName("UI");
  Image* left = MakeImage("Left", canvas->transform(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  left->color({0, 1, 0, 1});
  // Right half: a two-row texture, yellow on top, magenta below (rows are stored top first).
  auto rows = std::make_shared<Texture>("rows", 1, 2);
  rows->SetPixel(0, 0, {1, 1, 0, 1});
  rows->SetPixel(0, 1, {1, 0, 1, 1});
  rows->smooth = false;
  auto* right =
      MakeRect("Right", canvas->transform(), {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}})->AddComponent<RawImage>();
  right->texture = rows;

  auto draw = [&] {
    w.Step(1.f / 60);
    std::vector<uint8_t> px;
    EXPECT_TRUE(target->device().ReadPixels(64, 64, px));
    return px;
  };
  auto at = [](const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(size_t(63 - y) * 64 + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  auto px = draw();
  EXPECT_EQ(at(px, 10, 10), (Rgb{0, 255, 0}));
  EXPECT_EQ(at(px, 50, 55), (Rgb{255, 255, 0}));
  EXPECT_EQ(at(px, 50, 8), (Rgb{255, 0, 255}));

  // Half a group's alpha: green blends over the red world sprite.
  left->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  px = draw();
  EXPECT_TRUE(Near(at(px, 10, 10), Rgb{128, 128, 0})) << at(px, 10, 10);
  w.Sys<RenderSystem>()->device(nullptr);
  target.reset();
}
