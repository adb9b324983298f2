// Leaving the title screen as a player does, on the real content: taps that arrive together,
// and the whole game run headless, whose tap on Play must not end behind the fade for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "platform/input/input.h"
#include "support/run_game.h"
#include "support/test_world.h"

using zs::test::TestWorld;

namespace {
using zs::test::FirstLine;
// Counts matching lines, not occurrences: a line that holds the needle twice still adds one.
int Count(const std::vector<std::string>& lines, const std::string& needle) {
  int n = 0;
  for (auto& l : lines) n += l.find(needle) != std::string::npos;
  return n;
}
// Scans from the end. The index is a signed int so that it can reach -1, which also makes an empty
// list return -1.
int Last(const std::vector<std::string>& lines, const std::string& needle) {
  for (int i = int(lines.size()) - 1; i >= 0; --i)
    if (lines[size_t(i)].find(needle) != std::string::npos) return i;
  return -1;
}

// These needles are matched as plain substrings, so they depend on the order and spacing in which
// the trace writes its JSON keys.
const std::string kFadeExpand = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";
const std::string kFadeClose = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Close\"";
const std::string kClick = "\"ev\":\"sound\",\"clip\":\"Bonus-Item\"";
const std::string kMenuLoaded = "\"ev\":\"scene\",\"name\":\"Zestrels_Menu\"";
}  // namespace

TEST(SceneChange, TapsInOneFrameMakeOneTransitionOneClickAndOneRequest) {
  struct Case {
    const char* name;
    std::vector<std::pair<zs::PointerOp, int>> actions;  // all in the same frame
  } cases[] = {
      {"two taps of one finger",
       {{zs::PointerOp::Down, 0}, {zs::PointerOp::Up, 0}, {zs::PointerOp::Down, 0}, {zs::PointerOp::Up, 0}}},
      {"two fingers",
       {{zs::PointerOp::Down, 0}, {zs::PointerOp::Down, 1}, {zs::PointerOp::Up, 0}, {zs::PointerOp::Up, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    ASSERT_TRUE(tw->LoadSceneNow("Zestrels_Intro"));
    // Gives the button up to 360 frames to appear. The ASSERT after the loop turns a timeout into
    // a failure here.
    for (int f = 0; f < 60 * 6 && !tw->Find("BtnPlay"); ++f) tw.Step();
    ASSERT_NE(tw->Find("BtnPlay"), nullptr);
    tw.StepSeconds(1.f);
    // Cleared just before the taps, so the counts below cover only what the taps cause.
    tw.ClearTrace();
    zs::Vec2 p;
    ASSERT_TRUE(zs::app::ScreenPointOf("BtnPlay", p));
    auto* in = tw->Sys<zs::InputSystem>();
    // All operations are queued before the single Step, which is what puts them in the same frame.
    for (auto [op, id] : c.actions) in->PushPointer(op, id, p);
    tw.Step();
    EXPECT_FALSE(zs::EventSystem::IsEnabled()) << "input is off from the first accepted tap";
    tw.StepSeconds(1.f);

    const auto& t = tw.Trace();
    EXPECT_EQ(Count(t, kClick), 1);
    EXPECT_EQ(Count(t, kFadeExpand), 1);
    EXPECT_EQ(Count(t, kMenuLoaded), 1) << "one scene request";
    // The two lines must be neighbours. If both were missing this would compare -1 with -2 and
    // still fail.
    EXPECT_EQ(FirstLine(t, "\"ev\":\"user_input\",\"on\":false"), FirstLine(t, kFadeExpand) - 1)
        << "input goes off as the transition is accepted";
  }
}

TEST(SceneChange, HeadlessRunEndsUncoveredWithInputOnInTheMenu) {
  std::string data = zs::test::MakeTempDir("zs-scene-change");
  const zs::test::RunResult run =
      zs::test::RunCommand(std::string(ZS_BINARY) + " --headless --seconds 12 --autoplay intro --trace - --assets " +
                           ZS_SOURCE_DIR + "/assets --data-dir " + data + " 2>/dev/null");
  // The output is already in run.out, so the folder can go before the assertions, which may leave
  // the test early.
  std::filesystem::remove_all(data);
  EXPECT_EQ(run.code, 0) << run.out.substr(0, 2000);

  const std::vector<std::string> t = zs::test::SplitLines(run.out);
  int expand = FirstLine(t, kFadeExpand);
  ASSERT_GE(expand, 0) << "autoplay never tapped Play";
  // The search starts at the fade, so a menu load traced before the tap would not count.
  int loaded = FirstLine(t, kMenuLoaded, expand);
  ASSERT_GT(loaded, expand);
  EXPECT_EQ(Count(t, "\"level\":\"error\""), 0);
  EXPECT_GT(FirstLine(t, kFadeClose, loaded), loaded) << "the fade lifts over the menu";
  int lastInput = Last(t, "\"ev\":\"user_input\"");
  ASSERT_GT(lastInput, loaded);
  EXPECT_NE(t[size_t(lastInput)].find("\"on\":true"), std::string::npos) << t[size_t(lastInput)];
  // Equality with the first menu load means that no scene line follows it, not even a second load
  // of the menu.
  EXPECT_EQ(Last(t, "\"ev\":\"scene\""), loaded) << "the menu stays the current scene";
}
