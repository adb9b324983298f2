// Command lines the parser must refuse: every bad value names its option in one line, and
// nothing that would make a run endless, a picture loop spin or a number overflow gets through.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zs::app::ParseOptions;

// Each row must pass three checks: the parse fails, the message begins with the option's name, and
// the message is a single line. A new option or limit is covered by adding a row; the loop needs
// no change.
TEST(Options, BadValuesAreRefusedNamingTheOption) {
  struct Case {
    // The arguments as the parser gets them, without the program name. A row with one element is
    // an option whose value is missing, which is a different case from a value that is an empty
    // string.
    std::vector<std::string> args;
    const char* option;  // the error line starts with it
  } cases[] = {
      // Runs that would never end, or end before they start.
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "1e400"}, "--seconds"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "2e6"}, "--seconds"},
      {{"--seconds", " 5"}, "--seconds"},
      {{"--seconds", "5s"}, "--seconds"},
      {{"--seconds"}, "--seconds"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "1.5"}, "--frames"},
      {{"--frames", "9223372036854775808"}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "1e-300"}, "--fixed-dt"},
      {{"--fixed-dt", "0.00005"}, "--fixed-dt"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "1.5"}, "--fixed-dt"},
      {{"--fixed-dt", "-inf"}, "--fixed-dt"},
      {{"--screenshot-every", "1e-12"}, "--screenshot-every"},
      {{"--screenshot-every", "0"}, "--screenshot-every"},
      {{"--screenshot-every", "nan"}, "--screenshot-every"},
      {{"--screenshot-every", "inf"}, "--screenshot-every"},
      // Numbers that do not fit.
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "1e3"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--screen", "0x0"}, "--screen"},
      {{"--screen", "15x768"}, "--screen"},
      {{"--screen", "16385x768"}, "--screen"},
      {{"--screen", "4294968320x768"}, "--screen"},  // 2^32 + 1024: wraps to 1024 in an int
      {{"--screen", "1024x-768"}, "--screen"},
      {{"--screen", "+1024x768"}, "--screen"},
      {{"--screen", "1024x"}, "--screen"},
      {{"--screen", "x768"}, "--screen"},
      {{"--screen", "1024x768x2"}, "--screen"},
      {{"--screen", "1024 x 768"}, "--screen"},
      // Empty texts that would silently mean "none".
      {{"--autoplay", ""}, "--autoplay"},
      {{"--autoplay"}, "--autoplay"},
      {{"--script", ""}, "--script"},
      {{"--trace", ""}, "--trace"},
      {{"--assets", ""}, "--assets"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--scene", ""}, "--scene"},
  };
  for (auto& c : cases) {
    std::string shown;
    // Quotes around each argument keep an empty value or the leading space of " 5" visible in a
    // failure message.
    for (auto& a : c.args) shown += "'" + a + "' ";
    // A new string for each row, so that the message of one row cannot satisfy the checks of the
    // next.
    std::string err;
    EXPECT_FALSE(ParseOptions(c.args, &err)) << shown;
    // With a start position of 0, rfind can match only at the very beginning, so the result is 0
    // for a prefix and npos otherwise. An option named later in the line does not count.
    EXPECT_EQ(err.rfind(c.option, 0), 0u) << shown << "-> " << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << shown << "-> " << err;
  }
}

// The accepted side of limits whose other side is refused above: 16 against 15 and 16384 against
// 16385 for the screen, 0.0001 against 0.00005 for the time step, and INT64_MAX against one more
// for the frames.
TEST(Options, ValuesAtTheBoundsAreTaken) {
  std::string err;
  auto o = ParseOptions({"--frames", "9223372036854775807", "--fixed-dt", "0.0001", "--seed", "18446744073709551615",
                         "--screen", "16X16384", "--screenshot-every", "0.001"},
                        &err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(*o->frames, INT64_MAX);
  EXPECT_DOUBLE_EQ(o->fixedDt, 1e-4);
  // 2^64 - 1 survives only an unsigned 64-bit parse; going through a signed integer or a double
  // would lose it.
  EXPECT_EQ(o->seed, UINT64_MAX);
  // One argument covers both ends of the size range, 16 wide and 16384 high, and an upper-case X
  // as the separator.
  EXPECT_EQ(o->screenW, 16);
  EXPECT_EQ(o->screenH, 16384);
  EXPECT_DOUBLE_EQ(o->screenshotEvery, 1e-3);
  // The upper bounds of these two need a parse of their own, because --seconds is refused together
  // with --frames.
  o = ParseOptions({"--seconds", "1e6", "--fixed-dt", "1"}, &err);
  ASSERT_TRUE(o) << err;
  EXPECT_DOUBLE_EQ(*o->seconds, 1e6);
}
