// The mixer, rendered offline: sums, resampling, loops, one-shots, gain and the soft clip.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/pause_log_device.h"

using namespace zs;

namespace {

// Renders sound by hand and compares the samples with worked values. A test builds sources over
// constant or ramp clips, calls Mix for a number of frames and reads interleaved stereo, left at 2
// * i and right at 2 * i + 1. All clips but the 24 kHz ramp are made at this rate, so one clip
// frame is one output frame. Game time moves apart from the mixer, through World::Step, so a test
// that compares the two advances both.
constexpr int kRate = 48000;

// `values` is interleaved, so the frame count is its size over the channels: 2000 values in two
// channels make 1000 frames.
AudioClipPtr Clip(const char* name, int channels, int hz, std::vector<float> values) {
  auto c = AudioClip::Create(name, int(values.size()) / channels, channels, hz);
  c->SetData(values, 0);
  return c;
}
AudioClipPtr Dc(const char* name, int frames, float v, int hz = kRate) {
  return Clip(name, 1, hz, std::vector<float>(size_t(frames), v));
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = w.Sys<AudioSystem>();
    sys->UseDevice(std::make_unique<NullAudioDevice>());
    sys->mixer().SetOutputRate(kRate);
  }
  AudioSource* Source(const char* name) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->playOnAwake(false);
    return s;
  }
  std::vector<float> Mix(int frames) {
    // 99 is far outside the mixer's range, so a sample the mixer leaves unwritten fails the checks
    // instead of passing as silence.
    std::vector<float> out(size_t(frames) * 2, 99.f);
    sys->MixOffline(out.data(), frames);
    return out;
  }
  World w;
  AudioSystem* sys = nullptr;
};

}  // namespace

TEST_F(MixerTest, TwoSourcesAndAOneShotSumPerChannel) {
  auto* a = Source("A");
  a->clip(Dc("Mono", 1000, 0.25f));
  a->volume(0.5f);
  auto* b = Source("B");
  b->clip(Clip("Stereo", 2, kRate, [] {
    std::vector<float> v;
    for (int i = 0; i < 1000; ++i) v.insert(v.end(), {0.1f, -0.2f});
    return v;
  }()));
  a->Play();
  b->Play();
  b->PlayOneShot(Dc("Shot", 100, 0.2f), 0.5f);

  auto out = Mix(300);
  for (int i = 0; i < 300; ++i) {
    // The shot covers frames 0 to 99 at 0.2 * 0.5 = 0.1. Left is then 0.125 + 0.1 + 0.1 = 0.325
    // and right 0.125 - 0.2 + 0.1 = 0.025; the mono clip reaches both sides at 0.25 * 0.5.
    float shot = i < 100 ? 0.2f * 0.5f : 0.f;
    ASSERT_NEAR(out[2 * i], 0.125f + 0.1f + shot, 1e-6) << "left, frame " << i;
    ASSERT_NEAR(out[2 * i + 1], 0.125f - 0.2f + shot, 1e-6) << "right, frame " << i;
  }
  // The cursors carry on across frames: 700 frames remain of both sources.
  out = Mix(800);
  EXPECT_NEAR(out[2 * 699], 0.225f, 1e-6);
  // Frame 700 is the first past both clips' 1000 frames, and the rest of the block must be filled
  // with zeros.
  EXPECT_EQ(out[2 * 700], 0.f);
  EXPECT_EQ(out[2 * 799 + 1], 0.f);
}

TEST_F(MixerTest, ResamplesLinearlyAndLoops) {
  // A 24 kHz ramp played at 48 kHz: every other output frame lies halfway between inputs.
  auto* s = Source("Ramp");
  s->clip(Clip("Ramp", 1, 24000, {0.f, 0.2f, 0.4f, 0.6f}));
  s->loop(true);
  s->Play();
  auto out = Mix(12);
  // Each output frame moves half an input frame, so four inputs fill eight outputs. Output 7 lies
  // between the last input and the first, (0.6 + 0) / 2 = 0.3, and output 8 is the start again.
  const float want[12] = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0.f, 0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 12; ++i)
    EXPECT_NEAR(out[2 * i], want[i], 1e-6) << "frame " << i << " (the loop joins the last value to the first)";
}

