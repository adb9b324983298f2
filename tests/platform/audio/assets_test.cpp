// The committed placeholder clips: every row of the clip table loads by its asset path, and
// voices carry the loose silence the game's trimming expects to remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/clip.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

using namespace zs;

TEST(AudioAssets, EveryTableRowLoadsAndVoicesArePadded) {
  WorldConfig cfg;
  cfg.assetsDir = std::string(ZS_SOURCE_DIR) + "/assets";
  World w(cfg);
  // Clips cached and messages logged by earlier tests are dropped, so each row is loaded from its
  // file and the error check at the end sees only this test's lines.
  AudioClips::Clear();
  Log::Clear();
  // The main table and each area's table beside it.
  std::vector<std::string> tables = {cfg.assetsDir + "/audio/clips.tsv"};
  std::vector<std::string> areas;
  if (std::filesystem::is_directory(cfg.assetsDir + "/audio/clips.d"))
    for (auto& e : std::filesystem::directory_iterator(cfg.assetsDir + "/audio/clips.d"))
      if (e.path().extension() == ".tsv") areas.push_back(e.path().string());
  // Directory iteration has no fixed order; sorting keeps the row order the same from run to run.
  std::sort(areas.begin(), areas.end());
  tables.insert(tables.end(), areas.begin(), areas.end());
  std::string text;
  for (auto& path : tables) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    // The added newline keeps a table without one at its end from joining its last row to the next
    // table's first line.
    text += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
  }
  std::stringstream table(text);
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0) continue;
    std::stringstream ss(line);
    std::string name, kind, recipe, duration;
    std::getline(ss, name, '\t');
    std::getline(ss, kind, '\t');
    std::getline(ss, recipe, '\t');
    std::getline(ss, duration, '\t');
    ++rows;
    auto clip = AudioClips::Load("audio/" + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->frequency(), 22050) << name;
    if (kind == "music") {
      EXPECT_NEAR(clip->length(), std::stod(duration), 0.5) << name << " loops of about the listed length";
    }
    if (kind != "voice" && kind != "speech") continue;
    // samples() counts frames, so the buffer needs that number times the channels.
    std::vector<float> s(size_t(clip->samples()) * clip->channels());
    ASSERT_TRUE(clip->GetData(s, 0));
    // The starting values are crossed on purpose: if nothing exceeds 0.05, first stays at the size
    // and last at 0, and the check below fails.
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] > 0.05f) {
        first = std::min(first, i);
        last = i;
      }
    ASSERT_LT(first, last) << name << " has speech above the trimming threshold";
    // 0.15 s at 22050 Hz is 3307.5, so the first loud value must be at index 3308 or later. The
    // index counts interleaved values, so it equals time only for one channel.
    EXPECT_GT(first, 0.15 * 22050) << name << " starts with near-silence";
    EXPECT_GT(s.size() - last, 0.15 * 22050) << name << " ends with near-silence";
  }
  // Without this, empty tables would pass unchecked.
  EXPECT_GT(rows, 0);
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.msg;
  AudioClips::Clear();
}
