// The intro scene on the game's content: title first, then the play button and the spoken
// title; the play button fades once towards the main menu, however often it is tapped.
#include <gtest/gtest.h>

#include "components/spine_controll.h"
#include "menus/intro_fruits_manager.h"
#include "menus/menus_support.h"
#include "menus/ui_controll_fruits.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;
using menus_test::CountTrace;
using menus_test::SoundLine;

namespace {

const std::string kFadeExpand = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";
const std::string kWindscreenLoop = "\"ev\":\"transition\",\"type\":\"Windscreen\",\"state\":\"Loop\"";

IntroFruitsManager* Manager() { return World::Get().FindObjectOfType<IntroFruitsManager>(); }

}  // namespace

TEST(Intro, TitleFirstThenPlayButtonAndSpokenTitle) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_Intro"));
  IntroFruitsManager* m = Manager();
  ASSERT_NE(m, nullptr);
  GameObject* btn = m->m_BtnPlay.get();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->name(), "BtnPlay");

  tw.Step(2);
  EXPECT_EQ(
      CountTrace(tw, SoundLine("Peace-Innocence-Of-A-Child-cut") + ",\"obj\":\"AudioManager\",\"vol\":1,\"loop\":true"),
      1);
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Intro\",\"loop\":false"));
  EXPECT_EQ(CountTrace(tw, kWindscreenLoop), 1) << "the first intro opens under the service's transition";
  // The control layer of the scene is there, with every control hidden.
  UIControllFruits* ui = UIControllFruits::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->m_BtnHome->activeSelf());

  tw.StepSeconds(2.3f);  // the title animation lasts 2.5 s
  EXPECT_FALSE(btn->activeSelf());
  EXPECT_FALSE(tw.HasTrace(SoundLine("Pippora fruits")));

  tw.StepSeconds(0.3f);
  EXPECT_TRUE(btn->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Pippora fruits")), 1);
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Intro_Loop\",\"loop\":true"));
  ASSERT_TRUE(m->m_SpineCtr);
  EXPECT_TRUE(m->m_SpineCtr->CompareAnimationName("Zestrels_Intro_Loop"));

  // The listener cleared itself: the loop's cycles speak nothing more.
  tw.StepSeconds(4.5f);
  EXPECT_EQ(CountTrace(tw, SoundLine("Pippora fruits")), 1);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(Intro, PlayButtonFadesOnceEvenAfterADoubleTap) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_Intro"));
  IntroFruitsManager* m = Manager();
  ASSERT_NE(m, nullptr);
  tw.StepSeconds(3.f);
  GameObject* btn = m->m_BtnPlay.get();
  ASSERT_TRUE(btn && btn->activeInHierarchy());
  tw.ClearTrace();

  ASSERT_TRUE(menus_test::Tap(tw, btn));
  EXPECT_EQ(CountTrace(tw, SoundLine("Bonus-Item")), 1);
  EXPECT_EQ(CountTrace(tw, menus_test::StopLine("Peace-Innocence-Of-A-Child-cut")), 1);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 1);
  menus_test::Tap(tw, btn);  // the fade has switched input off; the request would be dropped anyway
  m->ClickBtnPlay();         // a second press that does arrive
  tw.StepSeconds(2.f);
  EXPECT_EQ(CountTrace(tw, kFadeExpand), 1);

  // Behind the one fade the main menu loads, once.
  EXPECT_TRUE(tw.Errors().empty());
  EXPECT_EQ(CountTrace(tw, "\"ev\":\"scene\",\"name\":\"Zestrels_Menu\""), 1);
  EXPECT_EQ(tw->activeSceneName(), "Zestrels_Menu");
}

TEST(Intro, ReturningRestartsTitleAndMusicButNotTheOpening) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_Intro"));
  tw.StepSeconds(3.f);
  UIControllFruits* ui = UIControllFruits::Instance();
  ASSERT_NE(ui, nullptr);
  ui->ActiveHome(nullptr);  // as a later scene would
  tw.ClearTrace();

  ASSERT_TRUE(tw->LoadScene("Zestrels_Intro"));
  tw.Step(3);
  // The scene's own copy of the layer destroyed itself; the first one stays, controls hidden.
  EXPECT_EQ(UIControllFruits::Instance(), ui);
  EXPECT_FALSE(ui->m_BtnHome->activeSelf());
  int layers = 0;
  World::Get().ForEachObject([&](GameObject* go) { layers += go->name() == "UI_Controll" ? 1 : 0; });
  EXPECT_EQ(layers, 1);

  EXPECT_EQ(CountTrace(tw, kWindscreenLoop), 0);
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Intro\",\"loop\":false"));
  EXPECT_EQ(CountTrace(tw, SoundLine("Peace-Innocence-Of-A-Child-cut")), 1);
  IntroFruitsManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->m_BtnPlay->activeSelf());
  tw.StepSeconds(2.7f);
  EXPECT_TRUE(m->m_BtnPlay->activeSelf());
  EXPECT_EQ(CountTrace(tw, SoundLine("Pippora fruits")), 1);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(Intro, SkinsByDigitsAndMissingSkeletonIsSkipped) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_Intro"));
  IntroFruitsManager* m = Manager();
  ASSERT_NE(m, nullptr);
  tw.Step(1);
  m->SetSkin(2);
  Skeleton* sk = m->m_SpineCtr->Player()->skeleton();
  ASSERT_NE(sk, nullptr);
  ASSERT_NE(sk->skin(), nullptr);
  EXPECT_EQ(sk->skin()->name, "2");

  // Without the title skeleton nothing plays and the play button stays hidden.
  m->m_SpineCtr.reset();
  m->ChangeAnim(IntroFruitsManager::NameAnim::Zestrels_Intro, false);
  m->AddAnim(Bind(m, [] { FAIL() << "no completion without a skeleton"; }));
  m->SetSkin(1);
  tw.Step(2);
}
