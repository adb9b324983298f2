// The tree-care activity on the game's content: which task opens a run, the order of the
// three tasks, the pause between tasks, the end of the activity and the scene's task buttons.
#include <gtest/gtest.h>

#include <set>

#include "audio/audio_mn.h"
#include "frame/data_ctr.h"
#include "menus/tutorial_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_animation.h"
#include "treecare/bubbles.h"
#include "treecare/care_tools.h"
#include "treecare/pests.h"
#include "treecare/treecare_support.h"

using namespace zs;
using care_test::CountTrace;
using care_test::OpenLine;
using care_test::SoundLine;
using Takecare = ManagerTakecare::Takecare;
using Status = ManagerTakecare::Status;

// Kinds 0 to 4 are kept as the first task, while anything outside that range (-1, 5, 99) falls
// back to 2, the insect task.
TEST(TaskOrder, FirstIsTheStoredKindAndTheOtherTwoDifferAcrossManyDraws) {
  test::TestWorld tw;
  struct Case {
    int stored, first;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{-1, 2}, Case{5, 2}, Case{99, 2}}) {
    std::set<int> seconds;
    // If the draw is even, the chance that 60 draws miss one of the four other kinds is about 4 ×
    // 0.75^60, roughly one in eight million, so the check on the second task is steady in
    // practice.
    for (int draw = 0; draw < 60; ++draw) {
      std::vector<int> list = ManagerTakecare::ChooseTasks(c.stored);
      ASSERT_EQ(list.size(), 3u);
      EXPECT_EQ(list[0], c.first) << "stored " << c.stored;
      // A set drops duplicates, so a size of 3 means that no kind was drawn twice.
      EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 3u) << "three distinct tasks";
      for (int k : list) EXPECT_TRUE(k >= 0 && k <= 4);
      seconds.insert(list[1]);
    }
    // Every other kind comes up as the second task sooner or later.
    EXPECT_EQ(seconds.size(), 4u) << "stored " << c.stored;
    EXPECT_EQ(seconds.count(c.first), 0u);
  }
}

TEST(TaskOrder, TheStoredFirstTaskOpensTheRun) {
  struct Case {
    int stored;  // -1: nothing stored (a fresh install)
    const char* opens;
    bool warns;
  };
  // Both -1 and 9 open the insect task, but only 9 warns: having nothing stored is normal, a
  // stored number out of range is not.
  for (Case c : {Case{-1, "CatchInsect", false}, Case{3, "CatchBird", false}, Case{0, "Sprinkler", false},
                 Case{4, "Atomizer", false}, Case{9, "CatchInsect", true}}) {
    test::TestWorld tw;
    ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", c.stored);
    ASSERT_NE(m, nullptr) << "stored " << c.stored;
    EXPECT_EQ(CountTrace(tw, OpenLine(c.opens)), 1) << "stored " << c.stored;
    EXPECT_EQ(std::string(EnumName(m->m_Takecare)), c.opens);
    ASSERT_EQ(m->m_listRD.size(), 3u);
    EXPECT_EQ(std::set<int>(m->m_listRD.begin(), m->m_listRD.end()).size(), 3u);
    EXPECT_EQ(m->m_Level, 0);
    EXPECT_EQ(tw.Warnings().size() > 0, c.warns) << "stored " << c.stored;
  }
}

