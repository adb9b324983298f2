// Sources under the null device: timing by game time, loops, pauses, one-shots, trace.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/routine/routine.h"
#include "platform/trace/trace.h"

using namespace zs;

namespace {

// Steps the world one fixed frame at a time and checks where sources stand in game time, so
// lengths turn into frame counts: 0.5 s is 30 steps. A source's position moves in World::Step and
// needs no mixing; one test mixes by hand to check for silence. What started and stopped is read
// back from trace lines, which the fixture captures in memory, and Events picks them by kind.
constexpr float kDt = 1.f / 60;

AudioClipPtr Tone(const char* name, double seconds, int hz = 22050, float value = 0.5f) {
  // Rounded to whole samples, so the clip can differ a little from `seconds`: 1/60 s at 22050 Hz
  // is 367.5 samples. A test that needs the exact length asks the clip.
  int n = int(std::lround(seconds * hz));
  auto c = AudioClip::Create(name, n, 1, hz);
  c->SetData(std::vector<float>(size_t(n), value), 0);
  return c;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace::CaptureInMemory(true);
    Trace::ClearLines();
  }
  void TearDown() override {
    // The trace is shared by the whole process, so capture is switched off and the lines dropped
    // before the next test.
    Trace::CaptureInMemory(false);
    Trace::ClearLines();
  }
  AudioSource* MakeSource(const char* obj, AudioClipPtr clip) {
    auto* s = GameObject::Create(obj)->AddComponent<AudioSource>();
    s->playOnAwake(false);
    s->clip(std::move(clip));
    return s;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  /// Frames stepped until `s` stops playing (cap 10000).
  int FramesUntilSilent(AudioSource* s) {
    int n = 0;
    // The cap ends the loop for a source that never stops, such as a looping one; a source already
    // silent gives 0.
    while (s->isPlaying() && n < 10000) {
      Step();
      ++n;
    }
    return n;
  }
  std::vector<std::string> Events(const char* kind) const {
    std::vector<std::string> out;
    // The closing quote belongs to the key: without it "sound" would also match "sound_stop".
    std::string key = std::string("\"ev\":\"") + kind + "\"";
    for (auto& l : Trace::Lines())
      if (l.find(key) != std::string::npos) out.push_back(l);
    return out;
  }
  World w;
};

}  // namespace

TEST_F(AudioSourceTest, ClipEndsInTheFrameARoutineWaitingItsLengthResumes) {
  // Lengths that fall on, just after and between frame boundaries, at two rates.
  struct Case {
    double seconds;
    int hz;
  };
  for (Case k :
       {Case{1.0, 22050}, Case{0.5, 44100}, Case{0.25 + 1.0 / 22050, 22050}, Case{0.1, 48000}, Case{1.0 / 60, 22050}}) {
    auto clip = Tone("T", k.seconds, k.hz);
    auto* s = MakeSource("Src", clip);
    Step();
    uint64_t resumed = 0;
    const uint64_t startFrame = w.frameCount() + 1;
    struct Waiter : Component {
      // Records the frame on which the wait ended, to hold against the frame on which the clip
      // ended.
      Routine Wait(float t, World* w, uint64_t* out) {
        co_await WaitForSeconds{t};
        *out = w->frameCount();
      }
    };
    auto* waiter = s->gameObject()->AddComponent<Waiter>();
    s->gameObject()->AddComponent<Waiter>();
    // Both start inside the same frame's update pass.
    struct Starter : Component {
      AudioSource* src;
      Waiter* waiter;
      float len;
      uint64_t* out;
      World* world;
      bool done = false;
      // Play and the routine start in one Update call, so both waits count from the same frame;
      // `done` keeps later frames from starting them again.
      void Update() override {
        if (done) return;
        done = true;
        src->Play();
        waiter->StartCoroutine(waiter->Wait(len, world, out));
      }
    };
    auto* st = s->gameObject()->AddComponent<Starter>();
    st->src = s;
    st->waiter = waiter;
    st->len = clip->length();
    st->out = &resumed;
    st->world = &w;
    Step();  // Starter starts and plays in this frame
    ASSERT_TRUE(s->isPlaying());
    // The frame in which Play was called counts as the extra 1 and is taken off again in the
    // check.
    int frames = 1 + FramesUntilSilent(s);
    // 0.1 s held as a float is slightly above 0.1, and times 60 slightly above 6; taking off 1e-6
    // first keeps the ceiling at 6 instead of 7. A length truly between frames still rounds up.
    const int expected = int(std::ceil((double(clip->length()) - 1e-6) * 60));
    EXPECT_EQ(frames - 1, expected) << k.seconds << " s at " << k.hz << " Hz";
    EXPECT_EQ(w.frameCount(), resumed) << "the routine and the clip end in the same frame, " << k.seconds << " s";
    EXPECT_EQ(s->time(), 0.f) << "a clip that ended is back at its start";
    (void)startFrame;
    Destroy(s->gameObject());
    Step();
  }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsPosition) {
  auto* s = MakeSource("Music", Tone("Loop", 0.5));
  s->loop(true);
  s->Play();
  Step(45);  // 0.75 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 1e-3);
  // 600 steps are 10 s, another 20 rounds, so the wrap must hold over many passes.
  Step(600);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.5f);
  EXPECT_EQ(s->timeSamples(), int(s->time() * 22050));
}

