// The title screen as the headless game draws it: the drawn lettering, a fruit character's body
// and eyes and the round play button are on the picture in their own colours, and nothing shows
// the magenta of a missing image. A fallback to flat placeholder shapes (a one-colour board with
// a pixel-font label) fails here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/content/value.h"
#include "platform/render/texture.h"
#include "support/run_game.h"
#include "support/test_world.h"

using namespace zs;
namespace fs = std::filesystem;

namespace {

Value ReadJson(const std::string& relative) {
  std::string error;
  auto v = ParseJson(test::ReadText(test::SourcePath(relative)), &error);
  EXPECT_TRUE(v) << relative << ": " << error;
  return v ? *v : Value();
}

std::string NameOf(const Value& v) {
  const Value* n = v.find("name");
  return n && n->isString() ? n->asString() : std::string();
}

struct Rgb {
  int r, g, b;
};
Rgb Hex(const char* h) {
  unsigned v = unsigned(std::stoul(h + 1, nullptr, 16));
  return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
}

/// The one picture the game writes at the end of `seconds` on the title screen.
class IntroPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = test::MakeTempDir("zs-intro-picture");
    std::string cmd = std::string(ZS_BINARY) + " --headless --scene Zestrels_Intro --seconds 4 --screenshot " + dir_ +
                      " --screenshot-every 100 >/dev/null 2>&1";
    int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    std::string error;
    shot_ = test::LastPicture(dir_, &error);
    ASSERT_TRUE(shot_) << error;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    shot_.reset();
  }

  /// Distance of the nearest pixel colour to `want` within `radius` pixels of (x, y).
  static int Nearest(int x, int y, Rgb want, int radius) {
    int best = 1 << 20;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= shot_->width() || py >= shot_->height()) continue;
        const uint8_t* p = &shot_->pixels()[(size_t(py) * size_t(shot_->width()) + size_t(px)) * 4];
        best = std::min(best, std::abs(p[0] - want.r) + std::abs(p[1] - want.g) + std::abs(p[2] - want.b));
      }
    return best;
  }
  /// Screen pixel of a world point (camera of 384 half-height on a 1024x768 picture).
  static void ToScreen(double wx, double wy, int* x, int* y) {
    *x = int(std::lround(512 + wx));
    *y = int(std::lround(384 - wy));
  }

  static inline std::string dir_;
  static inline TexturePtr shot_;
};

constexpr int kClose = 40;  // summed channel difference that still counts as the same colour

}  // namespace

TEST_F(IntroPicture, TitleLettersInTheirFruitColours) {
  ASSERT_TRUE(shot_);
  ASSERT_EQ(shot_->width(), 1024);
  // Where the scene puts the title and where the skeleton puts each letter.
  Value scene = ReadJson("assets/scenes/Zestrels_Intro.json");
  const Value* title = nullptr;
  for (auto& o : scene.find("objects")->items())
    if (NameOf(o) == "Title") title = &o;
  ASSERT_TRUE(title);
  const Value& tf = *title->find("transform");
  const Value& pos = *tf.find("pos");
  double tx = pos[size_t(0)].asNumber(), ty = pos[size_t(1)].asNumber();
  double ts = tf.find("scale") ? tf.find("scale")->asNumber(1) : 1;
  Value skel = ReadJson("assets/skeletons/title.json");
  struct Letter {
    const char* bone;
    const char *fill, *shade;  // the letter's palette role
  } letters[] = {
      {"L1", "#E8413B", "#B92D2C"},  // Z, apple
      {"L2", "#FF8C1A", "#D96B0F"},  // E, orange
      {"L3", "#FFD93B", "#E0B22A"},  // S, banana
      {"L4", "#5CBF4A", "#3E8F33"},  // T, leaf
      {"L5", "#7B4FB3", "#5A3688"},  // R, grape
  };
  for (auto& l : letters) {
    SCOPED_TRACE(l.bone);
    const Value* bone = nullptr;
    for (auto& b : skel.find("bones")->items())
      if (NameOf(b) == l.bone) bone = &b;
    ASSERT_TRUE(bone);
    int x, y;
    ToScreen(tx + ts * bone->find("x")->asNumber(), ty + ts * bone->find("y")->asNumber(), &x, &y);
    EXPECT_LT(std::min(Nearest(x, y, Hex(l.fill), 8), Nearest(x, y, Hex(l.shade), 8)), kClose)
        << "at " << x << "," << y;
  }
}

TEST_F(IntroPicture, FruitCharacterAndPlayButtonAreDrawn) {
  ASSERT_TRUE(shot_);
  // The apple on the hill: its red body and, below the body's centre, its dark eyes.
  Value scene = ReadJson("assets/scenes/Zestrels_Intro.json");
  const Value* apple = nullptr;
  for (auto& o : scene.find("objects")->items())
    if (NameOf(o) == "Background")
      for (auto& c : o.find("children")->items())
        if (NameOf(c) == "Apple") apple = &c;
  ASSERT_TRUE(apple);
  const Value& tf = *apple->find("transform");
  const Value& pos = *tf.find("pos");
  double s = tf.find("scale") ? tf.find("scale")->asNumber(1) : 1;
  std::string asset = apple->find("components")->items()[0].find("skeletonDataAsset")->asString();
  Value skel = ReadJson("assets/" + asset + ".json");
  double bodyY = 0, eyesX = 0, eyesY = 0;
  for (auto& b : skel.find("bones")->items()) {
    if (NameOf(b) == "Body") bodyY = b.find("y")->asNumber();
    if (NameOf(b) == "Eyes") eyesX = b.find("x") ? b.find("x")->asNumber() : 0, eyesY = b.find("y")->asNumber();
  }
  int x, y;
  ToScreen(pos[size_t(0)].asNumber(), pos[size_t(1)].asNumber() + s * bodyY, &x, &y);
  EXPECT_LT(Nearest(x, y, Hex("#E8413B"), 6), kClose) << "apple body at " << x << "," << y;
  int ex = x + int(std::lround(s * (eyesX - 26))), ey = y - int(std::lround(s * eyesY));
  EXPECT_LT(Nearest(ex, ey, Hex("#3B2314"), 6), kClose) << "apple eye at " << ex << "," << ey;
  // The play button in the middle of the lower half: green disc, cream triangle.
  EXPECT_LT(Nearest(512 + 6, 584, Hex("#FFF6E3"), 6), kClose) << "play triangle";
  EXPECT_LT(Nearest(512 - 70, 584, Hex("#5CBF4A"), 6), kClose) << "play disc";
}

TEST_F(IntroPicture, NoMissingImageMagenta) {
  ASSERT_TRUE(shot_);
  int magenta = 0;
  const auto& px = shot_->pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] > 240 && px[i + 1] < 16 && px[i + 2] > 240) ++magenta;
  EXPECT_EQ(magenta, 0);
}
