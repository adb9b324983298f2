// Where the game finds its assets without --assets: beside the binary, then the installed data
// folder relative to it, then the working folder; a miss names every place and --assets.
#include "app/assets_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using zs::app::AssetsCandidates;
using zs::app::FindAssets;

TEST(AssetsDir, CandidatesInOrder) {
  struct Case {
    std::string exeDir, fromBin;
    std::vector<std::string> want;
  } cases[] = {
      {"/opt/z/bin", "../share/zestrels/assets", {"/opt/z/bin/assets", "/opt/z/share/zestrels/assets", "assets"}},
      {"/w/build/", "../share/zestrels/assets", {"/w/build/assets", "/w/share/zestrels/assets", "assets"}},
      // An install into one folder: the data folder is the same place, tried once.
      {"/game", "assets", {"/game/assets", "assets"}},
      {"/game", "", {"/game/assets", "assets"}},
      // The binary's folder unknown: only the working folder.
      {"", "../share/zestrels/assets", {"assets"}},
  };
  for (auto& c : cases) EXPECT_EQ(AssetsCandidates(c.exeDir, c.fromBin), c.want) << c.exeDir << " " << c.fromBin;
}

TEST(AssetsDir, FirstExistingWinsAndAMissNamesEveryPlace) {
  const std::vector<std::string> cands = {"/b/assets", "/share/assets", "assets"};
  struct Case {
    std::set<std::string> present;
    const char* want;  // nullptr: none found
  } cases[] = {
      {{"/b/assets", "/share/assets", "assets"}, "/b/assets"},
      {{"/share/assets", "assets"}, "/share/assets"},
      {{"assets"}, "assets"},
      {{"/elsewhere"}, nullptr},
      {{}, nullptr},
  };
  for (auto& c : cases) {
    std::string err;
    auto got = FindAssets(
        cands, [&](const std::string& d) { return c.present.count(d) > 0; }, &err);
    if (c.want) {
      ASSERT_TRUE(got) << err;
      EXPECT_EQ(*got, c.want);
    } else {
      ASSERT_FALSE(got) << *got;
      for (auto& d : cands) EXPECT_NE(err.find(d), std::string::npos) << err;
      EXPECT_NE(err.find("--assets"), std::string::npos) << err;
      EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
  }
}
