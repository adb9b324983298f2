// Command-line options of the zestrels executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zs::app {

struct Options {
  bool headless = false;
  bool headlessBecauseNoDisplay = false;  ///< chosen automatically: no display to open a window on
  std::optional<double> seconds;          ///< stop after this much game time, seconds in (0, 1e6]
  std::optional<int64_t> frames;          ///< stop after this many frames (>= 1)
  double fixedDt = 1.0 / 60.0;            ///< headless frame delta, seconds in [1e-4, 1]
  uint64_t seed = 0;
  std::string assets;   ///< empty: looked for (app/assets_dir.h)
  std::string dataDir;  ///< empty: the default user data folder
  std::string trace;    ///< file, "-" for stdout, empty: none
  std::string script;
  int screenW = 1024, screenH = 768;  ///< pixels, each 16..16384
  std::string screenshotDir;
  double screenshotEvery = 1.0;  ///< seconds of game time, >= 1e-3
  bool stats = false;
  bool inspector = false;  ///< window: show the inspector from the start (F1 toggles it)
  std::string autoplay;
  std::string startScene = "Logo";
  bool help = false;
  bool version = false;
};

/// Parses argv (without the program name). On a bad option (unknown, missing or empty value,
/// a number that is not finite or out of its bounds) returns nullopt and sets `error` to one
/// line naming the option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* Usage();
/// The whole --help text: every option, the window's keys and the autoplay routes, given as
/// (name, what it does) in the order to list them.
std::string HelpText(const std::vector<std::pair<std::string, std::string>>& routes);

}  // namespace zs::app
