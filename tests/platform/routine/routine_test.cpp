#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/routine/routine.h"

using namespace zs;

namespace {
class Host : public Component {};

Routine Ticker(std::vector<std::string>& log, std::string id, float wait) {
  log.push_back(id + ":start");
  co_await WaitForSeconds{wait};
  log.push_back(id + ":waited");
  co_await NextFrame{};
  log.push_back(id + ":frame");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent:start");
  co_await Ticker(log, "child", 0.1f);
  log.push_back("parent:end");
}

struct RoutineTest : ::testing::Test {
  World w;
  std::vector<std::string> log;
  void StepFrames(int n) { for (int i = 0; i < n; ++i) w.Step(0.05f); }
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenWaitsGameTime) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(Ticker(log, "t", 0.1f));
  EXPECT_EQ(log, (std::vector<std::string>{"t:start"}));
  StepFrames(1);
  EXPECT_EQ(log.size(), 1u);
  StepFrames(1);
  EXPECT_EQ(log.back(), "t:waited");
  StepFrames(1);
  EXPECT_EQ(log.back(), "t:frame");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(Parent(log));
  StepFrames(5);
  std::vector<std::string> want = {"parent:start", "child:start", "child:waited", "child:frame", "parent:end"};
  EXPECT_EQ(log, want);
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsChildEnds) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(Parent(log));
  StepFrames(2);  // child's wait of 0.1 s ends on frame 2
  EXPECT_EQ(log.back(), "child:waited");
  StepFrames(1);  // child ends on frame 3; the parent goes on in that same frame
  EXPECT_EQ(log.back(), "parent:end");
}

TEST_F(RoutineTest, StopsWithDeactivationAndDestroy) {
  for (int mode = 0; mode < 2; ++mode) {
    log.clear();
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    auto handle = h->StartCoroutine(Ticker(log, "t", 0.1f));
    if (mode == 0) go->SetActive(false);
    else Destroy(go);
    StepFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"t:start"})) << "mode " << mode;
    EXPECT_FALSE(w.routines().IsRunning(handle));
    if (mode == 0) {
      go->SetActive(true);
      StepFrames(4);
      EXPECT_EQ(log.size(), 1u) << "a stopped routine does not come back";
    }
  }
}

TEST_F(RoutineTest, GlobalRoutinesSurviveSceneLoadAndStopByTagOrHandle) {
  w.sceneExists = [](const World&, const std::string&) { return true; };
  w.sceneLoader = [](World&, const std::string&) { return true; };
  auto a = Routines::StartGlobal(Ticker(log, "a", 0.2f), "CANBEKILLED");
  auto b = Routines::StartGlobal(Ticker(log, "b", 0.2f), "DEFAULT");
  auto c = Routines::StartGlobal(Ticker(log, "c", 0.2f), "DEFAULT");
  w.LoadScene("Other");
  StepFrames(1);
  EXPECT_TRUE(Routines::IsRunning(a));
  EXPECT_EQ(Routines::StopTag("CANBEKILLED"), 1);
  Routines::Stop(c);
  StepFrames(6);
  EXPECT_FALSE(Routines::IsRunning(a));
  EXPECT_FALSE(Routines::IsRunning(b));
  std::vector<std::string> want = {"a:start", "b:start", "c:start", "b:waited", "b:frame"};
  EXPECT_EQ(log, want);
}

TEST_F(RoutineTest, UntilAndEndOfFrame) {
  bool flag = false;
  auto r = [](bool& f, std::vector<std::string>& l) -> Routine {
    co_await Until{[&f] { return f; }};
    l.push_back("until");
    co_await EndOfFrame{};
    l.push_back("eof");
  };
  Routines::StartGlobal(r(flag, log));
  StepFrames(3);
  EXPECT_TRUE(log.empty());
  flag = true;
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"until", "eof"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaits) {
  Routines::StartGlobal(Ticker(log, "t", 0.1f));
  w.timeScale(0);
  StepFrames(10);
  EXPECT_EQ(log.size(), 1u);
  w.timeScale(1);
  StepFrames(3);
  EXPECT_EQ(log.back(), "t:frame");
}

namespace {
// The predicate owns heap data (a long name), so a wrong copy of the awaiter frees it twice.
Routine WaitForName(std::vector<std::string>& log, std::string name, const std::string& wanted) {
  std::function<bool()> ready = [&wanted, name] { return wanted == name; };
  co_await Until{std::move(ready)};
  log.push_back(name);
}
}  // namespace

TEST_F(RoutineTest, UntilOwnsItsPredicateWhetherItEndsOrIsStopped) {
  const std::string longName(64, 'x');
  std::string wanted;
  auto* ends = GameObject::Create("Ends")->AddComponent<Host>();
  auto* stopped = GameObject::Create("Stopped")->AddComponent<Host>();
  ends->StartCoroutine(WaitForName(log, longName, wanted));
  stopped->StartCoroutine(WaitForName(log, longName + "!", wanted));
  StepFrames(1);
  Destroy(stopped->gameObject());  // its frame is destroyed while suspended in the wait
  wanted = longName;
  StepFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{longName}));
  EXPECT_EQ(w.routines().Count(), 0u);
}

TEST(RoutineTeardown, FramesDestroyedWithTheWorldMayStillAskTheScheduler) {
  // A routine-local guard that stops a helper routine when its frame goes, as cleanup code does.
  struct StopOnExit {
    RoutineHandle h;
    ~StopOnExit() { Routines::Stop(h); }
  };
  auto helper = []() -> Routine { co_await Until{[] { return false; }}; };
  auto owner = [](Routine (*make)()) -> Routine {
    StopOnExit guard{Routines::StartGlobal(make())};
    co_await Until{[] { return false; }};
  };
  {
    World w;
    Routines::StartGlobal(owner(+helper));
    w.Step(0.05f);
  }  // both frames are destroyed here, the guard's among them
  SUCCEED();
}
