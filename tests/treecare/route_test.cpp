// The game itself, headless, playing tree care through the pointer with its autoplay routes:
// each first task, then two more, the activity recorded and the activity-choice panel reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace {

struct RouteRun {
  int code = -1;
  std::vector<std::string> trace;
  int Count(const std::string& needle) const {
    int n = 0;
    for (const std::string& l : trace) n += l.find(needle) != std::string::npos;
    return n;
  }
  /// Index of the first line holding `needle`; -1 when none.
  int First(const std::string& needle) const {
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i].find(needle) != std::string::npos) return int(i);
    return -1;
  }
};

RouteRun PlayRoute(const std::string& route) {
  const std::string dir = zs::test::MakeTempDir("zs-care-route");
  const std::string trace = dir + "/trace.jsonl";
  // Every part of the command is ours: the binary, the source tree, a fresh folder, a route name.
  const std::string cmd = std::string("'") + ZS_BINARY + "' --headless --scene Zestrels_Takecare --autoplay " + route +
                          " --seconds 150 --assets '" + zs::test::SourcePath("assets") + "' --data-dir '" + dir +
                          "/data' --trace '" + trace + "' > '" + dir + "/out.txt' 2>&1";
  RouteRun r;
  int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) r.trace.push_back(line);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return r;
}

}  // namespace

TEST(CareRoutes, EachFirstTaskIsPlayedThroughToTheActivityChoicePanel) {
  struct Case {
    const char* route;
    const char* first;
  };
  for (Case c : {Case{"care:Apple:Sprinkler", "Sprinkler"}, Case{"care:Grape:Umbrella", "Umbrella"},
                 Case{"care:Mango:CatchInsect", "CatchInsect"}, Case{"care:Pineapple:CatchBird", "CatchBird"},
                 Case{"care:Watermelon:Atomizer", "Atomizer"}, Case{"care:Cherries", "CatchInsect"}}) {
    RouteRun r = PlayRoute(c.route);
    EXPECT_EQ(r.code, 0) << c.route;
    EXPECT_EQ(r.Count("\"ev\":\"takecare_end\""), 3) << c.route;
    int first = r.First("\"ev\":\"takecare_open\"");
    ASSERT_GE(first, 0) << c.route;
    EXPECT_NE(r.trace[size_t(first)].find(std::string("\"task\":\"") + c.first + "\""), std::string::npos)
        << c.route << ": " << r.trace[size_t(first)];
    EXPECT_EQ(r.Count("\"ev\":\"prefs\",\"key\":\"Zestrels_Takecare\",\"value\":1"), 1) << c.route;
    int reached = r.First("\"ev\":\"autoplay_reached\"");
    EXPECT_GT(reached, r.First("\"ev\":\"prefs\",\"key\":\"Zestrels_Takecare\"")) << c.route;
    EXPECT_EQ(r.Count("\"level\":\"error\""), 0) << c.route;
  }
}

TEST(CareRoutes, AnUnknownTaskIsNamedAndNothingIsStored) {
  RouteRun r = PlayRoute("care:Apple:Digging");
  EXPECT_EQ(r.Count("is not a tree-care task"), 1);
  EXPECT_EQ(r.Count("\"key\":\"IndexTakecare\""), 0);
}
