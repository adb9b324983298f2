// The TV screen on the game's content: a tap speaks the fruit, pulses, stores it and fades to the
// storyboard; only the first tap counts; home leads to the menu; odd panels fail safe.
#include <gtest/gtest.h>

#include "frame/data_ctr.h"
#include "menus/menus_support.h"
#include "menus/tv_fruits_ui.h"
#include "menus/ui_controll_fruits.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"

using namespace zs;
using menus_test::CountTrace;
using menus_test::SoundLine;

namespace {

// Matches the start of a fade, so counting it gives the number of scene changes begun since the
// trace was last cleared.
const std::string kFade = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";

GameObject* TVButton(const std::string& fruit) { return Find("TVCanvas/FruitChoicePanel/" + fruit + "/Btn"); }

// Opens the TV scene and waits until it can be tapped. If loading fails, ui stays null, so tests
// assert on it before anything else. The trace is cleared last, so that counts exclude the opening
// transition.
struct TV {
  test::TestWorld tw;
  CFruitsTVUI* ui = nullptr;
  TV() {
    if (!tw->LoadSceneNow("Zestrels_TV")) return;
    tw.StepSeconds(1.2f);  // the opening cover lifts
    ui = World::Get().FindObjectOfType<CFruitsTVUI>();
    tw.ClearTrace();
  }
  std::string StoredFruit() const { return DataCtr::ST_Instance()->GetNameFruit(); }
};

}  // namespace

TEST(TVScreen, EveryFruitHasAButtonAndTheHomeGoesToTheMenu) {
  TV tv;
  ASSERT_NE(tv.ui, nullptr);
  EXPECT_EQ(tv.ui->m_TVBtnList.size(), EnumTraits<DataCtr::Fruit_Name>::names.size());
  for (std::string_view f : EnumTraits<DataCtr::Fruit_Name>::names) EXPECT_NE(TVButton(std::string(f)), nullptr) << f;

  UIControllFruits* layer = UIControllFruits::Instance();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->m_BtnHome->activeSelf());
  ASSERT_TRUE(menus_test::Tap(tv.tw, layer->m_BtnHome.get()));
  // The second tap lands while the first one's fade is running and must not begin another.
  ASSERT_TRUE(menus_test::Tap(tv.tw, layer->m_BtnHome.get()));
  EXPECT_EQ(CountTrace(tv.tw, kFade), 1);
  tv.tw.StepSeconds(1.5f);
  EXPECT_TRUE(tv.tw.HasTrace("\"Zestrels_Menu\"")) << "the menu is loaded (or reported missing) after the fade";
}

TEST(TVScreen, TappingMangoSpeaksPulsesStoresItAndOpensTheStoryAboutASecondLater) {
  TV tv;
  ASSERT_NE(tv.ui, nullptr);
  GameObject* mango = TVButton("Mango");
  ASSERT_TRUE(menus_test::Tap(tv.tw, mango));
  EXPECT_EQ(CountTrace(tv.tw, SoundLine("Fruit-Mango")), 1);
  // Checkpoints fall at about 0.45, 0.85 and 1.05 s after the tap. At the first the button is near
  // its largest; at the second neither the fruit is stored nor the fade begun; at the third both
  // have happened and the scale is back to 1.
  tv.tw.StepSeconds(0.45f);
  EXPECT_GT(mango->transform()->localScale().x, 1.2f) << "pulsing out to 1.3";
  tv.tw.StepSeconds(0.4f);
  EXPECT_EQ(CountTrace(tv.tw, kFade), 0);
  EXPECT_NE(tv.StoredFruit(), "Mango");
  tv.tw.StepSeconds(0.2f);
  EXPECT_EQ(tv.StoredFruit(), "Mango");
  EXPECT_EQ(CountTrace(tv.tw, kFade), 1);
  EXPECT_NEAR(mango->transform()->localScale().x, 1.f, 1e-3);
  tv.tw.StepSeconds(1.5f);
  EXPECT_TRUE(tv.tw.HasTrace("\"Zestrels_Storyboard\""));
}

TEST(TVScreen, OnlyTheFirstOfTwoQuickTapsCounts) {
  TV tv;
  ASSERT_NE(tv.ui, nullptr);
  ASSERT_TRUE(menus_test::Tap(tv.tw, TVButton("Grape")));
  ASSERT_TRUE(menus_test::Tap(tv.tw, TVButton("Apple")));
  tv.tw.StepSeconds(1.2f);
  // The pattern stops after "Fruit-", so it counts the spoken name of any fruit and would catch
  // Apple as well as Grape.
  EXPECT_EQ(CountTrace(tv.tw, "\"ev\":\"sound\",\"clip\":\"Fruit-"), 1);
  EXPECT_EQ(tv.StoredFruit(), "Grape");
  EXPECT_EQ(CountTrace(tv.tw, kFade), 1);
  EXPECT_EQ(TVButton("Apple")->transform()->localScale().x, 1.f);
}

TEST(TVScreen, OddPanelsFailSafe) {
  // A child that is no fruit leads back to the menu; a screen without the panel wires nothing.
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_TV"));
  tw.StepSeconds(1.2f);
  World& w = World::Get();
  GameObject* root = w.CreateObject("OtherTV", Find("TVCanvas")->transform(), true);
  GameObject* panel = w.CreateObject(CFruitsTVUI::PanelName, root->transform(), true);
  // Kiwi has a proper button but is not among the fruits, whereas NoButton below has no button
  // child. Just one entry may therefore end up in m_TVBtnList, and it is Kiwi's.
  GameObject* kiwi = w.CreateObject("Kiwi", panel->transform(), true);
  GameObject* btn = w.CreateObject(CFruitsTVUI::ButtonName, kiwi->transform(), true);
  btn->AddComponent<Button>();
  w.CreateObject("NoButton", panel->transform(), true);
  auto* odd = root->AddComponent<CFruitsTVUI>();
  tw.Step(3);  // its start uncovers the screen once more
  ASSERT_EQ(odd->m_TVBtnList.size(), 1u);
  tw.ClearTrace();
  // Invoking the listener directly skips the pointer, so the result does not depend on where this
  // bare button lies on screen.
  odd->m_TVBtnList[0]->onClick.Invoke();
  tw.Step(1);
  EXPECT_EQ(CountTrace(tw, "\"ev\":\"sound\""), 0);
  EXPECT_EQ(CountTrace(tw, kFade), 1);
  tw.StepSeconds(1.5f);
  EXPECT_TRUE(tw.HasTrace("\"Zestrels_Menu\""));

  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_TV"));
  tw.StepSeconds(1.2f);
  int homes = 0;
  // Registers a counting home action first. A screen without a panel must leave it alone, so
  // p_OnHome still reaches the counter afterwards; had the screen installed its own action, homes
  // would stay 0.
  UIControllFruits::Instance()->ActiveHome(Unowned([&homes] { ++homes; }));
  GameObject* bare = w.CreateObject("BareTV", nullptr, true);
  auto* none = bare->AddComponent<CFruitsTVUI>();
  tw.Step(2);
  EXPECT_TRUE(none->m_TVBtnList.empty());
  UIControllFruits::Instance()->p_OnHome();
  EXPECT_EQ(homes, 1) << "the earlier home action stays";
}
