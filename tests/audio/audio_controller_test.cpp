// Named sources: restart rules, explicit and cached volumes, black list, duplicates, turning
// entries off, fade-out and the entry list edits.
#include "audio/audio_controller.h"

#include "audio_fixture.h"

using namespace zs;
using namespace audio_test;

namespace {

class AudioControllerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    auto* go = GameObject::Create("Page");
    ctr = go->AddComponent<AudioController>();
    bell = Entry(go, "Bell", 0.6f);
    drum = Entry(go, "Drum", 0.8f);
    bell2 = Entry(go, "Bell", 0.5f);
    ctr->p_MasterVolume = 0.5f;
    Step();  // first run: cached volumes and duplicates
  }
  AudioSource* Entry(GameObject* go, const std::string& name, float vol) {
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake(false);
    s->clip(Tone(name, 0.5));
    s->volume(vol);
    ctr->AddAudioInfo(s, name);
    return s;
  }
  AudioController* ctr = nullptr;
  AudioSource *bell = nullptr, *drum = nullptr, *bell2 = nullptr;
};

TEST_F(AudioControllerTest, RestartRulesAndVolumes) {
  ASSERT_EQ(ctr->m_audioSourceDupliList.size(), 2u);
  EXPECT_EQ(ctr->m_soundVolumeCacher, (std::vector<float>{0.6f, 0.8f, 0.5f}));

  // Two-argument form: the first entry of the name, cached volume x master.
  EXPECT_EQ(ctr->PlayAudioName("Bell", false), bell);
  EXPECT_FLOAT_EQ(bell->volume(), 0.3f);
  EXPECT_FALSE(bell2->isPlaying());
  Step(10);
  const int posBefore = bell->timeSamples();
  ASSERT_GT(posBefore, 0);
  // Playing, not looping: restarted from the beginning.
  ClearTrace();
  EXPECT_EQ(ctr->PlayAudioName("Bell", false), bell);
  EXPECT_EQ(bell->timeSamples(), 0);
  EXPECT_EQ(Events("sound_stop", "Bell").size(), 1u);
  EXPECT_EQ(Starts("Bell"), 1);

  // Playing and looping: left running, no new start.
  ctr->PlayAudioName("Drum", true, 0.9f, false);
  EXPECT_FLOAT_EQ(drum->volume(), 0.9f);  // explicit volume, no master factor
  Step(10);
  ClearTrace();
  EXPECT_EQ(ctr->PlayAudioName("Drum", true), drum);
  EXPECT_GT(drum->timeSamples(), 0);
  EXPECT_EQ(Starts("Drum"), 0);

  // ignorePlayingSound: a playing one-shot is not restarted and there is no result.
  EXPECT_EQ(ctr->PlayAudioName("Bell", false, 1, true), nullptr);
  EXPECT_GT(bell->timeSamples(), 0);
  EXPECT_EQ(ctr->PlayAudioName("Nope", false), nullptr);
}

TEST_F(AudioControllerTest, BlacklistRefusesEveryPlayUntilCleared) {
  ctr->RegisterBlacklist("Bell");
  ctr->RegisterBlacklist("Bell");
  EXPECT_EQ(ctr->m_blacklist.size(), 1u);
  EXPECT_EQ(ctr->PlayAudioName("Bell", false), nullptr);
  EXPECT_EQ(ctr->PlayAudioName("Bell", false, 1, false), nullptr);
  ctr->PlayAudioNameDuplicated("Bell", false, 1);
  EXPECT_EQ(Starts("Bell"), 0);
  ctr->ClearBlacklist();
  EXPECT_EQ(ctr->PlayAudioName("Bell", false), bell);
}

TEST_F(AudioControllerTest, DuplicatesCopyEveryEntryOfTheNameAndDropWhenBusy) {
  ctr->PlayAudioNameDuplicated("Bell", true, 0.8f);
  auto& d = ctr->m_audioSourceDupliList;
  EXPECT_TRUE(d[0]->isPlaying() && d[1]->isPlaying());
  EXPECT_EQ(d[0]->clip(), bell->clip());
  EXPECT_EQ(d[1]->clip(), bell2->clip());
  EXPECT_FALSE(d[0]->loop());             // copies always play once
  EXPECT_FLOAT_EQ(d[0]->volume(), 0.4f);  // master x volume
  EXPECT_FALSE(bell->isPlaying());
  ctr->PlayAudioNameDuplicated("Drum", false, 1);  // both duplicates busy: dropped
  EXPECT_EQ(Starts("Drum"), 0);
}

TEST_F(AudioControllerTest, TurnedOffEntriesNeverStartButAreReturned) {
  ctr->TurnOff("Bell");
  EXPECT_EQ(ctr->PlayAudioName("Bell", true), bell);
  EXPECT_FALSE(bell->isPlaying());
  EXPECT_TRUE(bell->loop());
  ctr->TurnOnAll();
  ctr->PlayAudioName("Bell", false);
  EXPECT_TRUE(bell->isPlaying());
  ctr->TurnOffAll();
  EXPECT_FALSE(bell->isPlaying());  // disabling a source stops it
}

TEST_F(AudioControllerTest, FadeOutThenStopAndMuteFlags) {
  ctr->PlayAudioName("Bell", true, 1, false);
  ctr->DecreaseVolumnAndStop("Bell", 0, 0.5f);
  StepSeconds(0.25f);
  EXPECT_TRUE(bell->isPlaying());
  EXPECT_LT(bell->volume(), 1.f);
  EXPECT_GT(bell->volume(), 0.f);
  StepSeconds(0.3f);
  EXPECT_FALSE(bell->isPlaying());
  EXPECT_FALSE(bell->loop());

  ctr->Mute();
  EXPECT_TRUE(bell->mute() && drum->mute() && bell2->mute());
  EXPECT_FALSE(ctr->m_audioSourceDupliList[0]->mute());
  ctr->UnMute();
  EXPECT_FALSE(bell->mute());
  ctr->SetVolume(0.2f);
  EXPECT_FLOAT_EQ(drum->volume(), 0.2f);
  EXPECT_FLOAT_EQ(ctr->m_soundVolumeCacher[1], 0.8f);
}

TEST_F(AudioControllerTest, RemovingAnEntryAndMismatchedListsAreSafe) {
  ctr->RemoveAudioInfo(bell, "Bell");
  // The second Bell entry is now the first of its name.
  EXPECT_EQ(ctr->PlayAudioName("Bell", false), bell2);
  ctr->m_audioNameList.push_back("Orphan");  // a name without a source
  EXPECT_EQ(ctr->PlayAudioName("Orphan", false), nullptr);
  ctr->Stop("Orphan");
  ctr->StopAll();
  EXPECT_FALSE(bell2->isPlaying());
}

}  // namespace
