// Clip trimming: leading and trailing near-silence, signed threshold, all-silent clips, stereo
// frames, and the components that trim on their first run.
#include "audio/trim_audio_clip.h"

#include <vector>

#include "audio/audio_clip_data.h"
#include "audio_fixture.h"

using namespace zs;
using namespace audio_test;

namespace {

AudioClipPtr FromValues(const std::string& name, const std::vector<float>& v, int channels = 1) {
  auto c = AudioClip::Create(name, int(v.size()) / channels, channels, 8000);
  c->SetData(v, 0);
  return c;
}

std::vector<float> Values(const AudioClipPtr& c) {
  std::vector<float> v(size_t(c->samples() * c->channels()));
  c->GetData(v, 0);
  return v;
}

using TrimTest = AudioTest;

TEST_F(TrimTest, MonoClipLosesSilenceAtBothEndsAndKeepsItsName) {
  // Silence with a faint hiss, a first loud value at 100 and a last one at 900.
  std::vector<float> v(1200, 0.02f);
  for (int i = 100; i <= 900; i += 50) v[size_t(i)] = 0.8f;
  v[101] = 0.3f;
  auto in = FromValues("Take", v);
  auto out = CTrimAudioClip::TrimAudioClip(in, 0.05f);
  ASSERT_TRUE(out);
  EXPECT_NE(out, in);
  EXPECT_EQ(out->name(), "Take");
  EXPECT_EQ(out->samples(), 800);
  EXPECT_EQ(out->frequency(), 8000);
  auto got = Values(out);
  EXPECT_FLOAT_EQ(got[0], 0.8f);
  EXPECT_FLOAT_EQ(got[1], 0.3f);
  EXPECT_FLOAT_EQ(got[799], 0.02f);  // the last loud value itself is left out
  EXPECT_EQ(in->samples(), 1200);    // the input is untouched
  EXPECT_FLOAT_EQ(Values(in)[0], 0.02f);
}

TEST_F(TrimTest, ThresholdAndSignEdges) {
  struct Case {
    const char* what;
    std::vector<float> values;
    int samples;  // of the result
    float first;  // its first value
    bool same;    // the input clip comes back
  };
  const Case cases[] = {
      {"value equal to the threshold is silence", {0.05f, 0.2f, 0.1f, 0.3f, 0.05f}, 2, 0.2f, false},
      {"negative peaks do not count", {-0.9f, 0.f, 0.4f, -0.9f, 0.1f, 0.6f, -0.9f}, 3, 0.4f, false},
      {"all silence keeps the clip", {0.01f, -0.9f, 0.05f, 0.f}, 4, 0.01f, true},
      {"one loud value cannot make an empty clip", {0.f, 0.7f, 0.f}, 3, 0.f, true},
      {"loud from the first value", {0.9f, 0.9f, 0.9f, 0.9f}, 3, 0.9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = FromValues("Clip", c.values);
    auto out = CTrimAudioClip::TrimAudioClip(in, 0.05f);
    ASSERT_TRUE(out);
    EXPECT_EQ(out == in, c.same);
    EXPECT_EQ(out->samples(), c.samples);
    EXPECT_FLOAT_EQ(Values(out)[0], c.first);
  }
  EXPECT_EQ(CTrimAudioClip::TrimAudioClip(nullptr, 0.05f), nullptr);
}

TEST_F(TrimTest, StereoKeepsChannelsInPlace) {
  // Frames (L, R); the first loud value is a right channel value at index 3.
  std::vector<float> v = {0, 0, 0, 0.9f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0, 0, 0};
  auto out = CTrimAudioClip::TrimAudioClip(FromValues("S", v, 2), 0.05f);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->channels(), 2);
  EXPECT_EQ(out->samples(), 2);  // (8 - 3) values / 2 channels
  // Starts on frame 1, left channel first: no channel swap.
  EXPECT_EQ(Values(out), (std::vector<float>{0, 0.9f, 0.5f, 0.6f}));
}

TEST_F(TrimTest, ComponentsTrimOnFirstRun) {
  std::vector<float> v(400, 0.f);
  for (int i = 100; i < 300; ++i) v[size_t(i)] = 0.5f;

  // A trimmed, looping clip on the own source.
  auto* go = GameObject::Create("Loop");
  auto* src = go->AddComponent<AudioSource>();
  src->playOnAwake(false);
  auto* one = go->AddComponent<CTrimAudioClip>();
  one->m_AudioToTrim = FromValues("Rain", v);

  // Sources of an object trimmed by name: the first source bearing the name only.
  auto* multi = GameObject::Create("Multi");
  auto* a = multi->AddComponent<AudioSource>();
  auto* b = multi->AddComponent<AudioSource>();
  auto* c = multi->AddComponent<AudioSource>();
  for (auto* s : {a, b, c}) s->playOnAwake(false);
  a->clip(FromValues("Ut", v));
  b->clip(FromValues("Ut", v));
  c->clip(FromValues("Win", v));
  multi->AddComponent<TrimAudioClipCtr>()->m_ListNameAudioClipTrim = {"Ut", "Missing", "Win"};

  // The scene's list: the first clip of each listed name is replaced in place.
  auto* data = GameObject::Create("Data")->AddComponent<AudioClipData>();
  data->m_ListAudioClip = {FromValues("Ut", v), nullptr, FromValues("Ut", v), FromValues("Pop", v)};
  data->m_ListNameAudioClipTrim = {"Ut", "Gone"};

  Step();
  ASSERT_TRUE(src->clip());
  EXPECT_EQ(src->clip()->samples(), 199);
  EXPECT_TRUE(src->loop());
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(a->clip()->samples(), 199);
  EXPECT_EQ(b->clip()->samples(), 400);
  EXPECT_EQ(c->clip()->samples(), 199);
  EXPECT_EQ(data->m_ListAudioClip[0]->samples(), 199);
  EXPECT_EQ(data->m_ListAudioClip[2]->samples(), 400);
  EXPECT_EQ(data->GetAudioClip("Ut"), data->m_ListAudioClip[0]);  // still found by name
  EXPECT_EQ(data->GetAudioClip("Nope"), nullptr);
}

TEST_F(TrimTest, NoPlayWhenRunOnStartIsOff) {
  auto* go = GameObject::Create("Loop");
  auto* src = go->AddComponent<AudioSource>();
  src->playOnAwake(false);
  auto* one = go->AddComponent<CTrimAudioClip>();
  one->m_AudioToTrim = Tone("Hum", 0.2);
  one->m_RunOnStart = false;
  Step(2);
  EXPECT_TRUE(src->clip());
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