TEST(TaskOrder, TheTreeGrowsBeforeAnyTaskAndTheIconShowsWithTheFirst) {
  test::TestWorld tw;
  // LoadCare is used here instead of OpenFirstTask because the test watches what happens before
  // the first task opens.
  ManagerTakecare* m = care_test::LoadCare(tw, "Orange");
  ASSERT_NE(m, nullptr);
  tw.Step(3);
  EXPECT_EQ(m->m_Sta, Status::None);
  EXPECT_EQ(CountTrace(tw, SoundLine("Fruit-Orange")), 1);
  EXPECT_FALSE(care_test::Shown("Tree_Orange")) << "the tree waits for the fruit's name to be spoken";
  ASSERT_TRUE(care_test::StepUntil(tw, 3, [] { return care_test::Shown("Tree_Orange"); }));
  // The tree is hung under TreeSpot, which is why the icon is looked up by the path
  // TreeSpot/Tree_Orange/IconFruit.
  EXPECT_EQ(care_test::Obj("Tree_Orange")->transform()->parent(), care_test::Obj("TreeSpot")->transform());
  EXPECT_FALSE(care_test::Shown("TreeSpot/Tree_Orange/IconFruit"));
  EXPECT_EQ(CountTrace(tw, SoundLine("Get-Item-1")), 1);
  // Nothing was stored, so the first task is the insect one. That is why the Bug animation, the
  // hand and six insects are expected below.
  ASSERT_TRUE(care_test::StepUntil(tw, 10, [m] { return m->m_Sta == Status::Play; }));
  EXPECT_TRUE(care_test::Shown("TreeSpot/Tree_Orange/IconFruit"));
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Orange_Takecare_Bug\",\"loop\":true"));
  EXPECT_TRUE(care_test::Shown("Hand"));
  EXPECT_EQ(ManagerTakecare::tp_SumInsecth, 6);
  int insects = 0;
  for (int i = 1; i <= 6; ++i) insects += care_test::Shown("Insect" + std::to_string(i));
  EXPECT_EQ(insects, 6);
  EXPECT_EQ(World::Get().FindObjectsOfType<AudioMNFruit>().size(), 1u) << "the scene's own bank, no second one";
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(Flow, BetweenTasksTheChimePlaysAndTheNextTaskOpensSevenSecondsLater) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 2);
  ASSERT_NE(m, nullptr);
  // The second task is drawn at random, so its name is taken from the list before the first one
  // ends.
  const std::string second(EnumName(Takecare(m->m_listRD[1])));
  // Cleared so that the counts below hold only what EndTakecare and the pause bring about.
  tw.ClearTrace();
  m->EndTakecare();
  EXPECT_EQ(m->m_Sta, Status::End);
  EXPECT_EQ(m->m_Level, 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Magic-Chime")), 1);
  EXPECT_TRUE(care_test::Shown("Bubbles"));
  EXPECT_FALSE(care_test::Shown("Hand")) << "the tool goes with the task";
  tw.Step(1);  // animation changes land at the end of the frame
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Apple_Takecare_Fun\""));
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Tree_Apple_Fun\""));
  // One frame has already run, so this stops at 6.9 s after the end, and the 0.15 s below reaches
  // 7.05 s. The next task must open between the two.
  tw.StepSeconds(6.9f - 1.f / 60);
  EXPECT_EQ(CountTrace(tw, OpenLine(second)), 0);
  tw.StepSeconds(0.15f);
  EXPECT_EQ(CountTrace(tw, OpenLine(second)), 1);
  EXPECT_FALSE(care_test::Shown("Bubbles"));
  EXPECT_EQ(m->m_Sta, Status::Play);

  // While a task is between its end and the next, a late removal changes nothing.
  m->EndTakecare();
  // The level has already gone up for the task just ended. It must not go up again, or a task
  // would be skipped.
  const int level = m->m_Level;
  m->CheckCompleteAtomizerOrSprinkler();
  // The second call is made with both counters equal, so the level has to hold whatever the counts
  // say.
  m->m_IndexCheckCrossOrSprinkle = m->m_CountCheckCrossOrSprinkle;
  m->CheckCompleteAtomizerOrSprinkler();
  EXPECT_EQ(m->m_Level, level);
}

TEST(Flow, TheThirdTaskEndsTheActivityRecordsItAndShowsTheEndGroupFiveSecondsLater) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Pineapple", 2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(DataCtr::ST_Instance()->GetStatus("Zestrels_Takecare"), 0);
  m->EndTakecare();
  // Each pause lasts 7 s; 0.1 s more makes sure the next task is open before it is ended in turn.
  // The level goes 1, 2 and then 3 with the last call.
  tw.StepSeconds(7.1f);
  m->EndTakecare();
  tw.StepSeconds(7.1f);
  ASSERT_EQ(m->m_Level, 2);
  // The first two ends played the chime, so the trace is cleared to show that the third plays the
  // trumpet instead.
  tw.ClearTrace();
  m->EndTakecare();
  EXPECT_EQ(m->m_Level, 3);
  EXPECT_EQ(CountTrace(tw, SoundLine("Victory-Trumpet")), 1);
  EXPECT_EQ(CountTrace(tw, SoundLine("Magic-Chime")), 0);
  EXPECT_FALSE(tw.HasTrace("Zestrels_Tree_Pineapple_Fun")) << "the pineapple has no fun animation";
  // The activity is recorded as soon as the third task ends, not when the end group appears, so
  // leaving during those five seconds doesn't lose it.
  EXPECT_EQ(DataCtr::ST_Instance()->GetStatus("Zestrels_Takecare"), 1);
  UIControllFruits* ui = UIControllFruits::Instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->m_BtnGroupGL);
  // 4.9 s is just short of the five-second wait, and the 0.15 s below goes just past it.
  tw.StepSeconds(4.9f);
  // activeInHierarchy also takes the parents into account, so this asks whether the group is
  // really on in the scene.
  EXPECT_FALSE(ui->m_BtnGroupGL->activeInHierarchy());
  EXPECT_TRUE(care_test::Shown("Bubbles"));
  tw.StepSeconds(0.15f);
  EXPECT_TRUE(ui->m_BtnGroupGL->activeInHierarchy());
  EXPECT_FALSE(care_test::Shown("Bubbles"));
  // Now 13 s past the end, well beyond the 7 s pause after which another task would have opened.
  tw.StepSeconds(8.f);
  EXPECT_EQ(CountTrace(tw, "takecare_open"), 0) << "no fourth task";
}