TEST_F(AudioSourceTest, PauseAndGlobalPauseFreezeWithoutStopping) {
  auto* s = MakeSource("Voice", Tone("Hello", 1.0));
  s->Play();
  Step(12);  // played between frames: time runs from the next frame on
  EXPECT_NEAR(s->time(), 0.2f, 1e-3);

  s->Pause();
  Step(120);
  EXPECT_FALSE(s->isPlaying()) << "a paused source reports not playing";
  EXPECT_NEAR(s->time(), 0.2f, 1e-3);
  s->UnPause();
  Step(6);
  EXPECT_NEAR(s->time(), 0.3f, 1e-3);

  AudioListener::pause(true);
  Step(120);
  EXPECT_TRUE(s->isPlaying()) << "the global pause keeps sources playing";
  EXPECT_NEAR(s->time(), 0.3f, 1e-3);
  std::vector<float> out(512 * 2, 1.f);
  w.Sys<AudioSystem>()->MixOffline(out.data(), 512);  // the pause's short fade-out plays first
  w.Sys<AudioSystem>()->MixOffline(out.data(), 512);
  EXPECT_EQ(out, std::vector<float>(out.size(), 0.f)) << "nothing audible under the global pause";
  AudioListener::pause(false);
  // 12 and 6 frames were played before, 0.3 s of the 1 s clip; the 240 paused frames count for
  // nothing.
  EXPECT_EQ(FramesUntilSilent(s), 42) << "0.7 s left";
}

TEST_F(AudioSourceTest, DisabledInactiveOrEmptySourcesNeverStart) {
  auto* off = MakeSource("Off", Tone("A", 0.5));
  // Three ways to be unable to play: component disabled, object inactive, no clip. The calls must
  // do nothing and leave no trace event.
  off->enabled(false);
  off->Play();
  auto* hidden = MakeSource("Hidden", Tone("B", 0.5));
  hidden->gameObject()->SetActive(false);
  hidden->Play();
  auto* empty = MakeSource("Empty", nullptr);
  empty->Play();
  empty->PlayOneShot(nullptr);
  off->PlayOneShot(Tone("C", 0.5));
  Step();
  for (AudioSource* s : {off, hidden, empty}) EXPECT_FALSE(s->isPlaying()) << s->GetName();
  EXPECT_TRUE(Events("sound").empty());

  // Disabling a playing source stops it, without a stop event (code did not call Stop).
  auto* on = MakeSource("On", Tone("D", 0.5));
  on->Play();
  Step();
  on->enabled(false);
  EXPECT_FALSE(on->isPlaying());
  EXPECT_TRUE(Events("sound_stop").empty());
  on->enabled(true);
  Step();
  EXPECT_FALSE(on->isPlaying()) << "re-enabling does not resume";
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTheSameSource) {
  auto shot = Tone("Bonus-Item", 0.5);
  auto* s = MakeSource("AudioManager", Tone("Bed", 0.25));
  s->volume(0.8f);
  s->Play();
  s->PlayOneShot(shot, 0.5f);
  Step(10);
  s->PlayOneShot(shot);  // a second copy, started 10 frames later
  EXPECT_EQ(w.Sys<AudioSystem>()->ActiveSourceCount(), 1u);
  int frames = FramesUntilSilent(s);
  // The bed ends at frame 15 and the first shot at 30; the second began at 10 and ends at 40, 30
  // frames from here.
  EXPECT_EQ(frames, 30) << "silent once the later one-shot has played its 0.5 s";

  auto starts = Events("sound");
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NE(starts[0].find(R"("ev":"sound","clip":"Bed","obj":"AudioManager","vol":0.8,"loop":false)"),
            std::string::npos)
      << starts[0];
  // The traced volume is the source's times the shot's scale, 0.8 * 0.5 = 0.4; the later shot
  // gives no scale and shows 0.8.
  EXPECT_NE(starts[1].find(R"("clip":"Bonus-Item","obj":"AudioManager","vol":0.4,"loop":false)"), std::string::npos)
      << starts[1];
  EXPECT_NE(starts[2].find(R"("vol":0.8)"), std::string::npos) << starts[2];
}

