// Animation state: entries, queueing with delays, completion at every loop, events across
// wraps, interrupts, time scales, unknown names.
#include "platform/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/log/log.h"

using namespace zs;

namespace {

// Drives an animation state by hand through scripted times and checks which notices it sends, in
// what order, and which pose it leaves on the skeleton. Before a test body runs, the fixture loads
// the fruit data, builds a skeleton and a state on it, and registers a listener that turns
// callbacks into strings in `notes` and copies event data into `events`. Tests then set or queue
// animations, advance time with `Step` or `Run`, and compare the log. Clearing `notes` partway
// leaves `events` and the track clocks untouched, so later expectations count from where the state
// already stands.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = zs::test::Load(zs::test::kFruit);
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
    AnimationListeners l;
    auto rec = [this](const char* what) {
      // The callback stores the bare `what` pointer, which is fine for the string literals passed
      // below because they outlive the state.
      return Unowned<TrackEntry&>(
          [this, what](TrackEntry& e) { notes.push_back(std::string(what) + " " + e.animationName()); });
    };
    l.start = rec("start");
    l.interrupt = rec("interrupt");
    l.end = rec("end");
    l.complete = rec("complete");
    l.dispose = rec("dispose");
    l.event = Unowned<TrackEntry&, const Event&>([this](TrackEntry& e, const Event& ev) {
      notes.push_back("event " + e.animationName() + " " + ev.name());
      events.push_back(ev);
    });
    state->AddListener(l);
  }
  // One frame of the component pipeline.
  void Step(float dt) {
    // The order matters: Update moves the track clocks, Apply poses the bones at those clocks, and
    // only then can world transforms be computed from the new pose.
    state->Update(dt);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
  }
  // The step count is rounded to the nearest whole frame, since a plain cast could drop the last
  // one: 0.15 s at 1/60 gives 9 steps. Zero seconds gives no step at all.
  void Run(float seconds, float dt = 1.f / 60) {
    for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) Step(dt);
  }
  int Count(const std::string& note) const { return int(std::count(notes.begin(), notes.end(), note)); }
  int IndexOf(const std::string& note) const {
    // Finds the first match only, and gives -1 when the note was never logged.
    auto it = std::find(notes.begin(), notes.end(), note);
    return it == notes.end() ? -1 : int(it - notes.begin());
  }

  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> notes;
  std::vector<Event> events;
};

}  // namespace

TEST_F(StateTest, LoopingEntryCompletesAtEveryCycle) {
  state->SetAnimation(0, "Idle", true);
  Run(2.3f);
  // Idle lasts 1 s, so 2.3 s holds two full cycles and leaves 0.3 s, the time within the current
  // cycle. A looping entry completes without ending.
  EXPECT_EQ(Count("complete Idle"), 2);
  EXPECT_EQ(Count("end Idle"), 0);
  EXPECT_NEAR(state->GetCurrent(0)->AnimationTime(), 0.3f, 0.02f);
}

TEST_F(StateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastFrame) {
  state->SetAnimation(0, "Jump", false);
  Run(0.15f);
  // The setup height is 10 and the jump adds 40 by 0.15 s, a quarter of its 0.6 s.
  EXPECT_NEAR(skeleton->FindBone("body")->y, 10 + 40, 1.5f);
  Run(2.0f);
  EXPECT_EQ(Count("complete Jump"), 1);
  EXPECT_EQ(Count("event Jump Text"), 1);
  // Completing does not end a one-shot: with nothing queued it stays current, and its final keys
  // keep the body at 10 and the eyes open.
  EXPECT_EQ(Count("end Jump"), 0);
  EXPECT_FLOAT_EQ(skeleton->FindBone("body")->y, 10);
  EXPECT_EQ(skeleton->FindSlot("eyes")->attachment->name, "eyes-open");
}

