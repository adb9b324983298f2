// Sound players: event-name suffix rules of the three variants, volume 0, silence while
// frozen or switched off, names routed to the persistent bank, and real skeleton events with
// delayed set-up, muting and constraints.
#include "audio/stb_sound_player.h"

#include "audio/audio_clip_data.h"
#include "audio/audio_mn.h"
#include "audio_fixture.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_data.h"

using namespace zs;
using namespace audio_test;

namespace {

// Page: 1 s; "Bell_LOOP" at 0.1 s, "Drum" at 0.2 s. Other: 0.5 s, "Drum" at 0.1 s.
const char* kPage = R"({
  "skeleton": { "spine": "4.2.40" },
  "bones": [ { "name": "root" } ],
  "events": { "Bell_LOOP": {}, "Drum": { "volume": 0.5 } },
  "animations": {
    "Page": { "events": [ { "time": 0.1, "name": "Bell_LOOP" }, { "time": 0.2, "name": "Drum" } ] },
    "Other": { "events": [ { "time": 0.1, "name": "Drum" } ] }
  }
})";

SkeletonDataPtr PageData() {
  std::string err;
  auto d = SkeletonJson::Read(kPage, nullptr, "page.json", &err);
  EXPECT_TRUE(d) << err;
  return d;
}

enum class Heard { Once, Loop, Copy, Fade, Nothing };

struct SuffixCase {
  const char* event;
  Heard standard;  // StbSoundPlayer and StbSoundPlayerAlphabet
  Heard fruits;    // StbSoundPlayerFruits
};

const SuffixCase kSuffixCases[] = {
    {"Bell", Heard::Once, Heard::Once},
    {"Bell_LOOP", Heard::Loop, Heard::Loop},
    {"Bell_loop", Heard::Loop, Heard::Loop},
    {"Bell_CONT", Heard::Copy, Heard::Loop},
    {"Bell_STOP", Heard::Fade, Heard::Loop},
    {"Bell_x", Heard::Once, Heard::Loop},
    {"Bell_", Heard::Once, Heard::Loop},
    {"Bell_LOOP_2", Heard::Once, Heard::Loop},
    {"Gong_LOOP", Heard::Nothing, Heard::Nothing},
};

class SoundPlayerTest : public AudioTest {
 protected:
  /// An object with a skeleton (not animating), a controller with Bell and Drum, and player P.
  template <class P>
  P* Make(bool withSkeleton = true) {
    go = GameObject::Create("Page");
    if (withSkeleton) {
      skel = go->AddComponent<SkeletonAnimation>();
      skel->InitializeWith(PageData());
    }
    ctr = go->AddComponent<AudioController>();
    for (const char* name : {"Bell", "Drum"}) {
      auto* s = go->AddComponent<AudioSource>();
      s->playOnAwake(false);
      s->clip(Tone(name, 2));
      ctr->AddAudioInfo(s, name);
    }
    bell = ctr->m_audioSourceList[0].get();
    drum = ctr->m_audioSourceList[1].get();
    P* p = go->AddComponent<P>();
    Step();
    return p;
  }
  /// An inactive object (so a player added next waits for activation) with a skeleton and a
  /// controller holding one 1-second Drum; returns the Drum's source.
  AudioSource* MakeInactiveDrumPage(const char* name) {
    go = GameObject::Create(name);
    go->SetActive(false);
    skel = go->AddComponent<SkeletonAnimation>();
    skel->InitializeWith(PageData());
    ctr = go->AddComponent<AudioController>();
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake(false);
    s->clip(Tone("Drum", 1));
    ctr->AddAudioInfo(s, "Drum");
    return s;
  }
  bool DupliPlaying() const {
    for (auto& d : ctr->m_audioSourceDupliList)
      if (d->isPlaying()) return true;
    return false;
  }
  template <class P>
  void CheckSuffixes(bool fruits) {
    for (const SuffixCase& c : kSuffixCases) {
      SCOPED_TRACE(c.event);
      P* p = Make<P>();
      // A looping Bell first, so a fade has something to end.
      const Heard want = fruits ? c.fruits : c.standard;
      if (want == Heard::Fade) p->ProcessEventSpine("Bell_LOOP", 1);
      p->ProcessEventSpine(c.event, 1);
      switch (want) {
        case Heard::Once:
          EXPECT_TRUE(bell->isPlaying() && !bell->loop());
          break;
        case Heard::Loop:
          EXPECT_TRUE(bell->isPlaying() && bell->loop());
          break;
        case Heard::Copy:
          EXPECT_FALSE(bell->isPlaying());
          EXPECT_TRUE(DupliPlaying());
          break;
        case Heard::Fade:
          EXPECT_TRUE(bell->isPlaying());
          StepSeconds(0.55f);
          EXPECT_FALSE(bell->isPlaying());
          break;
        case Heard::Nothing:
          EXPECT_FALSE(bell->isPlaying() || drum->isPlaying() || DupliPlaying());
          break;
      }
      Destroy(go);
      Step();
    }
  }
  GameObject* go = nullptr;
  SkeletonAnimation* skel = nullptr;
  AudioController* ctr = nullptr;
  AudioSource *bell = nullptr, *drum = nullptr;
};

