// Every fruit's real cutting set played headless through the input path, from the cutting
// scene to the request of its dish scene: the moves a child makes, the final voice, and that
// the dish scene is asked for only after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace {

std::vector<std::string> RunRoute(const std::string& route) {
  const std::string dir = zs::test::MakeTempDir("zs-cut-route");
  const std::string trace = dir + "/trace.jsonl";
  const std::string cmd = std::string(ZS_BINARY) + " --headless --assets " + ZS_SOURCE_DIR +
                          "/assets --scene Zestrels_MNG_Cooking --autoplay " + route + " --seconds 26 --data-dir " +
                          dir + "/data --trace " + trace + " > " + dir + "/out.txt 2>&1";
  const int rc = std::system(cmd.c_str());  // ends at --seconds: the route goes on past this scene
  (void)rc;
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::filesystem::remove_all(dir);
  return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& needle) {
  return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != l.npos; }));
}

int At(const std::vector<std::string>& lines, const std::string& needle) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != l.npos; });
  return it == lines.end() ? -1 : int(it - lines.begin());
}

std::string Sound(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }

}  // namespace

TEST(CutFruitRoutes, EveryFruitIsCutThroughTheInputPathUpToItsDishScene) {
  struct Case {
    const char* fruit;
    const char* dish;
    int peels, pickups, knives;
    const char* voice;
  };
  const Case cases[] = {
      {"Apple", "Baking", 0, 1, 5, "Win"},       {"Banana", "Cake", 1, 1, 3, "Win"},
      {"Cherries", "Juice", 0, 5, 0, "Exactly"}, {"Grape", "Popsicle", 0, 5, 0, "Exactly"},
      {"Mango", "Juice", 0, 1, 5, "Win"},        {"Pineapple", "Popsicle", 0, 0, 5, "Win"},
      {"Strawberry", "Cake", 0, 5, 0, "Win"},    {"Watermelon", "Baking", 0, 0, 4, "Win"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fruit);
    const auto lines = RunRoute(std::string("cook:") + c.fruit + ":" + c.dish);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Count(lines, "\"what\":\"peel\""), c.peels);
    EXPECT_EQ(Count(lines, "\"what\":\"pickup "), c.pickups);
    EXPECT_EQ(Count(lines, "\"what\":\"knife\""), c.knives);
    EXPECT_EQ(Count(lines, Sound(c.voice)), 1) << "the final voice";
    const std::string scene = std::string("Zestrels_MNG_") + c.dish;
    int next = At(lines, "\"ev\":\"scene\",\"name\":\"" + scene + "\"");
    if (next < 0) next = At(lines, "\"ev\":\"scene_failed\",\"name\":\"" + scene + "\"");
    ASSERT_GE(next, 0) << "the dish scene is asked for";
    EXPECT_LT(At(lines, Sound(c.voice)), next);
    EXPECT_LT(At(lines, Sound("Zoom-Out-01")), next) << "the dish was revealed first";
  }
}
