// Clips: sample data, creation, decoding of good and bad files, loading by asset path, codecs.
#include "platform/audio/clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/audio/audio.h"
#include "platform/audio/decode.h"
#include "platform/audio/wav_fixture.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/trace/trace.h"

using namespace zs;
using namespace zs::test;
namespace fs = std::filesystem;

namespace {
// Counts the error lines in the log since it was last cleared; tests either clear first or compare
// the count before and after.
int ErrorCount() {
  int n = 0;
  for (auto& l : Log::Lines()) n += l.level == LogLevel::Error;
  return n;
}
// The span owns nothing, so the vector must outlive its use. A temporary passed straight into a
// decode call lasts until that call's full expression ends, which is enough there.
std::span<const uint8_t> Bytes(const std::vector<uint8_t>& v) { return {v.data(), v.size()}; }
}  // namespace

// ---- sample data ----

TEST(AudioClipData, CreateWriteReadWithOffsetsAndWrap) {
  auto c = AudioClip::Create("Beep", 4, 2, 22050);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "Beep");
  EXPECT_EQ(c->samples(), 4);
  EXPECT_EQ(c->channels(), 2);
  EXPECT_EQ(c->frequency(), 22050);
  EXPECT_FLOAT_EQ(c->length(), 4.f / 22050);

  std::vector<float> all(8, -1.f);
  ASSERT_TRUE(c->GetData(all, 0));
  EXPECT_EQ(all, std::vector<float>(8, 0.f)) << "a created clip is silent";

  // Offsets count frames; four values at frame 3 of a stereo clip wrap to frame 0.
  ASSERT_TRUE(c->SetData(std::vector<float>{1, 2, 3, 4}, 3));
  ASSERT_TRUE(c->GetData(all, 0));
  // Frame 3 of a stereo clip starts at value 3 x 2 = 6, so 1 and 2 land in values 6 and 7, and 3
  // and 4 wrap to values 0 and 1.
  EXPECT_EQ(all, (std::vector<float>{3, 4, 0, 0, 0, 0, 1, 2}));

  std::vector<float> two(2);
  ASSERT_TRUE(c->GetData(two, 3));
  EXPECT_EQ(two, (std::vector<float>{1, 2}));
}

TEST(AudioClipData, WriteDoesNotDisturbABufferTheMixerHolds) {
  auto c = AudioClip::Create("Buf", 3, 1, 8000);
  auto held = c->buffer();  // what a playing voice holds
  // SetData has to give the clip a new buffer instead of editing the shared one; otherwise a voice
  // mixing from held would see its samples change midway.
  ASSERT_TRUE(c->SetData(std::vector<float>{0.5f, 0.5f, 0.5f}, 0));
  EXPECT_EQ(*held, std::vector<float>(3, 0.f));
  EXPECT_EQ(*c->buffer(), std::vector<float>(3, 0.5f));
}

TEST(AudioClipData, BadArgumentsAreRefusedWithOneError) {
  Log::Clear();
  struct Case {
    int len, ch, hz;
  };
  for (Case k : {Case{0, 1, 22050}, Case{-5, 1, 22050}, Case{10, 0, 22050}, Case{10, 9, 22050}, Case{10, 1, 10}}) {
    int before = ErrorCount();
    EXPECT_FALSE(AudioClip::Create("X", k.len, k.ch, k.hz)) << k.len << " " << k.ch << " " << k.hz;
    EXPECT_EQ(ErrorCount(), before + 1);
  }
  auto c = AudioClip::Create("Y", 4, 1, 22050);
  std::vector<float> five(5), one(1);
  EXPECT_FALSE(c->GetData(five, 0)) << "more values than the clip holds";
  EXPECT_FALSE(c->SetData(five, 0));
  // The clip has frames 0 to 3, so 4 is the first offset outside it.
  EXPECT_FALSE(c->GetData(one, 4)) << "offset past the end";
  EXPECT_FALSE(c->SetData(one, -1));
}

// ---- decoding ----

