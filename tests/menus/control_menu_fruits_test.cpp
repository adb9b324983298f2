// The main menu on the game's content, played through the real input path: the carousel turns
// by the arrows and by drags (wrapping, springing back short drags, keeping its centre page
// across visits), a fruit choice locks the menu, and each fruit's greeting keeps its timings
// (the grape talks and leaves later). The TV and the tree and book entries lead on.
#include "menus/control_menu_fruits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "audio/audio_manager.h"
#include "components/spine_controll.h"
#include "frame/data_ctr.h"
#include "menus/menus_support.h"
#include "menus/ui_controll_fruits.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/ui/button.h"

using namespace zs;
using menus_test::CountTrace;
using menus_test::SoundLine;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

namespace {

const std::string kFadeExpand = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";

/// Seconds of the first trace line holding `needle`; -1 when none does.
float TimeOf(test::TestWorld& tw, const std::string& needle) {
  for (const std::string& l : tw.Trace()) {
    if (l.find(needle) == std::string::npos) continue;
    size_t at = l.find("\"t\":");
    return at == std::string::npos ? -1.f : std::strtof(l.c_str() + at + 4, nullptr);
  }
  return -1.f;
}

class MainMenu : public ::testing::Test {
 protected:
  /// Opens the menu on `page` and lets the opening transition lift (input is back 1.5 s in).
  void Open(int page) {
    world.reset();  // each case on a fresh world: no transition or lock left over
    world.emplace();
    ControlMenuFruits::m_nMainObject = page;
    ASSERT_TRUE(T()->LoadSceneNow("Zestrels_Menu"));
    T().StepSeconds(1.6f);
    menu = ControlMenuFruits::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->m_listScrollObj.size(), 3u);
    T().ClearTrace();
  }
  float PageX(int i) { return menu->m_listScrollObj[size_t(i)]->transform()->position().x; }
  InputSystem* In() { return T()->Sys<InputSystem>(); }
  Vec2 ScreenOf(GameObject* go) { return Camera::main()->WorldToScreenPoint(go->transform()->position()).xy(); }
  void TapAt(Vec2 p) {
    In()->PushPointer(PointerOp::Down, 0, p);
    T().Step();
    In()->PushPointer(PointerOp::Up, 0, p);
    T().Step();
  }
  /// One press moved by (dx, dy) pixels in steps of 20 pixels a frame, then released.
  void Drag(Vec2 from, float dx, float dy) {
    In()->PushPointer(PointerOp::Down, 0, from);
    T().Step();
    int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / 20.f));
    for (int i = 1; i <= steps; ++i) {
      In()->PushPointer(PointerOp::Move, 0, from + Vec2{dx, dy} * (float(i) / float(steps)));
      T().Step();
    }
    In()->PushPointer(PointerOp::Up, 0, from + Vec2{dx, dy});
    T().Step();
  }
  ClickBoxEvent* Box(const std::string& fruit) {
    for (ClickBoxEvent* b : T()->FindObjectsOfType<ClickBoxEvent>(true))
      if (EnumName(b->p_FruitsName()) == fruit) return b;
    return nullptr;
  }
  void ExpectAtRest(int centre) {
    EXPECT_EQ(ControlMenuFruits::m_nMainObject, centre);
    EXPECT_FALSE(menu->m_isAutoScroll);
    EXPECT_FLOAT_EQ(PageX(centre), 0.f);
    EXPECT_FLOAT_EQ(PageX((centre + 1) % 3), menu->m_fDistance);
    EXPECT_FLOAT_EQ(PageX((centre + 2) % 3), -menu->m_fDistance);
  }

  test::TestWorld& T() { return *world; }
  std::optional<test::TestWorld> world;
  ControlMenuFruits* menu = nullptr;
};

