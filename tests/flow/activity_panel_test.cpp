// The activity-choice panel on the control layer's end-of-activity group (the game's template),
// its icons, and the gameplay fruit buttons that fade in when the child waits.
#include <gtest/gtest.h>

#include "components/click_event.h"
#include "flow/menu_icon_ctr.h"
#include "frame/data_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/resources.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

using namespace zs;

namespace {

// Trace text for the expanding half of a scene-change fade. The tests count it to learn whether a
// scene load has begun, and how many have.
const std::string kFade = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";

// Counts matching lines, not occurrences. Both fixtures clear the trace at the end of their
// constructors, so a count covers only what the test itself caused.
int Count(test::TestWorld& tw, const std::string& needle) {
  return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}
std::string Sound(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }

// Compares channel by channel, alpha included, with a tolerance of 0.02, because the lights'
// colours are animated and need not land exactly on the target.
bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f &&
         std::abs(a.a - b.a) < 0.02f;
}

// Down and up go into separate frames, so one press takes two frames; the timings below include
// them. `p` is in screen coordinates, as UI::ScreenPointOf gives them.
void Press(test::TestWorld& tw, Vec2 p) {
  auto* in = tw->Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, p);
  tw.Step(1);
  in->PushPointer(PointerOp::Up, 0, p);
  tw.Step(1);
}

// A scene with a camera and the control layer (the TV screen), its opening cover lifted.
struct Panel {
  test::TestWorld tw;
  UIControllFruits* layer = nullptr;
  MenuIconCtr* panel = nullptr;
  // A fatal gtest assertion cannot be used in a constructor, so a failed load or a missing group
  // just leaves `panel` null. Each test must therefore check `panel` before using the helpers
  // below, which dereference it.
  Panel() {
    if (!tw->LoadSceneNow("Zestrels_TV")) return;
    tw.StepSeconds(1.2f);
    layer = UIControllFruits::Instance();
    if (layer && layer->m_BtnGroupGL) panel = layer->m_BtnGroupGL->GetComponent<MenuIconCtr>();
    tw.ClearTrace();
  }
  // Searches the panel's full icon list, hidden icons included, and answers null when the name is
  // absent. Once a test replaces m_ListIcon, only the icons in the new list can be found.
  GameObject* Icon(const std::string& name) const {
    for (const Ref<GameObject>& icon : panel->m_ListIcon)
      if (icon && icon->name() == name) return icon.get();
    return nullptr;
  }
  // The index counts the icons on show, not the full list, so call this only after
  // ActiveGroupBtnGL has filled m_ListIconActive, and with an index below its size.
  BtnLoadSceneCtr* Btn(size_t i) const { return panel->m_ListIconActive[i]->GetComponent<BtnLoadSceneCtr>(); }
};

}  // namespace