TEST(Flow, TestEndWaitsForTheFirstTaskThenEndsAtOnce) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::LoadCare(tw, "Apple");
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  m->TestEndTakecare();
  EXPECT_EQ(m->m_Level, 0) << "nothing to end while the tree grows";
  ASSERT_TRUE(care_test::StepUntil(tw, 10, [m] { return m->m_Sta == Status::Play; }));
  // Called in the first task, this ends the whole activity: the trumpet plays and the record is
  // stored without the other two tasks.
  m->TestEndTakecare();
  EXPECT_EQ(CountTrace(tw, SoundLine("Victory-Trumpet")), 1);
  EXPECT_EQ(DataCtr::ST_Instance()->GetStatus("Zestrels_Takecare"), 1);
}

TEST(Buttons, EachTaskButtonStoresTheFirstTaskAndReloadsTheScene) {
  struct Case {
    void (ManagerTakecare::*button)();
    int stored;
  };
  for (Case c :
       {Case{&ManagerTakecare::LoadSun, 0}, Case{&ManagerTakecare::LoadRain, 1}, Case{&ManagerTakecare::LoadInsect, 2},
        Case{&ManagerTakecare::LoadBird, 3}, Case{&ManagerTakecare::LoadAtomizer, 4}}) {
    test::TestWorld tw;
    ManagerTakecare* m = care_test::LoadCare(tw, "Apple");
    ASSERT_NE(m, nullptr);
    tw.StepSeconds(1.5f);  // the opening transition is over
    (m->*c.button)();
    // The default of -1 keeps "not stored" apart from kind 0, which LoadSun stores.
    EXPECT_EQ(Prefs::GetInt(ManagerTakecare::NameTestIndexTakecare, -1), c.stored);
    tw.StepSeconds(3.f);
    // One scene line comes from the first load and one from the reload, so 2 means exactly one
    // reload.
    EXPECT_EQ(CountTrace(tw, "\"ev\":\"scene\",\"name\":\"Zestrels_Takecare\""), 2) << "stored " << c.stored;
  }
}

TEST(Buttons, NextFruitReloadsForTheFollowingFruit) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::LoadCare(tw, "Apple");
  ASSERT_NE(m, nullptr);
  tw.StepSeconds(1.5f);
  m->NextTakecare();
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Banana");
  // After the reload the test goes by the trace and by object names; m came from the scene that
  // has been replaced.
  tw.StepSeconds(3.f);
  EXPECT_EQ(CountTrace(tw, "\"ev\":\"scene\",\"name\":\"Zestrels_Takecare\""), 2);
  EXPECT_TRUE(care_test::StepUntil(tw, 10, [] { return care_test::Shown("Tree_Banana"); }));
}

namespace {
TutorialCtr* Hint() { return TutorialCtr::ST_Instance(); }
// A missing tutorial or hand counts as not shown, so the helper can be called at any moment of a
// scene.
bool HintShown() { return Hint() && Hint()->Hand && Hint()->Hand->activeSelf(); }
}  // namespace