TEST_F(SoundPlayerTest, SuffixRulesOfEachVariant) {
  {
    SCOPED_TRACE("StbSoundPlayer");
    CheckSuffixes<StbSoundPlayer>(false);
  }
  {
    SCOPED_TRACE("StbSoundPlayerAlphabet");
    CheckSuffixes<StbSoundPlayerAlphabet>(false);
  }
  {
    SCOPED_TRACE("StbSoundPlayerFruits");
    CheckSuffixes<StbSoundPlayerFruits>(true);
  }
}

TEST_F(SoundPlayerTest, AudioPrefixIsDroppedByTheStoryPlayerOnly) {
  EXPECT_EQ(StbSoundPlayer::TrimEventName("AUDIO_Bell_AUDIO_LOOP"), "Bell_LOOP");
  auto* p = Make<StbSoundPlayer>();
  p->ProcessEventSpine("AUDIO_Bell", 1);
  EXPECT_TRUE(bell->isPlaying());
  Destroy(go);
  Step();
  auto* a = Make<StbSoundPlayerAlphabet>();
  a->ProcessEventSpine("AUDIO_Bell", 1);  // sound "AUDIO": no such entry
  EXPECT_FALSE(bell->isPlaying());
}

TEST_F(SoundPlayerTest, EventVolumeZeroMeansFull) {
  auto* p = Make<StbSoundPlayer>();
  p->ProcessEventSpine("Bell", 0);
  EXPECT_FLOAT_EQ(bell->volume(), 1);
  p->ProcessEventSpine("Drum", 0.4f);
  EXPECT_FLOAT_EQ(drum->volume(), 0.4f);
}

TEST_F(SoundPlayerTest, SilentWhenFrozenOrSwitchedOff) {
  auto* p = Make<StbSoundPlayer>();
  skel->timeScale = 0;
  p->ProcessEventSpine("Bell", 1);
  skel->timeScale = 1;
  p->IsActive(false);
  p->ProcessEventSpine("Bell", 1);
  EXPECT_FALSE(bell->isPlaying());
  Destroy(go);
  Step();

  auto* f = Make<StbSoundPlayerFruits>();
  int before = 0;
  f->OnPlaySound = Unowned([&] { ++before; });
  f->p_IsAutoPlay = false;
  f->ProcessEventSpine("Bell", 1);
  EXPECT_FALSE(bell->isPlaying());
  EXPECT_TRUE(f->IsSetuped());  // the event was heard, only not played
  f->p_IsAutoPlay = true;
  f->ProcessEventSpine("Bell", 1);
  EXPECT_TRUE(bell->isPlaying());
  EXPECT_EQ(before, 1);
}

TEST_F(SoundPlayerTest, FruitPlayerRoutesListedNamesToThePersistentBank) {
  auto* data = GameObject::Create("Clips")->AddComponent<AudioClipData>();
  data->m_ListAudioClip = {Tone("Spray", 0.3)};
  auto* f = Make<StbSoundPlayerFruits>(false);
  Destroy(ctr);  // no controller: routed names still play
  Step();
  f->m_ListNamePlayAudioCtr2 = {"Spray"};
  f->ProcessEventSpine("Spray_ON", 0.6f);
  f->ProcessEventSpine("Bell", 1);
  auto spray = Events("sound", "Spray");
  ASSERT_EQ(spray.size(), 1u);
  EXPECT_NE(spray[0].find("\"obj\":\"AudioManager\",\"vol\":0.6,\"loop\":true"), std::string::npos) << spray[0];
  EXPECT_EQ(Starts("Bell"), 0);
}

