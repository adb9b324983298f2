#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/value.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/shape.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/render/texture.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zs_tex_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Log::Clear();
    Log::SetStderrEnabled(false);
    Textures::ClearCache();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    Log::SetStderrEnabled(true);
  }
  std::string Path(const std::string& n) const { return (dir_ / n).string(); }
  int Warnings(const std::string& needle) const {
    int n = 0;
    for (auto& l : Log::Lines())
      if (l.level == LogLevel::Warning && l.msg.find(needle) != std::string::npos) ++n;
    return n;
  }
  fs::path dir_;
};

// Writes a PNG whose header claims w x h (the data after it is only valid for small sizes).
void WriteHeaderOnlyPng(const std::string& path, uint32_t w, uint32_t h) {
  std::vector<uint8_t> px(4 * 4, 255);
  ASSERT_TRUE(Textures::WritePng(path, 2, 2, px.data(), nullptr));
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // IHDR width/height live at bytes 16..23; the CRC no longer matches, but the size check
  // must refuse the image before anything is decoded anyway.
  uint8_t b[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                  uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
  f.seekp(16);
  f.write(reinterpret_cast<char*>(b), 8);
}

TEST_F(TextureFiles, BadImagesGiveMagentaAndOneWarningNamingTheFile) {
  WriteHeaderOnlyPng(Path("wide.png"), 9000, 10);
  WriteHeaderOnlyPng(Path("huge.png"), 8192, 8192);  // 256 MiB decoded: over the byte limit
  { std::ofstream(Path("junk.png")) << "not a png"; }
  for (const char* name : {"missing.png", "wide.png", "huge.png", "junk.png"}) {
    Log::Clear();
    TexturePtr t = Textures::Load(Path(name));
    ASSERT_TRUE(t) << name;
    EXPECT_TRUE(t->placeholder) << name;
    EXPECT_EQ(t->GetPixel(0, 0), Color::Magenta()) << name;
    Textures::Load(Path(name));  // cached: no second warning
    EXPECT_EQ(Warnings(name), 1) << name;
  }
}

TEST_F(TextureFiles, PngRoundTripKeepsRowsTopFirst) {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255,    // top row: red, green
                             0, 0, 255, 255, 255, 255, 255, 128};  // bottom row: blue, half white
  ASSERT_TRUE(Textures::WritePng(Path("ok.png"), 2, 2, px.data(), nullptr));
  TexturePtr t = Textures::Load(Path("ok.png"));
  ASSERT_FALSE(t->placeholder);
  ASSERT_EQ(t->width(), 2);
  EXPECT_EQ(t->pixels(), px);
  EXPECT_EQ(Warnings("ok.png"), 0);
}

TEST_F(TextureFiles, SpriteLoadResolvesUnderTheAssetsFolder) {
  WorldConfig cfg;
  cfg.assetsDir = dir_.string();
  World w(cfg);
  fs::create_directories(dir_ / "Sprites");
  std::vector<uint8_t> px(16 * 8 * 4, 200);
  ASSERT_TRUE(Textures::WritePng(Path("Sprites/Leaf.png"), 16, 8, px.data(), nullptr));
  SpritePtr s = Sprite::Load("Sprites/Leaf");
  ASSERT_TRUE(s->texture);
  EXPECT_FALSE(s->texture->placeholder);
  EXPECT_FLOAT_EQ(s->size().x, 0.16f);
  EXPECT_FLOAT_EQ(s->size().y, 0.08f);
}

