// Shared by the sound tests: a world under the null audio device, clips made in code, and the
// trace of sounds started and stopped.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/world.h"
#include "platform/trace/trace.h"

namespace audio_test {

constexpr float kDt = 1.f / 60;

/// A mono clip of `seconds` at 1 kHz holding `value` everywhere.
inline zs::AudioClipPtr Tone(const std::string& name, double seconds, float value = 0.5f) {
  int n = int(std::lround(seconds * 1000));
  auto c = zs::AudioClip::Create(name, n, 1, 1000);
  c->SetData(std::vector<float>(size_t(n), value), 0);
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zs::Trace::CaptureInMemory(true);
    zs::Trace::ClearLines();
  }
  void TearDown() override {
    zs::Trace::CaptureInMemory(false);
    zs::Trace::ClearLines();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  void StepSeconds(float s) { Step(int(std::ceil(s / kDt - 1e-4f))); }
  /// Trace lines of kind `ev` ("sound", "sound_stop") whose clip is `clip` (any when empty).
  std::vector<std::string> Events(const std::string& ev, const std::string& clip = "") const {
    std::vector<std::string> out;
    const std::string key = "\"ev\":\"" + ev + "\"";
    const std::string c = "\"clip\":\"" + clip + "\"";
    for (auto& l : zs::Trace::Lines())
      if (l.find(key) != std::string::npos && (clip.empty() || l.find(c) != std::string::npos)) out.push_back(l);
    return out;
  }
  int Starts(const std::string& clip) const { return int(Events("sound", clip).size()); }
  void ClearTrace() { zs::Trace::ClearLines(); }
  zs::World w;
};

}  // namespace audio_test
