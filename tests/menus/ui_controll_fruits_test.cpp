// The control layer from its template: the two-tap home button, action replacement, the
// end-of-activity group, the persistent single instance, and the caption pop.
#include "menus/ui_controll_fruits.h"

#include <gtest/gtest.h>

#include "audio/audio_clip_data.h"
#include "audio/audio_mn.h"
#include "menus/menus_support.h"
#include "platform/audio/clip.h"
#include "platform/content/resources.h"
#include "platform/ui/graphic.h"

using namespace zs;
using menus_test::CountTrace;
using menus_test::SoundLine;

namespace {

// A layer made from the game's template, started, with a counting home action.
struct Layer {
  // Declared first, so the world is up before the constructor body instantiates the template, and
  // it is destroyed after the other members.
  test::TestWorld tw;
  UIControllFruits* ui = nullptr;
  int homes = 0;
  Layer() {
    Instantiate(Resources::Load(UIControllFruits::ObjectName));
    ui = UIControllFruits::Instance();
    tw.Step(1);  // clips of the home sounds join the sound service when first run
    // The action captures this, so a Layer must stay where it was built; the tests keep it as a
    // local. ui can be null here, which is why each test that makes a Layer checks it before use.
    if (ui) ui->ActiveHome(Bind(ui, [this] { ++homes; }));
    // Drops the lines written during setup, so the tests' sound counts start from zero.
    tw.ClearTrace();
  }
  Image* HomeImage() const { return ui->m_BtnHome->GetComponent<Image>(); }
};

}  // namespace

TEST(UIControllFruits, TemplateBuildsTheLayerWithHiddenControls) {
  test::TestWorld tw;
  GameObject* go = Instantiate(Resources::Load(UIControllFruits::ObjectName));
  ASSERT_NE(go, nullptr);
  UIControllFruits* ui = UIControllFruits::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->gameObject(), go);
  EXPECT_EQ(go->name(), "UI_Controll");
  EXPECT_TRUE(go->persistent());
  EXPECT_EQ(ui->m_BtnHome->name(), "BtnHome");
  for (GameObject* b : {ui->m_BtnHome.get(), ui->m_BtnSkip.get(), ui->m_BtnReset.get(), ui->m_BtnGroupGL.get()}) {
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->activeSelf()) << b->name();
  }
  ASSERT_TRUE(ui->m_SpriteBtnHomeClick);
  ASSERT_TRUE(ui->m_SpriteBtnHomeActive);
  // The later tests tell armed from normal by comparing sprites, which would prove nothing if both
  // fields held the same picture.
  EXPECT_NE(ui->m_SpriteBtnHomeClick, ui->m_SpriteBtnHomeActive);
  EXPECT_TRUE(tw.Errors().empty());

  // A second layer destroys itself at creation; the first stays the layer.
  GameObject* copy = Instantiate(Resources::Load(UIControllFruits::ObjectName));
  EXPECT_TRUE(copy == nullptr || !copy->IsAlive());
  EXPECT_EQ(UIControllFruits::Instance(), ui);
  tw.Step(1);
  EXPECT_EQ(Find("UI_Controll"), go);
}

TEST(UIControllFruits, OneTapArmsForThreeSecondsOnly) {
  Layer l;
  ASSERT_NE(l.ui, nullptr);
  ASSERT_TRUE(l.ui->m_BtnHome->activeSelf());
  ASSERT_TRUE(menus_test::Tap(l.tw, l.ui->m_BtnHome.get()));  // through the template's binding
  EXPECT_TRUE(l.ui->m_IsWaitActiveBtnHome);
  EXPECT_EQ(l.HomeImage()->sprite(), l.ui->m_SpriteBtnHomeActive);
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 1")), 1);
  EXPECT_EQ(l.homes, 0);

  // The two waits bracket the three-second limit: still armed at 2.8 s, disarmed at 3.1 s.
  l.tw.StepSeconds(2.8f);
  EXPECT_TRUE(l.ui->m_IsWaitActiveBtnHome);
  l.tw.StepSeconds(0.3f);
  EXPECT_FALSE(l.ui->m_IsWaitActiveBtnHome);
  EXPECT_EQ(l.HomeImage()->sprite(), l.ui->m_SpriteBtnHomeClick);

  // Once disarmed, a tap is a first tap again.
  l.ui->ClickBtnHome();
  // The trace runs on from the Layer's construction, so this count of 2 includes the first tap
  // above.
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 1")), 2);
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 2")), 0);
  EXPECT_EQ(l.homes, 0);
}

TEST(UIControllFruits, SecondTapWithinThreeSecondsGoesHome) {
  Layer l;
  ASSERT_NE(l.ui, nullptr);
  l.ui->ClickBtnHome();
  l.tw.StepSeconds(2.5f);
  ASSERT_TRUE(menus_test::Tap(l.tw, l.ui->m_BtnHome.get()));
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 1")), 1);
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 2")), 1);
  EXPECT_EQ(l.homes, 1);
  // Still armed: a third quick tap acts again (the scene's action ignores it during its fade).
  l.ui->ClickBtnHome();
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 2")), 2);
  EXPECT_EQ(l.homes, 2);
}

// Layer's constructor already set a counting action, so three are set in turn; homes staying 0
// shows that the first of them was replaced as well.
TEST(UIControllFruits, OnlyTheLastHomeActionRuns) {
  Layer l;
  ASSERT_NE(l.ui, nullptr);
  int first = 0, second = 0;
  l.ui->ActiveHome(Bind(l.ui, [&] { ++first; }));
  l.ui->ActiveHome(Bind(l.ui, [&] { ++second; }));
  l.ui->ClickBtnHome();
  l.ui->ClickBtnHome();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(l.homes, 0);
}

