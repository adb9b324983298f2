// Pictures drawn by the GL device into an offscreen context, checked pixel by pixel.
// Skipped where no GL context can be made (headless-only builds, machines without EGL).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/backend/backend.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_device.h"
#include "platform/render/gpu.h"
#include "platform/render/sprite.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

constexpr Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0}, kMagenta{255, 0, 255};

// A 64x64 screen where one world unit is one pixel, origin at the centre.
class GlScene : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldConfig cfg;
    cfg.screenWidth = cfg.screenHeight = 64;
    world_ = std::make_unique<World>(cfg);
    std::string err;
    target_ = Offscreen::Create(64, 64, &err);
    if (!target_) GTEST_SKIP() << "no GL context can be made here: " << err;
    world_->Sys<RenderSystem>()->device(&target_->device());
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->tag("MainCamera");
    cam->orthographicSize(32);
    cam->backgroundColor({0, 0, 1, 1});
    cam->transform()->position({0, 0, -10});
    white_ = std::make_shared<Texture>("white4", 4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) white_->SetPixel(x, y, Color::White());
    white_->smooth = false;
  }
  void TearDown() override {
    if (world_) world_->Sys<RenderSystem>()->device(nullptr);
    world_.reset();
    target_.reset();
  }
  // A rectangle [x0,x1) x [y0,y1) in world units (= pixels).
  SpriteRenderer* Rect(const char* name, float x0, float y0, float x1, float y1, Color c, MaterialPtr m = nullptr,
                       int order = 0) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->sprite(Sprite::Create(white_, {0, 0}, 4));  // 1x1 unit, pivot bottom-left
    r->transform()->position({x0, y0, 0});
    r->transform()->localScale({x1 - x0, y1 - y0, 1});
    r->color(c);
    r->sortingOrder(order);
    if (m) r->sharedMaterial(m);
    return r;
  }
  std::vector<uint8_t> Draw() {
    world_->Step(1.f / 60);
    std::vector<uint8_t> px;
    EXPECT_TRUE(target_->device().ReadPixels(64, 64, px));
    return px;
  }
  // Pixel with (x, y) counted from the bottom-left, like screen points.
  static Rgb At(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(size_t(63 - y) * 64 + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static MaterialPtr Stencil(const char* shader, int queue, int ref, StencilComp comp, int readMask = 255) {
    auto m = std::make_shared<Material>(shader);
    m->renderQueue(queue);
    m->SetFloat("_Stencil", float(ref));
    m->SetFloat("_StencilComp", float(int(comp)));
    m->SetFloat("_StencilReadMask", float(readMask));
    return m;
  }
  std::unique_ptr<World> world_;
  std::unique_ptr<OffscreenTarget> target_;
  TexturePtr white_;
};

TEST_F(GlScene, OrderInLayerAndLayersDecideWhatIsOnTop) {
  Rect("low", -32, -32, 0, 32, Color(1, 0, 0), nullptr, 5);
  Rect("high", -16, -32, 16, 32, Color(0, 1, 0), nullptr, 6);
  auto* bg = Rect("bg layer", -32, -32, 32, 32, Color(1, 1, 0), nullptr, 100);
  bg->sortingLayerName("BG");  // BG draws under Default whatever its order
  auto px = Draw();
  EXPECT_EQ(At(px, 4, 10), kRed);
  EXPECT_EQ(At(px, 24, 10), kGreen);  // overlap: higher order wins
  EXPECT_EQ(At(px, 40, 10), kGreen);
  EXPECT_EQ(At(px, 60, 10), kYellow);  // only the BG sprite there
}

// Three nested masks as the game's sprite masks set them up: each level writes its id where
// the level above holds a larger value; each level's sprites draw where the id is exactly theirs.
TEST_F(GlScene, NestedMasksClipToTheIntersection) {
  auto mask = [&](const char* n, float x0, float x1, MaterialPtr m) { Rect(n, x0, -32, x1, 32, Color::White(), m); };
  mask("mask0", -20, 12, Stencil("SpriteMask/Mask", 3000, 128, StencilComp::Always));
  Rect("red", -32, -32, 32, 32, Color(1, 0, 0), Stencil("SpriteMask/Default", 3001, 128, StencilComp::Equal));
  mask("mask1", -4, 28, Stencil("SpriteMask/Mask", 3002, 64, StencilComp::Less));
  Rect("green", -32, -32, 32, 32, Color(0, 1, 0), Stencil("SpriteMask/Default", 3003, 64, StencilComp::Equal));
  mask("mask2", -32, 4, Stencil("SpriteMask/Mask", 3004, 32, StencilComp::Less, 127));
  Rect("yellow", -32, -32, 32, 32, Color(1, 1, 0), Stencil("SpriteMask/Default", 3005, 32, StencilComp::Equal));
  auto px = Draw();
  // Column c covers world x in [c - 32, c - 31).
  for (int y = 0; y < 64; ++y)
    for (int c = 0; c < 64; ++c) {
      int x = c - 32;
      Rgb want = kBlue;
      if (x >= -20 && x < 12) want = kRed;
      if (x >= -4 && x < 12) want = kGreen;
      if (x >= -4 && x < 4) want = kYellow;
      ASSERT_EQ(At(px, c, y), want) << "pixel " << c << "," << y;
    }
}

TEST_F(GlScene, MissingImageAndUnknownShaderShowMagenta) {
  Log::SetStderrEnabled(false);
  Log::Clear();
  auto* r = GameObject::Create("missing")->AddComponent<SpriteRenderer>();
  r->sprite(Sprite::Load("/nonexistent/Sprites/Nothing"));
  r->transform()->localScale({64, 64, 1});  // the placeholder is small; make it cover the left
  r->transform()->position({-20, 0, 0});
  Rect("odd shader", 8, -32, 32, 32, Color(0, 1, 0), std::make_shared<Material>("Custom/Sparkles"));
  auto px = Draw();
  EXPECT_EQ(At(px, 12, 32), kMagenta);
  EXPECT_EQ(At(px, 50, 32), kMagenta);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "/nonexistent/Sprites/Nothing.png"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Custom/Sparkles"));
  Log::SetStderrEnabled(true);
}

TEST_F(GlScene, ANewContextUploadsTexturesAgain) {
  Rect("red", -32, -32, 32, 32, Color(1, 0, 0));
  EXPECT_EQ(At(Draw(), 32, 32), kRed);
  // The window being recreated means a new context; the texture's old GPU name is gone.
  world_->Sys<RenderSystem>()->device(nullptr);
  target_.reset();
  std::string err;
  target_ = Offscreen::Create(64, 64, &err);
  ASSERT_TRUE(target_) << err;
  world_->Sys<RenderSystem>()->device(&target_->device());
  EXPECT_EQ(At(Draw(), 32, 32), kRed);
}

// Sprites over many textures, overlapping, half transparent, turned and filtered both ways, with
// a masked group in the middle: drawn several textures a draw, the picture is exactly the one
// drawn one sprite a draw, and the draws drop to about one per eight textures. Textures of one
// size and filter go through a texture array, others unit by unit; both must agree.
TEST_F(GlScene, BatchingAcrossTexturesDrawsTheSamePictureInFewerDraws) {
  struct Case {
    const char* name;
    std::function<int(int)> size;  // of texture t
    std::function<bool(int)> smooth;
  };
  const Case cases[] = {
      {"one size and filter", [](int) { return 4; }, [](int) { return false; }},
      {"one size, smooth", [](int) { return 4; }, [](int) { return true; }},
      {"filters differ", [](int) { return 4; }, [](int t) { return t % 3 == 0; }},
      {"sizes differ", [](int t) { return t % 2 ? 4 : 8; }, [](int) { return true; }},
  };
  auto* dev = dynamic_cast<GlDevice*>(&target_->device());
  ASSERT_TRUE(dev);
  auto mask = Stencil("SpriteMask/Mask", 3000, 1, StencilComp::Always);
  auto masked = Stencil("SpriteMask/Default", 3000, 1, StencilComp::Equal);
  auto paint = [](Texture& tex, int t) {
    int n = tex.width();
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        tex.SetPixel(x, y,
                     Color(float((x + t) % 4) / 3, float((y * 3 + t) % 5) / 4, float(t % 12) / 11,
                           (x + y + t) % 3 == 0 ? 0.5f : 1.f));
    tex.MarkDirty();
  };
  auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    dev->batchTextures = 1;
    auto reference = Draw();
    int referenceDraws = world_->Sys<RenderSystem>()->lastStats().draws;
    dev->batchTextures = DrawList::kBatchTextures;
    auto batched = Draw();
    int batchedDraws = world_->Sys<RenderSystem>()->lastStats().draws;
    EXPECT_GE(referenceDraws, 50);  // neighbours in draw order rarely share a texture
    EXPECT_LE(batchedDraws, 14);
    ASSERT_EQ(batched.size(), reference.size());
    int differing = 0;
    for (size_t p = 0; p < batched.size(); p += 4)
      if (std::memcmp(&batched[p], &reference[p], 4) != 0 && differing++ < 5)
        ADD_FAILURE() << "pixel " << p / 4 % 64 << "," << 63 - p / 4 / 64 << " differs";
    EXPECT_EQ(differing, 0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TexturePtr> textures;
    for (int t = 0; t < 12; ++t) {
      auto tex = std::make_shared<Texture>("pattern" + std::to_string(t), c.size(t), c.size(t));
      paint(*tex, t);
      tex->smooth = c.smooth(t);
      textures.push_back(tex);
    }
    std::vector<GameObject*> made;
    for (int i = 0; i < 60; ++i) {
      auto* r = GameObject::Create("s" + std::to_string(i))->AddComponent<SpriteRenderer>();
      const TexturePtr& tex = textures[size_t(i * 7 % 12)];
      r->sprite(Sprite::Create(tex, {0.5f, 0.5f}, float(tex->width()) / 8));  // 8x8 units
      r->transform()->position({float(i * 13 % 56) - 28, float(i * 29 % 56) - 28, 0});
      r->transform()->localEulerAngles({0, 0, float(i % 4) * 30});
      r->transform()->localScale({1 + float(i % 3) * 0.5f, 1, 1});
      r->color(Color(1, 1, 1, i % 5 == 0 ? 0.6f : 1.f));
      r->sortingOrder(i % 4);
      if (i == 30) r->sharedMaterial(mask);
      if (i > 30 && i < 36) r->sharedMaterial(masked);
      made.push_back(r->gameObject());
    }
    compare("first frames");
    // New pixels in some textures: whatever holds copies of them must show the new ones.
    for (int t = 0; t < 12; t += 3) paint(*textures[size_t(t)], t + 5);
    compare("after a change of pixels");
    for (GameObject* go : made) Destroy(go);
    Draw();  // gone at the end of a frame
  }
}

// The tint is one per draw: a tinted material next to a sprite without one is drawn tinted.
TEST_F(GlScene, ATintedMaterialAfterNoneKeepsItsTint) {
  auto tinted = std::make_shared<Material>();
  tinted->color = Color(1, 0, 0, 1);
  Rect("plain", -32, -32, 0, 32, Color(0, 1, 0));
  Rect("tinted", 0, -32, 32, 32, Color::White(), tinted);
  auto px = Draw();
  EXPECT_EQ(At(px, 10, 10), kGreen);
  EXPECT_EQ(At(px, 50, 10), kRed);
}

// A scene laid out like the intro (a background, a title, buttons and fruit pictures, most on a
// texture of their own, on a few layers): a handful of draws instead of one per picture.
TEST_F(GlScene, AnIntroLikeSceneTakesAFewDraws) {
  std::vector<TexturePtr> textures;
  for (int t = 0; t < 24; ++t) {
    auto tex = std::make_shared<Texture>("pic" + std::to_string(t), 2, 2);
    for (int p = 0; p < 4; ++p) tex->SetPixel(p % 2, p / 2, Color(float(t) / 23, 1, 1, 1));
    textures.push_back(tex);
  }
  struct Pic {
    const char* layer;
    int order;
    int texture;
  };
  std::vector<Pic> pics = {{"BG", 0, 0}, {"BG", 1, 1}, {"BG", 1, 1}, {"BG", 2, 2}};
  for (int i = 0; i < 9; ++i) pics.push_back({"Default", i % 3, 3 + i});  // fruits
  for (int i = 0; i < 9; ++i) pics.push_back({"Item", 0, 12 + i % 6});    // their shadows and labels
  for (int i = 0; i < 5; ++i) pics.push_back({"UI", i, 18 + i % 6});      // title and buttons
  for (auto& p : {Pic{"UI", 9, 0}, Pic{"UI", 9, 3}}) pics.push_back(p);
  ASSERT_EQ(pics.size(), 29u);
  for (size_t i = 0; i < pics.size(); ++i) {
    auto* r = Rect("pic", float(i % 8) * 8 - 32, float(i / 8) * 16 - 32, float(i % 8) * 8 - 20, float(i / 8) * 16 - 18,
                   Color::White(), nullptr, pics[i].order);
    r->sprite(Sprite::Create(textures[size_t(pics[i].texture)], {0, 0}, 2));
    r->sortingLayerName(pics[i].layer);
  }
  auto* dev = dynamic_cast<GlDevice*>(&target_->device());
  ASSERT_TRUE(dev);
  dev->batchTextures = 1;
  Draw();
  EXPECT_EQ(world_->Sys<RenderSystem>()->lastStats().draws, 28);  // every texture switch
  dev->batchTextures = DrawList::kBatchTextures;
  Draw();
  EXPECT_EQ(world_->Sys<RenderSystem>()->lastStats().draws, 4);
}

TEST(HeadlessScreenshots, PeriodicAndFinalPicturesOfAFixtureScene) {
  {
    std::string err;
    if (!Offscreen::Create(8, 8, &err)) GTEST_SKIP() << "no GL context can be made here: " << err;
  }
  fs::path dir = fs::temp_directory_path() / ("zs_shots_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  WorldConfig cfg;
  World w(cfg);
  BackendConfig bc;
  bc.headless = true;
  bc.width = 80;
  bc.height = 60;
  bc.screenshotDir = dir.string();
  bc.screenshotEvery = 0.5;
  auto be = Backend::Create(bc);
  std::string err;
  ASSERT_TRUE(be->Init(w, &err)) << err;
  EXPECT_EQ(w.config().screenWidth, 80);
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize(30);
  cam->backgroundColor({0, 0, 1, 1});
  auto tex = std::make_shared<Texture>("w", 1, 1);
  tex->SetPixel(0, 0, Color::White());
  auto* r = GameObject::Create("left")->AddComponent<SpriteRenderer>();
  r->sprite(Sprite::Create(tex, {1, 0.5f}, 1));  // pivot on its right edge
  r->transform()->localScale({40, 60, 1});       // covers the left half of the screen
  r->color({1, 0, 0, 1});
  for (int i = 0; i < 40; ++i) {  // 0.67 s: one periodic picture at 0.5 s
    be->PollEvents(w);
    w.Step(1.f / 60);
    be->Present(w);
  }
  r->color({0, 1, 0, 1});
  be->Shutdown();  // the final picture shows the last state
  ASSERT_EQ(be->screenshotsWritten.size(), 2u);
  EXPECT_EQ(fs::path(be->screenshotsWritten[0]).filename(), "00000.png");
  EXPECT_EQ(fs::path(be->screenshotsWritten[1]).filename(), "00001.png");
  auto read = [](const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    return Textures::Decode(p, bytes, nullptr);
  };
  TexturePtr first = read(be->screenshotsWritten[0]), last = read(be->screenshotsWritten[1]);
  ASSERT_TRUE(first && last);
  ASSERT_EQ(first->width(), 80);
  ASSERT_EQ(first->height(), 60);
  EXPECT_EQ(first->GetPixel(10, 30), Color(1, 0, 0, 1));
  EXPECT_EQ(first->GetPixel(70, 5), Color(0, 0, 1, 1));
  EXPECT_EQ(last->GetPixel(10, 30), Color(0, 1, 0, 1));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zs
