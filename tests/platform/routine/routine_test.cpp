#include "platform/routine/routine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/world.h"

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
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) w.Step(0.05f);
  }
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
    if (mode == 0)
      go->SetActive(false);
    else
      Destroy(go);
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

namespace {
int g_helperFrames = 0, g_ownerFrames = 0;  // routine frames destroyed
struct CountsOnExit {
  int* gone;
  ~CountsOnExit() { ++*gone; }
};
// A routine-local guard that stops a helper routine when its frame goes, as cleanup code does.
struct StopOnExit {
  RoutineHandle h;
  ~StopOnExit() {
    Routines::Stop(h);
    ++g_ownerFrames;
  }
};
Routine Helper() {
  CountsOnExit c{&g_helperFrames};
  co_await Until{[] { return false; }};
}
Routine OwnerOfHelper(RoutineHandle* helper) {
  StopOnExit guard{Routines::StartGlobal(Helper())};
  *helper = guard.h;
  co_await Until{[] { return false; }};
}
}  // namespace

TEST(RoutineTeardown, FramesDestroyedWithTheWorldMayStillAskTheScheduler) {
  g_helperFrames = g_ownerFrames = 0;
  RoutineHandle helper, owner;
  {
    World w;
    owner = Routines::StartGlobal(OwnerOfHelper(&helper));
    w.Step(0.05f);
    EXPECT_EQ(w.routines().Count(), 2u);
    EXPECT_TRUE(w.routines().IsRunning(helper));
    EXPECT_EQ(g_helperFrames + g_ownerFrames, 0);
  }  // both frames are destroyed here, the guard's among them
  EXPECT_EQ(g_ownerFrames, 1) << "the guard ran once";
  EXPECT_EQ(g_helperFrames, 1) << "the helper's frame went once, whichever of the two went first";
  World next;
  EXPECT_EQ(next.routines().Count(), 0u);
  EXPECT_FALSE(Routines::IsRunning(helper));
  EXPECT_FALSE(Routines::IsRunning(owner));
}

// ---- routines awaiting routines ----

namespace {
std::string At(const std::string& name) { return name + "@" + std::to_string(Time::frameCount()); }

Routine Leaf(std::vector<std::string>& log, std::string name, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log.push_back(At(name));
}
Routine Middle(std::vector<std::string>& log) {
  co_await Leaf(log, "leaf", 2);
  log.push_back(At("middle"));
}
Routine Top(std::vector<std::string>& log) {
  co_await Middle(log);
  log.push_back(At("top"));
}
// Starts waiting for `*target` one frame after it starts, so the handle may be filled in later.
Routine WaitFor(std::vector<std::string>& log, std::string name, const RoutineHandle* target) {
  co_await NextFrame{};
  co_await WaitRoutine{*target};
  log.push_back(At(name));
}
Routine EndsAtOnce(std::vector<std::string>& log) {
  log.push_back("child");
  co_return;
}
Routine AwaitsOneThatEndsAtOnce(std::vector<std::string>& log) {
  co_await EndsAtOnce(log);
  log.push_back("parent");
  co_await NextFrame{};
  log.push_back(At("parent"));
}
}  // namespace

TEST_F(RoutineTest, NestedAwaitsAllGoOnInTheFrameTheInnermostEnds) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(Top(log));
  StepFrames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf@2", "middle@2", "top@2"}));
  EXPECT_EQ(w.routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineThatEndsAtOnceGoesOnAtOnce) {
  Routines::StartGlobal(AwaitsOneThatEndsAtOnce(log));
  EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
  StepFrames(2);
  EXPECT_EQ(log.back(), "parent@1");
}

// Several routines waiting on one handle: the first started goes on in the frame the target
// ends; the others when the next pass reaches them (later this frame when they come after the
// target, next frame when they come before it). A stopped target lets them all go on at once.
TEST(RoutineAwait, WaitersOfOneRoutine) {
  struct Case {
    const char* name;
    bool waitersFirst;
    bool stopTarget;  // after frame 1
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"waiters after the target", false, false, {"target@2", "a@2", "b@2"}},
      {"waiters before the target", true, false, {"target@2", "a@2", "b@3"}},
      {"target stopped, waiters after", false, true, {"a@2", "b@2"}},
      {"target stopped, waiters before", true, true, {"a@2", "b@2"}},
  };
  for (const Case& c : cases) {
    World world;
    std::vector<std::string> got;
    RoutineHandle target;
    if (!c.waitersFirst) target = Routines::StartGlobal(Leaf(got, "target", 2));
    Routines::StartGlobal(WaitFor(got, "a", &target));
    Routines::StartGlobal(WaitFor(got, "b", &target));
    if (c.waitersFirst) target = Routines::StartGlobal(Leaf(got, "target", 2));
    world.Step(0.05f);
    if (c.stopTarget) Routines::Stop(target);
    for (int i = 0; i < 3; ++i) world.Step(0.05f);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(world.routines().Count(), 0u) << c.name;
  }
}