TEST_F(StateTest, EventsFireAtAndAcrossLoopWraps) {
  state->SetAnimation(0, "Idle", true);
  Step(0);  // keys at 0 fire on the first apply
  ASSERT_EQ(notes, (std::vector<std::string>{"start Idle", "event Idle Splash"}));
  notes.clear();
  // Quarter steps are exact in binary floating point, so the fourth lands on 1.0 itself. Splash
  // then fires twice, once for the key at the cycle's end and once for the key at 0, with the
  // completion between them.
  for (int i = 0; i < 4; ++i) Step(0.25f);  // 0.25, 0.5, 0.75, 1.0 (wraps to 0)
  std::vector<std::string> want = {"event Idle Text", "event Idle Splash", "complete Idle", "event Idle Splash"};
  EXPECT_EQ(notes, want);
  // `events` was not cleared with `notes`, so index 0 is the Splash from the zero step, 1 is Text,
  // 2 the end key and 3 the start key of the next cycle.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].intValue, 3);
  EXPECT_FLOAT_EQ(events[0].volume, 0.8f);  // setup value
  EXPECT_FLOAT_EQ(events[2].volume, 0.2f);  // the key's override
  EXPECT_EQ(events[1].stringValue, "Yum!");
  notes.clear();
  Step(0.9f);  // wraps past 1.0 with a big step: the end key, complete, then keys from the start
  EXPECT_EQ(notes, (std::vector<std::string>{"event Idle Text"}));
  notes.clear();
  // The track clock goes from 1.9 to 2.2, crossing the cycle end at 2.0, so the end key, the
  // completion and the start key come out in that order within one step.
  Step(0.3f);
  EXPECT_EQ(notes, (std::vector<std::string>{"event Idle Splash", "complete Idle", "event Idle Splash"}));
}

TEST_F(StateTest, AddDelayRules) {
  struct Case {
    const char* what;
    const char* first;
    bool firstLoop;
    float runFirst;
    float delay;
    float want;
  } cases[] = {
      {"positive delay is used as given", "Idle", true, 0, 1.0f, 1.0f},
      {"zero after a one-shot waits for its end", "Jump", false, 0, 0, 0.6f},
      {"negative shortens that wait", "Jump", false, 0, -0.2f, 0.4f},
      {"zero after a loop waits for its next cycle end", "Idle", true, 1.5f, 0, 2.0f},
      {"never below zero", "Jump", false, 0, -5, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    state->ClearTracks();
    state->SetAnimation(0, c.first, c.firstLoop);
    // Only the loop case runs first: at 1.5 s the next end of the 1 s cycle is 2.0.
    Run(c.runFirst, 0.25f);
    auto e = state->AddAnimation(0, "Blink", false, c.delay);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->delay, c.want, 1e-4f);
    EXPECT_NE(state->GetCurrent(0), e);  // queued, not current
  }
}

TEST_F(StateTest, QueuedEntryStartsAfterOneFullCycleOfALoopingEntry) {
  auto a = state->SetAnimation(0, "Idle", true);
  state->AddAnimation(0, "Jump", false, a->animation().duration);
  Run(0.99f, 0.01f);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "Idle");
  Run(0.05f, 0.01f);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "Jump");
  // Idle's cycle end is seen first, then the takeover; Idle ends on a later update.
  int complete = IndexOf("complete Idle"), interrupt = IndexOf("interrupt Idle"), start = IndexOf("start Jump");
  // A missing note has index -1 and would satisfy the comparison below, so presence is checked
  // first.
  ASSERT_GE(complete, 0);
  EXPECT_LT(complete, interrupt);
  EXPECT_LT(interrupt, start);
  EXPECT_LT(start, IndexOf("end Idle"));
  EXPECT_EQ(Count("complete Idle"), 1);
  // The clock reads about 1.04 s after 104 steps. The tolerance of roughly one step absorbs
  // rounding in when the takeover falls.
  EXPECT_NEAR(state->GetCurrent(0)->trackTime, 0.03f, 0.011f);
}

