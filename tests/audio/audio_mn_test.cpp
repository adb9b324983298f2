// Sound banks: the pool of five, one-shots, loops, repeat counts, end actions, background
// music, silent failures, and the per-scene and persistent singleton rules.
#include "audio/audio_mn.h"

#include <algorithm>

#include "audio/audio_clip_data.h"
#include "audio/audio_manager.h"
#include "audio_fixture.h"
#include "support/test_world.h"

using namespace zs;
using namespace audio_test;

namespace {

// Drives two sound banks by clip name against simulated frames and reads the results from the
// sound trace and from the sources' own state. Before each test the fixture fills a clip list with
// four short tones and fetches the scene bank through Instance(). A play request looks its clip up
// by name and caches it, then takes a free source of the pool until the sound ends or is stopped.
// Time moves only through Step and StepSeconds, so a check placed before a step sees the state
// within the same frame.
class AudioBankTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    data = GameObject::Create("Clips")->AddComponent<AudioClipData>();
    data->m_ListAudioClip = {Tone("Take", 0.1), Tone("Win", 0.5), Tone("Raining", 0.2), Tone("Woodpecker-Squeak", 0.2)};
    fruit = AudioMNFruit::Instance();
  }
  /// Frame numbers at which `clip` was started.
  std::vector<uint64_t> StartFrames(const std::string& clip, int frames) {
    // Compares the number of start events before and after each step, so starts made before the
    // call are not reported and several starts within one frame give a single entry.
    std::vector<uint64_t> at;
    for (int i = 0; i < frames; ++i) {
      size_t before = Events("sound", clip).size();
      Step();
      if (Events("sound", clip).size() > before) at.push_back(w.frameCount());
    }
    return at;
  }
  AudioClipData* data = nullptr;
  AudioMNFruit* fruit = nullptr;
};

TEST_F(AudioBankTest, PoolOfFiveDropsTheSixthWhileTheOthersPlay) {
  ASSERT_TRUE(fruit);
  EXPECT_EQ(fruit->gameObject()->name(), "AudioMNFruit");
  ASSERT_EQ(fruit->m_ListAudioSourceST.size(), 5u);
  int calls = 0;
  // All six requests fall in one frame, so no source can become free between them and the sixth
  // finds the pool full.
  for (int i = 0; i < 6; ++i) fruit->PlayAudioSetting("Win", false, 1, 0, Unowned([&] { ++calls; }));
  EXPECT_EQ(Starts("Win"), 5);
  for (auto& s : fruit->m_ListAudioSourceST) EXPECT_TRUE(s->isPlaying());
  // The clip lasts 0.5 s; the extra 0.1 s leaves about six frames for the end waits to run the
  // actions and clear the sources.
  StepSeconds(0.6f);
  EXPECT_EQ(calls, 5);                                                 // the dropped request never calls back
  for (auto& s : fruit->m_ListAudioSourceST) EXPECT_FALSE(s->clip());  // emptied at the end
  auto starts = Events("sound", "Win");
  EXPECT_NE(starts[0].find("\"obj\":\"AudioMNFruit\""), std::string::npos) << starts[0];
}