TEST(UIControllFruits, WithoutArmedPictureFirstTapArmsSilentlyForGood) {
  Layer l;
  ASSERT_NE(l.ui, nullptr);
  l.ui->m_SpriteBtnHomeActive = nullptr;
  l.ui->ClickBtnHome();
  EXPECT_TRUE(l.ui->m_IsWaitActiveBtnHome);
  // Matches a sound event of any kind, not just the home sounds.
  EXPECT_EQ(CountTrace(l.tw, "\"ev\":\"sound\""), 0);
  // Past the three-second limit: had the button disarmed, the next click would only arm it and
  // homes would stay 0.
  l.tw.StepSeconds(4);
  l.ui->ClickBtnHome();
  EXPECT_EQ(l.homes, 1);
  EXPECT_EQ(CountTrace(l.tw, SoundLine("home 2")), 1);
}

TEST(UIControllFruits, WithoutNormalPictureTheButtonNeverDisarms) {
  Layer l;
  ASSERT_NE(l.ui, nullptr);
  l.ui->m_SpriteBtnHomeClick = nullptr;
  l.ui->ClickBtnHome();
  // With no picture to return to, the timeout leaves the flag set, so the click after 4 s is a
  // second tap and acts.
  l.tw.StepSeconds(4);
  EXPECT_TRUE(l.ui->m_IsWaitActiveBtnHome);
  l.ui->ClickBtnHome();
  EXPECT_EQ(l.homes, 1);
}

TEST(UIControllFruits, GroupSilencesPooledSoundsEvenWhenAlreadyShown) {
  Layer l;
  ASSERT_NE(l.ui, nullptr);
  GameObject* data = GameObject::Create("Clips");
  data->AddComponent<AudioClipData>()->m_ListAudioClip = {AudioClips::Load("audio/Bonus-Item")};
  AudioMN* bank = AudioMN::Instance();
  ASSERT_NE(bank, nullptr);
  // The second round finds the group already active from the first, so the sounds must be stopped
  // by the call itself, not by the object becoming active. Stop lines add up in the trace, hence
  // one after round 1 and two after round 2.
  for (int round = 1; round <= 2; ++round) {
    bank->PlayAudioSetting("Bonus-Item", true);
    l.tw.Step(1);
    l.ui->ActiveGroupBtnGL();
    EXPECT_TRUE(l.ui->m_BtnGroupGL->activeSelf());
    EXPECT_EQ(CountTrace(l.tw, menus_test::StopLine("Bonus-Item")), round) << "round " << round;
  }
  l.ui->DeActiveAllBtn();
  EXPECT_FALSE(l.ui->m_BtnGroupGL->activeSelf());
  EXPECT_FALSE(l.ui->m_BtnHome->activeSelf());
}

TEST(UIControllFruits, LayerWithoutPartsSkipsEveryOperation) {
  test::TestWorld tw;
  GameObject* go = GameObject::Create("UI_Controll");
  auto* ui = go->AddComponent<UIControllFruits>();
  ASSERT_EQ(UIControllFruits::Instance(), ui);
  int calls = 0;
  ui->ActiveHome(Bind(ui, [&] { ++calls; }));
  ui->ActiveSkip(Bind(ui, [&] { ++calls; }));
  ui->ActiveReset(Bind(ui, [&] { ++calls; }));
  ui->ActiveGroupBtnGL();
  ui->DeActiveAllBtn();
  ui->ResetCanvasCamera();
  ui->ChaneImageBtnHome(nullptr);
  ui->ClickBtnSkip();
  ui->ClickBtnReset();
  ui->ClickBtnHome();  // arms (no picture)
  ui->ClickBtnHome();  // acts
  // One call each from skip and reset and one from the second home click: 1 + 1 + 1 = 3. The first
  // home click only arms.
  EXPECT_EQ(calls, 3);
  ui->FreeMemory();
  EXPECT_EQ(UIControllFruits::m_Instance.get(), nullptr);
  tw.Step(1);
  // Nothing named UI_Controll and no template from the data hub: no layer.
  EXPECT_EQ(UIControllFruits::Instance(), nullptr);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(TextControll, PopsSettlesWaitsAndShrinksAway) {
  test::TestWorld tw;
  GameObject* go = GameObject::Create("Caption");
  // A scale other than 1 shows that the pop is relative to the object's own size: the peak of 2.4
  // checked below is 1.2 times 2.
  go->transform()->localScale({2, 2, 1});
  go->AddComponent<TextControll>();
  tw.Step(1);
  EXPECT_NEAR(go->transform()->localScale().x, 0, 0.1f);
  tw.StepSeconds(0.7f);
  EXPECT_NEAR(go->transform()->localScale().x, 2.4f, 0.1f);
  tw.StepSeconds(0.7f);  // settled at 1.0 s and resting until 1.5 s
  EXPECT_NEAR(go->transform()->localScale().x, 2.f, 0.01f);
  EXPECT_TRUE(go->activeSelf());
  // About 1.8 s in: the shrink that begins at 1.5 s is under way but not finished.
  tw.StepSeconds(0.4f);
  EXPECT_LT(go->transform()->localScale().x, 2.f);
  EXPECT_TRUE(go->activeSelf());
  // At about 2.25 s the shrink is over and the object has been switched off.
  tw.StepSeconds(0.45f);
  EXPECT_FALSE(go->activeSelf());
}
