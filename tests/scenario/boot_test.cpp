// The whole boot as a player sees it, headless on the real content: logo, intro under the
// opening transition, title animation, music, the spoken title after the title, the play
// button, and one fade transition even after a double tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "platform/input/input.h"
#include "support/test_world.h"

using zs::test::TestWorld;

namespace {
// Index of the first trace line containing every needle, or -1.
int FirstLine(const std::vector<std::string>& lines, std::initializer_list<std::string> needles, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i) {
    bool all = true;
    for (auto& n : needles) all = all && lines[size_t(i)].find(n) != std::string::npos;
    if (all) return i;
  }
  return -1;
}
int Count(const std::vector<std::string>& lines, std::initializer_list<std::string> needles) {
  int n = 0;
  for (int i = FirstLine(lines, needles); i >= 0; i = FirstLine(lines, needles, i + 1)) ++n;
  return n;
}
}  // namespace

TEST(Boot, LogoIntroTitleMusicVoiceAndOneFadeAfterDoubleTap) {
  TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Logo"));
  // Logo plays, then the intro loads directly.
  for (int i = 0; i < 60 * 8 && tw->activeSceneName() != "Zestrels_Intro"; ++i) tw.Step();
  ASSERT_EQ(tw->activeSceneName(), "Zestrels_Intro");
  // Wait for the play button, which appears when the title animation has played.
  int frames = 0;
  while (!tw->Find("BtnPlay") && frames++ < 60 * 20) tw.Step();
  ASSERT_NE(tw->Find("BtnPlay"), nullptr) << "the play button never appeared";
  tw.StepSeconds(1.5f);  // let the opening transition and the spoken title play out

  const auto& t = tw.Trace();
  int logo = FirstLine(t, {"\"ev\":\"scene\"", "\"name\":\"Logo\""});
  int intro = FirstLine(t, {"\"ev\":\"scene\"", "\"name\":\"Zestrels_Intro\""});
  int opening = FirstLine(t, {"\"ev\":\"transition\"", "\"type\":\"Windscreen\""});
  int title = FirstLine(t, {"\"ev\":\"anim\"", "\"name\":\"Zestrels_Intro\""});
  int music = FirstLine(t, {"\"ev\":\"sound\"", "\"clip\":\"Peace-Innocence-Of-A-Child-cut\"", "\"loop\":true"});
  int loopAnim = FirstLine(t, {"\"ev\":\"anim\"", "\"name\":\"Zestrels_Intro_Loop\""});
  int voice = FirstLine(t, {"\"ev\":\"sound\"", "\"clip\":\"Pippora fruits\""});
  ASSERT_GE(logo, 0);
  ASSERT_GT(intro, logo);
  EXPECT_GT(opening, logo) << "the intro comes into view from under the opening transition";
  EXPECT_GT(title, intro);
  EXPECT_GT(music, intro);
  ASSERT_GT(loopAnim, title);
  EXPECT_GT(voice, title) << "the title is spoken only after the title animation";
  EXPECT_EQ(FirstLine(t, {"\"ev\":\"sound\"", "\"clip\":\"Pippora fruits\""}, 0), voice);

  // A double tap on the play button: one fade transition.
  tw.ClearTrace();
  zs::Vec2 p;
  ASSERT_TRUE(zs::app::ScreenPointOf("BtnPlay", p));
  auto* in = tw->Sys<zs::InputSystem>();
  for (int tap = 0; tap < 2; ++tap) {
    in->PushPointer(zs::PointerOp::Down, 0, p);
    tw.Step();
    in->PushPointer(zs::PointerOp::Up, 0, p);
    tw.Step(3);
  }
  tw.StepSeconds(4);
  const auto& t2 = tw.Trace();
  EXPECT_GE(FirstLine(t2, {"\"ev\":\"sound\"", "\"clip\":\"Bonus-Item\""}), 0);
  EXPECT_GE(FirstLine(t2, {"\"ev\":\"sound_stop\"", "\"clip\":\"Peace-Innocence-Of-A-Child-cut\""}), 0);
  EXPECT_EQ(Count(t2, {"\"ev\":\"transition\"", "\"type\":\"Fade\"", "\"state\":\"Expand\""}), 1);
  // Behind the fade the main menu loads, once.
  EXPECT_EQ(Count(t2, {"\"ev\":\"scene\"", "\"name\":\"Zestrels_Menu\""}), 1);
  EXPECT_EQ(Count(t2, {"\"level\":\"error\""}), 0);
  EXPECT_EQ(tw->activeSceneName(), "Zestrels_Menu");
  tw.Step(10);
}