TEST_F(AudioBankTest, OneShotsOverlapOnTheSameSource) {
  // PlayAudio goes through m_AudioSource, outside the pool, so a second call neither cuts the
  // first nor uses up a pool source.
  fruit->PlayAudio("Take");
  fruit->PlayAudio("Take");
  EXPECT_EQ(Starts("Take"), 2);
  EXPECT_TRUE(fruit->m_AudioSource->isPlaying());
  for (auto& s : fruit->m_ListAudioSourceST) EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioBankTest, LoopKeepsItsSourceUntilStoppedByName) {
  fruit->PlayAudioSetting("Raining", true, 0.3f, 0, nullptr);
  AudioSource* first = fruit->m_ListAudioSourceST[0].get();
  // One second is five lengths of the 0.2 s clip, so a source still playing here can only be
  // looping.
  StepSeconds(1);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FLOAT_EQ(first->volume(), 0.3f);
  fruit->PlayAudioSetting("Take");
  EXPECT_TRUE(fruit->m_ListAudioSourceST[1]->isPlaying());  // the loop's source is taken
  fruit->StopAudioST("Raining");
  EXPECT_FALSE(first->isPlaying());
  EXPECT_FALSE(first->clip());
  // "Take" still holds the second source because no frame has passed, so "Win" landing on the
  // first shows that a stopped source is reused at once.
  fruit->PlayAudioSetting("Win");
  EXPECT_EQ(first->clip()->name(), "Win");  // free again
  fruit->StopAudioST("Nothing");            // no source holds it: nothing happens
  fruit->StopAllAudioST();
  for (auto& s : fruit->m_ListAudioSourceST) EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioBankTest, RepeatCountIsHeardCountPlusOneTimesOneClipLengthApart) {
  int calls = 0;
  fruit->PlayAudioSetting("Woodpecker-Squeak", false, 1, 2, Unowned([&] { ++calls; }));
  const uint64_t start = w.frameCount();
  // The first start happened inside PlayAudioSetting, before counting begins, so a repeat count of
  // 2 gives two entries here but three starts in the trace. Three plays need 36 frames; 60 leave
  // room for the end action.
  auto restarts = StartFrames("Woodpecker-Squeak", 60);
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_EQ(Starts("Woodpecker-Squeak"), 3);
  // 0.2 s is 12 frames of 1/60 s.
  EXPECT_EQ(restarts[0] - start, 12u);
  EXPECT_EQ(restarts[1] - restarts[0], 12u);
  EXPECT_EQ(calls, 1);  // after the last repetition
  EXPECT_FALSE(fruit->m_ListAudioSourceST[0]->clip());
}

TEST_F(AudioBankTest, EndOfAnEarlierPlayNeverCutsALaterOne) {
  // "Take" ends; in the same frame, before the end wait runs, its source is taken again.
  fruit->PlayAudioSetting("Take");
  AudioSource* src = fruit->m_ListAudioSourceST[0].get();
  while (src->isPlaying()) Step();
  fruit->StopAudioST("Take");  // a stop does not change it either
  fruit->PlayAudioSetting("Win");
  ASSERT_EQ(src->clip()->name(), "Win");
  // Gives the leftover end wait of "Take" time to run. "Win" lasts 30 frames, so if it is silent
  // after three, the old wait has cleared a source it no longer owned.
  Step(3);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip()->name(), "Win");
}

TEST_F(AudioBankTest, PersistentBankSkipsTheEndOfAStoppedSound) {
  AudioMN* mn = AudioMN::Instance();
  int fruitCalls = 0, mnCalls = 0;
  fruit->PlayAudioSetting("Take", false, 1, 0, Unowned([&] { ++fruitCalls; }));
  mn->PlayAudioSetting("Take", false, 1, 0, Unowned([&] { ++mnCalls; }));
  fruit->StopAudioST("Take");
  mn->StopAudioST("Take");
  // Runs past the 0.1 s clip length, when the end waits of both stopped sounds are due. Before
  // that moment neither counter would tell the banks apart.
  StepSeconds(0.3f);
  EXPECT_EQ(fruitCalls, 1);  // the scene bank's end action always runs
  EXPECT_EQ(mnCalls, 0);
}

TEST_F(AudioBankTest, MissingClipsAndMissingClipDataAreSilent) {
  int calls = 0;
  fruit->PlayAudioSetting("Nope", false, 1, 0, Unowned([&] { ++calls; }));
  fruit->PlayAudio("Nope");
  fruit->PlayAudioSetting("Take");  // cached now
  // Removes the source of new lookups while the bank keeps its cache: "Take" was played earlier
  // and still sounds, whereas "Win" can no longer be found.
  Destroy(data->gameObject());
  Step();
  fruit->PlayAudioSetting("Win", false, 1, 0, Unowned([&] { ++calls; }));  // never looked up before
  StepSeconds(0.2f);
  fruit->PlayAudioSetting("Take");  // still cached
  // A request whose clip is not found drops its end action too, so callers cannot count on the
  // callback to continue a sequence.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Starts("Nope") + Starts("Win"), 0);
  EXPECT_EQ(Starts("Take"), 2);
}