TEST_F(SoundPlayerTest, RealEventsAfterAutomaticAndDelayedSetUp) {
  auto* p = Make<StbSoundPlayer>();
  ASSERT_TRUE(p->p_skeAnim && p->p_audioController);
  skel->state()->SetAnimation(0, "Page", false);
  StepSeconds(0.3f);
  EXPECT_TRUE(bell->isPlaying() && bell->loop());
  EXPECT_TRUE(drum->isPlaying());
  EXPECT_FLOAT_EQ(drum->volume(), 0.5f);  // the event's own volume
  Destroy(go);
  Step();

  // The alphabet player freezes the skeleton it found until it listens (here after 0.5 s).
  AudioSource* s = MakeInactiveDrumPage("Letter");
  auto* a = go->AddComponent<StbSoundPlayerAlphabet>();
  a->p_autoSetup = false;
  a->p_delayTimeSetup = 0.5f;
  go->SetActive(true);
  EXPECT_EQ(skel->timeScale, 0);
  skel->state()->SetAnimation(0, "Other", false);
  StepSeconds(0.4f);
  EXPECT_EQ(skel->timeScale, 0);
  EXPECT_FALSE(s->isPlaying());
  StepSeconds(0.3f);
  EXPECT_EQ(skel->timeScale, 1);
  StepSeconds(0.2f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(a->IsSetuped());
}

TEST_F(SoundPlayerTest, MutedAtStartThenUnmutedWithARestart) {
  AudioSource* s = MakeInactiveDrumPage("Page");
  auto* p = go->AddComponent<StbSoundPlayer>();
  p->p_turnOffSound = true;
  p->p_unmuteAffter = 0.5f;
  p->p_reset = true;
  go->SetActive(true);
  skel->state()->SetAnimation(0, "Other", false);
  StepSeconds(0.3f);
  EXPECT_TRUE(s->isPlaying() && s->mute());
  StepSeconds(0.3f);
  EXPECT_FALSE(s->mute());
  // Restarted at the unmute: the event fires again 0.1 s later.
  ClearTrace();
  StepSeconds(0.15f);
  EXPECT_EQ(Starts("Drum"), 1);
}

TEST_F(SoundPlayerTest, ConstraintsLimitPlaysAndResetOnANewAnimation) {
  auto* p = Make<StbSoundPlayer>();
  int used = 0;
  p->RegisterAudioConstraint("Drum", 0, Unowned([&] { ++used; }));
  p->RegisterAudioConstraint("Drum", 5, nullptr);  // already constrained: ignored
  EXPECT_EQ(p->m_AudioConstraintDic.at("Drum").DefaultLoopCount(), 0);
  EXPECT_TRUE(p->IsAbleToPlay("Drum"));
  EXPECT_TRUE(p->IsAbleToPlay("Bell"));
  p->PlaySound("Drum");
  EXPECT_EQ(p->m_AudioConstraintDic.at("Drum").Audio_Source(), drum);
  drum->Stop();
  Step(3);  // stopped: the allowance runs out, then the callback runs once
  EXPECT_FALSE(p->IsAbleToPlay("Drum"));
  EXPECT_EQ(used, 1);
  ClearTrace();
  p->PlaySound("Drum");
  EXPECT_EQ(Starts("Drum"), 0);
  // A differently named animation starting resets every constraint.
  skel->state()->SetAnimation(0, "Other", false);
  Step();
  EXPECT_TRUE(p->IsAbleToPlay("Drum"));
  p->RemoveAudioConstraint("Drum");
  EXPECT_TRUE(p->m_AudioConstraintDic.empty());
}

// A failed reload drops the state; the next good load builds a new one, usually where the freed
// one was. The player must hear the new state and, leaving, take off only its own listener.
TEST_F(SoundPlayerTest, ASkeletonRebuiltAfterAFailedReloadIsStillHeard) {
  Log::SetStderrEnabled(false);
  auto* p = Make<StbSoundPlayer>();
  const uint64_t serialBefore = skel->state()->serial();
  skel->skeletonDataAsset = "skeletons/no-such-page";
  EXPECT_FALSE(skel->Initialize(true));
  skel->InitializeWith(PageData());
  ASSERT_TRUE(skel->state());
  EXPECT_NE(skel->state()->serial(), serialBefore);
  int othersHeard = 0;  // joins first: it gets the id the player had on the old state
  AnimationListeners other;
  other.event = Unowned<TrackEntry&, const Event&>([&](TrackEntry&, const Event&) { ++othersHeard; });
  skel->state()->AddListener(std::move(other));

  Step();
  skel->state()->SetAnimation(0, "Other", false);
  StepSeconds(0.2f);
  EXPECT_TRUE(drum->isPlaying());
  EXPECT_EQ(othersHeard, 1);

  Destroy(p);
  Step();
  drum->Stop();
  ClearTrace();
  skel->state()->SetAnimation(0, "Other", false);
  StepSeconds(0.2f);
  EXPECT_EQ(othersHeard, 2);
  EXPECT_EQ(Starts("Drum"), 0);

  // Gone, it follows no further rebuild either.
  EXPECT_EQ(skel->stateRebuilt.size(), 0u);
  skel->InitializeWith(PageData());
  skel->state()->SetAnimation(0, "Other", false);
  StepSeconds(0.2f);
  EXPECT_EQ(Starts("Drum"), 0);
  Log::SetStderrEnabled(true);
}

}  // namespace
