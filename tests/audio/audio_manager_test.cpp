// The sound service: workers per request, end callbacks, stop and kill with and without
// callbacks, removal on the next frame, clip registration and the singleton rule.
#include "audio/audio_manager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "audio_fixture.h"

using namespace zs;
using namespace audio_test;

namespace {

class AudioManagerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    mgr = AudioManager::Instance();
    mgr->AddAudioClip(Tone("Next-Pre", 0.1));
    mgr->AddAudioClip(Tone("Bonus-Item", 0.3));
  }
  /// Steps until the worker's source stops playing; the number of frames stepped.
  int StepUntilEnded(const AudioWorkerPtr& wk) {
    int n = 0;
    while (wk->IsPlaying() && n < 1000) {
      Step();
      ++n;
    }
    return n;
  }
  AudioManager* mgr = nullptr;
};

TEST_F(AudioManagerTest, InstanceMakesTheServiceObjectAndPlaysOnItsOwnSources) {
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->gameObject()->name(), "AudioManager");
  EXPECT_EQ(AudioManager::Instance(), mgr);

  auto a = mgr->PlayNewSoundV1("Next-Pre");
  auto b = mgr->PlayNewSoundV1("Next-Pre");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Source(), b->Source());
  EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
  EXPECT_EQ(mgr->CountWorker("Next-Pre"), 2);
  EXPECT_EQ(mgr->FindWorker("Next-Pre"), a);
  auto starts = Events("sound", "Next-Pre");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NE(starts[0].find("\"obj\":\"AudioManager\""), std::string::npos) << starts[0];
  EXPECT_EQ(mgr->PlayNewSoundV2("Bonus-Item"), mgr->GetAudioClip("Bonus-Item"));
}

TEST_F(AudioManagerTest, CallbackRunsInTheFrameTheEndIsSeenAndTheWorkerLeavesNextFrame) {
  int calls = 0;
  auto wk = mgr->PlayNewSoundV1("Next-Pre", 1, false, false, Unowned([&] { ++calls; }));
  ASSERT_TRUE(wk);
  // Step until the last frame in which it still plays.
  while (true) {
    Step();
    if (!wk->IsPlaying()) break;
    EXPECT_EQ(calls, 0);
    ASSERT_LT(w.frameCount(), 1000u);
  }
  EXPECT_EQ(calls, 1);                         // same frame as the source stopped
  EXPECT_TRUE(wk->Source() == nullptr);        // source destroyed
  EXPECT_EQ(mgr->CountWorker("Next-Pre"), 1);  // still listed this frame
  Step();
  EXPECT_EQ(mgr->CountWorker("Next-Pre"), 0);
  EXPECT_EQ(calls, 1);
  Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(mgr->gameObject()->GetComponents<AudioSource>().size(), 0u);
}

