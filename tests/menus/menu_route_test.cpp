// The whole way from the title to the cutting activity as the autoplay plays it, headless on
// the game's content: play, turn to the mango's page, choose the mango, choose its pie, and the
// cutting scene is asked for with the mango and the pie stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/test_world.h"

namespace {

using zs::test::FirstLine;

TEST(MenuRoute, CookMangoBakingFromTheTitleReachesTheCuttingScenesRequest) {
  std::string data = zs::test::MakeTempDir("zs-menu-route");
  const std::string out =
      zs::test::RunCommand(std::string(ZS_BINARY) +
                           " --headless --scene Zestrels_Intro --autoplay cook:Mango:Baking --seconds 30 --trace - "
                           "--assets " +
                           ZS_SOURCE_DIR + "/assets --data-dir " + data + " 2>/dev/null")
          .out;
  std::filesystem::remove_all(data);
  const std::vector<std::string> t = zs::test::SplitLines(out);

  // Each step after the one before it.
  const std::vector<std::string> steps = {
      "\"ev\":\"scene\",\"name\":\"Zestrels_Intro\"",
      "\"ev\":\"click\",\"obj\":\"BtnPlay\"",
      "\"ev\":\"scene\",\"name\":\"Zestrels_Menu\"",
      "\"ev\":\"sound\",\"clip\":\"Slide\"",  // the mango is on the second page
      "\"ev\":\"sound\",\"clip\":\"Fruit-Mango\"",
      "\"ev\":\"sound\",\"clip\":\"8-i-mango\"",
      "\"key\":\"NameFruit\",\"value\":\"Mango\"",
      "\"ev\":\"scene\",\"name\":\"Zestrels_MenuCooking\"",
      "\"ev\":\"sound\",\"clip\":\"Voice-Pie\"",
      "\"key\":\"SceneLoadNext\",\"value\":\"Zestrels_MNG_Baking\"",
      "\"type\":\"Fade\",\"state\":\"Expand\"",
      "\"name\":\"Zestrels_MNG_Cooking\"",  // loaded, or refused while it is not built
  };
  int at = 0;
  for (const std::string& step : steps) {
    int next = FirstLine(t, step, at);
    ASSERT_GE(next, 0) << "missing after line " << at << ": " << step << "\n" << out.substr(0, 4000);
    at = next + 1;
  }
  EXPECT_EQ(FirstLine(t, "\"ev\":\"sound\",\"clip\":\"Fruit-Apple\""), -1) << "no other fruit was chosen";
}

}  // namespace