TEST(ActivityPanel, ThreeIconsJumpIntoTheirSlotsWithoutTreeCareAndTheLightChases) {
  Panel p;
  ASSERT_NE(p.panel, nullptr);
  p.layer->ActiveGroupBtnGL();
  p.tw.Step(1);
  ASSERT_EQ(p.panel->m_ListIconActive.size(), 3u);
  EXPECT_FALSE(p.Icon("IconTakecare")->activeSelf());
  EXPECT_EQ(p.panel->NamSceneNext, "Zestrels_Menu");
  EXPECT_TRUE(p.panel->m_Panel->activeSelf()) << "the backdrop shows outside the main menu";
  for (size_t i = 0; i < 3; ++i) {
    Transform* t = p.panel->m_ListIconActive[i]->transform();
    EXPECT_EQ(t->parent(), p.panel->m_ListPosGroup3[i].get());
    // One frame after opening, the icons are already children of their slots but still almost at
    // zero scale; the jump grows them to 1.
    EXPECT_LT(t->localScale().x, 0.2f);
  }
  // Light 0 goes lit over 0.4 s and dark over 0.2 s, then light 1 takes over.
  std::vector<Image*> lights;
  for (const auto& l : p.panel->m_ListImageLightActive) lights.push_back(l.get());
  ASSERT_EQ(lights.size(), 3u);
  // Each light's turn lasts 0.6 s and the samples fall about 0.3 s into a turn (0.3, 0.9, 1.5 and
  // 2.1 s). The 0.4 s rise is not over by then, so lit is a threshold on alpha, while dark must
  // match the off colour.
  auto lit = [&](int i) { return lights[size_t(i)]->color().a > 0.85f; };
  auto dark = [&](int i) { return Near(lights[size_t(i)]->color(), p.panel->m_ColorOff); };
  p.tw.StepSeconds(0.3f);
  EXPECT_TRUE(lit(0) && dark(1) && dark(2));
  p.tw.StepSeconds(0.6f);  // 0.9 s: light 0 is dark again, light 1 is lit
  EXPECT_TRUE(dark(0) && lit(1) && dark(2));
  for (int i = 0; i < 3; ++i) {
    Transform* t = p.panel->m_ListIconActive[size_t(i)]->transform();
    EXPECT_NEAR(t->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(t->localPosition().y, 0, 1e-3);
    EXPECT_NEAR(t->localScale().x, 1, 1e-3);
  }
  p.tw.StepSeconds(0.6f);
  EXPECT_TRUE(dark(0) && dark(1) && lit(2));
  p.tw.StepSeconds(0.6f);
  EXPECT_TRUE(lit(0) && dark(1) && dark(2)) << "after the last icon the chase starts again";
  EXPECT_TRUE(p.tw.Errors().empty());
}

TEST(ActivityPanel, ThePressedIconSpeaksPulsesAndLoadsOnlyTheFirstChoice) {
  Panel p;
  ASSERT_NE(p.panel, nullptr);
  p.layer->ActiveGroupBtnGL();
  // Lets the jump finish, so the icons rest in their slots when their screen points are taken.
  p.tw.StepSeconds(1.f);
  BtnLoadSceneCtr* first = p.Btn(0);
  BtnLoadSceneCtr* second = p.Btn(1);
  Vec2 at, other;
  ASSERT_TRUE(UI::ScreenPointOf(first->gameObject(), at));
  ASSERT_TRUE(UI::ScreenPointOf(second->gameObject(), other));
  Press(p.tw, at);
  // The second press comes while the first choice is still playing out. It must be ignored: its
  // voice and star are checked to stay off.
  Press(p.tw, other);
  EXPECT_TRUE(p.panel->p_IsClick());
  EXPECT_EQ(Count(p.tw, Sound("Bonus-Item")), 1);
  EXPECT_EQ(Count(p.tw, Sound(first->m_buttonVoiceName)), 1);
  EXPECT_EQ(Count(p.tw, Sound(second->m_buttonVoiceName)), 0);
  EXPECT_TRUE(first->m_EffectLightRotate->activeSelf());
  EXPECT_TRUE(first->m_EffectStar->activeSelf());
  EXPECT_FALSE(second->m_EffectStar->activeSelf());

  // The chase stopped; only the chosen light blinks, in the panel's colours.
  bool blinkedInListColour = false;
  for (int f = 0; f < 30; ++f) {
    p.tw.Step(1);
    EXPECT_TRUE(Near(second->ImageLight()->color(), p.panel->m_ColorOff));
    for (Color c : p.panel->m_ListColor) blinkedInListColour |= Near(first->ImageLight()->color(), c);
  }
  EXPECT_TRUE(blinkedInListColour);
  Transform* t = first->transform();
  EXPECT_GT(t->localScale().x, 1.f);
  p.tw.StepSeconds(1.1f);  // 1.65 s since the press: the pulses (1.4 s) are over, the wait (0.5 s) not
  EXPECT_EQ(Count(p.tw, kFade), 0);
  EXPECT_NEAR(t->localScale().x, 1.f, 1e-3);
  // About 1.95 s since the press, just past the 1.4 s of pulses plus the 0.5 s wait, so the fade
  // has begun.
  p.tw.StepSeconds(0.3f);
  EXPECT_EQ(Count(p.tw, kFade), 1);
  p.tw.StepSeconds(1.5f);
  EXPECT_TRUE(p.tw.HasTrace("\"" + std::string(EnumName(first->NAME_SCENE())) + "\""));
}

TEST(ActivityPanel, OneIconLoadsAtOnceNoneLoadsTheMenuAndHidingResets) {
  struct Case {
    std::vector<std::string> icons;
    std::string scene;
  };
  // IconTakecare never counts as a choice: beside IconStory it leaves one icon, whose scene loads
  // directly, and alone it leaves none, the same as an empty list.
  const Case cases[] = {
      {{"IconStory", "IconTakecare"}, "Zestrels_Storyboard"},
      {{"IconTakecare"}, "Zestrels_Menu"},
      {{}, "Zestrels_Menu"},
  };
  for (const Case& c : cases) {
    Panel p;
    ASSERT_NE(p.panel, nullptr);
    std::vector<Ref<GameObject>> only;
    // The icons must be looked up before m_ListIcon is replaced, since Icon searches that very
    // list.
    for (const std::string& n : c.icons) only.push_back(p.Icon(n));
    p.panel->m_ListIcon = only;
    p.layer->ActiveGroupBtnGL();
    p.tw.Step(2);
    EXPECT_EQ(Count(p.tw, kFade), 1) << c.scene;
    for (const std::string& n : c.icons) EXPECT_FALSE(p.Icon(n)->activeSelf()) << n;
    p.tw.StepSeconds(1.5f);
    EXPECT_TRUE(p.tw.HasTrace("\"" + c.scene + "\"")) << c.scene;
  }

  Panel p;
  ASSERT_NE(p.panel, nullptr);
  p.layer->ActiveGroupBtnGL();
  p.tw.StepSeconds(1.f);
  BtnLoadSceneCtr* chosen = p.Btn(2);
  // Calling Click directly starts the light and effects without a pointer press; hiding the panel
  // two frames later must undo them all.
  chosen->Click();
  p.tw.Step(2);
  p.layer->DeActiveGroupBtnGL();
  p.tw.Step(2);
  EXPECT_FALSE(p.panel->m_IsAnimLight);
  EXPECT_FALSE(p.panel->m_IsAnimLightLoop);
  EXPECT_FALSE(chosen->m_EffectStar->activeSelf());
  EXPECT_FALSE(chosen->m_EffectLightRotate->activeSelf());
  EXPECT_TRUE(Near(chosen->ImageLight()->color(), p.panel->m_ColorOff));
}

namespace {

// A gameplay UI root with its fruit buttons, on the TV screen's canvas.
struct GamePlayUI {
  test::TestWorld tw;
  CUIGamePlay* ui = nullptr;
  CanvasGroup* group = nullptr;
  explicit GamePlayUI(const std::string& fruit, bool withButtons = true) {
    if (!tw->LoadSceneNow("Zestrels_TV")) return;
    tw.StepSeconds(1.2f);
    // `fruit` must be the name of a Fruit_Name value, since the parse result is used unchecked.
    DataCtr::ST_Instance()->SaveNameFruit(*EnumParse<DataCtr::Fruit_Name>(fruit));
    World& w = World::Get();
    GameObject* root = w.CreateObject("GamePlayUI", Find("TVCanvas")->transform(), true);
    GameObject* panel = w.CreateObject(CUIGamePlay::PanelName, root->transform(), true);
    group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    float x = 460;  // at the screen's sides, clear of the TV buttons and the control layer
    for (const std::string* name : {&CUIGamePlay::NextName, &CUIGamePlay::PreviousName}) {
      // Compares addresses, not text: without buttons wanted on both sides, the loop stops after
      // the next button.
      if (!withButtons && name == &CUIGamePlay::PreviousName) break;
      GameObject* b = w.CreateObject(*name, panel->transform(), true);
      static_cast<RectTransform*>(b->transform())->anchoredPosition({x, 0});
      static_cast<RectTransform*>(b->transform())->sizeDelta({100, 100});
      b->AddComponent<Image>();
      b->AddComponent<Button>();
      // Flips the side, putting next at +460 and previous at -460.
      x = -x;
    }
    for (GameObject* go : {root, panel}) go->layer(Layers::NameToLayer("UI"));
    for (Transform* c : panel->transform()->children()) c->gameObject()->layer(Layers::NameToLayer("UI"));
    // Added last, so that the panel and buttons already exist when the component looks for them.
    ui = root->AddComponent<CUIGamePlay>();
    tw.ClearTrace();
  }
  void TouchPlayArea() { Press(tw, {512, 20}); }
};

}  // namespace

TEST(GamePlayButtons, FadeInAtStartHideOnTouchesAndReturnAfterFourQuietSeconds) {
  GamePlayUI g("Mango");
  ASSERT_NE(g.ui, nullptr);
  g.tw.StepSeconds(0.8f);
  EXPECT_TRUE(g.ui->m_ShowBtnCanvasGroup);
  EXPECT_NEAR(g.group->alpha, 1, 1e-3) << "shown as the scene starts";
  EXPECT_TRUE(g.ui->m_NextFruitBtn->interactable());

  // Four touches 2 s apart span more than 4 s, so the panel stays hidden only if each touch
  // restarts the wait. After the last one, 2 + 1.9 = 3.9 s is too early and 4.1 s is enough.
  for (int i = 0; i < 4; ++i) {
    g.TouchPlayArea();
    g.tw.StepSeconds(2.f);
    EXPECT_FALSE(g.ui->m_ShowBtnCanvasGroup) << "touch " << i;
  }
  EXPECT_NEAR(g.group->alpha, 0, 1e-3);
  EXPECT_FALSE(g.ui->m_PreviousFruitBtn->interactable());
  g.tw.StepSeconds(1.9f);
  EXPECT_FALSE(g.ui->m_ShowBtnCanvasGroup);
  g.tw.StepSeconds(0.2f);
  EXPECT_TRUE(g.ui->m_ShowBtnCanvasGroup) << "4 s after the last touch";

  // Presses on the buttons themselves do not hide the panel.
  Vec2 onButton;
  ASSERT_TRUE(UI::ScreenPointOf(g.ui->m_NextFruitBtn->gameObject(), onButton));
  g.ui->m_NextFruitBtn->interactable(false);  // keep the press from changing fruit
  Press(g.tw, onButton);
  EXPECT_TRUE(g.ui->m_ShowBtnCanvasGroup);
}

TEST(GamePlayButtons, NeighbouringFruitsWrapAndReloadTheScene) {
  struct Case {
    std::string from;
    bool next;
    std::string to;
  };
  // Watermelon and Apple are the two ends of the fruit order, so these cases wrap; Grape has a
  // neighbour on either side.
  for (const Case& c : {Case{"Watermelon", true, "Apple"}, Case{"Apple", false, "Watermelon"},
                        Case{"Grape", true, "Mango"}, Case{"Grape", false, "Cherries"}}) {
    GamePlayUI g(c.from);
    ASSERT_NE(g.ui, nullptr);
    g.tw.StepSeconds(0.8f);
    Vec2 at;
    Button* b = c.next ? g.ui->m_NextFruitBtn.get() : g.ui->m_PreviousFruitBtn.get();
    ASSERT_TRUE(UI::ScreenPointOf(b->gameObject(), at));
    Press(g.tw, at);
    EXPECT_EQ(Count(g.tw, Sound(CUIGamePlay::ClipNextPre)), 1);
    EXPECT_EQ(DataCtr::ST_Instance()->GetNameFruit(), c.to) << c.from;
    EXPECT_EQ(Count(g.tw, kFade), 1);
    g.tw.StepSeconds(1.5f);
    // The fixture's own load was cleared from the trace, so the one line counted is the reload.
    EXPECT_EQ(Count(g.tw, "\"ev\":\"scene\",\"name\":\"Zestrels_TV\""), 1) << "the same scene again";
  }
}

TEST(GamePlayButtons, ARootWithoutBothButtonsDoesNothing) {
  GamePlayUI g("Mango", false);
  ASSERT_NE(g.ui, nullptr);
  g.tw.StepSeconds(1.f);
  // The timer stays null when a part is missing, which shows that the setup stopped early; alpha
  // keeps the 0 the fixture gave it.
  EXPECT_EQ(g.ui->m_BtnAppearanceTimer, nullptr);
  EXPECT_FALSE(g.ui->m_ShowBtnCanvasGroup);
  EXPECT_EQ(g.group->alpha, 0);
}

TEST(GamePlayButtons, TheShippedButtonsFindTheirPartsAndFadeIn) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_TV"));
  // Uses the real dialog from the resources instead of the hand-built fixture, so a renamed or
  // missing part in it fails here.
  GameObject* root = Instantiate(Resources::Load("Dialogs/GamePlayFruits"));
  ASSERT_NE(root, nullptr);
  tw.StepSeconds(1.f);
  auto* ui = root->GetComponent<CUIGamePlay>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->m_BtnAppearanceTimer, nullptr) << "the panel and both buttons are found";
  EXPECT_TRUE(ui->m_ShowBtnCanvasGroup);
  EXPECT_NEAR(ui->m_BtnCanvasGroup->alpha, 1, 1e-3);
  EXPECT_TRUE(tw.Errors().empty());
}