TEST_F(AudioBankTest, WaitCallActionZeroWaitsForTheEndOfTheFrame) {
  int calls = 0;
  fruit->WaitCallAction(0, Unowned([&] { ++calls; }));
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  fruit->WaitCallAction(0.5f, Unowned([&] { ++calls; }));
  // Stops short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and passes it.
  StepSeconds(0.4f);
  EXPECT_EQ(calls, 1);
  StepSeconds(0.2f);
  EXPECT_EQ(calls, 2);
}

TEST_F(AudioBankTest, BackgroundMusicNeverRepeatsTheLastTrack) {
  auto* go = GameObject::Create("SceneBank");
  // The object must stay inactive while the fixture's bank is alive, or the new bank would remove
  // its own object as a duplicate. It also lets the music list be filled before activation builds
  // the name list from it.
  go->SetActive(false);
  auto* bank = go->AddComponent<AudioMNFruit>();
  bank->m_ListMusicBG = {Tone("BG-Music-1", 2), Tone("BG-Music-2", 2), nullptr, Tone("BG-Music-3", 2)};
  Destroy(fruit->gameObject());  // the scene's own bank takes over
  Step();
  go->SetActive(true);
  ASSERT_EQ(AudioMNFruit::Instance(), bank);
  // The null entry is skipped, so positions in the two lists differ: "BG-Music-3" is index 2 here
  // but index 3 in m_ListMusicBG. The playing index refers to this name list.
  EXPECT_EQ(bank->m_ListNameMusicBG, (std::vector<std::string>{"BG-Music-1", "BG-Music-2", "BG-Music-3"}));
  EXPECT_EQ(bank->m_IndexMusicBGIsPlay, -1);
  EXPECT_TRUE(bank->m_AudioSourceBG->loop());
  EXPECT_FLOAT_EQ(bank->m_AudioSourceBG->volume(), 0.4f);
  int last = -1;
  // The first pass compares with -1 and cannot fail, leaving 39 real comparisons. Independent
  // uniform picks among three tracks would avoid a repeat that often about once in seven million
  // runs.
  for (int i = 0; i < 40; ++i) {
    bank->PlayMusicBGRD();
    EXPECT_NE(bank->m_IndexMusicBGIsPlay, last);
    last = bank->m_IndexMusicBGIsPlay;
    EXPECT_EQ(bank->m_AudioSourceBG->clip()->name(), bank->m_ListNameMusicBG[size_t(last)]);
  }
  EXPECT_TRUE(bank->m_ISPlayBG && bank->m_AudioSourceBG->isPlaying());
  bank->StopMusicBG();
  EXPECT_FALSE(bank->m_ISPlayBG || bank->m_AudioSourceBG->isPlaying());

  // One track: it plays again. None (the persistent bank): only the flag.
  bank->m_ListNameMusicBG.resize(1);
  bank->PlayMusicBGRD();
  // With a single name left, excluding the last track would leave nothing to choose, so the second
  // call has to accept index 0 again.
  bank->PlayMusicBGRD();
  EXPECT_EQ(bank->m_IndexMusicBGIsPlay, 0);
  AudioMN* mn = AudioMN::Instance();
  mn->PlayMusicBGRD();
  EXPECT_TRUE(mn->m_ISPlayBG);
  EXPECT_FALSE(mn->m_AudioSourceBG->isPlaying());
}

