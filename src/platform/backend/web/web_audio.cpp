// Sound in the browser: a Web Audio context whose script processor pulls stereo frames from
// our mixer on the page's main thread (the build has no threads, so an AudioWorklet could not
// reach the mixer's memory). Browsers start a context suspended until the user touches the
// page: the first tap, click or key resumes it.
#include <emscripten/emscripten.h>

#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/mixer.h"

// The page side, in web_library.js.
extern "C" {
int zs_audio_open(int frames);
void zs_audio_pause(int on);
void zs_audio_close();
}

namespace zs {
namespace {

Mixer* gMixer = nullptr;
std::vector<float> gBuffer;

class WebAudioDevice final : public AudioDevice {
 public:
  bool Open(Mixer& mixer) override {
    int rate = zs_audio_open(kFrames);
    if (rate <= 0) return false;
    rate_ = rate;
    mixer.SetOutputRate(rate_);
    gMixer = &mixer;
    return true;
  }
  void Close() override {
    gMixer = nullptr;
    zs_audio_close();
  }
  void SetPaused(bool paused) override { zs_audio_pause(paused ? 1 : 0); }
  int rate() const override { return rate_; }
  std::string name() const override { return "webaudio"; }

 private:
  static constexpr int kFrames = 2048;  // ~43 ms at 48 kHz: no gaps while a frame is slow
  int rate_ = 48000;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeWebAudioDevice() { return std::make_unique<WebAudioDevice>(); }

}  // namespace zs

/// Called by the page's audio processor: mixes `frames` stereo frames and returns where they
/// are (null when no mixer is open).
extern "C" EMSCRIPTEN_KEEPALIVE float* zs_web_audio_fill(int frames) {
  if (!zs::gMixer || frames <= 0 || frames > 16384) return nullptr;
  zs::gBuffer.resize(size_t(frames) * 2);
  zs::gMixer->Mix(zs::gBuffer.data(), frames);
  return zs::gBuffer.data();
}
