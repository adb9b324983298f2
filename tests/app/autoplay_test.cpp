// Goal routes: their names, what a late start stores for them, and the driver that hands each
// loaded scene to its player and ends a headless run once the route has reached its end.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include "frame/data_ctr.h"
#include "platform/prefs/prefs.h"
#include "support/test_world.h"

using namespace zs;
using namespace zs::app;

namespace {
std::vector<std::string> g_played;  // "<scene>:<route>" per player start
int g_finishedA = 0;

Routine PlayA(RouteGoal goal) {
  g_played.push_back("DriverA:" + goal.route);
  co_await WaitSeconds(0.5f);
  ++g_finishedA;  // only when the scene was not left first
  co_await TapObject("ThingDriverA");
}
Routine PlayB(RouteGoal goal) {
  g_played.push_back("DriverB:" + goal.route);
  if (VisitedBefore("DriverA")) ReachRoute("DriverB after DriverA");
  co_return;
}
ZS_SCENE_PLAYER("DriverA", PlayA);
ZS_SCENE_PLAYER("DriverB", PlayB);
}  // namespace

TEST(GoalRoutes, NamesAreCheckedAndSayWhatIsWrong) {
  struct Case {
    const char* name;
    const char* why;  // null: valid
  } cases[] = {
      {"intro", nullptr},
      {"cook:Orange:Baking", nullptr},
      {"cook:Cherries:Popsicle", nullptr},
      {"care:Mango", nullptr},
      {"care:Mango:Birds", nullptr},
      {"story:Watermelon", nullptr},
      {"tv:all", nullptr},
      {"gate:pass", nullptr},
      {"gate:fail", nullptr},
      {"cook:Kiwi:Baking", "'Kiwi' is not a fruit"},
      {"cook:Orange:Soup", "'Soup' is not a dish"},
      {"cook:Orange", "cook:<Fruit>:<Dish>"},
      {"care:Mango:", "names no task"},
      {"story:", "is not a fruit"},
      {"tv:some", "tv:all"},
      {"gate:maybe", "gate:pass or gate:fail"},
      {"dance:Apple", "no route kind 'dance'"},
      {"", "no route kind"},
  };
  for (auto& c : cases) {
    std::string why;
    const AutoplayRoute* r = FindAutoplayRoute(c.name, &why);
    if (!c.why) {
      ASSERT_NE(r, nullptr) << c.name << ": " << why;
      EXPECT_EQ(r->name, c.name);
    } else {
      EXPECT_EQ(r, nullptr) << c.name;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << " gave: " << why;
    }
  }
  EXPECT_EQ(FindAutoplayRoute("cook:Orange:Baking"), FindAutoplayRoute("cook:Orange:Baking"));
}

TEST(GoalRoutes, ALateStartStoresWhatTheMenusWouldHave) {
  struct Case {
    const char* route;
    const char* start;
    const char* fruit;  // "" : not stored
    const char* next;
  } cases[] = {
      {"cook:Grape:Juice", "Logo", "", ""},
      {"cook:Grape:Juice", "Zestrels_Menu", "", ""},
      {"cook:Grape:Juice", "Zestrels_MenuCooking", "Grape", ""},
      {"cook:Grape:Juice", "Zestrels_MNG_Cooking", "Grape", "Zestrels_MNG_Juice"},
      {"care:Apple", "Zestrels_Takecare", "Apple", ""},
      {"story:Mango", "Zestrels_Storyboard", "Mango", ""},
      {"intro", "Zestrels_MNG_Cooking", "", ""},
  };
  for (auto& c : cases) {
    test::TestWorld tw("tests/app/fixtures");
    PrepareAutoplay(*FindAutoplayRoute(c.route), c.start);
    EXPECT_EQ(Prefs::GetString(DataCtr::NameFruit), c.fruit) << c.route << " from " << c.start;
    EXPECT_EQ(Prefs::GetString(DataCtr::SceneLoadNext), c.next) << c.route << " from " << c.start;
  }
}

TEST(GoalRoutes, EachSceneGetsItsPlayerAndTheRunEndsAfterReaching) {
  g_played.clear();
  g_finishedA = 0;
  test::TestWorld tw("tests/app/fixtures");
  ASSERT_TRUE(tw->LoadSceneNow("DriverA"));
  StartAutoplay(*FindAutoplayRoute("cook:Orange:Baking"));
  tw.Step(2);
  ASSERT_EQ(g_played, std::vector<std::string>{"DriverA:cook:Orange:Baking"});
  EXPECT_TRUE(tw.HasTrace("\"ev\":\"autoplay_scene\",\"route\":\"cook:Orange:Baking\",\"scene\":\"DriverA\""));

  // Leaving the scene stops its player: its wait never finishes.
  tw->LoadScene("DriverB");
  tw.StepSeconds(1.f);
  EXPECT_EQ(g_finishedA, 0);
  EXPECT_EQ(g_played.back(), "DriverB:cook:Orange:Baking");
  EXPECT_TRUE(RouteReached());
  EXPECT_TRUE(tw.HasTrace("\"ev\":\"autoplay_reached\""));
  EXPECT_EQ(VisitedScenes(), (std::vector<std::string>{"DriverA", "DriverB"}));
  // Headless, the run ends a second after the end is reached.
  tw.StepSeconds(0.5f);
  EXPECT_TRUE(tw->quitRequested);

  // A scene nobody plays is named, and the route waits.
  test::TestWorld other("tests/app/fixtures");
  ASSERT_TRUE(other->LoadSceneNow("Unplayed"));
  StartAutoplay(*FindAutoplayRoute("story:Apple"));
  other.Step(2);
  EXPECT_TRUE(other.HasTrace("\"scene\":\"Unplayed\",\"player\":false"));
  EXPECT_FALSE(RouteReached());
}
