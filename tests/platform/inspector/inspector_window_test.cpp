// The window build with the inspector shown from the start, under a virtual X display: the
// picture holds the inspector's panel over the game, and the game beneath keeps running (the
// intro's autoplay still reaches the menu).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/texture.h"
#include "support/run_game.h"
#include "support/test_world.h"

using namespace zs;
namespace fs = std::filesystem;

namespace {

struct WindowRun {
  TexturePtr shot;
  std::string trace;
};

// Plays the intro route in a window for a few seconds and keeps its last picture and trace.
WindowRun PlayIntro(bool inspector) {
  WindowRun run;
  const std::string dir = test::MakeTempDir("zs-inspector-window");
  // In a sanitizer build the window's system libraries (D-Bus through SDL, a GL driver unloaded
  // at exit) keep memory the leak check cannot name; the other checks stay on.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                          std::string(ZS_BINARY) + (inspector ? " --inspector" : "") +
                          " --autoplay intro --seconds 8 --data-dir " + dir + "/data --screenshot " + dir +
                          "/shots --screenshot-every 100 --trace " + dir + "/trace.jsonl >" + dir + "/out.txt 2>&1";
  const int st = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
  std::string error;
  run.shot = test::LastPicture(dir + "/shots", &error);
  run.trace = test::ReadText(dir + "/trace.jsonl");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return run;
}

// Mean brightness (0..255) of a rectangle of the picture.
double Brightness(const Texture& t, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++n;
    }
  return n ? sum / n : 0;
}

}  // namespace

TEST(InspectorWindow, DrawsOverTheIntroWhileTheGameRuns) {
#ifdef ZS_HEADLESS_ONLY
  GTEST_SKIP() << "the headless build has no window and no inspector";
#endif
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";

  const WindowRun with = PlayIntro(true);
  const WindowRun without = PlayIntro(false);
  ASSERT_TRUE(with.shot && without.shot);
  ASSERT_EQ(with.shot->width(), 1024);

  // The panel (top left, dark) covers the bright scene the plain run shows there.
  const double panel = Brightness(*with.shot, 40, 140, 400, 280);
  const double scene = Brightness(*without.shot, 40, 140, 400, 280);
  EXPECT_LT(panel, 80) << "no dark inspector panel at the top left";
  EXPECT_GT(scene, panel + 60);
  // Away from the panel the game is drawn as usual.
  EXPECT_NEAR(Brightness(*with.shot, 700, 500, 1000, 740), Brightness(*without.shot, 700, 500, 1000, 740), 25);

  // Beneath the inspector the game goes on: the intro's play button still leads to the menu.
  for (const WindowRun* r : {&with, &without})
    EXPECT_NE(r->trace.find("\"ev\":\"scene\",\"name\":\"Zestrels_Menu\""), std::string::npos);
}