TEST(AudioDecode, EncodingsGiveTheSameSamples) {
  const std::vector<float> v = {0.f, 0.5f, -0.5f, 0.25f};
  struct Case {
    const char* what;
    WavSpec format;
    // Allowed error per value: 1e-4 is about three 16-bit steps of 1/32768, 1/64 is two 8-bit
    // steps of 1/128, and 0 demands exact floats.
    float tol;
  };
  const Case cases[] = {
      {"pcm16", {1, 1, 1, 22050, 16}, 1e-4f},
      {"pcm8", {1, 1, 1, 22050, 8}, 1.f / 64},
      {"float32", {3, 3, 1, 44100, 32}, 0.f},
      {"extensible pcm16 stereo", {0xFFFE, 1, 2, 48000, 16}, 1e-4f},
      {"extensible float", {0xFFFE, 3, 2, 48000, 32}, 0.f},
  };
  for (const Case& k : cases) {
    std::string err;
    auto pcm = DecodeWav(Bytes(MakeWav(k.format, v)), &err);
    ASSERT_TRUE(pcm) << k.what << ": " << err;
    EXPECT_EQ(pcm->channels, k.format.channels) << k.what;
    EXPECT_EQ(pcm->frequency, int(k.format.rate)) << k.what;
    ASSERT_EQ(pcm->samples.size(), v.size()) << k.what;
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(pcm->samples[i], v[i], k.tol) << k.what << " value " << i;
  }
}

TEST(AudioDecode, BadFilesFailWithAReason) {
  // One good file is the base for most cases, so each damaged copy differs from it in one place
  // and the reason given points to that damage.
  const auto good = MakeWav({}, Constant(8, 0.5f));
  // Overwrites bytes in place and keeps the length, so at plus the size of with must stay inside
  // the file.
  auto patched = [&](size_t at, std::vector<uint8_t> with) {
    auto b = good;
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    return b;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  // Layout of MakeWav: RIFF(12) fmt(8+16) LIST(8+4) data header at 48, samples from 56.
  std::vector<uint8_t> noFmt = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                                'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   1,   2};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The fmt body starts at 12 + 8 = 20, which puts the channel count at 22, the rate at 24, the
  // block size at 32 and the bits at 34. The data chunk's length is at 52, four bytes after its id
  // at 48.
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV"},
      {"riff but not wave", patched(8, {'A', 'V', 'I', ' '}), "not a WAV"},
      {"header only", cut(12), "no fmt"},
      {"fmt cut short", cut(30), "truncated"},
      {"data cut short", cut(good.size() - 3), "truncated"},
      {"no data chunk", cut(48), "no data"},
      {"data before fmt", noFmt, "before the fmt"},
      {"zero frames", patched(52, {0, 0, 0, 0}), "zero length"},
      {"zero channels", patched(22, {0, 0}), "channel"},
      {"12-bit", patched(34, {12, 0}), "unsupported encoding"},
      {"block size lies", patched(32, {7, 0}), "block size"},
      {"absurd rate", patched(24, {1, 0, 0, 0}), "sample rate"},
  };
  for (const Case& k : cases) {
    std::string err;
    EXPECT_FALSE(DecodeAudio(Bytes(k.bytes), &err)) << k.what;
    EXPECT_NE(err.find(k.reason), std::string::npos) << k.what << ": got \"" << err << "\"";
  }
}

// 64-bit float samples far past the float range are bounded before they are narrowed.
TEST(AudioDecode, DoubleSamplesBeyondTheFloatRangeAreBounded) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double sample;
    float want;
  } cases[] = {{1e300, 8}, {-1e300, -8}, {inf, 0}, {std::nan(""), 0}, {0.5, 0.5f}};
  // 1e300 does not fit a float, and converting it directly is undefined in C++. Finite values are
  // clamped to 8 or -8, infinity and NaN become 0, and 0.5 passes unchanged.
  for (const Case& c : cases) {
    // A 32-bit float file of two frames re-labelled as one 64-bit frame (see MakeWav's layout).
    auto b = MakeWav({3, 1, 1, 22050, 32}, Constant(2, 0));
    b[32] = 8, b[33] = 0;   // block size
    b[34] = 64, b[35] = 0;  // bits
    // Copied in the host's byte order, which must be little-endian to match the WAV layout. The 8
    // bytes replace the two 4-byte frames exactly, so the chunk lengths stay right.
    std::memcpy(b.data() + 56, &c.sample, 8);
    std::string err;
    auto pcm = DecodeAudio(Bytes(b), &err);
    ASSERT_TRUE(pcm) << err;
    ASSERT_EQ(pcm->samples.size(), 1u);
    EXPECT_EQ(pcm->samples[0], c.want) << c.sample;
  }
}

