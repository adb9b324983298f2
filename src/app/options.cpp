/*
 * Turns the command line into a checked Options value and builds the usage and help texts.
 * ParseOptions walks the arguments once, left to right; small strict converters accept or refuse a
 * whole text, and the first refusal ends the parse with one message. Nothing here looks at the
 * disk or checks that a route or scene exists. The numeric limits are written out again in the
 * messages and in the help text, so a changed constant needs those texts changed too.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zs::app {
namespace {

// Bounds that keep a run finite and its numbers meaningful: below 0.1 ms a frame step makes
// no sense and float game time would stop advancing; a screenshot each millisecond is already
// one a frame; a million seconds is more than eleven days of play.
constexpr double kMinFixedDt = 1e-4, kMaxFixedDt = 1.0;
constexpr double kMinScreenshotEvery = 1e-3;
constexpr double kMaxSeconds = 1e6;
constexpr int kMinScreen = 16, kMaxScreen = 16384;

/// A finite decimal number taking the whole text (no "nan", "inf", overflow or underflow).
bool ToDouble(const std::string& s, double& out) {
  // strtod skips leading white space by itself, so " 5" has to be refused before the call.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so a stale value would refuse a good
  // number.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  // The end check refuses trailing text: "1.5s" stops at the "s". Words such as "inf" parse
  // without a range error, hence the separate finiteness test.
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

/// Decimal digits only, within uint64_t.
bool ToUnsigned(const std::string& s, uint64_t& out) {
  // The largest uint64_t has 20 digits, so longer texts are refused, even ones padded with zeros.
  // An empty text would otherwise pass the loop as 0.
  if (s.empty() || s.size() > 20) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    uint64_t d = uint64_t(c - '0');
    // Tested before multiplying, because unsigned overflow wraps silently. With out at
    // 1844674407370955161 a next digit 5 still fits, while 6 lowers the limit to
    // 1844674407370955160 and is refused.
    if (out > (UINT64_MAX - d) / 10) return false;
    out = out * 10 + d;
  }
  return true;
}

/// "WxH" (or "WXH") with both sides within the screen bounds.
bool ToScreen(const std::string& s, int& w, int& h) {
  size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  uint64_t a, b;
  // Splits at the first x, so "1024x768" gives 1024 and 768. In "1x2x3" the right part is "2x3",
  // which fails on its x, and "x768" fails on the empty left part.
  if (!ToUnsigned(s.substr(0, x), a) || !ToUnsigned(s.substr(x + 1), b)) return false;
  // Compared while still 64 bits wide, so the casts to int below cannot truncate. The outputs stay
  // untouched unless both sides pass.
  if (a < kMinScreen || b < kMinScreen || a > kMaxScreen || b > kMaxScreen) return false;
  w = int(a);
  h = int(b);
  return true;
}

std::string Got(const std::string& v) { return " (got '" + v + "')"; }

}  // namespace

const char* Usage() {
  return "usage: zestrels [--headless] [--seconds S | --frames N] [--fixed-dt SEC] [--seed N]\n"
         "                [--assets DIR] [--data-dir DIR] [--trace FILE|-] [--script FILE]\n"
         "                [--screen WxH] [--screenshot DIR] [--screenshot-every SEC] [--stats]\n"
         "                [--inspector] [--autoplay ROUTE] [--scene NAME] [--version] [--help]\n";
}

std::string HelpText(const std::vector<std::pair<std::string, std::string>>& routes) {
  std::string s = Usage();
  s += R"(
Plays the game in a window; without a display it runs headless, prints its trace and autoplays
the intro.

Options:
  --headless             run without a window: fixed frame delta, seeded random source
  --seconds S            stop after S seconds of game time, in (0, 1000000]
  --frames N             stop after N frames (N >= 1); not with --seconds
  --fixed-dt SEC         headless frame delta in seconds, in [0.0001, 1] (default 1/60)
  --seed N               random seed, 0..18446744073709551615 (default 0)
  --assets DIR           the content folder (default: <program folder>/assets, then the
                         installed share/zestrels/assets, then ./assets)
  --data-dir DIR         folder of the key-value store (default $XDG_DATA_HOME/zestrels)
  --trace FILE|-         write the trace (one JSON object per line) to FILE, or - for stdout
  --script FILE          replay timed pointer actions from a JSON-lines file
  --screen WxH           window or offscreen size in pixels, each 16..16384 (default 1024x768)
  --screenshot DIR       write DIR/NNNNN.png every --screenshot-every seconds and at the end
  --screenshot-every SEC seconds of game time between screenshots, >= 0.001 (default 1)
  --stats                add one "stats" trace event a second
  --inspector            window: show the inspector from the start (headless runs ignore it)
  --autoplay ROUTE       play a route through the real input path (below)
  --scene NAME           start in another scene than "Logo" (development)
  --version              print the version and exit
  -h, --help             print this text and exit

Keys (window):
  F1                     show or hide the inspector (scene tree, fields, services, frames)
  F11                    toggle fullscreen
  Escape                 leave fullscreen
  F12                    write a screenshot (its path goes to the log)

Autoplay routes:
)";
  size_t width = 0;
  for (auto& r : routes) width = std::max(width, r.first.size());
  // Pads names into a column: with a longest name of 8, a name of 5 gets 5 spaces. No name exceeds
  // width, so the unsigned subtraction cannot wrap.
  for (auto& r : routes) s += "  " + r.first + std::string(width - r.first.size() + 2, ' ') + r.second + "\n";
  s += "\nA route that starts past the menus (--scene) has the fruit and dish stored first, as the menus would.\n";
  s += "\nExit codes: 0 done, 2 bad options or missing content (one line says which), 3 a goal route\n"
       "that did not reach its end in the time given.\n";
  return s;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  auto fail = [&](const std::string& m) -> std::optional<Options> {
    if (error) *error = m;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // Refers to the option's own element, so messages still name the option after value() has
    // moved i on.
    const std::string& a = args[i];
    // Tells an absent value from one given as an empty text, since value() returns an empty string
    // for both.
    bool missing = false;
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) {
        missing = true;
        return {};
      }
      // Takes the next argument whatever it looks like and steps over it, so "--trace --stats"
      // names a trace file "--stats".
      return args[++i];
    };
    // Every option that takes a value refuses an empty one: an empty route, folder or file
    // would otherwise silently mean "none".
    auto text = [&](std::string& out, const char* what) -> std::optional<std::string> {
      out = value();
      if (missing) return a + " needs " + what;
      if (out.empty()) return a + " needs " + what + ", not an empty text";
      return std::nullopt;
    };
    // Names are compared whole, so "--seed=5" is an unknown option. Help and version only set a
    // flag; parsing goes on, and a bad option after them still fails.
    if (a == "--headless")
      o.headless = true;
    else if (a == "--stats")
      o.stats = true;
    else if (a == "--inspector")
      o.inspector = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--seconds") {
      std::string v = value();
      double d;
      if (missing || !ToDouble(v, d) || d <= 0 || d > kMaxSeconds)
        return fail("--seconds needs seconds in (0, 1000000]" + (missing ? "" : Got(v)));
      o.seconds = d;
    } else if (a == "--frames") {
      std::string v = value();
      uint64_t n;
      // The upper bound keeps the cast to the signed frames field from overflowing.
      if (missing || !ToUnsigned(v, n) || n < 1 || n > uint64_t(INT64_MAX))
        return fail("--frames needs a whole number >= 1" + (missing ? "" : Got(v)));
      o.frames = int64_t(n);
    } else if (a == "--fixed-dt") {
      std::string v = value();
      double d;
      if (missing || !ToDouble(v, d) || d < kMinFixedDt || d > kMaxFixedDt)
        return fail("--fixed-dt needs seconds in [0.0001, 1]" + (missing ? "" : Got(v)));
      o.fixedDt = d;
    } else if (a == "--seed") {
      std::string v = value();
      // Writes straight into the result; a failed "12x" leaves 12 there, but the whole Options is
      // then dropped.
      if (missing || !ToUnsigned(v, o.seed))
        return fail("--seed needs a whole number in 0..18446744073709551615" + (missing ? "" : Got(v)));
    } else if (a == "--screen") {
      std::string v = value();
      if (missing || !ToScreen(v, o.screenW, o.screenH))
        return fail("--screen needs WIDTHxHEIGHT in pixels, each 16..16384, e.g. 1024x768" + (missing ? "" : Got(v)));
    } else if (a == "--screenshot-every") {
      std::string v = value();
      double d;
      if (missing || !ToDouble(v, d) || d < kMinScreenshotEvery || d > kMaxSeconds)
        return fail("--screenshot-every needs seconds in [0.001, 1000000]" + (missing ? "" : Got(v)));
      o.screenshotEvery = d;
    } else if (a == "--assets") {
      if (auto e = text(o.assets, "a folder")) return fail(*e);
    } else if (a == "--data-dir") {
      if (auto e = text(o.dataDir, "a folder")) return fail(*e);
    } else if (a == "--trace") {
      if (auto e = text(o.trace, "a file or -")) return fail(*e);
    } else if (a == "--script") {
      if (auto e = text(o.script, "a file")) return fail(*e);
    } else if (a == "--screenshot") {
      if (auto e = text(o.screenshotDir, "a folder")) return fail(*e);
    } else if (a == "--autoplay") {
      if (auto e = text(o.autoplay, "a route name")) return fail(*e);
    } else if (a == "--scene") {
      if (auto e = text(o.startScene, "a scene name")) return fail(*e);
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  // Checked after the loop so the order of the two options does not matter. Both fields stay empty
  // unless given.
  if (o.seconds && o.frames) return fail("--seconds and --frames cannot be used together");
  return o;
}

}  // namespace zs::app