// Each added entry goes to the tail and takes its delay from the one before it. Blink starts at
// 0.6 s and Idle 0.4 s later, at 1.0 s, so 1.2 s passes both takeovers.
TEST_F(StateTest, QueueFollowsTheLastEntryNotTheCurrentOne) {
  state->SetAnimation(0, "Jump", false);
  auto b = state->AddAnimation(0, "Blink", false, 0);
  auto c = state->AddAnimation(0, "Idle", true, 0);
  EXPECT_NEAR(b->delay, 0.6f, 1e-5f);
  EXPECT_NEAR(c->delay, 0.4f, 1e-5f);  // Blink's duration, on Blink's clock
  EXPECT_EQ(state->GetCurrent(0)->next(), b.get());
  Run(1.2f, 0.05f);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "Idle");
  EXPECT_LT(IndexOf("start Blink"), IndexOf("start Idle"));
}

TEST_F(StateTest, SetInterruptsAndDiscardsTheQueue) {
  state->SetAnimation(0, "Jump", false);
  state->AddAnimation(0, "Idle", true, 0);
  Step(0.1f);
  notes.clear();
  state->SetAnimation(0, "Blink", false);
  // The queued Idle never started, so it is disposed without an interrupt or end. This happens
  // inside the call, before Jump is interrupted.
  EXPECT_EQ(notes, (std::vector<std::string>{"dispose Idle", "interrupt Jump", "start Blink"}));
  notes.clear();
  Step(0.1f);
  EXPECT_TRUE(notes.empty());  // Jump is applied once more (its reset pass) ...
  Step(0.1f);
  EXPECT_EQ(notes, (std::vector<std::string>{"end Jump", "dispose Jump"}));  // ... and then ends
}

TEST_F(StateTest, ReplacedEntryLeavesItsKeyedPropertiesAtSetup) {
  state->SetAnimation(0, "Jump", false);
  Run(0.25f);
  ASSERT_GT(skeleton->FindBone("body")->y, 40);
  ASSERT_EQ(skeleton->FindSlot("eyes")->color.r, 0);
  state->SetAnimation(0, "Idle", true);
  // Idle leaves these properties alone, so one frame must bring them back to setup: height 10, red
  // 1 and alpha 128/255.
  Step(1.f / 60);
  EXPECT_FLOAT_EQ(skeleton->FindBone("body")->y, 10);
  EXPECT_FLOAT_EQ(skeleton->FindSlot("eyes")->color.r, 1);
  EXPECT_FLOAT_EQ(skeleton->FindSlot("eyes")->color.a, 128 / 255.f);
}

// With no step between the two calls, Jump has left nothing on the skeleton to reset. It therefore
// ends and is disposed at once, before Idle starts, rather than on a later update.
TEST_F(StateTest, EntryNeverAppliedIsReplacedOutright) {
  state->SetAnimation(0, "Jump", false);
  state->SetAnimation(0, "Idle", true);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"start Jump", "interrupt Jump", "end Jump", "dispose Jump", "start Idle"}));
}

TEST_F(StateTest, TimeScalesMultiply) {
  state->timeScale = 0.5f;
  auto e = state->SetAnimation(0, "Idle", true);
  e->timeScale = 4;
  // The scales give 0.5 * 4 = 2, so one second of steps moves the track by 2 s, two Idle cycles.
  Run(1.0f, 0.05f);
  EXPECT_EQ(Count("complete Idle"), 2);
  EXPECT_NEAR(e->trackTime, 2.0f, 1e-3f);
}

TEST_F(StateTest, TimeScaleZeroFreezesAndFiresNothing) {
  auto e = state->SetAnimation(0, "Idle", true);
  Run(0.2f);
  notes.clear();
  float t = e->trackTime;
  float rot = skeleton->FindBone("body")->rotation;
  state->timeScale = 0;
  // The state is still applied for 180 frames, so this also shows that repeated passes at the same
  // time do not fire a key again.
  Run(3.0f);
  EXPECT_TRUE(notes.empty());
  EXPECT_FLOAT_EQ(e->trackTime, t);
  EXPECT_FLOAT_EQ(skeleton->FindBone("body")->rotation, rot);
}

