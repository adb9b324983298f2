// The mixer, rendered offline: sums, resampling, loops, one-shots, gain and the soft clip.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"

using namespace zs;

namespace {

constexpr int kRate = 48000;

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
    float shot = i < 100 ? 0.2f * 0.5f : 0.f;
    ASSERT_NEAR(out[2 * i], 0.125f + 0.1f + shot, 1e-6) << "left, frame " << i;
    ASSERT_NEAR(out[2 * i + 1], 0.125f - 0.2f + shot, 1e-6) << "right, frame " << i;
  }
  // The cursors carry on across frames: 700 frames remain of both sources.
  out = Mix(800);
  EXPECT_NEAR(out[2 * 699], 0.225f, 1e-6);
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
  const float want[12] = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0.f, 0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[2 * i], want[i], 1e-6) << "frame " << i << " (the loop joins the last value to the first)";
}

TEST_F(MixerTest, MutePauseAndListenerVolume) {
  auto* s = Source("S");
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
  EXPECT_EQ(Mix(64), std::vector<float>(128, 0.f));
  s->UnPause();
  EXPECT_NEAR(Mix(4)[0], 0.5f, 1e-6);
  EXPECT_EQ(sys->mixer().VoiceCount(), 1u);
}

TEST_F(MixerTest, LoudSumsAreSoftClippedIntoRange) {
  for (int i = 0; i < 6; ++i) {
    auto* s = Source("Loud");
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
  float prev = 0.8f;
  for (float x = 0.81f; x < 1.6f; x += 0.07f) {
    float y = Mixer::SoftClip(x);
    EXPECT_GT(y, prev);
    EXPECT_LT(y, 1.f);
    EXPECT_EQ(Mixer::SoftClip(-x), -y);
    prev = y;
  }
  EXPECT_LE(Mixer::SoftClip(1e30f), 1.f);
}