TEST(AudioDecode, EveryPrefixOfAFileDecodesOrFailsCleanly) {
  // The second format adds the longer extensible header, so the cuts also fall inside its extra
  // fields.
  for (const WavSpec& s : {WavSpec{}, WavSpec{0xFFFE, 3, 2, 48000, 32}}) {
    const auto good = MakeWav(s, Constant(6, 0.25f));
    for (size_t n = 0; n <= good.size(); ++n) {
      std::vector<uint8_t> part(good.begin(), good.begin() + long(n));
      std::string err;
      auto pcm = DecodeAudio(Bytes(part), &err);
      if (n == good.size()) {
        ASSERT_TRUE(pcm) << err;
      } else {
        EXPECT_FALSE(pcm) << "prefix of " << n << " bytes";
      }
    }
  }
}

// Found by the Ogg fuzzer: headers damaged so that the library gives up half way through
// opening (and keeps some of its memory: tools/fuzz/lsan.supp says why that is not ours).
TEST(AudioDecode, OggWithHeadersThatGiveUpHalfWayIsRefusedWithAReason) {
  std::ifstream in(std::string(ZS_SOURCE_DIR) + "/tests/platform/audio/data/damaged_headers.ogg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty());
  std::string err;
  auto pcm = DecodeAudio(Bytes(bytes), &err);
  // Both outcomes are accepted: sound with at least one frame, or a refusal whose reason names
  // Ogg.
  if (pcm) {
    EXPECT_GT(pcm->frames(), 0);
  } else {
    EXPECT_NE(err.find("Ogg"), std::string::npos) << err;
  }
}

TEST(AudioDecode, OggVorbis) {
  std::ifstream in(std::string(ZS_SOURCE_DIR) + "/tests/platform/audio/data/tone.ogg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty());
  std::string err;
  auto pcm = DecodeAudio(Bytes(bytes), &err);
  ASSERT_TRUE(pcm) << err;
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->frequency, 22050);
  EXPECT_EQ(pcm->frames(), 11025);
  float peak = 0;
  for (float v : pcm->samples) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f, 0.05f) << "a sine at -6 dB";
  EXPECT_EQ(pcm->damage, "") << "a whole stream is not damaged";

  // A damaged stream: the headers survive, the audio pages are cut off. What can be read is
  // played, and the damage is named so the loader can warn.
  for (size_t keep : {bytes.size() / 3, bytes.size() - 1}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(keep));
    auto part = DecodeAudio(Bytes(cut), &err);
    // A cut file may still be refused outright; if it is accepted, it must hold no more than the
    // whole file's frames and carry the damage note.
    if (part) {
      EXPECT_LE(part->frames(), 11025);
      EXPECT_NE(part->damage.find("cut short"), std::string::npos) << keep << " bytes: " << part->damage;
    }
  }
  // Sixty bytes are too few for the three Vorbis headers, so there is nothing to play and the
  // decoder must refuse.
  std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 60);
  EXPECT_FALSE(DecodeAudio(Bytes(headerOnly), &err));
}

// ---- loading by asset path ----

class AudioClipsLoad : public ::testing::Test {
 protected:
  // Builds a private asset folder and a world that reads from it. The process id in the name keeps
  // test programs running side by side apart, and leftovers under the same name are removed first.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zs_audio_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WriteFile(dir / "audio/Bonus-Item.wav", MakeWav({}, Constant(2205, 0.1f)));
    WriteFile(dir / "audio/Pippora fruits.wav", MakeWav({}, Constant(100, 0.1f)));
    WriteFile(dir / "audio/Broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    WriteFile(dir / "audio/Silent.wav", MakeWav({}, {}));
    fs::copy_file(fs::path(ZS_SOURCE_DIR) / "tests/platform/audio/data/tone.ogg", dir / "audio/Tone.ogg");
    WorldConfig cfg;
    cfg.assetsDir = dir.string();
    w = std::make_unique<World>(cfg);
    // The clip cache and the log are shared by the whole process, so what earlier tests left must
    // go.
    AudioClips::Clear();
    Log::Clear();
  }
  // The world goes first, so its sources no longer hold clips when the cache is emptied; the files
  // go last.
  void TearDown() override {
    w.reset();
    AudioClips::Clear();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<World> w;
};

TEST_F(AudioClipsLoad, LoadsByPathCachesAndFindsByName) {
  auto a = AudioClips::Load("audio/Bonus-Item");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "Bonus-Item");
  EXPECT_EQ(a->assetPath(), "audio/Bonus-Item");
  EXPECT_NEAR(a->length(), 0.1f, 1e-6);
  EXPECT_EQ(AudioClips::Load("audio/Bonus-Item"), a) << "cached";
  EXPECT_EQ(AudioClips::Load("audio/Bonus-Item.wav"), a) << "explicit extension, same clip";
  EXPECT_EQ(AudioClips::Find("Bonus-Item"), a);

