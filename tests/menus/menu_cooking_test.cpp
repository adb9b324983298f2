// The cooking menu on the game's content: each fruit's template puts its dishes in the three
// slots, a tap on a slot names the dish and stores it as the next scene once the cooking scene's
// intro has played one cycle, then the cutting activity is asked for; one choice locks every
// slot; the plates blink in turn; the camera sits by screen class.
#include "menus/menu_cooking.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "components/small_behaviours.h"
#include "menus/menus_support.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

using menus_test::CountTrace;
using menus_test::SoundLine;
using FRUIT_SCENE = DataCtr::FRUIT_SCENE;

namespace {

const std::string kFadeExpand = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";

// Each Open() replaces the whole world, so one test can run several fruits or screen sizes without
// state carried over. The ctr pointer belongs to the current scene and must be fetched again after
// every load.
class CookingMenu : public ::testing::Test {
 protected:
  /// Opens the cooking menu for `fruit` and lets the opening transition lift (input is back
  /// 1.5 s in).
  void Open(const std::string& fruit, zs::WorldConfig cfg = {}) {
    world.reset();
    world.emplace("", cfg);
    // Stored before the load because the scene takes its fruit, and with it the dishes in the
    // slots, from this key.
    zs::Prefs::SetString(DataCtr::NameFruit, fruit);
    // A failed ASSERT returns from the function it stands in, which must therefore be void.
    ASSERT_TRUE(T()->LoadSceneNow("Zestrels_MenuCooking"));
    T().StepSeconds(1.6f);
    ctr = MenuCookingCtr::ST_Instance.get();
    ASSERT_NE(ctr, nullptr);
    ASSERT_EQ(ctr->m_ListSlotMenu.size(), 3u);
    // Drops the traces of loading and opening, so the counts in the tests start with the player's
    // first action.
    T().ClearTrace();
  }
  ::Slot* SlotAt(size_t i) { return ctr->m_ListSlotMenu[i].get(); }
  // The slots are located through the main camera from their world position, unlike the canvas
  // objects that menus_test::Tap handles. Press and release go into separate frames to form one
  // tap.
  void TapSlot(size_t i) {
    zs::Vec2 p = zs::Camera::main()->WorldToScreenPoint(SlotAt(i)->transform()->position()).xy();
    auto* in = T()->Sys<zs::InputSystem>();
    in->PushPointer(zs::PointerOp::Down, 0, p);
    T().Step();
    in->PushPointer(zs::PointerOp::Up, 0, p);
    T().Step();
  }
  zs::test::TestWorld& T() { return *world; }
  std::optional<zs::test::TestWorld> world;
  MenuCookingCtr* ctr = nullptr;
};

TEST_F(CookingMenu, ATappedDishIsNamedThenStoredAfterTheIntroAndTheCuttingIsAskedFor) {
  struct Case {
    const char* fruit;
    size_t slot;
    FRUIT_SCENE dish;
    const char* voice;
  } cases[] = {
      {"Apple", 0, FRUIT_SCENE::Zestrels_MNG_Baking, "Voice-Pie"},
      {"Banana", 0, FRUIT_SCENE::Zestrels_MNG_Cake, "Food-Cake"},
      {"Mango", 2, FRUIT_SCENE::Zestrels_MNG_Juice, "Voice-Juice"},
      {"Watermelon", 1, FRUIT_SCENE::Zestrels_MNG_Popsicle, "Voice-Popsicle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fruit);
    Open(c.fruit);
    EXPECT_EQ(ctr->m_FruitName, *zs::EnumParse<EnumCollectionFruit::Fruit_Name>(c.fruit));
    ASSERT_TRUE(ctr->m_DataCtr) << "the fruit's cooking scene is loaded";
    ::Slot* slot = SlotAt(c.slot);
    // Checks the table against the scene before tapping, so a changed slot order fails here rather
    // than as a wrong voice or scene name.
    ASSERT_EQ(slot->DishType(), c.dish);
    // A known value other than any of the dishes makes the moment of storing visible: it must
    // still be there before the intro's cycle ends and be replaced afterwards.
    zs::Prefs::SetString(DataCtr::SceneLoadNext, "Zestrels_Menu");

    TapSlot(c.slot);
    EXPECT_EQ(CountTrace(T(), SoundLine("Bonus-Item")), 1);
    EXPECT_EQ(CountTrace(T(), SoundLine(c.voice)), 1);
    EXPECT_TRUE(T().HasTrace("\"name\":\"Zestrels_MNG_Menu_Intro\",\"loop\":true"));
    EXPECT_TRUE(slot->m_Effect->activeSelf());
    // The chosen plate gives way to its effect, while the loop below expects the other two plates
    // to be showing, even if one was blinked off at the moment of the tap.
    EXPECT_FALSE(slot->m_Panel->activeSelf());
    EXPECT_TRUE(slot->m_Quat->m_active) << "the decoration spins";
    for (size_t i = 0; i < 3; ++i) {
      if (i != c.slot) {
        EXPECT_TRUE(SlotAt(i)->m_Panel->activeSelf()) << "the blinking stopped with every plate shown";
      }
    }

    T().StepSeconds(1.f);  // the intro's first cycle lasts 1.2 s
    EXPECT_EQ(zs::Prefs::GetString(DataCtr::SceneLoadNext), "Zestrels_Menu");
    EXPECT_EQ(CountTrace(T(), kFadeExpand), 0);
    // Brings the time since the tap to a little over 1.3 s, past the end of the 1.2 s cycle; the
    // dish is stored and the fade requested at that point.
    T().StepSeconds(0.3f);
    EXPECT_EQ(zs::Prefs::GetString(DataCtr::SceneLoadNext), zs::EnumName(c.dish));
    EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
    T().StepSeconds(1.f);
    EXPECT_TRUE(T().HasTrace("\"name\":\"Zestrels_MNG_Cooking\"")) << "the cutting scene is asked for";
  }
}

TEST_F(CookingMenu, OnlyTheFirstOfTwoSlotsIsChosen) {
  Open("Apple");
  TapSlot(0);
  // The second tap comes while the first dish's intro is still playing, so only the lock on the
  // slots can keep it from counting.
  TapSlot(2);
  // Half a second stays inside the intro, so the scene and its slots still exist for the checks
  // that follow.
  T().StepSeconds(0.5f);
  EXPECT_EQ(CountTrace(T(), SoundLine("Bonus-Item")), 1);
  EXPECT_EQ(CountTrace(T(), SoundLine("Voice-Juice")), 0);
  EXPECT_FALSE(SlotAt(2)->m_Effect->activeSelf());
  EXPECT_TRUE(SlotAt(2)->m_Panel->activeSelf());
  T().StepSeconds(1.f);  // the scene is left behind the fade from here on
  EXPECT_EQ(zs::Prefs::GetString(DataCtr::SceneLoadNext), "Zestrels_MNG_Baking");
  EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
}

TEST_F(CookingMenu, ThePlatesBlinkInTurn) {
  // Builds the world by hand because Open() would step 1.6 s and miss the first plate's turn.
  world.emplace();
  zs::Prefs::SetString(DataCtr::NameFruit, "Grape");
  ASSERT_TRUE(T()->LoadSceneNow("Zestrels_MenuCooking"));
  ctr = MenuCookingCtr::ST_Instance.get();
  ASSERT_NE(ctr, nullptr);
  // Draws the three plates as text, with x for hidden and - for shown, so "-x-" means that just
  // the middle one is hidden. One comparison thus also proves that no two plates are hidden
  // together.
  auto hidden = [&] {
    std::string h;
    for (size_t i = 0; i < 3; ++i) h += SlotAt(i)->m_Panel->activeSelf() ? "-" : "x";
    return h;
  };
  // Each plate stays hidden for the delay (1 s, and the frame or two its countdown ends in).
  T().Step();
  EXPECT_EQ(hidden(), "x--") << "the first plate goes in the first frame";
  T().StepSeconds(0.5f);
  EXPECT_EQ(hidden(), "x--");
  // About 1.5 s in: the first plate's second is over and the middle one is half way through its
  // own. The next steps of 1.05 s land near 2.55 s and 3.6 s, well inside the turns of the third
  // plate and then the first again, so a frame or two of drift does no harm.
  T().StepSeconds(1.f);
  EXPECT_EQ(hidden(), "-x-");
  T().StepSeconds(1.05f);
  EXPECT_EQ(hidden(), "--x");
  T().StepSeconds(1.05f);
  EXPECT_EQ(hidden(), "x--") << "and round again";
}

TEST_F(CookingMenu, AChoiceBeforeTheCookingSceneHasLoadedDoesNothing) {
  world.emplace();
  zs::Prefs::SetString(DataCtr::NameFruit, "Orange");
  ASSERT_TRUE(T()->LoadSceneNow("Zestrels_MenuCooking"));
  ctr = MenuCookingCtr::ST_Instance.get();
  ASSERT_NE(ctr, nullptr);
  // No frame has been stepped since the load, so the cooking scene is not there yet.
  ASSERT_FALSE(ctr->m_DataCtr);
  // Calls Choose directly, since taps are still switched off by the opening transition.
  ctr->Choose(FRUIT_SCENE::Zestrels_MNG_Juice);
  // Longer than the 1.2 s intro, so a choice that had been kept and carried out late would show up
  // as a sound or a fade.
  T().StepSeconds(2.f);
  EXPECT_EQ(CountTrace(T(), SoundLine("Bonus-Item")), 0);
  EXPECT_EQ(CountTrace(T(), kFadeExpand), 0);
}

TEST_F(CookingMenu, TheCameraSitsByScreenClass) {
  struct Case {
    // The widths are 1.33, 1.78 and 2.17 times the heights; the first puts the camera at y = 50,
    // the two wider ones at 120.
    int w, h;
    zs::Vec2 pos;
  } cases[] = {{1024, 768, {0, 50}}, {1280, 720, {0, 120}}, {2340, 1080, {0, 120}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    zs::WorldConfig cfg;
    cfg.screenWidth = c.w;
    cfg.screenHeight = c.h;
    Open("Apple", cfg);
    zs::Vec3 p = zs::Camera::main()->transform()->position();
    EXPECT_FLOAT_EQ(p.x, c.pos.x);
    EXPECT_FLOAT_EQ(p.y, c.pos.y);
  }
}

TEST_F(CookingMenu, NextAfterTheWatermelonReopensWithTheApple) {
  Open("Watermelon");
  ctr->Next();
  // The new fruit is stored at once, before the fade has covered the screen, so the reopened scene
  // finds it when it loads.
  EXPECT_EQ(zs::Prefs::GetString(DataCtr::NameFruit), "Apple");
  EXPECT_EQ(CountTrace(T(), kFadeExpand), 1);
  T().StepSeconds(1.5f);
  // The earlier pointer belonged to the scene that was just left.
  ctr = MenuCookingCtr::ST_Instance.get();
  ASSERT_NE(ctr, nullptr);
  EXPECT_EQ(ctr->m_FruitName, EnumCollectionFruit::Fruit_Name::Apple);
  EXPECT_EQ(CountTrace(T(), "\"ev\":\"scene\",\"name\":\"Zestrels_MenuCooking\""), 1);
}

TEST(CookingScene, EverySkinFromTool1ToTool5IsDrawnAndNoOther) {
  zs::test::TestWorld tw;
  zs::GameObject* go = tw->CreateObject("Scene", nullptr, false);
  MenuCookingDataCtr* scene = go->AddComponent<MenuCookingDataCtr>();
  std::set<std::string> drawn;
  // With five equally likely skins, the chance of missing a given one in 200 draws is 0.8 to the
  // power 200, about 4e-20. Comparing whole sets catches a missing name and an unexpected one
  // alike.
  for (int i = 0; i < 200; ++i) drawn.insert(scene->GetNameSkinRD());
  EXPECT_EQ(drawn, (std::set<std::string>{"Tool_1", "Tool_2", "Tool_3", "Tool_4", "Tool_5"}));
}

}  // namespace