TEST_F(MainMenu, ArrowsTurnOnePageWrappingAroundAndAreOffWhileAPageTurns) {
  struct Case {
    int start;
    const char* arrow;
    int expected;
  } cases[] = {{0, "BtnNext", 1}, {2, "BtnNext", 0}, {0, "BtnPrevious", 2}, {1, "BtnPrevious", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arrow) + " from page " + std::to_string(c.start));
    Open(c.start);
    ExpectAtRest(c.start);
    GameObject* arrow = T()->Find(std::string("Canvas/MenuButtons/") + c.arrow);
    ASSERT_TRUE(menus_test::Tap(T(), arrow));
    EXPECT_TRUE(menu->m_isAutoScroll);
    for (auto& b : menu->m_buttons) EXPECT_FALSE(b->interactable()) << "the arrows rest while a page turns";
    T().StepSeconds(0.6f);
    ExpectAtRest(c.expected);
    for (auto& b : menu->m_buttons) EXPECT_TRUE(b->interactable());
    EXPECT_EQ(CountTrace(T(), SoundLine("Slide")), 1);
  }
}

TEST_F(MainMenu, DragsTurnTheWayTheyGoOrSpringBackWhenShort) {
  struct Case {
    const char* name;
    float dx, dy;
    int expected;  // centre page after a drag on page 0
    int slides;
  } cases[] = {
      {"a long drag to the left shows the next page", -400, 0, 1, 1},
      {"a long drag to the right shows the previous page", 400, 0, 2, 1},
      {"a drag shorter than the turn distance springs back", -140, 0, 0, 0},
      {"an upward drag moves nothing", 0, -300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(0);
    Drag({512, 600}, c.dx, c.dy);  // across the sky, away from fruits and buttons
    T().StepSeconds(1.f);
    ExpectAtRest(c.expected);
    EXPECT_FALSE(menu->IsScrolling());
    EXPECT_EQ(CountTrace(T(), SoundLine("Slide")), c.slides);
  }
}

TEST_F(MainMenu, ADragThatStartsOnAFruitDoesNotChooseIt) {
  Open(0);
  ClickBoxEvent* banana = Box("Banana");
  ASSERT_NE(banana, nullptr);
  Vec2 p = ScreenOf(banana->m_PosZoomCamWaitIntro->gameObject());
  Drag(p, -120, 0);
  T().StepSeconds(1.f);
  EXPECT_FALSE(menu->IsBlockTouch());
  EXPECT_EQ(CountTrace(T(), SoundLine("Fruit-Banana")), 0);
  ExpectAtRest(0);
}

TEST_F(MainMenu, TheCentrePageIsKeptWhenTheMenuOpensAgain) {
  Open(0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(menus_test::Tap(T(), T()->Find("Canvas/MenuButtons/BtnNext")));
    T().StepSeconds(0.6f);
  }
  ExpectAtRest(2);
  ASSERT_TRUE(T()->LoadScene("Zestrels_Menu"));  // leaving the menu and coming back
  T().Step(2);
  menu = ControlMenuFruits::Instance();
  ASSERT_NE(menu, nullptr);
  ExpectAtRest(2);
  EXPECT_EQ(menu->GetMainObject()->gameObject()->name(), "Page3");
}

TEST_F(MainMenu, AChoiceLocksTheMenu) {
  Open(0);
  ClickBoxEvent* banana = Box("Banana");
  ClickBoxEvent* apple = Box("Apple");
  ASSERT_TRUE(banana && apple);
  TapAt(ScreenOf(banana->m_PosZoomCamWaitIntro->gameObject()));
  EXPECT_TRUE(menu->IsBlockTouch());
  EXPECT_EQ(CountTrace(T(), SoundLine("Fruit-Banana")), 1);
  EXPECT_FALSE(banana->p_uiControlMenu->activeSelf()) << "the arrows are hidden";
  GameObject* bg = menu->m_backgrounds[0].get();
  ASSERT_TRUE(bg && bg->activeSelf());
  Color tint = bg->GetComponent<SkeletonAnimation>()->skeleton()->color;
  EXPECT_NEAR(tint.b, 225 / 255.f, 1e-4);
  EXPECT_EQ(tint.a, 1.f);

  // A second fruit, the TV, a turn by the arrows' handler and a drag: nothing happens.
  TapAt(ScreenOf(apple->m_PosZoomCamWaitIntro->gameObject()));
  ASSERT_TRUE(menus_test::Tap(T(), T()->Find("TVBtn")));
  Drag({512, 600}, -400, 0);
  T().StepSeconds(0.5f);
  EXPECT_EQ(CountTrace(T(), SoundLine("Fruit-Apple")), 0);
  EXPECT_EQ(CountTrace(T(), SoundLine("Watch Videos")), 0);
  EXPECT_EQ(ControlMenuFruits::m_nMainObject, 0);
  EXPECT_FALSE(DataCtr::ST_Instance()->IsPlayingTV);
  T().StepSeconds(5.f);
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Banana");
  EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
}

TEST_F(MainMenu, GreetingTimingsAndTheGrapesLongerWaits) {
  struct Case {
    const char* fruit;
    const char* line;
    float lineAfter;      // seconds from the greeting's start to the intro line
    float leaveAfter;     // ... to saving the fruit and the fade
    bool leavesZoomedIn;  // the last zoom has ended when the fade starts
  } cases[] = {
      // 1.5 s, then the move to the second stop (1 s) with the line 0.6 s into it; 1.5 s after
      // arriving the last zoom starts and the menu is left at once.
      {"Mango", "8-i-mango", 2.1f, 4.0f, false},
      // The grape speaks 2 s into the move, waits 4.5 s and leaves when the 0.7 s zoom ends.
      {"Grape", "8-we-are-grape", 3.5f, 7.7f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fruit);
    Open(1);
    ClickBoxEvent* box = Box(c.fruit);
    ASSERT_NE(box, nullptr);
    TapAt(ScreenOf(box->m_PosZoomCamWaitIntro->gameObject()));
    T().StepSeconds(1.2f);  // the first zoom (1 s) has arrived: the greeting runs
    EXPECT_FALSE(menu->m_BGMenu->activeSelf());
    EXPECT_FALSE(menu->m_listScrollObj[0]->gameObject()->activeSelf()) << "neighbour pages hidden";
    EXPECT_FALSE(menu->m_listScrollObj[1]->BG()->activeSelf());
    for (auto& other : menu->m_listScrollObj[1]->m_fruitBoxs)
      EXPECT_EQ(other->gameObject()->activeSelf(), other.get() == box);
    EXPECT_EQ(box->m_FruitRenderer->sortingOrder(), ClickBoxEvent::kLayerIntro);
    // Frame by frame until the fruit is saved (the scene is left half a second later): the
    // caption has popped to its size after the line, and the camera shows whether the last
    // zoom has ended when the fruit is saved.
    const std::string savedLine = "\"key\":\"NameFruit\",\"value\":\"" + std::string(c.fruit) + "\"";
    Transform* caption = box->m_TextIntro->transform();
    for (int f = 0; f < 60 * 10 && !T().HasTrace(SoundLine(c.line)); ++f) T().Step();
    EXPECT_LT(caption->localScale().x, 0.05f) << "the caption waits for the line";
    T().StepSeconds(0.65f);
    EXPECT_NEAR(caption->localScale().x, box->m_SizeTextIntroDefault.x, 1e-3) << "popped, then settled";
    EXPECT_TRUE(box->m_TextIntro->activeSelf());
    for (int f = 0; f < 60 * 10 && !T().HasTrace(savedLine); ++f) T().Step();
    ASSERT_TRUE(T().HasTrace(savedLine));
    float size = Camera::main()->orthographicSize();
    if (c.leavesZoomedIn)
      EXPECT_NEAR(size, box->m_ValueZoomCamEnd, 0.5f);
    else
      EXPECT_GT(size, box->m_ValueZoomCam - 10.f) << "the last zoom has only just begun";

    float start = TimeOf(T(), "\"name\":\"Zestrels_Menu_Intro\",\"loop\":false");
    ASSERT_GE(start, 0.f);
    EXPECT_GE(TimeOf(T(), "\"name\":\"Zestrels_Menu_Intro_Loop\",\"loop\":true,\"op\":\"add\""), start);
    EXPECT_NEAR(TimeOf(T(), SoundLine(c.line)) - start, c.lineAfter, 0.05f);
    float saved = TimeOf(T(), savedLine);
    EXPECT_NEAR(saved - start, c.leaveAfter, 0.05f);
    EXPECT_NEAR(TimeOf(T(), kFadeExpand), saved, 0.02f);
    EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
  }
}

TEST_F(MainMenu, TheTVButtonWaitsForItsLineThenFadesToTheTV) {
  Open(0);
  ASSERT_TRUE(menus_test::Tap(T(), T()->Find("TVBtn")));
  EXPECT_TRUE(menu->IsBlockTouch());
  EXPECT_TRUE(DataCtr::ST_Instance()->IsPlayingTV);
  ASSERT_EQ(CountTrace(T(), SoundLine("Watch Videos")), 1);
  AudioClipPtr clip = AudioManager::Instance()->GetAudioClip("Watch Videos");
  ASSERT_TRUE(clip);
  T().StepSeconds(clip->length() - 0.1f);
  EXPECT_EQ(CountTrace(T(), kFadeExpand), 0) << "not before the line has ended";
  T().StepSeconds(0.2f);
  EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
  T().StepSeconds(1.f);
  EXPECT_TRUE(T().HasTrace("\"name\":\"Zestrels_TV\""));
}

TEST_F(MainMenu, TreeAndBookEntriesSaveTheFruitAndLeadOn) {
  struct Case {
    const char* entry;
    const char* scene;
  } cases[] = {{"Tree", "Zestrels_Takecare"}, {"Book", "Zestrels_Storyboard"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Prefs::SetString("NameFruit", "Apple");
    Open(1);
    ClickBoxEvent* mango = Box("Mango");
    ASSERT_NE(mango, nullptr);
    Transform* entry = mango->transform()->Find(c.entry);
    ASSERT_NE(entry, nullptr);
    TapAt(ScreenOf(entry->gameObject()));
    EXPECT_TRUE(menu->IsBlockTouch());
    EXPECT_EQ(Prefs::GetString("NameFruit"), "Mango");
    EXPECT_EQ(CountTrace(T(), SoundLine("Fruit-Mango")), 0) << "no greeting";
    EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
    T().StepSeconds(1.f);
    EXPECT_TRUE(T().HasTrace(std::string("\"name\":\"") + c.scene + "\""));
  }
}

TEST_F(MainMenu, HomeGoesToTheTitleUntilAFruitIsChosenThenReopensTheMenu) {
  struct Case {
    bool choose;
    const char* scene;
  } cases[] = {{false, "Zestrels_Intro"}, {true, "Zestrels_Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Open(0);
    if (c.choose) TapAt(ScreenOf(Box("Apple")->m_PosZoomCamWaitIntro->gameObject()));
    UIControllFruits* ui = UIControllFruits::Instance();
    ASSERT_TRUE(ui && ui->m_BtnHome->activeInHierarchy());
    ASSERT_TRUE(menus_test::Tap(T(), ui->m_BtnHome.get()));  // arms it
    ASSERT_TRUE(menus_test::Tap(T(), ui->m_BtnHome.get()));
    EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
    T().StepSeconds(1.f);
    EXPECT_EQ(T()->activeSceneName(), c.scene);
    EXPECT_EQ(CountTrace(T(), "\"ev\":\"scene\",\"name\":\"Zestrels_MenuCooking\""), 0);
  }
}

TEST_F(MainMenu, APageHitTestChoosesTheFirstBoxUnderAPoint) {
  Open(0);
  MenuChildFruits* page = menu->GetMainObject();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->CheckHitBoxs({0, 300, 0})) << "the sky holds no fruit";
  EXPECT_FALSE(menu->IsBlockTouch());
  ClickBoxEvent* banana = Box("Banana");
  ASSERT_TRUE(page->CheckHitBoxs(banana->m_PosZoomCamWaitIntro->position()));
  EXPECT_TRUE(menu->IsBlockTouch());
  EXPECT_EQ(CountTrace(T(), SoundLine("Fruit-Banana")), 1);
}

}  // namespace
