// Objects destroyed from inside the engine's own callbacks: updates, destroy hooks, tweens,
// pointer handlers, triggers, skeleton listeners, routines and playing sounds. Each case must
// end without touching freed memory (the sanitizer build checks that) and with the dead object
// hearing nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/fixture.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {

// Shared by all probes and kept outside them, because a destroyed probe can no longer be asked
// what it heard. Entries read id.hook, such as A.OnDestroy. It outlives each test, so it has to be
// cleared between tests and between cases that reuse names.
std::vector<std::string> g_log;

// Records what it hears and runs `act` from the hook named in `when`.
class Probe : public Component {
 public:
  std::string id = "p";
  // Must equal the text a hook passes to Hear; a name no hook uses leaves the action unrun.
  std::string when;  // "Update", "OnDestroy", "down", "up", "enter", ...
  std::function<void(Probe*)> act;

  void Start() override { Hear("Start"); }
  void Update() override { Hear("Update"); }
  void OnDisable() override { Hear("OnDisable"); }
  void OnDestroy() override { Hear("OnDestroy"); }
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEventData&) override { Hear("down"); }
  void OnPointerUp(const PointerEventData&) override { Hear("up"); }
  void OnPointerClick(const PointerEventData&) override { Hear("click"); }
  void OnTriggerEnter2D(Collider2D*) override { Hear("enter"); }
  void OnTriggerStay2D(Collider2D*) override { Hear("stay"); }
  void OnTriggerExit2D(Collider2D*) override { Hear("exit"); }

 private:
  // The hook is logged before the action runs, so it is on record even if the action destroys the
  // probe. Start is left out of the log but can still trigger the action.
  void Hear(const std::string& what) {
    if (what != "Start") g_log.push_back(id + "." + what);
    if (what == when && act) {
      // Moved to a local first, since the action may destroy the probe or make it hear the same
      // hook again. The member is then set to null because a moved-from std::function has no
      // guaranteed state; a nested call thus finds nothing to run.
      auto f = std::move(act);  // once
      act = nullptr;
      f(this);
    }
  }
};

// The object's name doubles as the probe's id, so a log line and a lookup by name speak of the
// same object.
Probe* MakeProbe(const std::string& name, Transform* parent = nullptr) {
  auto* p = GameObject::Create(name, parent)->AddComponent<Probe>();
  p->id = name;
  return p;
}

int Count(const std::string& line) { return int(std::count(g_log.begin(), g_log.end(), line)); }

// Googletest builds a new fixture for each test, so every test has its own World; only the global
// log needs clearing by hand.
class Lifetime : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World w;
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) w.Step(1.f / 60);
  }
};

// ---- updates and destroy hooks ----

TEST_F(Lifetime, DestroyFromUpdate) {
  // The target function picks what the Self probe destroys. For its own object the child goes too,
  // while destroying just the component leaves the child updating.
  struct Case {
    const char* name;
    std::function<Object*(Probe* self, Probe* next, Probe* child)> target;
    std::vector<std::string> destroyed;  // probes whose OnDestroy runs; the others keep updating
  };
  const std::vector<Case> cases = {
      {"own object", [](Probe* s, Probe*, Probe*) -> Object* { return s->gameObject(); }, {"Self", "Child"}},
      {"itself", [](Probe* s, Probe*, Probe*) -> Object* { return s; }, {"Self"}},
      {"an object updated later", [](Probe*, Probe* n, Probe*) -> Object* { return n->gameObject(); }, {"Next"}},
      {"its child", [](Probe*, Probe*, Probe* c) -> Object* { return c->gameObject(); }, {"Child"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    Probe* self = MakeProbe("Self");
    Probe* child = MakeProbe("Child", self->transform());
    Probe* next = MakeProbe("Next");
    // Everything starts and updates once before the action is armed, so the destruction happens in
    // an ordinary update.
    Step();
    Object* target = c.target(self, next, child);
    // The Ref turns false once the target is gone; the raw pointer is needed only for the Destroy
    // calls.
    Ref<Object> gone = target;
    self->when = "Update";
    self->act = [target](Probe*) {
      Destroy(target);
      Destroy(target);  // twice is harmless
    };
    Step();  // destroyed at the end of this frame
    EXPECT_FALSE(gone);
    // Updates are counted only from here on. In the frame of the destruction itself a doomed probe
    // may still have updated, depending on its place in the order.
    const size_t mark = g_log.size();
    Step();
    for (const char* id : {"Self", "Child", "Next"}) {
      const bool dies = std::find(c.destroyed.begin(), c.destroyed.end(), id) != c.destroyed.end();
      // Exactly one call, although the target was passed to Destroy twice.
      EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), dies ? 1 : 0) << id;
      EXPECT_EQ(Count(std::string(id) + ".OnDisable"), dies ? 1 : 0) << id;
      const auto updates = std::count(g_log.begin() + long(mark), g_log.end(), std::string(id) + ".Update");
      EXPECT_EQ(updates, dies ? 0 : 1) << id << ": updates in the frame after";
    }
    // Removes the survivors, so the next case can reuse the names Self, Child and Next.
    for (GameObject* go : w.Roots()) Destroy(go);
    Step();
  }
}