TEST(Shapes, RasterisesFillOutlineAndSharesByDescription) {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Circle;
  d.size = {40, 40};
  d.fill = {1, 0, 0, 1};
  d.outline = {0, 0, 1, 1};
  d.outlineWidth = 4;
  TexturePtr t = Shapes::Rasterize(d);
  ASSERT_EQ(t->width(), 40);
  EXPECT_EQ(t->GetPixel(20, 20), Color(1, 0, 0, 1));   // centre: fill
  EXPECT_EQ(t->GetPixel(0, 0).a, 0.f);                  // corner: outside the circle
  Color edge = t->GetPixel(20, 1);                      // just inside the top edge: outline
  EXPECT_GT(edge.b, 0.9f);
  EXPECT_EQ(Shapes::Rasterize(d), t);                   // same description, same texture
  d.fill = {0, 1, 0, 1};
  EXPECT_NE(Shapes::Rasterize(d), t);

  ShapeDesc tri;
  tri.kind = ShapeDesc::Kind::Polygon;
  tri.size = {20, 20};
  tri.points = {{0, 0}, {20, 0}, {0, 20}};  // lower-left half, y up
  TexturePtr p = Shapes::Rasterize(tri);
  EXPECT_GT(p->GetPixel(2, 17).a, 0.9f);   // near the bottom-left (row 17 from the top)
  EXPECT_EQ(p->GetPixel(17, 2).a, 0.f);    // top-right: outside
}

TEST(Shapes, ContentDescriptionsAndTheirErrors) {
  std::string err;
  auto parse = [](const char* json) { return ParseJson(json, nullptr).value_or(Value()); };
  ShapeDesc d;
  EXPECT_TRUE(ShapeDesc::FromValue(parse(R"({"shape":"roundrect","size":[60,30],"radius":8,"fill":[1,1,0]})"), d, &err)) << err;
  EXPECT_EQ(d.kind, ShapeDesc::Kind::RoundRect);
  EXPECT_EQ(d.size, Vec2(60, 30));
  struct Bad { const char* json; const char* needle; };
  for (Bad b : {Bad{R"({"shape":"star"})", "unknown shape"}, Bad{R"({"shape":"rect","size":[0,5]})", "size"},
                Bad{R"({"shape":"polygon","points":[[0,0],[1,1]]})", "3 points"},
                Bad{R"({"shape":"rect","fill":"red"})", "fill"}}) {
    ShapeDesc x;
    err.clear();
    EXPECT_FALSE(ShapeDesc::FromValue(parse(b.json), x, &err)) << b.json;
    EXPECT_NE(err.find(b.needle), std::string::npos) << err;
  }
}

TEST(Text, RendersWithTheSystemFontAndMarksUnknownFonts) {
  if (!Text2D::HasFont("DejaVuSans")) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
  Log::SetStderrEnabled(false);
  TextStyle st;
  st.sizePx = 24;
  TextImage a = Text2D::Render("Hello", st);
  ASSERT_TRUE(a.texture);
  EXPECT_GT(a.size.x, 40);
  EXPECT_EQ(a.lines, 1);
  float maxAlpha = 0;
  for (int y = 0; y < a.texture->height(); ++y)
    for (int x = 0; x < a.texture->width(); ++x) maxAlpha = std::max(maxAlpha, a.texture->GetPixel(x, y).a);
  EXPECT_GT(maxAlpha, 0.9f);
  EXPECT_EQ(Text2D::Measure("Hello", st), a.size);
  TextImage two = Text2D::Render("Hello\nthere", st);
  EXPECT_EQ(two.lines, 2);
  st.maxWidth = 60;
  EXPECT_GE(Text2D::Render("one two three four", st).lines, 2);

  Log::Clear();
  TextStyle bad;
  bad.font = "NoSuchFont";
  TextImage m = Text2D::Render("Hi", bad);
  ASSERT_TRUE(m.texture);
  bool magenta = false;
  for (size_t i = 0; i < m.texture->pixels().size(); i += 4) {
    auto* p = &m.texture->pixels()[i];
    if (p[3] > 200) magenta = p[0] == 255 && p[1] == 0 && p[2] == 255;
  }
  EXPECT_TRUE(magenta);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "NoSuchFont"));
  EXPECT_FALSE(Text2D::Render("", st).texture);
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace zs