TEST_F(AudioBankTest, PersistentBankJoinsTheServiceObject) {
  AudioManager* service = AudioManager::Instance();
  AudioMN* mn = AudioMN::Instance();
  EXPECT_EQ(mn->gameObject(), service->gameObject());
  EXPECT_TRUE(mn->gameObject()->persistent());
  EXPECT_EQ(AudioMN::Instance(), mn);

  // FreeMemory drops everything; the next use takes the same object back in working order.
  mn->PlayAudioSetting("Take");
  mn->FreeMemory();
  EXPECT_TRUE(mn->m_AudioClipDic->empty());
  EXPECT_TRUE(mn->m_ListAudioSourceST.empty());
  mn->PlayAudioSetting("Take");  // no pool: nothing
  EXPECT_EQ(Starts("Take"), 1);
  // This call is more than a check: Instance() rebuilds the pool that FreeMemory emptied. The same
  // play request is dropped just before it and heard just after it.
  EXPECT_EQ(AudioMN::Instance(), mn);
  mn->PlayAudioSetting("Take");
  EXPECT_EQ(Starts("Take"), 2);

  mn->RemoveData();
  EXPECT_FALSE(mn->IsAlive());
  Step();
  AudioMN* fresh = AudioMN::Instance();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->gameObject()->name(), "AudioManager");
}

TEST_F(AudioBankTest, FreeMemoryAndTakingTheBankBackKeepsOneSetOfSourcesAndEndsLoops) {
  AudioMN* mn = AudioMN::Instance();
  GameObject* host = mn->gameObject();
  // Baseline for the rounds below. Sources left behind by FreeMemory, or added twice on the way
  // back, would push the count above it.
  const size_t once = host->GetComponents<AudioSource>().size();
  EXPECT_EQ(once, 7u);  // one-shot, music, pool of five
  AudioSource* oneShot = mn->m_AudioSource.get();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    mn->PlayAudioSetting("Raining", true, 0.3f, 0, nullptr);
    AudioSource* looping = mn->m_ListAudioSourceST[0].get();
    // Limits the trace to this round, so exactly one stop event must come from FreeMemory ending
    // the loop.
    ClearTrace();
    mn->FreeMemory();
    EXPECT_EQ(Events("sound_stop", "Raining").size(), 1u);
    EXPECT_FALSE(looping->isPlaying());
    Step();
    ASSERT_EQ(AudioMN::Instance(), mn);
    EXPECT_EQ(host->GetComponents<AudioSource>().size(), once);
    EXPECT_EQ(mn->m_AudioSource.get(), oneShot);
    ASSERT_EQ(mn->m_ListAudioSourceST.size(), 5u);
    for (auto& src : mn->m_ListAudioSourceST) EXPECT_TRUE(src);
  }
  // Lets waits left over from the three freed loops come due before the new pool is tried, so that
  // a late one would show up as a disturbed play.
  StepSeconds(1);
  ClearTrace();
  mn->PlayAudioSetting("Take");  // the fresh pool plays and ends as before
  EXPECT_EQ(Starts("Take"), 1);
  StepSeconds(0.2f);
  EXPECT_FALSE(mn->m_ListAudioSourceST[0]->clip());
}