TEST_F(Lifetime, DestroyHooksThatAddCreateOrDestroyMore) {
  Probe* a = MakeProbe("A");
  Probe* other = MakeProbe("Other");
  Ref<GameObject> otherRef = other->gameObject();
  Step();
  a->when = "OnDestroy";
  a->act = [other](Probe* self) {
    // Grows the very component list the flush walks, and queues more destruction.
    for (int i = 0; i < 8; ++i) self->gameObject()->AddComponent<Probe>()->id = "late";
    GameObject::Create("Orphan");
    Destroy(other->gameObject());
    // A asks for its own destruction again from within its destroy hook; the count of one below
    // shows that the hook is not run a second time.
    Destroy(self->gameObject());
  };
  Ref<GameObject> aRef = a->gameObject();
  Destroy(a->gameObject());
  // One step is enough for both: Other is queued only while A is being destroyed, and still goes
  // in the same flush.
  Step();
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(Count("A.OnDestroy"), 1);
  EXPECT_EQ(Count("Other.OnDestroy"), 1);
  EXPECT_EQ(Count("late.OnDestroy"), 0) << "components added to a dying object never wake";
  // Created without a parent, so it is not drawn into A's destruction and stays in the world.
  EXPECT_NE(w.Find("Orphan"), nullptr);
}

// An object placed under one that is being destroyed (made there, or moved there) goes with
// it: it never wakes, is gone for every query at once, and is freed in the same flush, instead
// of surviving as a new root.
TEST_F(Lifetime, ObjectsPlacedUnderADyingObjectGoWithIt) {
  // A case combines when the object is placed, from a hook or straight after Destroy, with how:
  // newly made, or moved in while already awake.
  struct Case {
    const char* name;
    const char* hook;  // "" : right after Destroy, before the flush
    bool move;         // move an existing object there instead of making one
  };
  const Case cases[] = {
      {"made in OnDisable", "OnDisable", false},  {"made in OnDestroy", "OnDestroy", false},
      {"made before the flush", "", false},       {"moved there in OnDestroy", "OnDestroy", true},
      {"moved there before the flush", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    Probe* parent = MakeProbe("Parent");
    Probe* mover = MakeProbe("Mover");
    Step();
    Ref<GameObject> placed;
    // Serves both as the probe's action and as a direct call. It captures the locals by reference,
    // which holds because the action runs within this loop pass.
    auto place = [&](Probe* self) {
      if (c.move) {
        mover->transform()->SetParent(self->transform());
        placed = mover->gameObject();
      } else {
        placed = MakeProbe("Late", self->transform())->gameObject();
      }
    };
    if (*c.hook) {
      parent->when = c.hook;
      parent->act = place;
    }
    Destroy(parent->gameObject());
    if (!*c.hook) {
      // Using parent after Destroy is valid here, because its memory lives until the flush in the
      // next step.
      place(parent);
      EXPECT_FALSE(placed) << "dead at once";
    }
    Step();
    EXPECT_FALSE(placed);
    // A lookup by name would find Late if it had been left behind as a root.
    EXPECT_EQ(w.Find("Late"), nullptr);
    EXPECT_EQ(Count("Late.Update"), 0);
    if (c.move) {
      // Mover was awake before it was moved, so it gets its destroy hook like any other live
      // object, whereas Late must never have updated.
      EXPECT_EQ(Count("Mover.OnDestroy"), 1);
    }
    for (GameObject* go : w.Roots()) Destroy(go);
    Step();
  }
}

TEST_F(Lifetime, DestroyTwiceAndInEveryOrder) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Probe*)> destroy;
  };
  const std::vector<Case> cases = {
      {"object twice",
       [](GameObject* go, Probe*) {
         Destroy(go);
         Destroy(go);
       }},
      {"component then object",
       [](GameObject* go, Probe* p) {
         Destroy(p);
         Destroy(go);
       }},
      {"object then component",
       [](GameObject* go, Probe* p) {
         Destroy(go);
         Destroy(p);
       }},
      {"delayed then now",
       [](GameObject* go, Probe*) {
         // The delay of 0.01 s is shorter than one frame of about 0.0167 s, so both requests fall
         // due in the first step and may still destroy only once.
         Destroy(go, 0.01f);
         Destroy(go);
       }},
  };
  for (const Case& c : cases) {
    g_log.clear();
    Probe* p = MakeProbe("P");
    Ref<GameObject> go = p->gameObject();
    Step();
    c.destroy(go.get(), p);
    // The two extra steps would bring out a second, late destruction from a leftover request.
    Step(3);
    EXPECT_FALSE(go) << c.name;
    EXPECT_EQ(Count("P.OnDestroy"), 1) << c.name;
    EXPECT_EQ(Count("P.OnDisable"), 1) << c.name;
  }
}

