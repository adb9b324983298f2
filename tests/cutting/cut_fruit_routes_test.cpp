// Every fruit's real cutting set played headless through the input path, from the cutting
// scene to the request of its dish scene: the moves a child makes, the final voice, and that
// the dish scene is asked for only after it.
#include <gtest/gtest.h>

#include <string>

#include "tests/cutting/trace_lines.h"

using namespace trace_lines;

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
    const auto lines = RunRoute(std::string("cook:") + c.fruit + ":" + c.dish, 26);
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