TEST_F(MixerTest, MutePauseAndListenerVolume) {
  auto* s = Source("S");
  // Long enough to outlast every block mixed below, so that a silent block can only come from mute
  // or pause.
  s->clip(Dc("Dc", 10000, 0.5f));
  s->Play();
  EXPECT_NEAR(Mix(4)[0], 0.5f, 1e-6);

  AudioListener::volume(0.5f);
  auto out = Mix(100);
  EXPECT_NEAR(out[2 * 99], 0.25f, 1e-6) << "listener volume, after the ramp";
  EXPECT_GT(out[0], 0.25f) << "the change is ramped, not stepped";
  AudioListener::volume(1);

  s->mute(true);
  Mix(64);  // ramp down
  EXPECT_EQ(Mix(64), std::vector<float>(128, 0.f));
  s->mute(false);
  Mix(64);

  s->Pause();
  Mix(sys->mixer().pauseFadeFrames());  // fade out
  EXPECT_EQ(Mix(64), std::vector<float>(128, 0.f));
  s->UnPause();
  Mix(sys->mixer().pauseFadeFrames());  // fade in
  EXPECT_NEAR(Mix(4)[0], 0.5f, 1e-6);
  EXPECT_EQ(sys->mixer().VoiceCount(), 1u);
}

TEST_F(MixerTest, LoudSumsAreSoftClippedIntoRange) {
  for (int i = 0; i < 6; ++i) {
    auto* s = Source("Loud");
    // Three clips at 0.9 and three at 1 sum to 5.7, which the soft clip must bring just under or
    // onto 1.
    s->clip(Dc("Full", 1000, i % 2 ? 1.f : 0.9f));
    s->Play();
  }
  auto out = Mix(64);
  for (float v : out) {
    ASSERT_LE(v, 1.f);
    ASSERT_GT(v, 0.99f);
  }
  // Below the knee the curve is exact; above it, monotonic and odd.
  EXPECT_EQ(Mixer::SoftClip(0.5f), 0.5f);
  EXPECT_EQ(Mixer::SoftClip(-0.8f), -0.8f);
  // Starts at the largest input tested as unchanged, so the first step past it, 0.81, must already
  // give more than 0.8.
  float prev = 0.8f;
  for (float x = 0.81f; x < 1.6f; x += 0.07f) {
    float y = Mixer::SoftClip(x);
    EXPECT_GT(y, prev);
    EXPECT_LT(y, 1.f);
    EXPECT_EQ(Mixer::SoftClip(-x), -y);
    prev = y;
  }
  // So far out float rounding may give exactly 1, so equality is allowed here, unlike in the loop.
  EXPECT_LE(Mixer::SoftClip(1e30f), 1.f);
}

// ---- pausing without a click ----

namespace {
// One channel of `out` (0 left, 1 right).
std::vector<float> Side(const std::vector<float>& out, int side) {
  std::vector<float> v;
  for (size_t i = size_t(side); i < out.size(); i += 2) v.push_back(out[i]);
  return v;
}
// `before` is the last sample of the block before, so a jump at the seam counts as well. `v` must
// not be empty.
float LargestStep(float before, const std::vector<float>& v) {
  float most = std::fabs(v[0] - before);
  for (size_t i = 1; i < v.size(); ++i) most = std::max(most, std::fabs(v[i] - v[i - 1]));
  return most;
}

// The ways the game stops its sound: the listener's pause (the sound setting), the world's
// pause (window minimised or unfocused), the device pause, and one source's own Pause.
struct PauseKind {
  const char* name;
  bool wholeOutput;  // the output fades (and goes silent), not just the one voice
  void (*set)(World&, AudioSystem&, AudioSource&, bool);
};
const PauseKind kPauses[] = {
    {"listener pause", true, [](World&, AudioSystem&, AudioSource&, bool on) { AudioListener::pause(on); }},
    {"world pause", true,
     [](World& w, AudioSystem&, AudioSource&, bool on) {
       w.SetPaused(on);
       w.Step(1.f / 60);
     }},
    {"device pause", true, [](World&, AudioSystem& sys, AudioSource&, bool on) { sys.SetDevicePaused(on); }},
    {"source pause", false, [](World&, AudioSystem&, AudioSource& s, bool on) { on ? s.Pause() : s.UnPause(); }},
};
}  // namespace