  auto ogg = AudioClips::Load("audio/Tone");
  ASSERT_TRUE(ogg) << "falls back to .ogg";
  EXPECT_EQ(ogg->channels(), 2);
  ASSERT_TRUE(AudioClips::Load("audio/Pippora fruits")) << "names with spaces";
  EXPECT_EQ(ErrorCount(), 0);

  // Unloading drops only what nobody holds.
  const uint64_t oggId = ogg->id();
  // With this reference gone only the cache knows the clip, so UnloadUnused may drop it, while a
  // keeps its own clip loaded.
  ogg.reset();
  AudioClips::UnloadUnused();
  EXPECT_EQ(AudioClips::Load("audio/Bonus-Item"), a);
  EXPECT_NE(AudioClips::Load("audio/Tone")->id(), oggId) << "decoded again after unloading";
}

TEST_F(AudioClipsLoad, BadFilesAreMissingAfterOneErrorNamingTheFile) {
  for (const char* name : {"Broken", "Silent"}) {
    Log::Clear();
    EXPECT_FALSE(AudioClips::Load(std::string("audio/") + name));
    // The second request must fail again without a second error, so the failure has to be
    // remembered.
    EXPECT_FALSE(AudioClips::Load(std::string("audio/") + name)) << "asked twice";
    ASSERT_EQ(ErrorCount(), 1) << name;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string(name) + ".wav")) << name;
    EXPECT_FALSE(AudioClips::Find(name));
  }
  Log::Clear();
  EXPECT_FALSE(AudioClips::Load("audio/Nowhere"));
  EXPECT_EQ(ErrorCount(), 0) << "a missing file is a warning, not an error";
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "audio/Nowhere"));
  EXPECT_FALSE(AudioClips::Load(""));
}

TEST_F(AudioClipsLoad, FieldCodecReadsPathsListsAndClipsMadeInCode) {
  ReadContext ctx(w.get(), "test.json");
  AudioClipPtr c;
  ASSERT_TRUE(FieldCodec<AudioClipPtr>::Read(Value("audio/Bonus-Item"), c, ctx));
  ASSERT_TRUE(c);
  EXPECT_EQ(FieldCodec<AudioClipPtr>::Write(c, {}).asString(), "audio/Bonus-Item");

  // A null value is a valid empty reference: the read succeeds and clears the clip that c held
  // from above.
  ASSERT_TRUE(FieldCodec<AudioClipPtr>::Read(Value(), c, ctx));
  EXPECT_FALSE(c);
  EXPECT_FALSE(FieldCodec<AudioClipPtr>::Read(Value(3), c, ctx)) << "a number is the wrong kind";

  // A clip made in code survives a copy (write then read) as the same clip.
  auto made = AudioClip::Create("Trimmed", 10, 1, 22050);
  // This clip has no file behind it, so the written value must lead back to the live object; the
  // pointer comparison below shows it is not a copy.
  Value v = FieldCodec<AudioClipPtr>::Write(made, {});
  ASSERT_TRUE(FieldCodec<AudioClipPtr>::Read(v, c, ctx));
  EXPECT_EQ(c, made);

  Value list = Value::Array();
  list.push("audio/Bonus-Item");
  list.push("audio/Nowhere");
  list.push("audio/Tone");
  std::vector<AudioClipPtr> clips;
  ASSERT_TRUE(FieldCodec<std::vector<AudioClipPtr>>::Read(list, clips, ctx));
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_TRUE(clips[0]);
  EXPECT_FALSE(clips[1]) << "missing clips read as empty entries";
  EXPECT_TRUE(clips[2]);
  EXPECT_EQ(ctx.errors, 0);
}