TEST(AudioBankScenes, PersistentBankSurvivesSceneLoadsAndSceneCopiesGiveWay) {
  zs::test::TestWorld tw("tests/audio/fixtures");
  ASSERT_TRUE(tw->LoadSceneNow("BankA"));
  tw.Step();
  AudioMN* mn = AudioMN::Instance();
  AudioManager* service = AudioManager::Instance();
  AudioMNFruit* sceneBank = AudioMNFruit::Instance();
  ASSERT_TRUE(mn && service && sceneBank);
  // The id is saved because the scene load replaces this bank. Comparing ids avoids touching the
  // old pointer and still works if the new bank lands at the same address.
  const uint64_t sceneBankId = sceneBank->InstanceId();
  EXPECT_EQ(sceneBank->gameObject()->name(), "Bank");
  EXPECT_FLOAT_EQ(sceneBank->m_VolumeBG, 0.3f);
  EXPECT_EQ(mn->gameObject(), service->gameObject());
  AudioClipData::ST_Instance()->m_ListAudioClip = {Tone("Bonus-Item", 0.1)};
  service->AddAudioClip(Tone("Next-Pre", 0.1));
  // Playing the clip puts it in the persistent bank's cache, which the later play relies on, as
  // the next scene offers no clip list to search.
  mn->PlayAudioSetting("Bonus-Item");

  ASSERT_TRUE(tw->LoadSceneNow("BankB"));  // no AudioClipData there
  tw.Step();
  EXPECT_EQ(AudioMN::Instance(), mn);
  EXPECT_EQ(AudioManager::Instance(), service);
  EXPECT_TRUE(service->DoExist("Next-Pre"));
  AudioMNFruit* nextBank = AudioMNFruit::Instance();
  ASSERT_TRUE(nextBank);
  EXPECT_NE(nextBank->InstanceId(), sceneBankId);  // rebuilt with the scene
  EXPECT_EQ(nextBank->gameObject()->name(), "Bank");
  int named = 0;
  // Counts objects by name over the whole world, since Instance() alone would not reveal a second
  // service object left beside the first.
  tw->ForEachObject([&](GameObject* o) { named += o->name() == "AudioManager"; });
  EXPECT_EQ(named, 1);  // the scene's copy removed itself
  tw.ClearTrace();
  mn->PlayAudioSetting("Bonus-Item");  // cached before the load
  EXPECT_TRUE(tw.HasTrace("\"clip\":\"Bonus-Item\",\"obj\":\"AudioManager\""));
  EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(AudioBankTest, ASecondSceneBankRemovesItsOwnObject) {
  auto* other = GameObject::Create("Bank2");
  other->AddComponent<AudioMNFruit>();
  // Checked without a step: the object is active, so the bank starts inside AddComponent, finds
  // the singleton taken and gives up its object at once.
  EXPECT_FALSE(other->IsAlive());
  EXPECT_EQ(AudioMNFruit::Instance(), fruit);
}

}  // namespace

TEST_F(AudioBankTest, PoolVolumeFadesByNameAndAddAudioClipCachesOnce) {
  fruit->PlayAudioSetting("Raining", true, 1, 0, nullptr);
  fruit->PlayAudioSetting("Raining", true, 1, 0, nullptr);
  AudioSource* first = fruit->m_ListAudioSourceST[0].get();
  AudioSource* second = fruit->m_ListAudioSourceST[1].get();
  // Fades from 1 to 0.2 over half a second. The check at 0.25 s wants a value strictly between the
  // two, which rules out a jump; the one at 0.55 s wants the target reached.
  fruit->SetVolumeAudioST("Raining", 0.2f, 0.5f);
  fruit->SetVolumeAudioST("Nothing", 0, 0.5f);  // no source holds it: nothing happens
  StepSeconds(0.25f);
  EXPECT_GT(first->volume(), 0.2f);
  EXPECT_LT(first->volume(), 1.f);
  StepSeconds(0.3f);
  EXPECT_NEAR(first->volume(), 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(second->volume(), 1);  // only the first source holding the clip
  EXPECT_TRUE(first->isPlaying());       // a fade does not stop

  // Cached under the clip's own name, once; a name without a clip is not cached.
  fruit->AddAudioClip("Win");
  AudioClipPtr cached = fruit->m_AudioClipDic->at("Win");
  // A different "Win" is placed ahead of the old one, so a fresh lookup by name would return the
  // new clip. Getting the old pointer back shows that the cached entry was kept.
  data->m_ListAudioClip.insert(data->m_ListAudioClip.begin(), Tone("Win", 2));
  fruit->AddAudioClip("Win");
  EXPECT_EQ(fruit->m_AudioClipDic->at("Win"), cached);
  fruit->AddAudioClip("Missing");
  EXPECT_FALSE(fruit->m_AudioClipDic->count("Missing"));
}