TEST_F(AudioManagerTest, StopKillAndCleanWithAndWithoutCallbacks) {
  struct Case {
    const char* what;
    void (*act)(AudioManager*);
    int callbacksNow;    // right after the call
    int callbacksLater;  // after two more frames
    int countAfterOneFrame;
  };
  const Case cases[] = {
      {"stop: ends next frame with callbacks", [](AudioManager* m) { m->StopAudioWorker("Bonus-Item"); }, 0, 2, 2},
      {"mute: the same for every worker", [](AudioManager* m) { m->Mute(); }, 0, 2, 2},
      {"kill without callbacks", [](AudioManager* m) { m->KillWorker("Bonus-Item", false); }, 0, 0, 0},
      {"kill with callbacks", [](AudioManager* m) { m->KillWorker("Bonus-Item", true); }, 2, 2, 0},
      {"clean without callbacks", [](AudioManager* m) { m->CleanWorkers(false); }, 0, 0, 0},
      {"clean with callbacks", [](AudioManager* m) { m->CleanWorkers(true); }, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mgr->CleanWorkers(false);
    Step();
    int calls = 0;
    mgr->PlayNewSoundV1("Bonus-Item", 1, false, false, Unowned([&] { ++calls; }));
    mgr->PlayNewSoundV1("Bonus-Item", 1, false, false, Unowned([&] { ++calls; }));
    Step();
    c.act(mgr);
    EXPECT_EQ(calls, c.callbacksNow);
    Step();
    // Stopped sounds are seen ended in this frame and leave in the next; killed ones left now.
    EXPECT_EQ(mgr->CountWorker("Bonus-Item"), c.countAfterOneFrame);
    Step();
    EXPECT_EQ(calls, c.callbacksLater);
    EXPECT_EQ(mgr->CountWorker("Bonus-Item"), 0);
  }
}

TEST_F(AudioManagerTest, KillsAndPlaysFromCallbacksDuringTheWalkAreSafe) {
  int firstCalls = 0, secondCalls = 0, chainedCalls = 0;
  AudioWorkerPtr first, second;
  // The later worker is walked first; its callback kills the earlier one with callbacks.
  first = mgr->PlayNewSoundV1("Next-Pre", 1, false, false, Unowned([&] { ++firstCalls; }));
  second = mgr->PlayNewSoundV1("Next-Pre", 1, false, false, Unowned([&] {
                                 ++secondCalls;
                                 mgr->KillWorker(first, true);
                                 mgr->PlayNewSoundV1("Bonus-Item", 1, false, false, Unowned([&] { ++chainedCalls; }));
                               }));
  StepUntilEnded(second);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(firstCalls, 1);  // once, not again when the walk reaches it
  EXPECT_EQ(mgr->CountWorker("Bonus-Item"), 1);
  Step();
  EXPECT_EQ(mgr->CountWorker("Next-Pre"), 0);
  EXPECT_EQ(firstCalls, 1);
  StepSeconds(0.5f);
  EXPECT_EQ(chainedCalls, 1);
}

// The frame's walk goes from the last listed worker to the first: of sounds that end in the
// same frame the latest request calls back first; a worker added by a callback waits for the
// next frame; a finished worker stays listed (and found first) until the next frame drops it.
TEST_F(AudioManagerTest, WorkersEndLastListedFirstAndLeaveTheNextFrame) {
  mgr->AddAudioClip(Tone("Tap", 0.105));    // ends in the 7th frame after its start
  mgr->AddAudioClip(Tone("Chime", 0.155));  // in the 10th
  std::vector<std::pair<AudioWorker*, std::string>> labels;
  std::vector<std::string> ended;
  std::function<void(const std::string&, const std::string&, std::function<void()>)> play;
  play = [&](const std::string& label, const std::string& clip, std::function<void()> then) {
    auto wk = mgr->PlayNewSoundV1(clip, 1, false, false, Unowned([&ended, label, then] {
                                    ended.push_back(label);
                                    if (then) then();
                                  }));
    ASSERT_TRUE(wk);
    labels.emplace_back(wk.get(), label);
  };
  // By address, newest first: a freed worker's memory may be reused by a later one.
  auto label = [&](const AudioWorkerPtr& wk) -> std::string {
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
      if (it->first == wk.get()) return it->second;
    return "-";
  };
  auto listed = [&] {
    std::vector<std::string> out;
    for (const AudioWorkerPtr& wk : mgr->m_AudioWorkerList)
      if (std::string l = label(wk); l != "-") out.push_back(l);
    return out;
  };

  play("A", "Tap", nullptr);
  play("B", "Chime", nullptr);
  play("C", "Tap", [&] { play("D", "Tap", nullptr); });  // D starts inside frame 7's walk
  struct Row {
    int frame;
    const char* playBefore;  // two Taps E then F are asked for before this frame, when set
    std::vector<std::string> endedInFrame;
    std::vector<std::string> listedAfter;
    const char* firstTap;  // FindWorker("Tap") after the frame
  };
  const Row rows[] = {
      {6, nullptr, {}, {"A", "B", "C"}, "A"},
      {7, nullptr, {"C", "A"}, {"A", "B", "C", "D"}, "A"},
      {8, nullptr, {}, {"B", "D"}, "D"},
      {10, nullptr, {"B"}, {"B", "D"}, "D"},
      {11, "E,F", {}, {"D", "E", "F"}, "D"},
      {14, nullptr, {"D"}, {"D", "E", "F"}, "D"},
      {15, nullptr, {}, {"E", "F"}, "E"},
      {17, nullptr, {"F", "E"}, {"E", "F"}, "E"},
      {18, nullptr, {}, {}, "-"},
  };
  int frame = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE("frame " + std::to_string(r.frame));
    while (frame < r.frame - 1) {
      Step();
      ++frame;
    }
    if (r.playBefore) {
      play("E", "Tap", nullptr);
      play("F", "Tap", nullptr);
    }
    ended.clear();
    Step();
    ++frame;
    EXPECT_EQ(ended, r.endedInFrame);
    EXPECT_EQ(listed(), r.listedAfter);
    EXPECT_EQ(label(mgr->FindWorker("Tap")), r.firstTap);
  }
}