// ---- Ogg files decode off the frame ----

namespace {
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}
}  // namespace

TEST_F(AudioClipsLoad, AnOggClipKnowsItsShapeAtOnceAndItsSamplesByTheNextFrame) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build decodes at once (no decode thread)";
#endif
  std::string err;
  const auto want = DecodeAudio(Bytes(ReadAll(dir / "audio/Tone.ogg")), &err);
  ASSERT_TRUE(want) << err;
  w->Sys<AudioSystem>();
  // Two ways the samples are taken over: by the frames after the load (by kDecodeFrames at
  // the latest), or by a read.
  struct Case {
    const char* name;
    void (*take)(World&, AudioClip&, std::vector<float>&);
  } cases[] = {
      {"frames",
       [](World& w, AudioClip& c, std::vector<float>& got) {
         for (uint64_t f = 0; f < AudioClips::kDecodeFrames; ++f) w.Step(1.f / 60);
         EXPECT_FALSE(c.decoding());
         got = *c.buffer();
       }},
      {"read", [](World&, AudioClip& c, std::vector<float>& got) { EXPECT_TRUE(c.GetData(got, 0)); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A cached clip would already hold its samples in the second case, so each case loads afresh.
    AudioClips::Clear();
    auto clip = AudioClips::Load("audio/Tone");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->decoding()) << "the load does not wait for the samples";
    EXPECT_EQ(clip->samples(), want->frames());
    EXPECT_EQ(clip->channels(), want->channels);
    EXPECT_EQ(clip->frequency(), want->frequency);
    std::vector<float> got(want->samples.size());
    k.take(*w, *clip, got);
    EXPECT_EQ(got, want->samples) << "the same samples as a decode at once";
  }
  EXPECT_EQ(ErrorCount(), 0);
}

#ifndef __EMSCRIPTEN__
TEST_F(AudioClipsLoad, AnOggDecodeGivesUpWhenAskedToStop) {
  // A clip freed while its decode runs raises the stop flag, so the free waits for one chunk,
  // not the whole file.
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "left to run");
    std::string err;
    auto stream = OggStream::Open(ReadAll(dir / "audio/Tone.ogg"), &err);
    ASSERT_TRUE(stream) << err;
    // Set before the decode begins, so the result does not depend on how fast the decoder runs.
    std::atomic<bool> flag{stop};
    auto pcm = stream->Decode(&err, &flag);
    EXPECT_EQ(pcm.has_value(), !stop);
    if (stop) {
      EXPECT_EQ(err, "decode given up");
    }
  }
  // And a clip dropped straight after its load goes without a word.
  { auto clip = AudioClips::Load("audio/Tone"); }
  // The cache still holds the clip after the block ends; clearing it frees the clip, perhaps while
  // its decode is running.
  AudioClips::Clear();
  w->Step(1.f / 60);
  EXPECT_EQ(ErrorCount(), 0);
}
#endif

TEST_F(AudioClipsLoad, AClipStillDecodingPlaysAsSilenceThenFromItsGameTime) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build decodes at once (no decode thread)";
#endif
  auto* sys = w->Sys<AudioSystem>();
  // The null device pulls nothing by itself, so the mixer advances only through the MixOffline
  // calls here.
  sys->UseDevice(std::make_unique<NullAudioDevice>());
  auto* src = GameObject::Create("Music")->AddComponent<AudioSource>();
  src->playOnAwake(false);
  src->clip(AudioClips::Load("audio/Tone"));
  src->loop(true);
  src->Play();
  // Filled with 1 so that silence has to be written, not merely left; 512 values are 256 stereo
  // frames.
  std::vector<float> out(512, 1.f);
  sys->MixOffline(out.data(), 256);
  EXPECT_EQ(out, std::vector<float>(512, 0.f)) << "nothing to play yet";
  for (uint64_t f = 0; f < AudioClips::kDecodeFrames; ++f) w->Step(1.f / 60);
  ASSERT_FALSE(src->clip()->decoding());
  sys->MixOffline(out.data(), 256);
  float loudest = 0;
  for (float v : out) loudest = std::max(loudest, std::fabs(v));
  EXPECT_GT(loudest, 0.01f) << "the tone, once its samples are in";
}