TEST(Hints, APressHidesTheHintItComesBackAfterAReleaseAndTheIdleTime) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 0);
  ASSERT_NE(m, nullptr);
  tw.Step(2);
  ASSERT_NE(Hint(), nullptr);
  EXPECT_TRUE(HintShown()) << "the sprinkler task shows its drag hint as it opens";
  EXPECT_FALSE(Hint()->m_HandCtr->IsClick());
  care_test::Finger f{tw};
  f.Down({0, -700, 0});  // on the grass, away from the tool
  EXPECT_FALSE(HintShown());
  // Longer than the full idle time, so a timer that kept running under a held finger would bring
  // the hint back here.
  tw.StepSeconds(m->m_TimerActiveTutorial + 1);
  EXPECT_FALSE(HintShown()) << "not while the finger stays down";
  f.Up();
  // The idle time counts from the release: at 0.1 s short of it the hint is still hidden, and 0.2
  // s later it must be there.
  tw.StepSeconds(m->m_TimerActiveTutorial - 0.1f);
  EXPECT_FALSE(HintShown());
  tw.StepSeconds(0.2f);
  ASSERT_TRUE(HintShown());
  EXPECT_FALSE(Hint()->m_HandCtr->IsClick()) << "the tool lies outside the tree: drag it there";

  // With the tool inside the tree's zone the hint taps on the tool instead.
  m->m_TakecareActive->transform()->position(care_test::Pos("PosCenter"));
  // The tap hides the old drag hint and starts the idle time again, so the next hint is chosen
  // with the tool in its new place.
  f.Tap({0, -700, 0});
  tw.StepSeconds(m->m_TimerActiveTutorial + 0.2f);
  ASSERT_TRUE(HintShown());
  EXPECT_TRUE(Hint()->m_HandCtr->IsClick());
}

TEST(Hints, TheUmbrellaHintWaitsForTheRainToStop) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 1);
  ASSERT_NE(m, nullptr);
  tw.Step(1);
  EXPECT_FALSE(HintShown()) << "the rain is still moving in";
  // The time the rain takes is not fixed here; the test polls for up to 2 s and gives the hint one
  // more frame to appear.
  ASSERT_TRUE(care_test::StepUntil(tw, 2, [m] { return !m->m_RainCtr->p_IsMove(); }));
  tw.Step(1);
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(Hint()->m_HandCtr->IsClick());
  EXPECT_FALSE(m->m_RainCtr->p_ActionTutorial) << "a one-time action";
}

TEST(Hints, TheInsectHintTapsBesideTheLastInsectStillOnTheTree) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 2);
  ASSERT_NE(m, nullptr);
  // Unlike the sprinkler task, the insect task opens without a hint; it comes only after the idle
  // time.
  EXPECT_FALSE(HintShown());
  tw.StepSeconds(m->m_TimerActiveTutorial + 0.2f);
  ASSERT_TRUE(HintShown()) << "idle timing runs from the start of the task";
  EXPECT_TRUE(Hint()->m_HandCtr->IsClick());
  // No insect has been caught, so the last in the list is the one pointed at. The hint sits 30 to
  // the right and 30 below: for an insect at (100, 200) that is (130, 170).
  Vec3 want = m->m_ListInsect.back()->transform()->position() + Vec3{30, -30, 0};
  Vec3 at = Hint()->m_ParentDefault->position();
  EXPECT_NEAR(at.x, want.x, 0.01f);
  EXPECT_NEAR(at.y, want.y, 0.01f);
}

TEST(Hints, TheHandsDrawingHidesWithTheHandBetweenDemonstrations) {
  test::TestWorld tw;
  ManagerTakecare* m = care_test::OpenFirstTask(tw, "Apple", 0);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(HintShown());
  GameObject* hand = Hint()->Hand.get();
  auto* sprite = hand->GetComponent<SpriteRenderer>();
  // The hand has two renderers, its own sprite and a skeleton on the child Picture. Each has its
  // own visibility flag, so the two must be kept in step.
  auto* picture = hand->transform()->Find("Picture")->gameObject()->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(sprite && picture);
  int hidden = 0, shown = 0;
  // 480 frames, 8 s at 60 frames a second, compared one by one so that even a single frame out of
  // step fails.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    tw.Step(1);
    EXPECT_EQ(picture->visible, sprite->enabled()) << "frame " << frame;
    (sprite->enabled() ? shown : hidden) += 1;
  }
  // Both states must occur; if the hand stayed on or off throughout, the comparison above would
  // say nothing about the switch.
  EXPECT_GT(hidden, 0);
  EXPECT_GT(shown, 0);
}