// ---- tweens ----

TEST_F(Lifetime, TweenCallbacksThatDestroy) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Ref<GameObject> aRef = a, bRef = b;
  int bDone = 0, aUpdates = 0;
  // A's completion destroys both targets; B ends in the same frame and must stay silent.
  // Unowned on purpose: the tween must die with its target without help from the callback.
  Tweens::DOMoveX(a->transform(), 5, 0.05f).OnComplete(Unowned([a, b] {
    Destroy(a);
    Destroy(b);
  }));
  // Has the same length as A's tween and so ends in the same frame; bDone would rise if the
  // completion still ran after its target had been destroyed.
  Tweens::DOMoveX(b->transform(), 5, 0.05f).OnComplete(Unowned([&] { ++bDone; }));
  GameObject* c = GameObject::Create("C");
  Ref<GameObject> cRef = c;
  // Runs for a full second while only ten frames, about 0.17 s, are stepped. The tween can
  // therefore end only through the destruction of C, after a single update.
  Tweens::DOMoveX(c->transform(), 5, 1).OnUpdate(Unowned([&, c] {
    ++aUpdates;
    Destroy(c);
  }));
  Step(10);
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(bRef);
  EXPECT_FALSE(cRef);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(aUpdates, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// ---- pointer handlers ----

class PointerLifetime : public Lifetime {
 protected:
  // Adds the camera that turns pointer positions into world positions. A half height of 384 makes
  // the view 768 units high, so the pixel (512, 384) used by Tap is its centre and maps to the
  // world origin.
  void SetUp() override {
    Lifetime::SetUp();
    auto* cam = GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    cam->transform()->position({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize(384);  // one world unit is one pixel
  }
  // Created at the origin with a size of 100, the box reaches 50 units to each side and so lies
  // under the tapped point.
  Probe* Box(const std::string& name) {
    Probe* p = MakeProbe(name);
    p->gameObject()->AddComponent<BoxCollider2D>()->size = {100, 100};
    return p;
  }
  // Press and release fall in separate frames, so an object destroyed by its down handler is
  // already gone when the release arrives.
  void Tap() {
    auto* in = w.Sys<InputSystem>();
    in->PushPointer(PointerOp::Down, 0, {512, 384});
    Step();
    in->PushPointer(PointerOp::Up, 0, {512, 384});
    Step();
  }
};

TEST_F(PointerLifetime, HandlerDestroysThePressedObject) {
  for (const char* when : {"down", "up"}) {
    g_log.clear();
    Probe* p = Box("Btn");
    Ref<GameObject> ref = p->gameObject();
    Step();
    p->when = when;
    p->act = [](Probe* self) { Destroy(self->gameObject()); };
    Tap();
    EXPECT_FALSE(ref) << when;
    EXPECT_EQ(Count("Btn.click"), 0) << when;
    // An object destroyed on the press hears no release. One destroyed in its up handler has heard
    // the release, yet the click that would follow is withheld.
    EXPECT_EQ(Count("Btn.up"), std::string(when) == "up" ? 1 : 0) << when;
    // The next press finds nothing dead.
    Probe* again = Box("Again");
    Step();
    Tap();
    EXPECT_EQ(Count("Again.click"), 1) << when;
    Destroy(again->gameObject());
    Step();
  }
}

// ---- triggers ----

TEST_F(Lifetime, TriggerHandlerDestroysEitherCollider) {
  // Which of the two overlapping objects A's enter handler destroys.
  struct Case {
    const char* name;
    bool destroySelf, destroyOther;
  };
  for (const Case& c : {Case{"self", true, false}, Case{"other", false, true}, Case{"both", true, true}}) {
    g_log.clear();
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    for (Probe* p : {a, b}) {
      auto* col = p->gameObject()->AddComponent<BoxCollider2D>();
      // Both boxes sit at the origin with the same size, so they overlap from the start and no
      // movement is needed.
      col->size = {2, 2};
      col->isTrigger = true;
    }
    Ref<GameObject> aRef = a->gameObject(), bRef = b->gameObject();
    a->when = "enter";
    // Copies the case and B's pointer, because the handler runs later, inside a step.
    a->act = [c, b](Probe* self) {
      if (c.destroySelf) Destroy(self->gameObject());
      if (c.destroyOther) Destroy(b->gameObject());
    };
    // The first contact needs one of these steps; the others would report a stay if the pair
    // outlived either collider.
    Step(4);
    EXPECT_EQ(bool(aRef), !c.destroySelf) << c.name;
    EXPECT_EQ(bool(bRef), !c.destroyOther) << c.name;
    EXPECT_EQ(Count("A.enter"), 1) << c.name;
    EXPECT_EQ(Count("A.stay") + Count("B.stay"), 0) << c.name << ": a dead pair never stays";
    for (GameObject* go : w.Roots()) Destroy(go);
    Step();
  }
}

// ---- skeleton listeners ----

TEST_F(Lifetime, SkeletonListenerDestroysItsSkeleton) {
  auto data = zs::test::Load(zs::test::kFruit);
  ASSERT_TRUE(data);
  // Mode 0 only destroys the object. Mode 1 first initialises the skeleton again, so the state
  // that is delivering the event is replaced during the delivery.
  for (int mode = 0; mode < 2; ++mode) {
    auto* go = GameObject::Create("Fruit");
    auto* sa = go->AddComponent<SkeletonAnimation>();
    sa->InitializeWith(data);
    Ref<GameObject> ref = go;
    int completes = 0, ends = 0;
    // Not looped, so even a surviving animation would complete only once.
    TrackEntryPtr e = sa->state()->SetAnimation(0, "Jump", false);
    e->listener.complete = Bind<TrackEntry&>(sa, [&, sa, go, mode](TrackEntry&) {
      ++completes;
      if (mode == 1) sa->InitializeWith(sa->skeletonData());  // rebuilds the state under its own drain
      Destroy(go);
    });
    AnimationListeners all;
    // Added to the state itself, while the complete listener above sits on a single entry. Both
    // are bound to the component, and this one must not hear the end that its destruction might
    // bring.
    all.end = Bind<TrackEntry&>(sa, [&](TrackEntry&) { ++ends; });
    sa->state()->AddListener(all);
    Step(60);
    EXPECT_FALSE(ref) << mode;
    EXPECT_EQ(completes, 1) << mode;
    EXPECT_EQ(ends, 0) << mode << ": listeners of a destroyed skeleton stay silent";
  }
}

// ---- routines ----

Routine DestroysItsOwner(Component* owner, std::vector<std::string>& log) {
  log.push_back("before");
  Destroy(owner->gameObject());
  log.push_back("same step");  // the memory lives until the end of the frame
  // The routine never resumes from here, because its owner is destroyed at the end of this frame.
  co_await NextFrame{};
  log.push_back("never");
}

// Takes a pointer because the handle exists only once StartGlobal has returned. Waiting a frame
// first ensures that the caller has stored it before it is read.
Routine StopsItself(RoutineHandle* self, std::vector<std::string>& log) {
  co_await NextFrame{};
  // Stopping does not cut off the code that is running: the next line still logs, and the routine
  // ends at its next wait.
  Routines::Stop(*self);
  log.push_back("stopped");
  co_await NextFrame{};
  log.push_back("never");
}

TEST_F(Lifetime, RoutinesThatDestroyOrStopThemselves) {
  std::vector<std::string> log;
  Probe* p = MakeProbe("P");
  Step();
  Ref<GameObject> ref = p->gameObject();
  p->StartCoroutine(DestroysItsOwner(p, log));
  RoutineHandle h;
  h = Routines::StartGlobal(StopsItself(&h, log));
  Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "same step", "stopped"}));
  // Neither the routine with the dead owner nor the stopped one stays registered.
  EXPECT_EQ(w.routines().Count(), 0u);
}

