// Lifecycle order, deferred destroy and the fake-null rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/world.h"

using namespace zs;

namespace {
// Components append "id.Hook" to this one log, and the tests step the world and compare the whole
// log with the expected order, so a missing, extra or misplaced call fails. Many tests take a
// first step to get Awake and Start out of the way, then clear the log before the part they
// measure.
std::vector<std::string> g_log;

class Recorder : public Component {
 public:
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  std::string id;
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void Update() override {
    g_log.push_back(id + ".Update");
    if (onUpdate) {
      // The callback is taken out and cleared before it runs, so it runs once, and one that sets
      // onUpdate again has its new value kept for the next frame.
      auto f = onUpdate;
      onUpdate = nullptr;
      f(this);
    }
  }
  void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
  std::function<void(Recorder*)> onUpdate;
};

class CoreTest : public ::testing::Test {
 protected:
  // The log is global and outlives each world, so entries from an earlier test, its teardown
  // included, must be removed here.
  void SetUp() override { g_log.clear(); }
  World w;
  void Step() { w.Step(1.f / 60); }
};
}  // namespace

TEST_F(CoreTest, OrderOfHooksOverTwoFrames) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Step();
  Step();
  std::vector<std::string> want = {"r.Awake",      "r.OnEnable", "r.Start",     "r.Update",
                                   "r.LateUpdate", "r.Update",   "r.LateUpdate"};
  EXPECT_EQ(g_log, want);
}

TEST_F(CoreTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  auto* a = GameObject::Create("A")->AddComponent<Recorder>("a");
  a->onUpdate = [](Recorder*) { GameObject::Create("B")->AddComponent<Recorder>("b"); };
  Step();
  // Awake and OnEnable of b run inside AddComponent, in the middle of a's Update. Start, Update
  // and LateUpdate of b all wait for the next frame.
  std::vector<std::string> frame1 = {"a.Awake", "a.OnEnable", "a.Start",     "a.Update",
                                     "b.Awake", "b.OnEnable", "a.LateUpdate"};
  EXPECT_EQ(g_log, frame1);
  g_log.clear();
  Step();
  // Pending Starts run before any Update of the frame, so b.Start comes ahead of a.Update although
  // a is older.
  std::vector<std::string> frame2 = {"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(g_log, frame2);
}

TEST_F(CoreTest, DisableThenReenableRepeatsEnableOnly) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Step();
  g_log.clear();
  go->SetActive(false);
  Step();
  go->SetActive(true);
  Step();
  // The step taken while inactive adds nothing, and coming back repeats neither Awake nor Start.
  std::vector<std::string> want = {"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"};
  EXPECT_EQ(g_log, want);
}