TEST_F(MixerTest, EveryPauseFadesOutAndBackInWithoutAStep) {
  constexpr float kLevel = 0.5f;
  const int fade = sys->mixer().pauseFadeFrames();
  ASSERT_GE(fade, int(0.005f * kRate));
  ASSERT_LE(fade, int(0.010f * kRate));
  // A straight fade moves kLevel / fade per frame; a cut moves kLevel in one.
  const float bound = 1.5f * kLevel / float(fade);
  auto* s = Source("Hum");
  s->clip(Dc("Dc", kRate, kLevel));
  // Play is called once and the clip loops, so the same voice, number 1, serves all four cases.
  s->loop(true);
  s->Play();
  for (const PauseKind& c : kPauses) {
    SCOPED_TRACE(c.name);
    auto playing = Mix(64);
    ASSERT_NEAR(playing.back(), kLevel, 1e-6);

    c.set(w, *sys, *s, true);
    auto out = Mix(2 * fade);
    for (int side = 0; side < 2; ++side) {
      auto v = Side(out, side);
      EXPECT_LE(LargestStep(kLevel, v), bound);
      for (size_t i = 1; i < v.size(); ++i) ASSERT_LE(v[i], v[i - 1]) << "down, frame " << i;
      EXPECT_GT(v[0], 0.f);
      EXPECT_EQ(v[size_t(fade)], 0.f) << "silent within the fade";
      EXPECT_EQ(v.back(), 0.f);
    }
    // A source's own pause also gives zeros here, but the mixer's output as a whole stays up.
    EXPECT_EQ(sys->mixer().silent(), c.wholeOutput);
    const double cursorAfterFade = sys->mixer().CursorOf(1);
    EXPECT_EQ(Mix(512), std::vector<float>(1024, 0.f)) << "paused: silence after the fade";
    EXPECT_EQ(sys->mixer().CursorOf(1), cursorAfterFade) << "and the voice waits";

    c.set(w, *sys, *s, false);
    out = Mix(2 * fade);
    for (int side = 0; side < 2; ++side) {
      auto v = Side(out, side);
      EXPECT_LE(LargestStep(0.f, v), bound);
      for (size_t i = 1; i < v.size(); ++i) ASSERT_GE(v[i], v[i - 1]) << "up, frame " << i;
      // The way up starts near zero, not at the level the sound had before the pause.
      EXPECT_LT(v[0], bound);
      EXPECT_NEAR(v[size_t(fade)], kLevel, 1e-6) << "full again within the fade";
      EXPECT_NEAR(v.back(), kLevel, 1e-6);
    }
    EXPECT_FALSE(sys->mixer().silent());
  }
}

TEST_F(MixerTest, APausedSourceFadesAloneAndTheOthersPlayOn) {
  auto* a = Source("A");
  a->clip(Dc("DcA", kRate, 0.25f));
  auto* b = Source("B");
  b->clip(Dc("DcB", kRate, 0.125f));
  a->Play();
  b->Play();
  Mix(64);
  const int fade = sys->mixer().pauseFadeFrames();
  a->Pause();
  auto out = Side(Mix(2 * fade), 0);
  // Only A's 0.25 of the 0.375 may move, so the bound is taken from 0.25.
  EXPECT_LE(LargestStep(0.375f, out), 1.5f * 0.25f / float(fade));
  EXPECT_GT(out[0], 0.37f) << "A fades from where it was";
  EXPECT_NEAR(out[size_t(fade)], 0.125f, 1e-6) << "down to B alone";
  EXPECT_NEAR(out.back(), 0.125f, 1e-6);
  EXPECT_FALSE(sys->mixer().silent());
}