TEST_F(Lifetime, RoutineStartedFromADestroyHook) {
  std::vector<std::string> log;
  // Takes the log as a parameter instead of capturing it. Captures live in the lambda object and
  // not in the coroutine frame, so a routine resumed after the lambda is gone would read a
  // dangling one.
  auto later = [](std::vector<std::string>& l) -> Routine {
    co_await NextFrame{};
    l.push_back("global ran");
  };
  Probe* p = MakeProbe("P");
  Step();
  p->when = "OnDestroy";
  p->act = [&](Probe* self) {
    EXPECT_FALSE(bool(self->StartCoroutine(later(log)))) << "a dying component runs no routine";
    // A global routine has no owner, so it outlives the probe that started it.
    Routines::StartGlobal(later(log));
  };
  Destroy(p->gameObject());
  Step(3);
  // A single entry: the routine refused by the dying component left no trace, although both would
  // log the same text.
  EXPECT_EQ(log, (std::vector<std::string>{"global ran"}));
}

// ---- sounds ----

TEST_F(Lifetime, SourceDestroyedWhilePlaying) {
  auto clip = AudioClip::Create("tone", 22050, 1, 22050);
  ASSERT_TRUE(clip);
  // A constant level of 0.25 is never zero, so an all-zero mix can only mean that nothing was
  // playing.
  clip->SetData(std::vector<float>(22050, 0.25f), 0);
  auto* a = GameObject::Create("A")->AddComponent<AudioSource>();
  auto* b = GameObject::Create("B")->AddComponent<AudioSource>();
  for (AudioSource* s : {a, b}) {
    s->clip(clip);
    s->loop(true);
    s->Play();
  }
  Step();
  AudioSystem* audio = w.Sys<AudioSystem>();
  EXPECT_EQ(audio->ActiveSourceCount(), 2u);
  // Room for 256 frames of two samples each.
  std::vector<float> out(2 * 256);
  audio->MixOffline(out.data(), 256);
  EXPECT_NE(std::count(out.begin(), out.end(), 0.f), long(out.size())) << "both sources sound";
  Destroy(a->gameObject());
  // One source goes with its whole object, the other as a lone component; both must release their
  // voice.
  Destroy(b);  // the component alone
  Step(2);
  EXPECT_EQ(audio->ActiveSourceCount(), 0u);
  // The buffer still holds the tone from the first mix, so the zeros counted below must have been
  // written by this call.
  audio->MixOffline(out.data(), 256);  // nothing left to read from
  EXPECT_EQ(audio->mixer().VoiceCount(), 0u);
  EXPECT_EQ(std::count(out.begin(), out.end(), 0.f), long(out.size())) << "silence once both are gone";
}

}  // namespace