TEST_F(StateTest, UnknownNamesLogOneErrorAndChangeNothing) {
  auto cur = state->SetAnimation(0, "Idle", true);
  // Cleared after the valid call, so the two lines counted below come from the two failing calls.
  Log::Clear();
  notes.clear();
  EXPECT_FALSE(state->SetAnimation(0, "Nope", false));
  EXPECT_FALSE(state->AddAnimation(0, "Nada", false, 0));
  EXPECT_EQ(state->GetCurrent(0), cur);
  EXPECT_FALSE(cur->next());
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_NE(Log::Lines()[0].msg.find("fruit"), std::string::npos);
  EXPECT_NE(Log::Lines()[0].msg.find("\"Nope\""), std::string::npos);
  EXPECT_NE(Log::Lines()[1].msg.find("\"Nada\""), std::string::npos);
}

TEST_F(StateTest, ListenerMaySetTheNextAnimationFromComplete) {
  AnimationListeners once;
  bool fired = false;
  once.complete = Unowned<TrackEntry&>([&](TrackEntry& e) {
    // Idle loops and reports its own completions here too; the name check and the flag limit the
    // switch to Jump's first one.
    if (fired || e.animationName() != "Jump") return;
    fired = true;
    state->SetAnimation(0, "Idle", true);
  });
  state->AddListener(once);
  state->SetAnimation(0, "Jump", false);
  // Jump completes at 0.6 s, which leaves about six frames for the replaced entry to end.
  Run(0.7f);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "Idle");
  EXPECT_LT(IndexOf("complete Jump"), IndexOf("interrupt Jump"));
  EXPECT_LT(IndexOf("interrupt Jump"), IndexOf("start Idle"));
  EXPECT_EQ(Count("end Jump"), 1);
}

TEST_F(StateTest, EntryListenerRunsBeforeStateListeners) {
  auto e = state->SetAnimation(0, "Jump", false);
  e->listener.complete = Unowned<TrackEntry&>([&](TrackEntry&) { notes.push_back("entry complete"); });
  Run(0.7f);
  int entry = IndexOf("entry complete");
  ASSERT_GE(entry, 0);
  EXPECT_EQ(IndexOf("complete Jump"), entry + 1);
}

TEST_F(StateTest, EmptyAnimationAndClearTrack) {
  state->SetAnimation(0, "Jump", false);
  Run(0.2f);
  state->SetEmptyAnimation(0, 0);
  Run(0.1f);
  // The empty entry removes itself too: the track has no current entry afterwards, and Jump's
  // height is back at setup.
  EXPECT_FALSE(state->GetCurrent(0));
  EXPECT_FLOAT_EQ(skeleton->FindBone("body")->y, 10);
  EXPECT_EQ(Count("end Jump"), 1);

  state->SetAnimation(0, "Idle", true);
  state->AddAnimation(0, "Jump", false, 0);
  Step(0.1f);
  notes.clear();
  state->ClearTrack(0);
  // Clearing acts without waiting for a step and sends no interrupt: the queue is disposed first,
  // then the current entry ends and is disposed.
  EXPECT_EQ(notes, (std::vector<std::string>{"dispose Jump", "end Idle", "dispose Idle"}));
  EXPECT_FALSE(state->GetCurrent(0));
}

TEST_F(StateTest, HigherTrackOverridesLowerTrack) {
  state->SetAnimation(0, "Jump", false);
  state->SetAnimation(1, "Blink", true);
  Run(0.2f);
  EXPECT_FALSE(skeleton->FindSlot("eyes")->attachment);  // Blink hides the eyes over Jump's key
  EXPECT_FLOAT_EQ(skeleton->FindBone("eyes")->scaleX, 2);
  // Valid track indexes stop below kMaxTracks, so the limit itself is refused.
  EXPECT_FALSE(state->SetAnimation(AnimationState::kMaxTracks, "Idle", true));
}