TEST_F(MixerTest, AfterAPauseTheSoundGoesOnFromTheGameTimeOfThePause) {
  // The fade plays sound past the moment of the pause; the voice must not keep that lead, or
  // every pause would put the sound one fade further ahead of the game.
  auto* s = Source("Ramp");
  std::vector<float> ramp(size_t(kRate) / 2);
  // Each sample tells its own position: value times 48000 is the frame. The tolerance of 1e-4
  // below is then about 5 frames, while one fade of lead, 240 frames or more, would show as at
  // least 0.005.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / float(kRate);
  s->clip(Clip("Ramp", 1, kRate, ramp));
  const int fade = sys->mixer().pauseFadeFrames();
  constexpr int kFrame = kRate / 60;  // source frames per world step
  uint64_t voice = 0;
  for (const PauseKind& c : kPauses) {
    SCOPED_TRACE(c.name);
    s->Play();
    // Voices are numbered in the order of the Play calls, from 1, and the Stop at the end of each
    // round makes the next Play a new voice.
    ++voice;
    for (int f = 0; f < 4; ++f) {  // the device keeps pace with game time
      w.Step(1.f / 60);
      Mix(kFrame);
    }
    c.set(w, *sys, *s, true);
    const int pausedAt = s->timeSamples();
    ASSERT_GT(pausedAt, 0);
    Mix(2 * fade);
    EXPECT_NEAR(sys->mixer().CursorOf(voice), pausedAt, 1) << "silent, it waits at the game time of the pause";
    for (int f = 0; f < 3; ++f) {
      w.Step(1.f / 60);
      Mix(kFrame);
    }
    ASSERT_EQ(s->timeSamples(), pausedAt) << "game time stood still";

    c.set(w, *sys, *s, false);
    // One frame more than the fade, as index `fade` is the first at full level and can be compared
    // with the bare ramp.
    auto out = Side(Mix(fade + 1), 0);
    EXPECT_NEAR(out[size_t(fade)], ramp[size_t(pausedAt + fade)], 1e-4) << "and goes on from there";
    s->Stop();
  }
}

TEST_F(MixerTest, APauseUndoneMidFadeTurnsBackFromWhereItIs) {
  auto* s = Source("Hum");
  s->clip(Dc("Dc", kRate, 0.5f));
  s->loop(true);
  s->Play();
  Mix(64);
  const int fade = sys->mixer().pauseFadeFrames();
  AudioListener::pause(true);
  auto down = Side(Mix(fade / 2), 0);
  AudioListener::pause(false);
  auto up = Side(Mix(fade), 0);
  EXPECT_NEAR(down.back(), 0.25f, 0.01f);
  // The last sample on the way down is the reference, about 0.25; starting the way up from 0 would
  // be a jump of that size.
  EXPECT_LE(LargestStep(down.back(), up), 1.5f * 0.5f / float(fade)) << "no jump when the fade turns";
  EXPECT_NEAR(up.back(), 0.5f, 1e-6);
}

TEST_F(MixerTest, TheDeviceStopsOnlyAfterTheFadeHasPlayed) {
  std::vector<bool> pauses;
  sys->UseDevice(std::make_unique<test::PauseLogDevice>(&pauses));
  auto* s = Source("Hum");
  s->clip(Dc("Dc", kRate, 0.5f));
  s->loop(true);
  s->Play();
  w.Step(1.f / 60);
  std::vector<float> out(2048);
  sys->mixer().Mix(out.data(), 800);
  ASSERT_EQ(pauses, std::vector<bool>{false});

  w.SetPaused(true);  // the window is minimised
  w.Step(1.f / 60);
  w.Step(1.f / 60);
  EXPECT_EQ(pauses, std::vector<bool>{false}) << "still running: the fade has not been pulled yet";
  sys->mixer().Mix(out.data(), 800);
  EXPECT_FLOAT_EQ(out[0], 0.5f * (1 - 1.f / float(sys->mixer().pauseFadeFrames())))
      << "the fade starts where the sound is";
  // The 800 frames just mixed are more than the whole fade, so this step finds it played out.
  w.Step(1.f / 60);
  EXPECT_EQ(pauses, (std::vector<bool>{false, true})) << "stopped on the frame after the fade";

  w.SetPaused(false);
  w.Step(1.f / 60);
  EXPECT_EQ(pauses, (std::vector<bool>{false, true, false})) << "resumed at once";
  sys->mixer().Mix(out.data(), 800);
  EXPECT_LT(out[0], 0.01f) << "and faded back in";
  EXPECT_EQ(out[2 * 799], 0.5f);
}
