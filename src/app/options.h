// Command-line options of the zestrels executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zs::app {

struct Options {
  bool headless = false;
  bool headlessBecauseNoDisplay = false;  ///< chosen automatically: no display to open a window on
  std::optional<double> seconds;          ///< stop after this much game time
  std::optional<int64_t> frames;          ///< stop after this many frames
  double fixedDt = 1.0 / 60.0;            ///< headless frame delta, seconds
  uint64_t seed = 0;
  std::string assets = "assets";
  std::string dataDir;                    ///< empty: the default user data folder
  std::string trace;                      ///< file, "-" for stdout, empty: none
  std::string script;
  int screenW = 1024, screenH = 768;
  std::string screenshotDir;
  double screenshotEvery = 1.0;
  bool stats = false;
  std::string autoplay;
  std::string startScene = "Logo";
  bool help = false;
};

/// Parses argv. On a bad option returns nullopt and sets `error` to one line naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* Usage();

}  // namespace zs::app