TEST_F(AudioSourceTest, StopTracesOnlyWhatWasAudibleAndRewinds) {
  auto* s = MakeSource("Pool", Tone("Raining", 2.0));
  s->loop(true);
  s->Stop();  // nothing playing: no event
  s->Play();
  Step(30);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
  auto stops = Events("sound_stop");
  // One event for two Stop calls: the first came before anything played.
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_NE(stops[0].find(R"("ev":"sound_stop","clip":"Raining","obj":"Pool")"), std::string::npos) << stops[0];
  EXPECT_NE(Events("sound")[0].find(R"("loop":true)"), std::string::npos);
}

TEST_F(AudioSourceTest, PositionSetWhileStoppedIsWherePlayStarts) {
  auto* s = MakeSource("Src", Tone("Long", 1.0));
  s->time(0.5f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  s->Play();
  EXPECT_EQ(FramesUntilSilent(s), 30);
  s->Play();
  Step(30);
  // One step covers 367.5 samples, so from the last sample the clip ends within it.
  s->timeSamples(22050 - 1);  // a jump to the last frame while playing
  Step(1);
  EXPECT_FALSE(s->isPlaying());
  s->timeSamples(999999);
  EXPECT_EQ(s->timeSamples(), 22049) << "clamped to the clip";
}

TEST_F(AudioSourceTest, PlayOnAwakeCountsFieldsSetAfterCreation) {
  auto* go = GameObject::Create("BG");
  auto* s = go->AddComponent<AudioSource>();  // playOnAwake defaults to on
  // The source first plays in the Step below, not in AddComponent, so the clip and loop set here
  // still count.
  s->clip(Tone("Peace-Innocence-Of-A-Child-cut", 0.5));
  s->loop(true);
  Step();
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  Step();
  EXPECT_TRUE(s->isPlaying()) << "plays again when re-activated";
  EXPECT_EQ(Events("sound").size(), 2u);
}

TEST_F(AudioSourceTest, ChangingTheClipOrDestroyingTheObjectEndsThePlay) {
  auto* s = MakeSource("Src", Tone("One", 1.0));
  s->Play();
  Step(5);
  s->clip(Tone("Two", 1.0));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->PlayOneShot(Tone("Three", 1.0));
  Step(5);
  auto* sys = w.Sys<AudioSystem>();
  // The main play of Two and the shot; the voice of One went with the clip change.
  EXPECT_EQ(sys->mixer().VoiceCount(), 2u);
  Destroy(s->gameObject());
  Step();
  EXPECT_EQ(sys->ActiveSourceCount(), 0u);
  EXPECT_EQ(sys->mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ContentFieldsReachTheSource) {
  const TypeInfo* t = ComponentRegistry::Get().Find("AudioSource");
  ASSERT_TRUE(t);
  auto* s = MakeSource("Src", nullptr);
  ReadContext ctx(&w, "scene.json");
  auto clip = AudioClip::Create("Made", 100, 1, 22050);
  // Goes through the field's own codec both ways, and must come back as the same clip.
  ASSERT_TRUE(t->Field("clip")->read(*s, FieldCodec<AudioClipPtr>::Write(clip, {}), ctx));
  ASSERT_TRUE(t->Field("volume")->read(*s, Value(0.3), ctx));
  ASSERT_TRUE(t->Field("loop")->read(*s, Value(true), ctx));
  ASSERT_TRUE(t->Field("mute")->read(*s, Value(true), ctx));
  EXPECT_EQ(s->clip(), clip);
  EXPECT_FLOAT_EQ(s->volume(), 0.3f);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->mute());
  ASSERT_TRUE(t->Field("playOnAwake"));
  ASSERT_TRUE(t->Field("pitch"));
  // Content meets the setters' bounds: each value outside them is one error and changes nothing
  // (a negative pitch would play backwards from before the first sample).
  struct Bad {
    const char* field;
    double v;
  } bad[] = {{"pitch", -1}, {"pitch", 4}, {"volume", -0.5}, {"volume", 2}};
  for (const Bad& b : bad) {
    ReadContext c(&w, "scene.json");
    // An out-of-range value still reads as true; the refusal shows only in the context's error
    // count, so each case takes a fresh context.
    EXPECT_TRUE(t->Field(b.field)->read(*s, Value(b.v), c)) << b.field << " " << b.v;
    EXPECT_EQ(c.errors, 1) << b.field << " " << b.v;
  }
  EXPECT_FLOAT_EQ(s->volume(), 0.3f);
  EXPECT_FLOAT_EQ(s->pitch(), 1.f);
}