// A parent and the children it awaits go together: none of them runs again.
TEST(RoutineAwait, AwaitedChildrenStopWithTheirParent) {
  const char* modes[] = {"deactivate", "destroy", "stop all", "stop tag"};
  for (const char* mode : modes) {
    World world;
    std::vector<std::string> got;
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    std::string m = mode;
    RoutineHandle top = m == "stop tag" ? Routines::StartGlobal(Top(got), "CANBEKILLED") : h->StartCoroutine(Top(got));
    world.Step(0.05f);  // the leaf is one frame from its end
    if (m == "deactivate") go->SetActive(false);
    if (m == "destroy") Destroy(go);
    if (m == "stop all") h->StopAllCoroutines();
    if (m == "stop tag") Routines::StopTag("CANBEKILLED");
    for (int i = 0; i < 3; ++i) world.Step(0.05f);
    EXPECT_FALSE(world.routines().IsRunning(top)) << mode;
    if (m == "deactivate") go->SetActive(true);
    world.Step(0.05f);
    EXPECT_TRUE(got.empty()) << mode << ": " << (got.empty() ? "" : got.front());
    EXPECT_EQ(world.routines().Count(), 0u) << mode;
  }
}

// ---- stopping by owner ----

namespace {
Routine Forever(std::vector<std::string>& log, std::string name) {
  for (;;) {
    co_await NextFrame{};
    log.push_back(name);
  }
}
// Root { A { A1 }, B } and a separate Other, each with a host running Forever.
struct Tree {
  World w;
  std::vector<std::string> log;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* a1 = GameObject::Create("A1", a->transform());
  GameObject* b = GameObject::Create("B", root->transform());
  GameObject* other = GameObject::Create("Other");
  std::map<std::string, RoutineHandle> handles;
  Tree() {
    for (GameObject* go : {root, a, a1, b, other})
      handles[go->name()] = go->AddComponent<Host>()->StartCoroutine(Forever(log, go->name()));
  }
  std::set<std::string> Running() {
    std::set<std::string> out;
    for (auto& [name, h] : handles)
      if (w.routines().IsRunning(h)) out.insert(name);
    return out;
  }
};
}  // namespace

TEST(RoutineOwners, DeactivationStopsTheSubtreesRoutinesOnly) {
  struct Case {
    const char* hide;
    std::set<std::string> left;
  };
  const Case cases[] = {
      {"A1", {"Root", "A", "B", "Other"}},
      {"A", {"Root", "B", "Other"}},
      {"Root", {"Other"}},
  };
  for (const Case& c : cases) {
    Tree t;
    t.w.Step(0.05f);
    Find(c.hide)->SetActive(false);
    EXPECT_EQ(t.Running(), c.left) << c.hide;
    t.log.clear();
    t.w.Step(0.05f);
    EXPECT_EQ(std::set<std::string>(t.log.begin(), t.log.end()), c.left) << c.hide;
    EXPECT_EQ(t.w.routines().Count(), c.left.size()) << c.hide;
  }
}

TEST(RoutineOwners, AnOwnerDestroyedThisFrameLosesItsRoutinesAtTheNextStop) {
  // Destroyed objects are gone for every query at once; the first stop call after it (here a
  // deactivation elsewhere) ends their routines before the frame's flush does.
  Tree t;
  Destroy(t.b);
  EXPECT_TRUE(t.w.routines().IsRunning(t.handles["B"])) << "nothing has asked the scheduler yet";
  t.other->SetActive(false);
  EXPECT_EQ(t.Running(), (std::set<std::string>{"Root", "A", "A1"}));
}

namespace {
// Records in OnDisable whether its own routine still ran then.
class Watcher : public Component {
 public:
  RoutineHandle h;
  std::vector<std::string>* log = nullptr;
  void OnDisable() override {
    log->push_back(gameObject()->name() + (World::Get().routines().IsRunning(h) ? ":running" : ":stopped"));
  }
};
}  // namespace

TEST(RoutineOwners, ChildrenHearOnDisableAfterTheirRoutinesStopped) {
  World w;
  std::vector<std::string> log, ticks;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent->transform());
  for (GameObject* go : {parent, child}) {
    auto* wt = go->AddComponent<Watcher>();
    wt->log = &log;
    wt->h = wt->StartCoroutine(Forever(ticks, go->name()));
  }
  parent->SetActive(false);
  // The object switched off hears OnDisable first; everything below it finds its routine gone.
  EXPECT_EQ(log, (std::vector<std::string>{"P:running", "C:stopped"}));
}
