/*
 * Checks the three ways a texture is made here: decoded from an image file, rasterised from a
 * shape description, or rendered from text. The file tests write PNGs into a temporary folder and
 * load them through a World rooted there, since that World holds the cache and the memory of
 * warnings already given. The shape tests compare texture pointers to prove sharing and pixels to
 * prove geometry. The log is global state, so tests that read it clear it first, and those that
 * silence stderr switch it back on at the end.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/resources.h"
#include "platform/content/value.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/shape.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "support/test_world.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

// Loads are cached by the world: each test gets a fresh one over its own assets folder.
class TextureFiles : public ::testing::Test {
 protected:
  // The folder is made before the World that uses it as its assets folder. The process id keeps
  // parallel runs apart, while tests in one process use the same path in turn, so TearDown has to
  // remove it.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zs_tex_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Log::Clear();
    Log::SetStderrEnabled(false);
    WorldConfig cfg;
    cfg.assetsDir = dir_.string();
    world_ = std::make_unique<World>(cfg);
  }
  void TearDown() override {
    // The World goes before the folder it reads from. Resetting is harmless when a test has
    // already dropped the World itself.
    world_.reset();
    fs::remove_all(dir_);
    Log::SetStderrEnabled(true);
  }
  std::string Path(const std::string& n) const { return (dir_ / n).string(); }
  // Counts every matching line, so a warning given twice shows as 2, where Log::Contains could
  // only tell that it was given.
  int Warnings(const std::string& needle) const {
    int n = 0;
    for (auto& l : Log::Lines())
      if (l.level == LogLevel::Warning && l.msg.find(needle) != std::string::npos) ++n;
    return n;
  }
  fs::path dir_;
  std::unique_ptr<World> world_;
};

// Writes a PNG whose header claims w x h (the data after it is only valid for small sizes).
void WriteHeaderOnlyPng(const std::string& path, uint32_t w, uint32_t h) {
  std::vector<uint8_t> px(4 * 4, 255);
  ASSERT_TRUE(Textures::WritePng(path, 2, 2, px.data(), nullptr));
  // Opening for both reading and writing keeps the existing bytes; writing alone would truncate
  // the file and lose the rest of the PNG.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // IHDR width/height live at bytes 16..23; the CRC no longer matches, but the size check
  // must refuse the image before anything is decoded anyway.
  uint8_t b[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                  uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
  // PNG stores these numbers with the high byte first: a width of 9000 is written as 00 00 23 28.
  f.seekp(16);
  f.write(reinterpret_cast<char*>(b), 8);
}

TEST_F(TextureFiles, BadImagesGiveMagentaAndOneWarningNamingTheFile) {
  // Only 360,000 bytes if decoded (9000 x 10 x 4), so this case is about the length of a side, not
  // the byte limit.
  WriteHeaderOnlyPng(Path("wide.png"), 9000, 10);
  WriteHeaderOnlyPng(Path("huge.png"), 8192, 8192);  // 256 MiB decoded: over the byte limit
  { std::ofstream(Path("junk.png")) << "not a png"; }
  for (const char* name : {"missing.png", "wide.png", "huge.png", "junk.png"}) {
    // Cleared for each name but not between the loads below, so the final count of 1 covers all
    // three loads of that file.
    Log::Clear();
    TexturePtr t = Textures::Load(Path(name));
    ASSERT_TRUE(t) << name;
    EXPECT_TRUE(t->placeholder) << name;
    EXPECT_EQ(t->GetPixel(0, 0), Color::Magenta()) << name;
    EXPECT_EQ(Textures::Load(Path(name)), t) << name << ": cached";
    // The test's own reference must go first, or the placeholder would still be in use when unused
    // assets are unloaded.
    t.reset();
    world_->assets().UnloadUnused();
    EXPECT_TRUE(Textures::Load(Path(name))->placeholder) << name << ": made again after unloading";
    EXPECT_EQ(Warnings(name), 1) << name << ": said once in this world";
  }
}

TEST_F(TextureFiles, PngRoundTripKeepsRowsTopFirst) {
  std::vector<uint8_t> px = {255, 0, 0,   255, 0,   255, 0,   255,   // top row: red, green
                             0,   0, 255, 255, 255, 255, 255, 128};  // bottom row: blue, half white
  ASSERT_TRUE(Textures::WritePng(Path("ok.png"), 2, 2, px.data(), nullptr));
  TexturePtr t = Textures::Load(Path("ok.png"));
  ASSERT_FALSE(t->placeholder);
  ASSERT_EQ(t->width(), 2);
  // Compared byte for byte: a flipped image would swap the rows, and colour multiplied by alpha
  // would turn the last pixel's 255s into 128s.
  EXPECT_EQ(t->pixels(), px);
  EXPECT_EQ(Warnings("ok.png"), 0);
}

TEST_F(TextureFiles, SpriteLoadResolvesUnderTheAssetsFolder) {
  fs::create_directories(dir_ / "Sprites");
  std::vector<uint8_t> px(16 * 8 * 4, 200);
  ASSERT_TRUE(Textures::WritePng(Path("Sprites/Leaf.png"), 16, 8, px.data(), nullptr));
  SpritePtr s = Sprite::Load("Sprites/Leaf");
  ASSERT_TRUE(s->texture);
  EXPECT_FALSE(s->texture->placeholder);
  // 16 pixels make 0.16 units, which is 100 pixels to a unit.
  EXPECT_FLOAT_EQ(s->size().x, 0.16f);
  EXPECT_FLOAT_EQ(s->size().y, 0.08f);
  EXPECT_EQ(Sprite::Load("Sprites/./Leaf.png"), s) << "one key per file, however it is spelt";
  // The sprite came from a relative name and this load uses the full path, yet both must reach the
  // same cached texture.
  EXPECT_EQ(s->texture, Textures::Load(Path("Sprites/Leaf.png")));
}

TEST_F(TextureFiles, WithoutAWorldNothingIsCached) {
  std::vector<uint8_t> px(4 * 4, 255);
  ASSERT_TRUE(Textures::WritePng(Path("a.png"), 2, 2, px.data(), nullptr));
  world_.reset();
  ASSERT_EQ(World::Current(), nullptr);
  TexturePtr a = Textures::Load(Path("a.png"));
  EXPECT_FALSE(a->placeholder);
  // The first texture is still held by a, so the second cannot reuse its address and the pointers
  // differ only if the file was really loaded twice.
  EXPECT_NE(Textures::Load(Path("a.png")), a);
  Textures::Load(Path("gone.png"));
  Textures::Load(Path("gone.png"));
  EXPECT_EQ(Warnings("gone.png"), 2) << "no world, no memory of what was said";
}

TEST(Shapes, RasterisesFillOutlineAndSharesByDescription) {
  World w;
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Circle;
  d.size = {40, 40};
  d.fill = {1, 0, 0, 1};
  d.outline = {0, 0, 1, 1};
  d.outlineWidth = 4;
  TexturePtr t = Shapes::Rasterize(d);
  ASSERT_EQ(t->width(), 40);
  EXPECT_EQ(t->GetPixel(20, 20), Color(1, 0, 0, 1));  // centre: fill
  EXPECT_EQ(t->GetPixel(0, 0).a, 0.f);                // corner: outside the circle
  // This pixel's centre lies about 18.5 from the circle's centre, 1.5 inside the radius of 20 and
  // well within an outline 4 wide.
  Color edge = t->GetPixel(20, 1);                    // just inside the top edge: outline
  EXPECT_GT(edge.b, 0.9f);
  EXPECT_EQ(Shapes::Rasterize(d), t);  // same description, same texture
  d.fill = {0, 1, 0, 1};
  EXPECT_NE(Shapes::Rasterize(d), t);

  ShapeDesc tri;
  tri.kind = ShapeDesc::Kind::Polygon;
  tri.size = {20, 20};
  // The slanted side is x + y = 20. Pixel (2, 17) has its centre at (2.5, 2.5), sum 5, inside;
  // pixel (17, 2) has it at (17.5, 17.5), sum 35, outside.
  tri.points = {{0, 0}, {20, 0}, {0, 20}};  // lower-left half, y up
  TexturePtr p = Shapes::Rasterize(tri);
  EXPECT_GT(p->GetPixel(2, 17).a, 0.9f);  // near the bottom-left (row 17 from the top)
  EXPECT_EQ(p->GetPixel(17, 2).a, 0.f);   // top-right: outside
}

// Pixel centres well inside a shape are opaque fill and those well outside are clear, in every
// quadrant, for odd and even sizes (the rasteriser computes one quadrant and mirrors it).
TEST(Shapes, EveryQuadrantMatchesTheGeometry) {
  World w;
  struct Case {
    const char* name;
    ShapeDesc::Kind kind;
    Vec2 size;
    float radius;
    std::function<float(float x, float y, Vec2 half)> inside;  // > 0 inside, < 0 outside (pixels)
  };
  // Exact for circles. For ellipses it never overstates the distance to the edge, so passing the
  // 1.5 margin below is enough: at (18, 0) in the 41 by 23 ellipse it gives 1.4, while the tip is
  // 2.5 away.
  auto ellipse = [](float x, float y, Vec2 h) {
    return (1 - std::sqrt(x * x / (h.x * h.x) + y * y / (h.y * h.y))) * std::min(h.x, h.y);
  };
  auto rect = [](float x, float y, Vec2 h) { return std::min(h.x - std::fabs(x), h.y - std::fabs(y)); };
  std::vector<Case> cases = {
      {"even circle", ShapeDesc::Kind::Circle, {40, 40}, 0, ellipse},
      {"odd circle", ShapeDesc::Kind::Circle, {41, 41}, 0, ellipse},
      {"odd ellipse", ShapeDesc::Kind::Ellipse, {41, 23}, 0, ellipse},
      {"even by odd rect", ShapeDesc::Kind::Rect, {8, 5}, 0, rect},
      {"odd roundrect", ShapeDesc::Kind::RoundRect, {31, 21}, 4, rect},
  };
  for (auto& c : cases) {
    ShapeDesc d;
    d.kind = c.kind;
    d.size = c.size;
    d.radius = c.radius;
    d.fill = {0.2f, 0.4f, 0.6f, 1};
    TexturePtr t = Shapes::Rasterize(d);
    ASSERT_EQ(t->width(), int(c.size.x)) << c.name;
    Vec2 half = c.size * 0.5f;
    for (int y = 0; y < t->height(); ++y)
      for (int x = 0; x < t->width(); ++x) {
        // Pixel centres measured from the middle of the shape, with rows flipped so that y points
        // up. In the 8 by 5 rectangle, pixel (0, 0) becomes (-3.5, 2).
        float px = x + 0.5f - half.x, py = (t->height() - 1 - y) + 0.5f - half.y;
        float in = c.inside(px, py, half);
        // Round corners cut into the rectangle: only their flat sides are checked as inside.
        bool corner = c.radius > 0 && std::fabs(px) > half.x - c.radius && std::fabs(py) > half.y - c.radius;
        // Pixels within 1.5 of the edge are not checked, as smoothing may blend them. For the 31
        // by 21 round rectangle with radius 4, the corner zones start beyond 11.5 across and 6.5
        // up.
        if (in > 1.5f && !corner) {
          ASSERT_EQ(t->GetPixel(x, y), d.fill) << c.name << " at " << x << "," << y;
        } else if (in < -1.5f) {
          ASSERT_EQ(t->GetPixel(x, y).a, 0.f) << c.name << " at " << x << "," << y;
        }
      }
  }
}

// Two objects with the same shape, in content: drawn once, and not again on a second load.
TEST(Shapes, IdenticalShapesInContentAreDrawnOnceAndCopiesKeepThem) {
  std::string dir = test::MakeTempDir();
  fs::create_directories(dir + "/Resources");
  const char* shape = R"({"shape": "circle", "size": 64, "fill": [1, 0, 0, 1], "label": "1/2"})";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the world reads it.
  std::ofstream(dir + "/Resources/Twins.json")
      << R"({"name": "Twins", "children": [)"
      << R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": )" << shape << "}]},"
      << R"({"name": "B", "components": [{"type": "SpriteRenderer", "sprite": )" << shape << "}]}]}";
  {
    test::TestWorld tw(dir);
    auto spriteOf = [](GameObject* root, const char* child) {
      return root->transform()->Find(child)->gameObject()->GetComponent<SpriteRenderer>()->sprite();
    };
    // Counts cached textures whose key begins with "shape:"; searching backwards from position 0
    // can match only at the start, and each match adds 1.
    auto shapeTextures = [&] {
      size_t n = 0;
      tw->assets().ForEach<Texture>(
          [&](const std::string& key, const TexturePtr&) { n += key.rfind("shape:", 0) == 0; });
      return n;
    };
    GameObject* first = Instantiate(Resources::Load("Twins"));
    ASSERT_TRUE(first);
    SpritePtr a = spriteOf(first, "A");
    ASSERT_TRUE(a && a->texture);
    EXPECT_FALSE(a->texture->placeholder);
    EXPECT_EQ(spriteOf(first, "B")->texture, a->texture);
    EXPECT_EQ(shapeTextures(), 1u);

    // The first copy still holds the sprite, so the shape's texture stays in use while the
    // template is forgotten.
    tw->assets().Forget<Prefab>();  // the template is read again; its shape is not drawn again
    GameObject* second = Instantiate(Resources::Load("Twins"));
    EXPECT_EQ(spriteOf(second, "A")->texture, a->texture);
    EXPECT_EQ(shapeTextures(), 1u);

    // A copy of a live object writes the sprite's name and reads it back: the same shape.
    GameObject* copy = Instantiate(first);
    ASSERT_TRUE(copy);
    // Stricter than the check on the second load: the copy must get the very same sprite, not just
    // one with the same texture.
    EXPECT_EQ(spriteOf(copy, "A"), a);
    EXPECT_TRUE(tw.Errors().empty());
    EXPECT_TRUE(tw.Warnings().empty());
  }
  fs::remove_all(dir);
}

TEST(Shapes, ContentDescriptionsAndTheirErrors) {
  std::string err;
  // Text that does not parse gives an empty Value instead of stopping the test.
  auto parse = [](const char* json) { return ParseJson(json, nullptr).value_or(Value()); };
  ShapeDesc d;
  EXPECT_TRUE(ShapeDesc::FromValue(parse(R"({"shape":"roundrect","size":[60,30],"radius":8,"fill":[1,1,0]})"), d, &err))
      << err;
  EXPECT_EQ(d.kind, ShapeDesc::Kind::RoundRect);
  EXPECT_EQ(d.size, Vec2(60, 30));
  struct Bad {
    const char* json;
    const char* needle;
  };
  for (Bad b : {Bad{R"({"shape":"star"})", "unknown shape"}, Bad{R"({"shape":"rect","size":[0,5]})", "size"},
                Bad{R"({"shape":"polygon","points":[[0,0],[1,1]]})", "3 points"},
                Bad{R"({"shape":"rect","fill":"red"})", "fill"}}) {
    ShapeDesc x;
    // Without clearing, a message left by the case before could satisfy the search for this one's
    // words.
    err.clear();
    EXPECT_FALSE(ShapeDesc::FromValue(parse(b.json), x, &err)) << b.json;
    EXPECT_NE(err.find(b.needle), std::string::npos) << err;
  }
}

TEST(Text, RendersWithTheSystemFontAndMarksUnknownFonts) {
  World w;
  // The skip leaves the test at once, so it comes before stderr is silenced; otherwise later tests
  // would run with it off.
  if (!Text2D::HasFont("DejaVuSans")) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
  Log::SetStderrEnabled(false);
  TextStyle st;
  st.sizePx = 24;
  TextImage a = Text2D::Render("Hello", st);
  ASSERT_TRUE(a.texture);
  EXPECT_GT(a.size.x, 40);
  EXPECT_EQ(a.lines, 1);
  // Where the glyphs fall depends on the font, so the whole image is searched for one nearly
  // opaque pixel as proof that something was drawn.
  float maxAlpha = 0;
  for (int y = 0; y < a.texture->height(); ++y)
    for (int x = 0; x < a.texture->width(); ++x) maxAlpha = std::max(maxAlpha, a.texture->GetPixel(x, y).a);
  EXPECT_GT(maxAlpha, 0.9f);
  EXPECT_EQ(Text2D::Measure("Hello", st), a.size);
  TextImage two = Text2D::Render("Hello\nthere", st);
  EXPECT_EQ(two.lines, 2);
  // "Hello" alone was over 40 wide, so these four words cannot fit in 60. The exact number of
  // lines depends on the font, hence at least 2.
  st.maxWidth = 60;
  EXPECT_GE(Text2D::Render("one two three four", st).lines, 2);

  Log::Clear();
  TextStyle bad;
  bad.font = "NoSuchFont";
  TextImage m = Text2D::Render("Hi", bad);
  ASSERT_TRUE(m.texture);
  bool magenta = false;
  // Four bytes a pixel in the order red, green, blue, alpha. Gaps and faint glyph edges, with
  // alpha of 200 or less, are passed over.
  for (size_t i = 0; i < m.texture->pixels().size(); i += 4) {
    auto* p = &m.texture->pixels()[i];
    if (p[3] > 200) magenta = p[0] == 255 && p[1] == 0 && p[2] == 255;
  }
  EXPECT_TRUE(magenta);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "NoSuchFont"));
  // Empty text gives no texture at all, so a caller has to check for null before using the image.
  EXPECT_FALSE(Text2D::Render("", st).texture);
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace zs