TEST_F(CoreTest, InactiveObjectAwakesOnFirstActivation) {
  auto* parent = GameObject::Create("P");
  // Switched off before the child exists, so that AddComponent finds an inactive hierarchy and
  // must hold Awake back.
  parent->SetActive(false);
  auto* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  // No step in between: SetActive runs both hooks before it returns.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(CoreTest, DestroyIsDeferredButNullAtOnce) {
  auto* go = GameObject::Create("A");
  auto* rec = go->AddComponent<Recorder>();
  auto* child = GameObject::Create("Child", go->transform());
  Ref<GameObject> ref = go;
  Ref<Recorder> rref = rec;
  Ref<GameObject> cref = child;
  Step();
  g_log.clear();
  Destroy(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  EXPECT_FALSE(cref) << "children die with their parent";
  EXPECT_EQ(w.Find("A"), nullptr);
  EXPECT_TRUE(g_log.empty()) << "teardown hooks wait for the end of the frame";
  // The raw pointer is still valid here, as the object is freed only at the end of the frame. The
  // log below shows each teardown hook once despite two calls.
  Destroy(go);  // twice is harmless
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(CoreTest, DestroyDuringUpdateSkipsLaterHooksThatFrame) {
  auto* a = GameObject::Create("A")->AddComponent<Recorder>("a");
  auto* b = GameObject::Create("B")->AddComponent<Recorder>("b");
  Step();
  g_log.clear();
  // a was created first and so updates first; b is already dead when its turn comes and gets
  // neither Update nor LateUpdate, only its teardown.
  a->onUpdate = [b](Recorder*) { Destroy(b->gameObject()); };
  Step();
  std::vector<std::string> want = {"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"};
  EXPECT_EQ(g_log, want);
}

TEST_F(CoreTest, HandleOfFreedSlotNeverMatchesNewObject) {
  auto* go = GameObject::Create("A");
  Ref<GameObject> old = go;
  Destroy(go);
  Step();
  // Several new objects give the freed slot a chance to be reused; a handle that compared the slot
  // alone could then point at a stranger.
  for (int i = 0; i < 10; ++i) GameObject::Create("N" + std::to_string(i));
  EXPECT_FALSE(old);
}

TEST_F(CoreTest, CallbackBoundToDeadOwnerNeverRuns) {
  auto* go = GameObject::Create("A");
  auto* rec = go->AddComponent<Recorder>();
  int calls = 0;
  Action cb = Bind(rec, [&] { ++calls; });
  Action unowned = Unowned([&] { ++calls; });
  cb();
  EXPECT_EQ(calls, 1);
  Destroy(go);
  // No step since Destroy: the callback is dead at once, and calling it does nothing. The count
  // goes from 1 to 2 only through the unowned one.
  cb();
  EXPECT_FALSE(cb.IsLive());
  unowned();
  EXPECT_EQ(calls, 2);
}

TEST_F(CoreTest, DelayedDestroyWaitsGameTime) {
  auto* go = GameObject::Create("A");
  Ref<GameObject> r = go;
  Destroy(go, 0.5f);
  // 29 steps of 1/60 make about 0.483 s, short of 0.5. The two further steps reach about 0.517,
  // which leaves room for rounding at the 30th.
  for (int i = 0; i < 29; ++i) Step();
  EXPECT_TRUE(r);
  Step();
  Step();
  EXPECT_FALSE(r);
}

TEST_F(CoreTest, FindByNameAndPathSkipsInactive) {
  auto* a = GameObject::Create("Root");
  auto* b = GameObject::Create("Btn", a->transform());
  auto* hidden = GameObject::Create("Btn");
  hidden->SetActive(false);
  EXPECT_EQ(w.Find("Root/Btn"), b);
  // A bare name also finds a child, and the inactive root of the same name is passed over.
  EXPECT_EQ(w.Find("Btn"), b);
  b->SetActive(false);
  EXPECT_EQ(w.Find("Btn"), nullptr);
  EXPECT_EQ(a->transform()->Find("Btn"), b->transform()) << "child lookup sees inactive children";
}

TEST_F(CoreTest, PersistentObjectsSurviveSceneLoad) {
  w.sceneExists = [](const World&, const std::string& n) { return n == "Next"; };
  // Runs at the end of the frame in which the load was asked for; what it creates makes up the new
  // scene.
  w.sceneLoader = [](World&, const std::string&) {
    GameObject::Create("FromScene");
    return true;
  };
  auto* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  auto* gone = GameObject::Create("Gone");
  Ref<GameObject> k = keep, g = gone;
  EXPECT_TRUE(w.LoadScene("Next"));
  EXPECT_TRUE(g) << "a load takes effect at the end of the frame";
  Step();
  EXPECT_TRUE(k);
  EXPECT_FALSE(g);
  EXPECT_NE(w.Find("FromScene"), nullptr);
  EXPECT_EQ(w.activeSceneName(), "Next");
}

TEST_F(CoreTest, MissingSceneKeepsCurrentOne) {
  w.sceneExists = [](const World&, const std::string&) { return false; };
  auto* stay = GameObject::Create("Stay");
  Ref<GameObject> s = stay;
  // The refusal comes at once from sceneExists, and the step shows that no load was left pending.
  EXPECT_FALSE(w.LoadScene("Nowhere"));
  Step();
  EXPECT_TRUE(s);
}

namespace {
class NoUpdate : public Component {
 public:
  // Update still writes to the log, so a call made in spite of this answer would show up in the
  // comparison.
  bool WantsUpdate() const override { return false; }
  void Start() override { g_log.push_back("n.Start"); }
  void Update() override { g_log.push_back("n.Update"); }
};
}  // namespace

TEST_F(CoreTest, ComponentsWithoutUpdatesStillStart) {
  GameObject::Create("A")->AddComponent<NoUpdate>();
  Step();
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"n.Start"}));
}