TEST_F(AudioClipsLoad, ADamagedOggIsDecodedAtOnceSoItsWarningComesWithTheLoad) {
  auto bytes = ReadAll(dir / "audio/Tone.ogg");
  bytes.insert(bytes.end(), 100, 0x5A);  // bytes past the last page: a file written over in part
  WriteFile(dir / "audio/Tail.ogg", bytes);
  auto clip = AudioClips::Load("audio/Tail");
  ASSERT_TRUE(clip) << "what could be read plays";
  // No background decode is left running, so the warning must already be in the log when Load
  // returns.
  EXPECT_FALSE(clip->decoding());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Tail.ogg is damaged")) << "said at load, naming the file";
}

TEST_F(AudioClipsLoad, WhatTheDecodeFindsIsSaidAFixedNumberOfFramesAfterTheLoad) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build decodes at once (no decode thread)";
#endif
  // noise.ogg holds three pages of sound; one byte of the middle one's body changed: the page
  // walk passes it, the decoder finds a gap there and plays the others.
  auto bytes = ReadAll(fs::path(ZS_SOURCE_DIR) / "tests/platform/audio/data/noise.ogg");
  std::vector<size_t> pages;
  for (size_t at = 0; at + 4 <= bytes.size(); ++at)
    if (std::memcmp(bytes.data() + at, "OggS", 4) == 0) pages.push_back(at);
  // Also guards against a chance match of OggS inside a page body, which would shift the indexes
  // used below.
  ASSERT_EQ(pages.size(), 5u) << "two header pages, three of sound";
  // Index 3 is the middle sound page, after two header pages and one of sound. A page header is 27
  // bytes, the last holding the segment count, followed by a table of that many bytes; 10 more
  // lands inside the body. With 20 segments that is 27 + 20 + 10 = 57 bytes in. XOR with a nonzero
  // value is sure to change the byte.
  bytes[pages[3] + 27 + bytes[pages[3] + 26] + 10] ^= 0x5A;
  WriteFile(dir / "audio/Gap.ogg", bytes);
  w->Sys<AudioSystem>();
  Trace::CaptureInMemory(true);
  Trace::ClearLines();
  auto said = [] { return Log::Contains(LogLevel::Warning, "Gap.ogg is damaged"); };
  // The trace shows the decode's end and then its warning.
  auto traced = [] {
    std::vector<std::string> got;
    for (const std::string& l : Trace::Lines())
      if (l.find("\"clip_decoded\"") != std::string::npos || l.find("Gap.ogg is damaged") != std::string::npos)
        got.push_back(l.substr(l.find("\"ev\"")));
    return got;
  };

  auto clip = AudioClips::Load("audio/Gap");
  ASSERT_TRUE(clip);
  // Steps one frame fewer than kDecodeFrames; the single step after the loop reaches the limit.
  // With a limit of 6, five frames would pass without a word first.
  for (uint64_t f = 1; f < AudioClips::kDecodeFrames; ++f) {
    w->Step(1.f / 60);
    ASSERT_FALSE(said()) << "frame " << f << ": not before its frame, however fast the decode";
    ASSERT_TRUE(traced().empty()) << "frame " << f;
  }
  w->Step(1.f / 60);
  EXPECT_TRUE(said()) << "and then without fail";
  const auto lines = traced();
  Trace::CaptureInMemory(false);
  Trace::ClearLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "\"ev\":\"clip_decoded\",\"clip\":\"Gap\",\"frames\":" + std::to_string(clip->samples()) + ",\"ok\":true}");
  EXPECT_NE(lines[1].find("\"ev\":\"log\",\"level\":\"warning\""), std::string::npos) << lines[1];

  // A read says it at once.
  AudioClips::Clear();
  Log::Clear();
  clip = AudioClips::Load("audio/Gap");
  std::vector<float> first(2);
  // No frame is stepped here: the read itself waits for the decode and reports what it found.
  ASSERT_TRUE(clip->GetData(first, 0));
  EXPECT_TRUE(said());
}