namespace {
// ---- scene loads from inside the frame ----

TEST_F(Lifetime, SceneLoadedNowFromInsideTheFrame) {
  w.sceneExists = [](const World&, const std::string&) { return true; };
  // Each load builds one recognisable object named after the scene, such as Update.Fresh.
  w.sceneLoader = [](World&, const std::string& name) {
    MakeProbe(name + ".Fresh");
    return true;
  };
  // The same word serves as the hook that triggers the load and as the name of the scene to load.
  for (const char* when : {"Start", "Update", "down"}) {
    g_log.clear();
    // Several updatables, so that the update list is walked past the loading one.
    std::vector<Ref<GameObject>> old;
    Probe* loader = nullptr;
    for (int i = 0; i < 4; ++i) {
      Probe* p = MakeProbe("Old" + std::to_string(i));
      old.emplace_back(p->gameObject());
      if (i == 1) loader = p;
    }
    loader->when = when;
    loader->act = [when](Probe*) { World::Get().LoadSceneNow(when); };
    // Start and Update trigger the load in this step. The down case only settles here and gets its
    // collider, camera and press below.
    Step();
    if (std::string(when) == "down") {
      // Only the loader gets a collider, so the press at the view's centre can reach no other
      // probe.
      loader->gameObject()->AddComponent<BoxCollider2D>()->size = {100, 100};
      auto* cam = GameObject::Create("Main Camera");
      cam->transform()->position({0, 0, -10});
      cam->AddComponent<Camera>()->orthographicSize(384);
      Step();
      w.Sys<InputSystem>()->PushPointer(PointerOp::Down, 0, {512, 384});
    }
    Step(3);
    // The whole old scene has to be gone, including the probes that came after the loader in the
    // update list.
    for (auto& r : old) EXPECT_FALSE(r) << when;
    EXPECT_NE(w.Find(std::string(when) + ".Fresh"), nullptr) << when;
    EXPECT_EQ(w.activeSceneName(), when);
    w.Sys<InputSystem>()->PushPointer(PointerOp::Up, 0, {512, 384});
    Step();
  }
}
// ---- scene loads that fail ----

// Hears the world's scene hooks, and what the current scene was when a failure came.
class SceneHooks : public System {
 public:
  std::vector<std::string> heard;
  void OnSceneUnload() override { heard.push_back("unload"); }
  void OnSceneLoaded(const std::string& n) override { heard.push_back("loaded " + n); }
  // Notes the current scene at the moment of failure, which tells a load refused early, in 'Old',
  // from one that failed after the unload, in ''.
  void OnSceneLoadFailed(const std::string& n) override {
    heard.push_back("failed " + n + " in '" + world->activeSceneName() + "'");
  }
};

TEST_F(Lifetime, FailedSceneLoadsKeepTheCurrentSceneUnlessItWasAlreadyGone) {
  // The expected list holds the hooks in order. An unload entry goes with oldSurvives being false
  // and an empty scene name afterwards.
  struct Case {
    const char* scene;
    bool viaReader;  // false: the one-step loader of a world without content
    std::vector<std::string> heard;
    bool oldSurvives;
    const char* after;  // the current scene afterwards
  } cases[] = {
      // Missing: refused at the request.
      {"Missing", true, {"failed Missing in 'Old'"}, true, "Old"},
      // Unreadable: refused after reading, before anything is unloaded.
      {"Unreadable", true, {"failed Unreadable in 'Old'"}, true, "Old"},
      // Read, but its objects could not be built: the old scene is gone by then.
      {"Crumbles", true, {"unload", "failed Crumbles in ''"}, false, ""},
      {"Crumbles", false, {"unload", "failed Crumbles in ''"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.viaReader ? " (reader)" : " (loader)"));
    // Each case sets its own loading hooks and starts from its own current scene, so it uses a
    // separate World.
    World world;
    world.sceneExists = [](const World&, const std::string& n) { return n != "Missing"; };
    world.sceneLoader = [](World&, const std::string& n) {
      if (n == "Crumbles") return false;
      MakeProbe(n + ".Root");
      return true;
    };
    if (c.viaReader)
      world.sceneReader = [](World&, const std::string& n, std::string& why) -> World::SceneBuild {
        // Reading and building are separate stages. An empty build with a reason refuses the scene
        // before the unload; a returned build runs only after it.
        if (n == "Unreadable") {
          why = "Unreadable.json: not JSON";
          return {};
        }
        // Copies the name, since the build runs later, when the reader's reference parameter may
        // no longer be valid.
        return [n](World&) {
          if (n == "Crumbles") return false;
          MakeProbe(n + ".Root");
          return true;
        };
      };
    ASSERT_TRUE(world.LoadSceneNow("Old"));
    Ref<GameObject> old = world.Find("Old.Root");
    ASSERT_TRUE(old);
    // First asked for once Old is in place, so the list holds nothing from that earlier load.
    auto* hooks = world.Sys<SceneHooks>();
    g_log.clear();
    Log::Clear();

    bool accepted = world.LoadScene(c.scene);
    // Acceptance means only that the request was taken. Unreadable and Crumbles are accepted here
    // and fail during the step.
    EXPECT_EQ(accepted, std::string(c.scene) != "Missing");
    world.Step(1.f / 60);
    EXPECT_EQ(hooks->heard, c.heard);
    EXPECT_EQ(bool(old), c.oldSurvives);
    EXPECT_EQ(Count("Old.Root.OnDestroy"), c.oldSurvives ? 0 : 1);
    EXPECT_EQ(world.activeSceneName(), c.after);
    int errors = 0;
    for (const LogLine& l : Log::Lines())
      if (l.level == LogLevel::Error) {
        ++errors;
        EXPECT_NE(l.msg.find(std::string("Scene '") + c.scene + "'"), std::string::npos) << l.msg;
      }
    // Each failure is reported once, whichever stage refused it, and the message names the scene.
    EXPECT_EQ(errors, 1);
    // Now-loads answer the same way.
    EXPECT_FALSE(world.LoadSceneNow(c.scene));
  }
}
}  // namespace
