// The committed placeholder skeletons load and carry the names the game asks for.
#include <gtest/gtest.h>

#include "platform/skeleton/skeleton_animation.h"
#include "support/test_world.h"

using namespace zs;

// Loads the skeleton assets and checks that the animations, skins and slots listed in a table can
// be found by name, then plays one page through a component to see its events and drawing. Both
// tests use a test world, which supplies the frame steps and the collected errors and warnings.
TEST(SkeletonAssets, PlaceholdersProvideTheNamesTheGameUses) {
  zs::test::TestWorld tw;
  // Drops data kept from earlier tests, so that the loads below and their log output belong to
  // this test.
  ClearSkeletonDataCache();
  struct Want {
    const char* asset;
    std::vector<const char*> animations, skins, slots;
  } wants[] = {
      {"skeletons/logo", {"Logo"}, {}, {}},
      {"skeletons/loading_boat",
       {"Bot_Swim", "Bot_Swim_Scare"},
       {"Boat_1", "Boat_2", "Boat_3", "Boat_4", "Boat_5"},
       {"Loading_Quelo/Effect_Nuoc2"}},
      {"skeletons/title", {"Zestrels_Intro", "Zestrels_Intro_Loop"}, {"0", "1", "2", "3", "4"}, {}},
      {"skeletons/sample_fruit", {"Idle"}, {}, {}},
      {"skeletons/sample_machine", {"Open"}, {}, {}},
      {"skeletons/sample_page", {"Sc1"}, {}, {}},
  };
  for (auto& w : wants) {
    SCOPED_TRACE(w.asset);
    auto data = LoadSkeletonData(w.asset);
    ASSERT_TRUE(data);
    for (auto* a : w.animations) EXPECT_TRUE(data->FindAnimation(a)) << a;
    for (auto* s : w.skins) EXPECT_TRUE(data->FindSkin(s)) << s;
    for (auto* s : w.slots) EXPECT_TRUE(data->FindSlot(s)) << s;
  }
  EXPECT_FLOAT_EQ(LoadSkeletonData("skeletons/title")->FindAnimation("Zestrels_Intro")->duration, 2.5f);
  // An asset that loads but complains still fails the test.
  EXPECT_TRUE(tw.Errors().empty());
  EXPECT_TRUE(tw.Warnings().empty());
}

TEST(SkeletonAssets, PageEventsReachListenersInOrder) {
  zs::test::TestWorld tw;
  auto* go = GameObject::Create("Page");
  auto* sa = go->AddComponent<SkeletonAnimation>();
  sa->skeletonDataAsset = "skeletons/sample_page";
  sa->animationName = "Sc1";
  ASSERT_TRUE(sa->Initialize());
  std::vector<float> texts;
  AnimationListeners l;
  l.event = Bind<TrackEntry&, const Event&>(sa, [&](TrackEntry&, const Event& e) {
    if (e.name() == "Text") texts.push_back(e.time);
  });
  sa->state()->AddListener(l);
  tw.StepSeconds(3.5f);
  // The comparison is exact and ordered, so a repeated, missing or shifted Text event fails.
  EXPECT_EQ(texts, (std::vector<float>{1.0f, 2.0f}));
  DrawList list;
  sa->Submit(list);
  EXPECT_EQ(list.items().size(), 1u);
}
