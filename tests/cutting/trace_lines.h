// Reading the trace (one JSON line an event): counting and finding lines, and one headless run
// of the game from the cutting scene along an autoplay route, which hands its trace back.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace trace_lines {

/// The trace's text for a sound starting.
inline std::string Sound(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }

inline int Count(const std::vector<std::string>& lines, const std::string& needle) {
  return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != l.npos; }));
}

/// Index of the first line holding `needle`, -1 when none does.
inline int At(const std::vector<std::string>& lines, const std::string& needle) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != l.npos; });
  return it == lines.end() ? -1 : int(it - lines.begin());
}

/// Runs the game headless from the cutting scene along `route` for `seconds` and answers its
/// trace lines (none when the game did not start).
inline std::vector<std::string> RunRoute(const std::string& route, int seconds) {
  const std::string dir = zs::test::MakeTempDir("zs-cut-route");
  const std::string trace = dir + "/trace.jsonl";
  const std::string cmd = std::string(ZS_BINARY) + " --headless --assets " + ZS_SOURCE_DIR +
                          "/assets --scene Zestrels_MNG_Cooking --autoplay " + route + " --seconds " +
                          std::to_string(seconds) + " --data-dir " + dir + "/data --trace " + trace + " > " + dir +
                          "/out.txt 2>&1";
  const int rc = std::system(cmd.c_str());  // ends at --seconds: the route goes on past this scene
  (void)rc;
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::filesystem::remove_all(dir);
  return lines;
}

}  // namespace trace_lines
