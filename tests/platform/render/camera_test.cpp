/*
 * Checks how cameras turn screen pixels into world points and back, which camera counts as the
 * main one, and in what order cameras are listed for drawing. The conversion cases run through one
 * parameterised test that builds a world of the given screen size. The remaining tests create
 * cameras in a world and change tag, depth, enabled state or lifetime between queries. The static
 * queries take no world argument and answer for the current one, so a world has to exist before
 * objects are created.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/draw.h"

namespace zs {
namespace {

struct CamCase {
  int w, h;
  float size;
  Vec3 pos;
  Vec3 screen;    // screen pixel
  Vec3 expected;  // world point
};

class CameraConversion : public ::testing::TestWithParam<CamCase> {};

TEST_P(CameraConversion, ScreenToWorldAndBack) {
  const CamCase& c = GetParam();
  WorldConfig cfg;
  cfg.screenWidth = c.w;
  cfg.screenHeight = c.h;
  // The screen size must be in the config before the world is built. The camera is given just its
  // half height and position, so the width follows from the screen's aspect.
  World w(cfg);
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize(c.size);
  cam->transform()->position(c.pos);
  Vec3 world = cam->ScreenToWorldPoint(c.screen);
  EXPECT_NEAR(world.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(world.y, c.expected.y, 1e-3f);
  // Starts from the computed point, not the expected one, so the way back is tested as the inverse
  // of the way out.
  Vec3 back = cam->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
  EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
}

// In the last case 480 pixels show 10 units, so a pixel is 1/48 unit. Pixel (160, 360) lies 160
// left of and 120 above the centre (320, 240), which is -3.333 and +2.5 from the camera at (1, 2).
INSTANTIATE_TEST_SUITE_P(Sizes, CameraConversion,
                         ::testing::Values(
                             // Centre of the screen is the camera position.
                             CamCase{1024, 768, 384, {0, 0, -10}, {512, 384, 0}, {0, 0, 0}},
                             // Bottom-left corner: -size*aspect, -size (4:3, size 384 -> 512 x 384 half extents).
                             CamCase{1024, 768, 384, {0, 0, -10}, {0, 0, 0}, {-512, -384, 0}},
                             CamCase{1024, 768, 384, {100, -50, -10}, {1024, 768, 0}, {612, 334, 0}},
                             // A wide phone screen: width follows the aspect.
                             CamCase{2436, 1125, 300, {0, 0, -10}, {2436, 562.5f, 0}, {300.f * 2436 / 1125, 0, 0}},
                             CamCase{640, 480, 5, {1, 2, -10}, {160, 360, 0}, {1 - 3.333333f, 2 + 2.5f, 0}}));

TEST(Camera, MainPrefersTheMainCameraTag) {
  World w;
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* goB = GameObject::Create("B");
  goB->tag("MainCamera");
  auto* b = goB->AddComponent<Camera>();
  // A was created first, yet the tag wins. Once B is inactive, the untagged A serves instead.
  EXPECT_EQ(Camera::main(), b);
  goB->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
}

TEST(Camera, SortedByDepthStable) {
  World w;
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* b = GameObject::Create("B")->AddComponent<Camera>();
  auto* c = GameObject::Create("C")->AddComponent<Camera>();
  a->depth(5);
  b->depth(-1);
  // B and C tie at -1, so creation order has to decide between them.
  c->depth(-1);
  auto cams = RenderSystem::SortedCameras();
  ASSERT_EQ(cams.size(), 3u);
  EXPECT_EQ(cams[0], b);
  EXPECT_EQ(cams[1], c);
  EXPECT_EQ(cams[2], a);
}

// The list is kept between frames; every change that affects it must show at once.
TEST(Camera, SortedListFollowsEnableDepthAndDestroy) {
  World w;
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* b = GameObject::Create("B")->AddComponent<Camera>();
  a->depth(1);
  b->depth(2);
  using L = std::vector<Camera*>;
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{a, b}));
  b->depth(0);
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{b, a}));
  a->enabled(false);
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{b}));
  a->enabled(true);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{a}));
  b->gameObject()->SetActive(true);
  auto* c = GameObject::Create("C")->AddComponent<Camera>();
  c->depth(0);
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{b, c, a}));  // equal depths keep creation order
  w.Destroy(b->gameObject());                              // gone from this very frame, freed at its end
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{c, a}));
  w.Step(1.f / 60);
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{c, a}));
  {
    World other;  // another world sees only its own cameras
    auto* d = GameObject::Create("D")->AddComponent<Camera>();
    EXPECT_EQ(RenderSystem::SortedCameras(), (L{d}));
  }
  // Creating the other world made that one current, so w is chosen again before its list is read.
  w.MakeCurrent();
  EXPECT_EQ(RenderSystem::SortedCameras(), (L{c, a}));
}

}  // namespace
}  // namespace zs
