#include "app/options.h"

#include <cstdlib>

namespace zs::app {
namespace {
bool ToDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}
bool ToInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}
}  // namespace

const char* Usage() {
  return "usage: zestrels [--headless] [--seconds S | --frames N] [--fixed-dt SEC] [--seed N]\n"
         "                [--assets DIR] [--data-dir DIR] [--trace FILE|-] [--script FILE]\n"
         "                [--screen WxH] [--screenshot DIR] [--screenshot-every SEC] [--stats]\n"
         "                [--autoplay ROUTE] [--scene NAME]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  auto fail = [&](const std::string& m) -> std::optional<Options> {
    if (error) *error = m;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--stats") o.stats = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--seconds") {
      double d;
      if (!value(v) || !ToDouble(v, d) || d < 0) return fail("--seconds needs a number of seconds >= 0");
      o.seconds = d;
    } else if (a == "--frames") {
      int64_t n;
      if (!value(v) || !ToInt(v, n) || n < 0) return fail("--frames needs a whole number >= 0");
      o.frames = n;
    } else if (a == "--fixed-dt") {
      double d;
      if (!value(v) || !ToDouble(v, d) || d <= 0 || d > 1) return fail("--fixed-dt needs seconds in (0, 1]");
      o.fixedDt = d;
    } else if (a == "--seed") {
      int64_t n;
      if (!value(v) || !ToInt(v, n) || n < 0) return fail("--seed needs a whole number >= 0");
      o.seed = uint64_t(n);
    } else if (a == "--screen") {
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (!value(v) || std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        return fail("--screen needs WIDTHxHEIGHT in pixels, e.g. 1024x768");
      o.screenW = w;
      o.screenH = h;
    } else if (a == "--screenshot-every") {
      double d;
      if (!value(v) || !ToDouble(v, d) || d <= 0) return fail("--screenshot-every needs seconds > 0");
      o.screenshotEvery = d;
    } else if (a == "--assets") {
      if (!value(o.assets)) return fail("--assets needs a folder");
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--trace") {
      if (!value(o.trace)) return fail("--trace needs a file or -");
    } else if (a == "--script") {
      if (!value(o.script)) return fail("--script needs a file");
    } else if (a == "--screenshot") {
      if (!value(o.screenshotDir)) return fail("--screenshot needs a folder");
    } else if (a == "--autoplay") {
      if (!value(o.autoplay)) return fail("--autoplay needs a route name");
    } else if (a == "--scene") {
      if (!value(o.startScene)) return fail("--scene needs a scene name");
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (o.seconds && o.frames) return fail("--seconds and --frames cannot be used together");
  return o;
}

}  // namespace zs::app