TEST_F(AudioManagerTest, LoopsStayUntilStoppedAndPausedSoundsDoNotEnd) {
  int calls = 0;
  auto loop = mgr->PlayNewSoundV1("Next-Pre", 1, true, false, Unowned([&] { ++calls; }));
  auto paused = mgr->PlayNewSoundV1("Bonus-Item");
  Step();
  paused->Pause();
  StepSeconds(1);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_EQ(mgr->CountWorker("Next-Pre"), 1);
  EXPECT_EQ(mgr->CountWorker("Bonus-Item"), 1);
  EXPECT_TRUE(paused->IsPaused());
  paused->UnPause();
  StepSeconds(0.5f);
  EXPECT_EQ(mgr->CountWorker("Bonus-Item"), 0);
  mgr->StopAudioWorker("Next-Pre");
  Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(mgr->CountWorker("Next-Pre"), 0);
}

TEST_F(AudioManagerTest, UnknownNamesPlayNothingAndNeverCallBack) {
  int calls = 0;
  EXPECT_EQ(mgr->PlayNewSoundV1("Missing", 1, false, false, Unowned([&] { ++calls; })), nullptr);
  EXPECT_EQ(mgr->PlayNewSoundV2("Missing"), nullptr);
  Step(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mgr->CountWorker("Missing"), 0);
  EXPECT_TRUE(Events("sound").empty());
}

TEST_F(AudioManagerTest, FirstClipOfANameKeepsItAndRemovalForgetsIt) {
  auto original = mgr->GetAudioClip("Next-Pre");
  mgr->AddAudioClip(Tone("Next-Pre", 2));
  mgr->AddAudioClip(nullptr);
  EXPECT_EQ(mgr->GetAudioClip("Next-Pre"), original);
  mgr->RemoveAudioClip(original);
  EXPECT_FALSE(mgr->DoExist("Next-Pre"));
  EXPECT_TRUE(mgr->DoExist("Bonus-Item"));

  // Clip getters in the scene register theirs at first run.
  auto* getter = GameObject::Create("Clips")->AddComponent<AudioClipGetter>();
  getter->p_AudioClipList = {Tone("Pop", 0.1), nullptr, Tone("Slide", 0.1)};
  Step();
  EXPECT_TRUE(mgr->DoExist("Pop") && mgr->DoExist("Slide"));
}

TEST_F(AudioManagerTest, ASecondServiceRemovesItsOwnObject) {
  auto* other = GameObject::Create("SceneAudio");
  other->AddComponent<AudioManager>();
  EXPECT_FALSE(other->IsAlive());
  EXPECT_EQ(AudioManager::Instance(), mgr);

  // Once the service is gone, the next use makes a fresh one with an empty map.
  Destroy(mgr->gameObject());
  Step();
  AudioManager* fresh = AudioManager::Instance();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, mgr);
  EXPECT_FALSE(fresh->DoExist("Next-Pre"));
}

TEST_F(AudioManagerTest, PlayDelayAndPlayOnAGivenSource) {
  int calls = 0;
  mgr->PlayDelay(0.5f, Unowned([&] { ++calls; }));
  StepSeconds(0.4f);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);

  auto* src = GameObject::Create("Button")->AddComponent<AudioSource>();
  src->playOnAwake(false);
  EXPECT_EQ(mgr->PlayNewSound(src, "Next-Pre"), mgr->GetAudioClip("Next-Pre"));
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(mgr->PlayNewSound(src, "Missing"), nullptr);
}

}  // namespace
